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

QString displayUnusable() {
    return QCoreApplication::translate(
        "tormela::widgets", "tormela: не удалось открыть графический дисплей, окно открыть негде.");
}

QString extraArguments(const QString& arguments) {
    return QCoreApplication::translate("tormela::widgets", "лишние аргументы: %1").arg(arguments);
}

QString helpHint() {
    return QCoreApplication::translate("tormela::widgets", "Справка: tormela --help");
}

QString saveAsCommand() {
    return QCoreApplication::translate("tormela::widgets", "Сохранить рисунок как…");
}

QString copyCommand() {
    return QCoreApplication::translate("tormela::widgets", "Копировать рисунок");
}

QString printCommand() {
    return QCoreApplication::translate("tormela::widgets", "Печать…");
}

QString explainCommand() {
    return QCoreApplication::translate("tormela::widgets", "Расшифровка…");
}

QString figureMenuName() {
    return QCoreApplication::translate("tormela::widgets", "Команды рисунка");
}

QString commandWithShortcut(const QString& command, const QString& shortcut) {
    return QCoreApplication::translate("tormela::widgets", "%1 — %2").arg(command, shortcut);
}

QString canvasToolTip(const QStringList& commands) {
    return QCoreApplication::translate(
               "tormela::widgets",
               "Правая кнопка мыши, клавиша меню или Shift+F10 — команды рисунка:\n%1")
        .arg(commands.join(u'\n'));
}

QString noFigureMessage() {
    return QCoreApplication::translate("tormela::widgets",
                                       "Рисунка нет: сначала постройте тормелу.");
}

QString saveDialogTitle() {
    return QCoreApplication::translate("tormela::widgets", "Сохранить рисунок как");
}

QString saveFilter(const QString& extension) {
    if (extension == QLatin1String("pdf"))
        return QCoreApplication::translate("tormela::widgets", "Страница PDF (*.pdf)");
    return QCoreApplication::translate("tormela::widgets", "Рисунок %1 (*.%2)")
        .arg(extension.toUpper(), extension);
}

QString printDialogTitle() {
    return QCoreApplication::translate("tormela::widgets", "Печать тормелы");
}

QString printFailedMessage(const QString& reason) {
    return QCoreApplication::translate("tormela::widgets", "Не удалось напечатать: %1").arg(reason);
}

QString copyFailedMessage() {
    return QCoreApplication::translate("tormela::widgets", "Не удалось скопировать рисунок.");
}

QString explanationWindowTitle() {
    return QCoreApplication::translate("tormela::widgets", "Расшифровка тормелы");
}

QString explanationTextName() {
    return QCoreApplication::translate("tormela::widgets", "Текст расшифровки");
}

} // namespace tormela::widgets::texts
