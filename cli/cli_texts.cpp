// The user-visible texts of the command line.
#include "cli/cli_texts.h"

#include <QCoreApplication>

namespace tormela::cli::texts {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("tormela::cli", text);
}

} // namespace

QString rowPrefix(int line) {
    return tr("строка %1: ").arg(line);
}
QString fileNameRefused(const QString& name) {
    return tr("имя файла «%1» отклонено: оно не должно содержать / \\ : или ..").arg(name);
}
QString cannotOpen(const QString& path, const QString& reason) {
    return tr("Не удалось открыть «%1»: %2").arg(path, reason);
}
QString fileError(const QString& path, const QString& error) {
    return tr("%1: %2").arg(path, error);
}
QString cannotCreateFolder(const QString& path) {
    return tr("Не удалось создать папку «%1»").arg(path);
}
QString fileTakenByRow(const QString& name, int row) {
    return tr("файл «%1» уже занят строкой %2").arg(name).arg(row);
}
QString fileNameNotRepresentable(const QString& name) {
    return tr("имя файла «%1» отклонено: его нельзя записать в кодировке файловой системы")
        .arg(name);
}
QString isAFolder() {
    return tr("это папка");
}
QString progress(int done, int sharePercent) {
    if (sharePercent < 0)
        return tr("обработано строк: %1").arg(done);
    return tr("обработано строк: %1 (прочитано %2 % файла)").arg(done).arg(sharePercent);
}
QString progressBar(qint64 rows, double rowsPerSecond) {
    return tr("строк: %1 · %2 строк/с").arg(rows).arg(qRound64(rowsPerSecond));
}
QString progressBar(qint64 rows, double rowsPerSecond, int sharePercent, double secondsLeft) {
    const QString left = secondsLeft < 0
                             ? QStringLiteral("?")
                             : QStringLiteral("%1:%2")
                                   .arg(qint64(secondsLeft) / 60)
                                   .arg(qint64(secondsLeft) % 60, 2, 10, QLatin1Char('0'));
    return tr("строк: %1 · прочитано %2 % файла · %3 строк/с · осталось %4")
        .arg(rows)
        .arg(sharePercent)
        .arg(qRound64(rowsPerSecond))
        .arg(left);
}
QString captionsNotWritten(const QString& reason) {
    return tr("не удалось вывести подписи: %1").arg(reason);
}
QString standardOutputIsClosed() {
    return tr("стандартный вывод закрыт");
}
QString argumentNotInSystemEncoding(const QString& shown) {
    return tr("аргумент «%1» не в кодировке системы: такое имя было бы записано иначе").arg(shown);
}
QString noArguments() {
    return tr("нет аргументов");
}
QString helpOption() {
    return tr("Показать эту справку.");
}
QString versionOption() {
    return tr("Показать версию.");
}
QString delimiterOption() {
    return tr("Разделитель полей CSV: «,», «;» или tab (по умолчанию — по строке заголовка).");
}
QString encodingOption() {
    return tr("Кодировка CSV: utf-8, utf-16 или windows-1251 (по умолчанию — по метке порядка "
              "байтов; без неё UTF-8, если файл в UTF-8, иначе Windows-1251).");
}
QString badDelimiter() {
    return tr("--delimiter: «,», «;» или tab");
}
QString badEncoding() {
    return tr("--encoding: utf-8, utf-16 или windows-1251");
}
QString emptyOutputDir() {
    return tr("--output-dir: пустое имя папки");
}
QString summary(int rows, int drawn, int warned, int failed) {
    return tr("Итого строк: %1; нарисовано: %2 (из них с предупреждением: %3); с ошибкой: %4")
        .arg(rows)
        .arg(drawn)
        .arg(warned)
        .arg(failed);
}

QString description() {
    return tr("Строит тормелу без окна, так же как окно TORMELA.\n"
              "Один человек: --date --name --patronymic --surname [--output FILE.svg|.png|.bmp];\n"
              "без --output печатаются только подписи.\n"
              "Много людей: --csv FILE --output-dir DIR [--format svg|png|bmp] [--jobs N];\n"
              "столбцы CSV (по-английски или по-русски, в любом регистре): date/дата, name/имя,\n"
              "patronymic/отчество, surname/фамилия и необязательный file/файл.\n"
              "Сообщения о записях называют строку файла, где запись начинается\n"
              "(заголовок — строка 1), как её показывает текстовый редактор.");
}
QString helpHint() {
    return tr("Справка: tormela-render --help");
}
QString dateOption() {
    return tr("Дата рождения, ДД.ММ.ГГГГ.");
}
QString nameOption() {
    return tr("Имя.");
}
QString patronymicOption() {
    return tr("Отчество.");
}
QString surnameOption() {
    return tr("Фамилия.");
}
QString outputOption() {
    return tr("Файл рисунка: .svg, .png или .bmp.");
}
QString csvOption() {
    return tr("CSV-файл с людьми, как его сохраняет электронная таблица.");
}
QString outputDirOption() {
    return tr("Папка для рисунков из CSV.");
}
QString formatOption() {
    return tr("Формат рисунков из CSV: svg, png или bmp (по умолчанию png).");
}
QString jobsOption(int maximum) {
    return tr("Число потоков для CSV, от 1 до %1 (по умолчанию по одному на ядро).").arg(maximum);
}
QString badExtension(const QString& path) {
    return tr("расширение файла «%1» должно быть .svg, .png или .bmp").arg(path);
}
QString extraArguments(const QString& arguments) {
    return tr("лишние аргументы: %1").arg(arguments);
}
QString onlyWithCsv(const QString& option) {
    return tr("--%1 только вместе с --csv").arg(option);
}
QString notWithCsv(const QString& option) {
    return tr("--%1 нельзя вместе с --csv").arg(option);
}
QString csvNeedsOutputDir() {
    return tr("для --csv нужна --output-dir");
}
QString badFormat() {
    return tr("--format: svg, png или bmp");
}
QString badJobs(int maximum) {
    return tr("--jobs: целое число от 1 до %1").arg(maximum);
}

} // namespace tormela::cli::texts
