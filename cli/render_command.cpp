// The tormela-render command: its options, one person or a CSV batch, and its exit status.
#include "cli/render_command.h"

#include "cli/batch.h"
#include "cli/cli_texts.h"
#include "cli/console.h"
#include "gui/figure_export.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace tormela::cli {
namespace {

using gui::Output;
using gui::Person;
using gui::RenderResult;

int usageError(const QString& message) {
    printLine(stderr, QStringLiteral("tormela-render: %1").arg(message));
    printLine(stderr, texts::helpHint());
    return UsageError;
}

int renderOne(const QCommandLineParser& parser, const Person& person,
              const gui::RasterSurface::Colors& colors) {
    std::optional<Output> output;
    if (parser.isSet(QStringLiteral("output"))) {
        const QString path = parser.value(QStringLiteral("output"));
        const auto format = gui::formatFromName(QFileInfo(path).suffix());
        if (!format)
            return usageError(texts::badExtension(path));
        output = Output{path, *format};
    }
    const RenderResult result = gui::renderPerson(person, output, colors);
    for (const QString& message : result.messages)
        printLine(stderr, message);
    if (result.outcome != BuildOutcome::Stopped) {
        printLine(stdout, result.dateCaption);
        printLine(stdout, result.namesCaption);
    }
    if (!result.error.isEmpty())
        printLine(stderr, result.error);
    return result.failed() ? 1 : 0;
}

} // namespace

int runRenderCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(texts::description());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {"date", texts::dateOption(), "TEXT"},
        {"name", texts::nameOption(), "TEXT"},
        {"patronymic", texts::patronymicOption(), "TEXT"},
        {"surname", texts::surnameOption(), "TEXT"},
        {"output", texts::outputOption(), "FILE"},
        {"csv", texts::csvOption(), "FILE"},
        {"output-dir", texts::outputDirOption(), "DIR"},
        {"format", texts::formatOption(), "FORMAT", "png"},
        {"jobs", texts::jobsOption(), "N", "0"},
    });
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return usageError(texts::extraArguments(parser.positionalArguments().join(u' ')));

    const auto colors = gui::canvasColors();
    const bool batch = parser.isSet(QStringLiteral("csv"));
    if (!batch) {
        for (const char* option : {"output-dir", "format", "jobs"})
            if (parser.isSet(QLatin1String(option)))
                return usageError(texts::onlyWithCsv(QLatin1String(option)));
        return renderOne(parser,
                         {parser.value("date"), parser.value("name"), parser.value("patronymic"),
                          parser.value("surname")},
                         colors);
    }

    for (const char* option : {"date", "name", "patronymic", "surname", "output"})
        if (parser.isSet(QLatin1String(option)))
            return usageError(texts::notWithCsv(QLatin1String(option)));
    if (!parser.isSet(QStringLiteral("output-dir")))
        return usageError(texts::csvNeedsOutputDir());
    BatchOptions options;
    options.csvPath = parser.value(QStringLiteral("csv"));
    options.outputDir = parser.value(QStringLiteral("output-dir"));
    const auto format = gui::formatFromName(parser.value(QStringLiteral("format")));
    if (!format)
        return usageError(texts::badFormat());
    options.format = *format;
    bool jobsValid = false;
    options.jobs = parser.value(QStringLiteral("jobs")).toInt(&jobsValid);
    if (!jobsValid || options.jobs < 0)
        return usageError(texts::badJobs());
    return runBatch(options, colors, stderr);
}

} // namespace tormela::cli
