// tormela-render: the window's figure without a window, for one person or a CSV file.
#include "batch.h"
#include "canvas.h"
#include "console.h"
#include "person_render.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

using namespace tormela::render;

constexpr int UsageError = 2;

int usageError(const QString& message) {
    printLine(stderr, QStringLiteral("tormela-render: %1").arg(message));
    printLine(stderr, QStringLiteral("Справка: tormela-render --help"));
    return UsageError;
}

int renderOne(const QCommandLineParser& parser, const Person& person,
              const tormela::ui::RasterSurface::Colors& colors) {
    std::optional<Output> output;
    if (parser.isSet(QStringLiteral("output"))) {
        const QString path = parser.value(QStringLiteral("output"));
        const auto format = formatFromName(QFileInfo(path).suffix());
        if (!format)
            return usageError(
                QStringLiteral("расширение файла «%1» должно быть .svg, .png или .bmp").arg(path));
        output = Output{path, *format};
    }
    const RenderResult result = renderPerson(person, output, colors);
    for (const QString& message : result.messages)
        printLine(stderr, message);
    if (result.outcome != tormela::BuildOutcome::Stopped) {
        printLine(stdout, result.dateCaption);
        printLine(stdout, result.namesCaption);
    }
    if (!result.error.isEmpty())
        printLine(stderr, result.error);
    return result.failed() ? 1 : 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Drawing needs no display; the offscreen platform gives the window's own palette.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tormela-render"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Строит тормелу без окна, так же как окно TORMELA.\n"
        "Один человек: --date --name --patronymic --surname [--output FILE.svg|.png|.bmp];\n"
        "без --output печатаются только подписи.\n"
        "Много людей: --csv FILE --output-dir DIR [--format svg|png|bmp] [--jobs N];\n"
        "столбцы CSV: date, name, patronymic, surname и необязательный file."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {"date", "Дата рождения, ДД.ММ.ГГГГ.", "TEXT"},
        {"name", "Имя.", "TEXT"},
        {"patronymic", "Отчество.", "TEXT"},
        {"surname", "Фамилия.", "TEXT"},
        {"output", "Файл рисунка: .svg, .png или .bmp.", "FILE"},
        {"csv", "CSV-файл (UTF-8) с людьми.", "FILE"},
        {"output-dir", "Папка для рисунков из CSV.", "DIR"},
        {"format", "Формат рисунков из CSV: svg, png или bmp (по умолчанию png).", "FORMAT", "png"},
        {"jobs", "Число потоков для CSV (по умолчанию все ядра).", "N", "0"},
    });
    if (!parser.parse(QApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("лишние аргументы: %1").arg(parser.positionalArguments().join(u' ')));

    const auto colors = tormela::ui::Canvas::canvasColors();
    const bool batch = parser.isSet(QStringLiteral("csv"));
    if (!batch) {
        for (const char* option : {"output-dir", "format", "jobs"})
            if (parser.isSet(QLatin1String(option)))
                return usageError(
                    QStringLiteral("--%1 только вместе с --csv").arg(QLatin1String(option)));
        return renderOne(parser,
                         {parser.value("date"), parser.value("name"), parser.value("patronymic"),
                          parser.value("surname")},
                         colors);
    }

    for (const char* option : {"date", "name", "patronymic", "surname", "output"})
        if (parser.isSet(QLatin1String(option)))
            return usageError(
                QStringLiteral("--%1 нельзя вместе с --csv").arg(QLatin1String(option)));
    if (!parser.isSet(QStringLiteral("output-dir")))
        return usageError(QStringLiteral("для --csv нужна --output-dir"));
    BatchOptions options;
    options.csvPath = parser.value(QStringLiteral("csv"));
    options.outputDir = parser.value(QStringLiteral("output-dir"));
    const auto format = formatFromName(parser.value(QStringLiteral("format")));
    if (!format)
        return usageError(QStringLiteral("--format: svg, png или bmp"));
    options.format = *format;
    bool jobsValid = false;
    options.jobs = parser.value(QStringLiteral("jobs")).toInt(&jobsValid);
    if (!jobsValid || options.jobs < 0)
        return usageError(QStringLiteral("--jobs: целое число от 0"));
    return runBatch(options, colors, stderr);
}
