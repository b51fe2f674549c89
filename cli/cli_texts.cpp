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
QString progress(qsizetype done, qsizetype total) {
    return tr("обработано строк: %1 из %2").arg(done).arg(total);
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
              "столбцы CSV: date, name, patronymic, surname и необязательный file.");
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
    return tr("CSV-файл (UTF-8) с людьми.");
}
QString outputDirOption() {
    return tr("Папка для рисунков из CSV.");
}
QString formatOption() {
    return tr("Формат рисунков из CSV: svg, png или bmp (по умолчанию png).");
}
QString jobsOption() {
    return tr("Число потоков для CSV (по умолчанию все ядра).");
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
QString badJobs() {
    return tr("--jobs: целое число от 0");
}

} // namespace tormela::cli::texts
