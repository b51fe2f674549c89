// The user-visible texts of the command line.
#include "cli/cli_texts.h"

#include <QCoreApplication>

namespace tormela::cli::texts {
QString rowPrefix(int line) {
    return QCoreApplication::translate("tormela::cli", "строка %1: ").arg(line);
}
QString fileNameRefused(const QString& name) {
    return QCoreApplication::translate(
               "tormela::cli", "имя файла «%1» отклонено: оно не должно содержать / \\ : или ..")
        .arg(name);
}
QString cannotOpen(const QString& path, const QString& reason) {
    return QCoreApplication::translate("tormela::cli", "Не удалось открыть «%1»: %2")
        .arg(path, reason);
}
QString fileError(const QString& path, const QString& error) {
    return QCoreApplication::translate("tormela::cli", "%1: %2").arg(path, error);
}
QString cannotCreateFolder(const QString& path) {
    return QCoreApplication::translate("tormela::cli", "Не удалось создать папку «%1»").arg(path);
}
QString fileTakenByRow(const QString& name, int row) {
    return QCoreApplication::translate("tormela::cli", "файл «%1» уже занят строкой %2")
        .arg(name)
        .arg(row);
}
QString progress(qsizetype done, qsizetype total) {
    return QCoreApplication::translate("tormela::cli", "обработано строк: %1 из %2")
        .arg(done)
        .arg(total);
}
QString summary(int rows, int drawn, int warned, int failed) {
    return QCoreApplication::translate(
               "tormela::cli",
               "Итого строк: %1; нарисовано: %2 (из них с предупреждением: %3); с ошибкой: %4")
        .arg(rows)
        .arg(drawn)
        .arg(warned)
        .arg(failed);
}

QString description() {
    return QCoreApplication::translate(
        "tormela::cli",
        "Строит тормелу без окна, так же как окно TORMELA.\n"
        "Один человек: --date --name --patronymic --surname [--output FILE.svg|.png|.bmp];\n"
        "без --output печатаются только подписи.\n"
        "Много людей: --csv FILE --output-dir DIR [--format svg|png|bmp] [--jobs N];\n"
        "столбцы CSV: date, name, patronymic, surname и необязательный file.");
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
QString outputOption() {
    return QCoreApplication::translate("tormela::cli", "Файл рисунка: .svg, .png или .bmp.");
}
QString csvOption() {
    return QCoreApplication::translate("tormela::cli", "CSV-файл (UTF-8) с людьми.");
}
QString outputDirOption() {
    return QCoreApplication::translate("tormela::cli", "Папка для рисунков из CSV.");
}
QString formatOption() {
    return QCoreApplication::translate(
        "tormela::cli", "Формат рисунков из CSV: svg, png или bmp (по умолчанию png).");
}
QString jobsOption() {
    return QCoreApplication::translate("tormela::cli",
                                       "Число потоков для CSV (по умолчанию все ядра).");
}
QString badExtension(const QString& path) {
    return QCoreApplication::translate("tormela::cli",
                                       "расширение файла «%1» должно быть .svg, .png или .bmp")
        .arg(path);
}
QString extraArguments(const QString& arguments) {
    return QCoreApplication::translate("tormela::cli", "лишние аргументы: %1").arg(arguments);
}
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
    return QCoreApplication::translate("tormela::cli", "--format: svg, png или bmp");
}
QString badJobs() {
    return QCoreApplication::translate("tormela::cli", "--jobs: целое число от 0");
}

} // namespace tormela::cli::texts
