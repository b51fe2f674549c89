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

QString saveAsCommand() {
    return tr("Сохранить рисунок как…");
}

QString copyCommand() {
    return tr("Копировать рисунок");
}

QString printCommand() {
    return tr("Печать…");
}

QString explainCommand() {
    return tr("Расшифровка…");
}

QString figureMenuName() {
    return tr("Команды рисунка");
}

QString commandWithShortcut(const QString& command, const QString& shortcut) {
    return tr("%1 — %2").arg(command, shortcut);
}

QString canvasToolTip(const QStringList& commands) {
    return tr("Правая кнопка мыши, клавиша меню или Shift+F10 — команды рисунка:\n%1")
        .arg(commands.join(u'\n'));
}

QString noFigureMessage() {
    return tr("Рисунка нет: сначала постройте тормелу.");
}

QString saveDialogTitle() {
    return tr("Сохранить рисунок как");
}

QString saveFilter(const QString& extension) {
    if (extension == QLatin1String("pdf"))
        return tr("Страница PDF (*.pdf)");
    return tr("Рисунок %1 (*.%2)").arg(extension.toUpper(), extension);
}

QString printDialogTitle() {
    return tr("Печать тормелы");
}

QString printFailedMessage(const QString& reason) {
    return tr("Не удалось напечатать: %1").arg(reason);
}

QString copyFailedMessage() {
    return tr("Не удалось скопировать рисунок.");
}

QString explanationWindowTitle() {
    return tr("Расшифровка тормелы");
}

QString explanationTextName() {
    return tr("Текст расшифровки");
}

} // namespace tormela::widgets::texts
