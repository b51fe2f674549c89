// The user-visible texts of the window layer.
#include "widgets/widget_texts.h"

#include "gui/text_conversion.h"

#include <QCoreApplication>
#include <QDir>

namespace tormela::widgets::texts {
// Turns each request for a user-visible text into a fresh QCoreApplication::translate lookup under
// "tormela::widgets", then fills in the caller's names, counts or reasons. Nothing is cached, so a
// translator installed later shows from the next call on, while strings already handed out stay as
// they were. Without a matching translation the Russian source text itself comes back. That source
// text is also the lookup key, so rewording it here orphans its existing translations. Longer
// lists go through slipList or are shortened by the caller before they reach a message.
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

// The line break is part of the source text, so a translation has to carry its own. tormela-render
// is the name of a program and must survive translation as it is.
QString programDescription() {
    return QCoreApplication::translate(
        "tormela::widgets",
        "Построение нумерологической тормелы личности по дате рождения и ФИО, в окне.\n"
        "Тормела без окна: tormela-render.");
}

// Speaks of both variables being unset. A display that is named but will not open has its own
// text, displayUnusable, so the caller has to tell the two cases apart first.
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

// Takes the arguments already joined into one string; how they are separated or quoted is up to
// the caller.
QString extraArguments(const QString& arguments) {
    return QCoreApplication::translate("tormela::widgets", "лишние аргументы: %1").arg(arguments);
}

QString helpHint() {
    return QCoreApplication::translate("tormela::widgets", "Справка: tormela --help");
}

// The ellipsis follows the usual menu convention for a command that asks for something more before
// it acts. saveDialogTitle has the same words without it and is therefore a separate translation
// entry.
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

QString fixInputCommand() {
    return QCoreApplication::translate("tormela::widgets", "Исправить ввод");
}

QString nothingToFix() {
    return QCoreApplication::translate("tormela::widgets", "Во вводе нечего исправлять.");
}

// Puts the slips one to a line below the sentence and, unlike the questions built with slipList,
// sets no limit on how many are shown.
QString cannotFix(const QStringList& slips) {
    return QCoreApplication::translate("tormela::widgets",
                                       "Эти опечатки программа исправить не может, исправьте "
                                       "их сами:\n%1")
        .arg(slips.join(u'\n'));
}

// WindowCommands::showMenu uses this both as the menu's title and as its accessible name.
QString figureMenuName() {
    return QCoreApplication::translate("tormela::widgets", "Команды рисунка");
}

// Both values go into one arg call, which replaces the two markers in a single pass. A "%2" inside
// a command's text therefore stays as typed instead of being taken for the place of the shortcut.
// "Копировать рисунок" with "Ctrl+C" gives "Копировать рисунок — Ctrl+C".
QString commandWithShortcut(const QString& command, const QString& shortcut) {
    return QCoreApplication::translate("tormela::widgets", "%1 — %2").arg(command, shortcut);
}

// Expects lines already made by commandWithShortcut, as WindowCommands::updateCanvasToolTip passes
// them. Until a command is added the list is empty and only the heading line has text. The keys
// named in the heading are the ones WindowCommands::eventFilter answers to, so a change there
// needs a change here.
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

// The path is converted for display only: on Windows "C:/a/b.png" is shown as "C:\a\b.png",
// elsewhere it stays as it is. The caller goes on writing to its own unchanged path.
QString replaceFileQuestion(const QString& path) {
    return QCoreApplication::translate("tormela::widgets", "Файл «%1» уже есть. Заменить его?")
        .arg(QDir::toNativeSeparators(path));
}

QString replaceFileTitle() {
    return QCoreApplication::translate("tormela::widgets", "Замена файла");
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

QString reportCommand() {
    return QCoreApplication::translate("tormela::widgets", "Отчёт для клиента…");
}

QString printReportCommand() {
    return QCoreApplication::translate("tormela::widgets", "Печать отчёта…");
}

QString reportDialogTitle() {
    return QCoreApplication::translate("tormela::widgets", "Сохранить отчёт для клиента");
}

// The pattern in parentheses is what a Qt file dialog matches names against, so a translation may
// change the words before it but has to keep "(*.pdf)".
QString reportFileFilter() {
    return QCoreApplication::translate("tormela::widgets", "Документ PDF (*.pdf)");
}

QString reportFileLabel() {
    return QCoreApplication::translate("tormela::widgets", "отчёт");
}

QString explanationWindowTitle() {
    return QCoreApplication::translate("tormela::widgets", "Расшифровка тормелы");
}

QString explanationTextName() {
    return QCoreApplication::translate("tormela::widgets", "Текст расшифровки");
}

QString addToRegisterCommand() {
    return QCoreApplication::translate("tormela::widgets", "Добавить в картотеку");
}

QString openRegisterCommand() {
    return QCoreApplication::translate("tormela::widgets", "Картотека…");
}

QString recentPeopleCommand() {
    return QCoreApplication::translate("tormela::widgets", "Недавние");
}

QString addedToRegister(const QString& person) {
    return QCoreApplication::translate("tormela::widgets", "Добавлено в картотеку: %1").arg(person);
}

// States that the time of change has been updated, so it is true only once that update has been
// stored. addedToRegister is the counterpart for a person who was not there before.
QString alreadyInRegister(const QString& person) {
    return QCoreApplication::translate("tormela::widgets",
                                       "Уже в картотеке, время изменения обновлено: %1")
        .arg(person);
}

// The reason comes first, as a paragraph of its own, and the question follows after an empty line.
// The reason should therefore read as a complete message.
QString damagedRegisterQuestion(const QString& reason) {
    return QCoreApplication::translate(
               "tormela::widgets", "%1\n\nОтложить этот файл в сторону и начать новую картотеку?")
        .arg(reason);
}

QString damagedRegisterTitle() {
    return QCoreApplication::translate("tormela::widgets", "Картотека повреждена");
}

// Reports two finished steps, the old file kept under a new name and a new register begun, so it
// belongs after both have succeeded.
QString movedAside(const QString& newName) {
    return QCoreApplication::translate(
               "tormela::widgets",
               "Прежний файл картотеки сохранён под именем «%1». Начата новая картотека.")
        .arg(QDir::toNativeSeparators(newName));
}

QString registerWindowTitle() {
    return QCoreApplication::translate("tormela::widgets", "Картотека");
}

QString readOnlyRegisterWindowTitle() {
    return QCoreApplication::translate("tormela::widgets", "Картотека (только для чтения)");
}

QString surnameColumn() {
    return QCoreApplication::translate("tormela::widgets", "Фамилия");
}

QString nameColumn() {
    return QCoreApplication::translate("tormela::widgets", "Имя");
}

QString patronymicColumn() {
    return QCoreApplication::translate("tormela::widgets", "Отчество");
}

QString dateColumn() {
    return QCoreApplication::translate("tormela::widgets", "Дата рождения");
}

QString noteColumn() {
    return QCoreApplication::translate("tormela::widgets", "Заметка");
}

QString changedColumn() {
    return QCoreApplication::translate("tormela::widgets", "Изменён");
}

// The ampersand marks the mnemonic letter. In a QLabel it works only when the label has a buddy,
// which then receives the focus.
QString searchLabel() {
    return QCoreApplication::translate("tormela::widgets", "&Поиск:");
}

QString searchAccessibleName() {
    return QCoreApplication::translate("tormela::widgets", "Поиск в картотеке");
}

QString searchPlaceholder() {
    return QCoreApplication::translate("tormela::widgets",
                                       "часть фамилии, имени, отчества или даты");
}

QString clearSearch() {
    return QCoreApplication::translate("tormela::widgets", "Очистить поиск");
}

QString peopleTableAccessibleName() {
    return QCoreApplication::translate("tormela::widgets", "Люди в картотеке");
}

// Each arg call replaces the lowest-numbered marker still left, so the order of the calls matters:
// with 3 shown of 120 the first gives "Показано: 3 из %2" and the second "Показано: 3 из 120".
QString peopleCount(int shown, int all) {
    return QCoreApplication::translate("tormela::widgets", "Показано: %1 из %2")
        .arg(shown)
        .arg(all);
}

QString openButton() {
    return QCoreApplication::translate("tormela::widgets", "&Открыть");
}

// The mnemonic is the second letter, since exportAllButton in the same window uses "с".
QString compareButton() {
    return QCoreApplication::translate("tormela::widgets", "С&равнить");
}

QString removeButton() {
    return QCoreApplication::translate("tormela::widgets", "&Удалить…");
}

QString exportSelectedButton() {
    return QCoreApplication::translate("tormela::widgets", "Экспорт &выбранных…");
}

QString exportAllButton() {
    return QCoreApplication::translate("tormela::widgets", "Экспорт в&сех…");
}

QString importButton() {
    return QCoreApplication::translate("tormela::widgets", "&Импорт…");
}

QString restoreButton() {
    return QCoreApplication::translate("tormela::widgets", "&Вернуть удалённых");
}

// Does not shorten the list itself: the caller passes the names to show and, in more, how many
// further people will be removed. Two names with more = 3 give three lines, the last being "и ещё
// 3". The text promises that Ctrl+Z brings the people back while the window is open, so the
// wording and that behaviour have to change together.
QString removeQuestion(const QStringList& people, int more) {
    QString list = people.join(u'\n');
    // Zero or less means that all the people are already named, so no closing line is added. The
    // number is filled in before the pieces are joined, which keeps a "%1" in somebody's name out
    // of this substitution.
    if (more > 0)
        list += u'\n' + QCoreApplication::translate("tormela::widgets", "и ещё %1").arg(more);
    return QCoreApplication::translate("tormela::widgets", "Удалить из картотеки?\n\n%1\n\n"
                                                           "Вернуть их можно, пока окно открыто "
                                                           "(Ctrl+Z).")
        .arg(list);
}

QString removeQuestionTitle() {
    return QCoreApplication::translate("tormela::widgets", "Удаление из картотеки");
}

QString exportTitle() {
    return QCoreApplication::translate("tormela::widgets", "Экспорт картотеки в CSV");
}

QString importTitle() {
    return QCoreApplication::translate("tormela::widgets", "Импорт людей из CSV");
}

// Each entry is a complete filter with its pattern in parentheses. The second lets the user pick a
// table whose name does not end in .csv.
QStringList csvFileFilters() {
    return {QCoreApplication::translate("tormela::widgets", "Таблицы CSV (*.csv)"),
            QCoreApplication::translate("tormela::widgets", "Все файлы (*)")};
}

// Both filters have the same pattern, so the file name cannot tell which form was chosen; only the
// selected filter can. Keep the order, and keep the two texts different in translations too.
QStringList exportFileFilters() {
    return {QCoreApplication::translate("tormela::widgets", "CSV для Excel (*.csv)"),
            QCoreApplication::translate("tormela::widgets", "CSV для tormela-render (*.csv)")};
}

// The two counts do not overlap: written people are in the file, missing ones were selected but
// had gone from the register. With 5 and 2 the text reports five written and two more not found,
// out of seven selected.
QString exportedWithoutMissing(qsizetype written, qsizetype missing) {
    return QCoreApplication::translate("tormela::widgets",
                                       "Записано людей: %1. Ещё %2 из выбранных уже нет в "
                                       "картотеке: их удалили в другом окне или программе.")
        .arg(written)
        .arg(missing);
}

// The suggested name is translated as well, so a translation has to remain a valid file name and
// keep its .csv ending.
QString suggestedCsvName() {
    return QCoreApplication::translate("tormela::widgets", "картотека.csv");
}

// The counts stand after colons because translate is called here without a number to choose a
// plural form by; this wording fits 1, 2 and 5 alike.
QString importedSummary(int added, int updated) {
    return QCoreApplication::translate("tormela::widgets",
                                       "Добавлено новых: %1; уже были в картотеке: %2.")
        .arg(added)
        .arg(updated);
}

QString importWindowTitle(const QString& fileName) {
    return QCoreApplication::translate("tormela::widgets", "Импорт из «%1»").arg(fileName);
}

QString importProgressAccessibleName() {
    return QCoreApplication::translate("tormela::widgets", "Ход импорта");
}

QString badLinesAccessibleName() {
    return QCoreApplication::translate("tormela::widgets", "Строки, которые не прочитаны");
}

QString stopImportButton() {
    return QCoreApplication::translate("tormela::widgets", "&Остановить");
}

QString saveImportReportButton() {
    return QCoreApplication::translate("tormela::widgets", "&Сохранить отчёт…");
}

QString closeButton() {
    return QCoreApplication::translate("tormela::widgets", "&Закрыть");
}

// A plain %1 writes the number without digit grouping, so 12000 rows appear as "12000". Grouping
// by locale would need %L1 in the text.
QString importReading(qint64 rows) {
    return QCoreApplication::translate("tormela::widgets", "Прочитано строк: %1…").arg(rows);
}

// Tells the user that people added before the stop remain, so stopping must not undo them.
// importInterrupted makes the same promise for an import that failed, and adds the reason on a
// second line.
QString importStopped() {
    return QCoreApplication::translate("tormela::widgets",
                                       "Импорт остановлен; добавленные до этого остались.");
}

QString importInterrupted(const QString& reason) {
    return QCoreApplication::translate("tormela::widgets",
                                       "Импорт прерван; добавленные до этого остались.\n%1")
        .arg(reason);
}

QString importBadLineCount(qint64 lines) {
    return QCoreApplication::translate("tormela::widgets", "Не прочитаны и не добавлены: %1")
        .arg(lines);
}

// Has the same source text and context as importWindowTitle, so the two share one translation.
// Here the value is a path, inserted as given, without conversion to native separators.
QString importReportHeading(const QString& path) {
    return QCoreApplication::translate("tormela::widgets", "Импорт из «%1»").arg(path);
}

QString saveImportReportTitle() {
    return QCoreApplication::translate("tormela::widgets", "Сохранить отчёт об импорте");
}

QString importReportFilter() {
    return QCoreApplication::translate("tormela::widgets", "Текст (*.txt)");
}

QString suggestedImportReportName() {
    return QCoreApplication::translate("tormela::widgets", "отчёт об импорте.txt");
}

QString importedNotesJoined(int count) {
    return QCoreApplication::translate("tormela::widgets",
                                       "Заметки из файла дописаны к заметкам картотеки: %1.")
        .arg(count);
}

// Builds a readable label for each column before joining them with commas. Names keep the order
// and any repeats they were passed with.
QString importUnknownColumns(const QStringList& names) {
    QStringList shown;
    // A nameless column gets a placeholder outside the quotation marks, so it cannot be confused
    // with a column really called that. Other names pass through gui::visibleText and are then
    // quoted, so a comma within a name does not look like the separator between two.
    for (const QString& name : names)
        shown << (name.isEmpty() ? QCoreApplication::translate("tormela::widgets", "(без названия)")
                                 : QStringLiteral("«%1»").arg(gui::visibleText(name)));
    return QCoreApplication::translate("tormela::widgets",
                                       "Эти столбцы файла картотека не знает, и они не "
                                       "прочитаны: %1.")
        .arg(shown.join(QStringLiteral(", ")));
}

// Chaining arg is harmless here because the first value is a number and cannot bring in a new
// marker. The reason goes in last, so a "%1" within it is left alone.
QString importRow(qint64 line, const QString& reason) {
    return QCoreApplication::translate("tormela::widgets", "строка %1: %2").arg(line).arg(reason);
}

// Path and reason are filled in by one call, so a file name containing "%2" does not swallow the
// reason.
QString importFileFailed(const QString& path, const QString& reason) {
    return QCoreApplication::translate("tormela::widgets", "Не удалось прочитать файл «%1»: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString importNothingRead(const QString& path) {
    return QCoreApplication::translate("tormela::widgets",
                                       "В файле «%1» нет ни одной читаемой строки.")
        .arg(QDir::toNativeSeparators(path));
}

QString comparisonFigureAccessibleName() {
    return QCoreApplication::translate("tormela::widgets", "Две тормелы, наложенные друг на друга");
}

QString comparisonLegendAccessibleName() {
    return QCoreApplication::translate("tormela::widgets", "Легенда сравнения");
}

QString saveComparisonButton() {
    return QCoreApplication::translate("tormela::widgets", "&Сохранить…");
}

QString copyComparisonButton() {
    return QCoreApplication::translate("tormela::widgets", "&Копировать");
}

QString saveComparisonTitle() {
    return QCoreApplication::translate("tormela::widgets", "Сохранить сравнение");
}

namespace {

// At most a screenful of slips in a question; then how many more.
QString slipList(const QStringList& slips) {
    // mid copes with lists shorter than this, so up to 20 slips are shown in full and an empty
    // list gives an empty string.
    constexpr qsizetype Shown = 20;
    QString list = slips.mid(0, Shown).join(u'\n');
    // Exactly 20 slips get no closing line. With 23, the first 20 are listed and the last line
    // reads "… и ещё: 3".
    if (slips.size() > Shown)
        list += u'\n' + QCoreApplication::translate("tormela::widgets", "… и ещё: %1")
                            .arg(slips.size() - Shown);
    return list;
}

} // namespace

QString fixAndAddButton() {
    return QCoreApplication::translate("tormela::widgets", "Исправить и добавить");
}

QString addAsTypedButton() {
    return QCoreApplication::translate("tormela::widgets", "Добавить как есть");
}

QString cancelButton() {
    return QCoreApplication::translate("tormela::widgets", "Отмена");
}

// fixable decides whether the question offers a correction, so the buttons must match it:
// fixAndAddButton makes sense only when it is true. Both wordings are whole sentences rather than
// joined fragments, which lets a translation order its words freely. Either way slipList keeps the
// box to a limited height.
QString addSlipsQuestion(const QStringList& slips, bool fixable) {
    return fixable ? QCoreApplication::translate("tormela::widgets",
                                                 "Во вводе опечатки:\n%1\n\nИсправить их и "
                                                 "добавить, или добавить как набрано?")
                         .arg(slipList(slips))
                   : QCoreApplication::translate("tormela::widgets",
                                                 "Во вводе опечатки:\n%1\n\nИсправить их "
                                                 "программа не может. Добавить как набрано?")
                         .arg(slipList(slips));
}

// The same choice as in addSlipsQuestion, worded for the rows of a file. The slips are expected to
// carry their row numbers already, since nothing here adds them.
QString importSlipsQuestion(const QStringList& slips, bool fixable) {
    return fixable ? QCoreApplication::translate("tormela::widgets",
                                                 "В строках файла опечатки:\n%1\n\nИсправить "
                                                 "их и добавить, или добавить как в файле?")
                         .arg(slipList(slips))
                   : QCoreApplication::translate("tormela::widgets",
                                                 "В строках файла опечатки:\n%1\n\nИсправить "
                                                 "их программа не может. Добавить как в файле?")
                         .arg(slipList(slips));
}

QString tooManySlippedRows(int kept) {
    return QCoreApplication::translate(
               "tormela::widgets",
               "опечатки во вводе; строк с опечатками больше %1, эта не добавлена")
        .arg(kept);
}

// The person already in the register comes first and the one being added second; swapping them
// would reverse the meaning. The two names may look identical on screen, which is why the text
// spells out the difference. One arg call fills both, so a marker inside one name is not replaced
// by the other.
QString lookAlikeQuestion(const QString& kept, const QString& person) {
    return QCoreApplication::translate(
               "tormela::widgets",
               "В картотеке уже есть «%1».\n«%2» выглядит так же: они различаются только "
               "латинскими буквами вместо русских или строчными буквами. Всё равно добавить?")
        .arg(kept, person);
}

} // namespace tormela::widgets::texts
