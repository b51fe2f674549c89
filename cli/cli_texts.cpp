// The user-visible texts of the command line.
#include "cli/cli_texts.h"

#include "cli/progress.h"

#include <QCoreApplication>
#include <QStringList>

namespace tormela::cli::texts {
// Builds the Russian messages and help texts of the command line, each as a fresh QString with no
// state kept here. A function looks its literal up through QCoreApplication::translate under the
// context "tormela::cli" and then fills in the numbered markers, so a translator has to be
// installed before the call; with no translation found, the Russian literal itself is used. The
// literal is the lookup key: editing one character detaches it from its translation. The lookup
// comes before arg(), since the key holds the bare markers. runBatch and its helpers join the
// pieces, putting rowPrefix, which ends in a colon and a space, straight before a row's message.
QString rowPrefix(qint64 line) {
    return QCoreApplication::translate("tormela::cli", "строка %1: ").arg(line);
}
// The characters listed in the text mirror the test in outputBaseName, so the two have to change
// together. The doubled backslash is C++ escaping; the user sees one.
QString fileNameRefused(const QString& name) {
    return QCoreApplication::translate(
               "tormela::cli",
               "имя файла «%1» отклонено: оно не должно содержать / \\ : .. или управляющих знаков")
        .arg(name);
}
// Both strings go in with one arg() call, which fills the markers in a single pass. With two
// chained calls a path such as "a%2.csv" would have the reason put inside it. fileError and
// cannotCreateFolder rely on the same.
QString cannotOpen(const QString& path, const QString& reason) {
    return QCoreApplication::translate("tormela::cli", "Не удалось открыть «%1»: %2")
        .arg(path, reason);
}
QString fileError(const QString& path, const QString& error) {
    return QCoreApplication::translate("tormela::cli", "%1: %2").arg(path, error);
}
QString cannotCreateFolder(const QString& path, const QString& reason) {
    return QCoreApplication::translate("tormela::cli", "Не удалось создать папку «%1»: %2")
        .arg(path, reason);
}
// The number is the file line on which the earlier row begins, not that row's ordinal: runBatch
// passes the line it stored when the name was first taken.
QString fileTakenByRow(const QString& name, qint64 row) {
    return QCoreApplication::translate("tormela::cli", "файл «%1» уже занят строкой %2")
        .arg(name)
        .arg(row);
}
// outputBaseName comes to this only after its character test has passed, when encodeName followed
// by decodeName does not give the same name back.
QString fileNameNotRepresentable(const QString& name) {
    return QCoreApplication::translate(
               "tormela::cli",
               "имя файла «%1» отклонено: его нельзя записать в кодировке файловой системы")
        .arg(name);
}
// A fragment without capital or full stop, because runBatch passes it to cannotOpen as the reason
// after the colon.
QString isAFolder() {
    return QCoreApplication::translate("tormela::cli", "это папка");
}
QString progress(qint64 done, int sharePercent) {
    // Growing is a marker and no percentage, so it is compared before the sign test and the
    // percentage text, either of which would otherwise take it.
    if (sharePercent == Growing)
        return QCoreApplication::translate("tormela::cli",
                                           "обработано строк: %1 (файл растёт, пока его читают)")
            .arg(done);
    // Any other negative share means that no percentage can be given, and the text leaves it out.
    if (sharePercent < 0)
        return QCoreApplication::translate("tormela::cli", "обработано строк: %1").arg(done);
    // The second percent sign is followed by a space, so arg() does not see a marker in it: 2000
    // rows at 45 give "2000 (прочитано 45 % файла)".
    return QCoreApplication::translate("tormela::cli",
                                       "обработано строк: %1 (прочитано %2 % файла)")
        .arg(done)
        .arg(sharePercent);
}
// The rate is rounded to the nearest whole number, 12.4 to 12 and 12.5 to 13, and must be finite
// for the conversion to an integer.
QString progressBar(qint64 rows, double rowsPerSecond) {
    return QCoreApplication::translate("tormela::cli", "строк: %1 · %2 строк/с")
        .arg(rows)
        .arg(qRound64(rowsPerSecond));
}
// Takes the same parameters as the two-argument progressBar, so an overload could not tell them
// apart and it needs its own name.
QString progressBarGrowing(qint64 rows, double rowsPerSecond) {
    return QCoreApplication::translate("tormela::cli",
                                       "строк: %1 · файл растёт, пока его читают · %2 строк/с")
        .arg(rows)
        .arg(qRound64(rowsPerSecond));
}
QString progressBar(qint64 rows, double rowsPerSecond, int sharePercent, double secondsLeft) {
    // A negative time means unknown and shows "?". Otherwise the fraction is cut off and the
    // seconds are padded to two digits: 125.9 gives 2:05. Minutes are not carried into hours, so
    // 3725 gives 62:05.
    const QString left = secondsLeft < 0
                             ? QStringLiteral("?")
                             : QStringLiteral("%1:%2")
                                   .arg(qint64(secondsLeft) / 60)
                                   .arg(qint64(secondsLeft) % 60, 2, 10, QLatin1Char('0'));
    return QCoreApplication::translate(
               "tormela::cli", "строк: %1 · прочитано %2 % файла · %3 строк/с · осталось %4")
        .arg(rows)
        .arg(sharePercent)
        .arg(qRound64(rowsPerSecond))
        .arg(left);
}
QString captionsNotWritten(const QString& reason) {
    return QCoreApplication::translate("tormela::cli", "не удалось вывести подписи: %1")
        .arg(reason);
}
QString answerNotWritten(const QString& reason) {
    return QCoreApplication::translate("tormela::cli", "не удалось вывести ответ: %1").arg(reason);
}
QString standardOutputIsClosed() {
    return QCoreApplication::translate("tormela::cli", "стандартный вывод закрыт");
}
QString argumentNotInSystemEncoding(const QString& shown) {
    return QCoreApplication::translate(
               "tormela::cli",
               "аргумент «%1» не в кодировке системы: такое имя было бы записано иначе")
        .arg(shown);
}
QString noArguments() {
    return QCoreApplication::translate("tormela::cli", "нет аргументов");
}
QString helpOption() {
    return QCoreApplication::translate("tormela::cli", "Показать эту справку.");
}
QString versionOption() {
    return QCoreApplication::translate("tormela::cli", "Показать версию.");
}
QString delimiterOption() {
    return QCoreApplication::translate(
        "tormela::cli",
        "Разделитель полей CSV: «,», «;» или tab (по умолчанию — по строке заголовка).");
}
QString encodingOption() {
    return QCoreApplication::translate(
        "tormela::cli",
        "Кодировка CSV: utf-8, utf-16 или windows-1251 (по умолчанию — по метке порядка "
        "байтов; без неё UTF-8, если файл в UTF-8, иначе Windows-1251).");
}
QString badDelimiter() {
    return QCoreApplication::translate("tormela::cli", "--delimiter: «,», «;» или tab");
}
QString badEncoding() {
    return QCoreApplication::translate("tormela::cli",
                                       "--encoding: utf-8, utf-16 или windows-1251");
}
QString emptyOutputDir() {
    return QCoreApplication::translate("tormela::cli", "--output-dir: пустое имя папки");
}
QString strictOption() {
    return QCoreApplication::translate(
        "tormela::cli", "Опечатку во вводе считать ошибкой: рисунок не делается, код выхода 1.");
}
// slipReport chooses between this and slipError by its strict flag; the slip's own wording is the
// same in both.
QString slipWarning(const QString& slip) {
    return QCoreApplication::translate("tormela::cli", "предупреждение: %1").arg(slip);
}
QString slipError(const QString& slip) {
    return QCoreApplication::translate("tormela::cli", "ошибка: %1").arg(slip);
}
// slipReport adds this once, after the slipError lines, and only when there is a slip.
QString strictRefused() {
    return QCoreApplication::translate("tormela::cli",
                                       "рисунок не сделан: во вводе опечатки (--strict)");
}
// The row count goes in first and the joined kinds last, because text already inserted is scanned
// again by a later arg() call.
QString slipSummary(qint64 rows, const QStringList& kinds) {
    return QCoreApplication::translate("tormela::cli", "Опечатки в строках: %1; по видам: %2")
        .arg(rows)
        .arg(kinds.join(QStringLiteral(", ")));
}
// The count can exceed the number of rows: countSlips counts a run of five lower-case letters as
// five, while slipSummary's row count rises by one.
QString slipKindCount(const QString& kind, qint64 count) {
    return QCoreApplication::translate("tormela::cli", "%1 — %2").arg(kind).arg(count);
}
// Four numbers of one type, so swapped arguments would still compile. Each row is either drawn or
// failed, and the warned are part of the drawn: 10 rows may be 8 drawn, 3 of them warned, and 2
// failed.
QString summary(qint64 rows, qint64 drawn, qint64 warned, qint64 failed) {
    return QCoreApplication::translate(
               "tormela::cli",
               "Итого строк: %1; нарисовано: %2 (из них с предупреждением: %3); с ошибкой: %4")
        .arg(rows)
        .arg(drawn)
        .arg(warned)
        .arg(failed);
}

// The adjacent literals join into one string and so one lookup key; a change to any line affects
// the translation of the whole text.
QString description() {
    return QCoreApplication::translate(
        "tormela::cli",
        "Строит тормелу без окна, так же как окно TORMELA.\n"
        "Один человек: --date --name --patronymic --surname [--output FILE.svg|.png|.pdf|.bmp];\n"
        "без --output печатаются только подписи.\n"
        "Много людей: --csv FILE --output-dir DIR [--format svg|png|pdf|bmp] [--jobs N];\n"
        "столбцы CSV (по-английски или по-русски, в любом регистре): date/дата, name/имя,\n"
        "patronymic/отчество, surname/фамилия и необязательный file/файл.\n"
        "Сообщения о записях называют строку файла, где запись начинается\n"
        "(заголовок — строка 1), как её показывает текстовый редактор.");
}
QString helpHint() {
    return QCoreApplication::translate("tormela::cli", "Справка: tormela-render --help");
}
QString dateOption() {
    return QCoreApplication::translate("tormela::cli", "Дата рождения, ДД.ММ.ГГГГ.");
}
QString nameOption() {
    return QCoreApplication::translate("tormela::cli", "Имя.");
}
QString patronymicOption() {
    return QCoreApplication::translate("tormela::cli", "Отчество.");
}
QString surnameOption() {
    return QCoreApplication::translate("tormela::cli", "Фамилия.");
}
// The four formats are also spelled out in description, formatOption, badExtension and badFormat,
// so a new one has to be added to each.
QString outputOption() {
    return QCoreApplication::translate("tormela::cli",
                                       "Файл рисунка: .svg, .png, .pdf (страница A4) или .bmp.");
}
QString csvOption() {
    return QCoreApplication::translate("tormela::cli",
                                       "CSV-файл с людьми, как его сохраняет электронная таблица.");
}
QString outputDirOption() {
    return QCoreApplication::translate("tormela::cli", "Папка для рисунков из CSV.");
}
// The default named here has to agree with the initial value of BatchOptions::format.
QString formatOption() {
    return QCoreApplication::translate(
        "tormela::cli", "Формат рисунков из CSV: svg, png, pdf или bmp (по умолчанию png).");
}
// The upper bound is an argument, so changing MaxJobs leaves the lookup key alone; the lower bound
// 1 is part of the text. The default described is that of defaultJobs.
QString jobsOption(int maximum) {
    return QCoreApplication::translate(
               "tormela::cli",
               "Число потоков для CSV, от 1 до %1 (по умолчанию по одному на ядро).")
        .arg(maximum);
}
QString badExtension(const QString& path) {
    return QCoreApplication::translate(
               "tormela::cli", "расширение файла «%1» должно быть .svg, .png, .pdf или .bmp")
        .arg(path);
}
QString extraArguments(const QString& arguments) {
    return QCoreApplication::translate("tormela::cli", "лишние аргументы: %1").arg(arguments);
}
// The text supplies the two dashes, so the option is passed bare: "jobs" gives "--jobs". The same
// holds for notWithCsv and repeatedOption.
QString onlyWithCsv(const QString& option) {
    return QCoreApplication::translate("tormela::cli", "--%1 только вместе с --csv").arg(option);
}
QString notWithCsv(const QString& option) {
    return QCoreApplication::translate("tormela::cli", "--%1 нельзя вместе с --csv").arg(option);
}
QString csvNeedsOutputDir() {
    return QCoreApplication::translate("tormela::cli", "для --csv нужна --output-dir");
}
QString badFormat() {
    return QCoreApplication::translate("tormela::cli", "--format: svg, png, pdf или bmp");
}
QString badJobs(int maximum) {
    return QCoreApplication::translate("tormela::cli", "--jobs: целое число от 1 до %1")
        .arg(maximum);
}
QString repeatedOption(const QString& option) {
    return QCoreApplication::translate("tormela::cli", "--%1: можно указать только один раз")
        .arg(option);
}

} // namespace tormela::cli::texts
