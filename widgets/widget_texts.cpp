// The user-visible texts of the window layer.
#include "widgets/widget_texts.h"

#include <QCoreApplication>

namespace tormela::widgets::texts {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("tormela::widgets", text);
}

} // namespace

QString savedQuestion() {
    return tr("Изображение сохранено на диск. Вы действительно выйти?");
}

QString savedQuestionTitle() {
    return tr("Моя прога");
}

QString canvasAccessibleName() {
    return tr("Тормела");
}

QString yesButton() {
    return tr("Да");
}

QString noButton() {
    return tr("Нет");
}

QString okButton() {
    return tr("ОК");
}

QString programDescription() {
    return tr("Построение нумерологической тормелы личности по дате рождения и ФИО, в окне.\n"
              "Тормела без окна: tormela-render.");
}

QString noDisplay() {
    return tr("tormela: нет графического дисплея (не заданы DISPLAY и WAYLAND_DISPLAY), окно "
              "открыть негде.");
}

QString extraArguments(const QString& arguments) {
    return tr("лишние аргументы: %1").arg(arguments);
}

QString helpHint() {
    return tr("Справка: tormela --help");
}

} // namespace tormela::widgets::texts
