// The user-visible texts of the window layer.
#include "widgets/widget_texts.h"

#include <QCoreApplication>

namespace tormela::widgets::texts {
QString savedQuestion() {
    return QCoreApplication::translate("tormela::widgets",
                                       "Изображение сохранено на диск. Вы действительно выйти?");
}

QString savedQuestionTitle() {
    return QCoreApplication::translate("tormela::widgets", "Моя прога");
}

QString canvasAccessibleName() {
    return QCoreApplication::translate("tormela::widgets", "Тормела");
}

QString yesButton() {
    return QCoreApplication::translate("tormela::widgets", "Да");
}

QString noButton() {
    return QCoreApplication::translate("tormela::widgets", "Нет");
}

QString okButton() {
    return QCoreApplication::translate("tormela::widgets", "ОК");
}

QString programDescription() {
    return QCoreApplication::translate(
        "tormela::widgets",
        "Построение нумерологической тормелы личности по дате рождения и ФИО, в окне.\n"
        "Тормела без окна: tormela-render.");
}

QString noDisplay() {
    return QCoreApplication::translate(
        "tormela::widgets",
        "tormela: нет графического дисплея (не заданы DISPLAY и WAYLAND_DISPLAY), окно "
        "открыть негде.");
}

QString extraArguments(const QString& arguments) {
    return QCoreApplication::translate("tormela::widgets", "лишние аргументы: %1").arg(arguments);
}

QString helpHint() {
    return QCoreApplication::translate("tormela::widgets", "Справка: tormela --help");
}

} // namespace tormela::widgets::texts
