// The tormela-render command: its options, one person or a CSV batch, and its exit status.
#include "cli/render_command.h"

#include "cli/cli_texts.h"
#include "cli/console.h"
#include "gui/gui_texts.h"
#include "gui/input_slips_text.h"
#include "gui/text_conversion.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tormela::cli {
namespace {

using gui::Output;
using gui::RenderResult;

// Turns the argument list into a RenderRequest and then acts on it, so that parsing has no effects
// of its own and runRenderCommand alone decides what is run. A usage mistake is not thrown or
// printed where it is found: it travels back as a request of kind Usage, made here. Captions, help
// and version go to stdout, messages to stderr, and a failed write to stdout makes the exit status
// 1. standardOutputClosed must be set before the command runs, since both stdout paths consult it.
RenderRequest usage(const QString& message, const QString& helpText = {}) {
    RenderRequest request;
    request.kind = RenderRequest::Usage;
    request.usageError = message;
    request.helpText = helpText;
    return request;
}

// Prints the whole help text only when the request carries one, which parseRenderArguments
// arranges for a call without arguments; other mistakes get the one-line hint. The help text goes
// out without the program-name prefix.
int usageError(const RenderRequest& request) {
    printMessage(stderr, request.usageError);
    if (!request.helpText.isEmpty())
        std::fputs(request.helpText.toUtf8().constData(), stderr);
    else
        printMessage(stderr, texts::helpHint());
    return UsageError;
}

// Reports slips first, then renders, then writes the captions, and prints the result's error last.
// A slip under --strict returns before renderPerson is called, so no file is produced.
int renderOne(const RenderRequest& request, const gui::RasterSurface::Colors& colors) {
    const InputSlips slips = gui::checkPerson(request.person);
    for (const QString& line : slipReport(request.person, slips, request.strict))
        printMessage(stderr, line);
    if (request.strict && slips.Any())
        return 1;
    const RenderResult result = gui::renderPerson(request.person, request.output, colors);
    for (const QString& message : result.messages)
        printMessage(stderr, message);
    // The status only ever gets worse from here: failed captions turn 0 into 1, and written
    // captions do not hide a failed result.
    int status = result.failed() ? 1 : 0;
    if (result.outcome != BuildOutcome::Stopped) {
        // Cleared so that a value left by an earlier call is not reported as the reason for a
        // failed write below.
        errno = 0;
        bool written = !standardOutputClosed() && printLine(stdout, result.dateCaption) &&
                       printLine(stdout, result.namesCaption);
        // stdout is buffered, so a full disk may show only at the flush. The flush stands first in
        // the condition so that it runs even when a caption line has already failed.
        written = std::fflush(stdout) == 0 && written && !std::ferror(stdout);
        if (!written) {
            // Copied before further calls can change errno. A failure that left it at 0 has no
            // system reason to quote and is reported as a closed output.
            const int error = errno;
            printMessage(stderr, texts::captionsNotWritten(standardOutputClosed() || error == 0
                                                               ? texts::standardOutputIsClosed()
                                                               : gui::systemErrorReason(error)));
            status = 1;
        }
    }
    if (!result.error.isEmpty())
        printMessage(stderr, result.error);
    return status;
}

} // namespace

// Works from general to particular: parser errors, repeated options, help and version, stray
// arguments, then the checks of the chosen mode. The first mistake found is the one returned, so
// moving a check changes which message a user sees.
RenderRequest parseRenderArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(texts::description());
    // Only the options the program has: Qt is never given the arguments, so there is no
    // --help-all with Qt's own options to show.
    const QCommandLineOption help({"h", "help"}, texts::helpOption());
    const QCommandLineOption version({"v", "version"}, texts::versionOption());
    // The list serves twice: it registers the options and drives the check for repeated ones. An
    // empty value name marks a plain switch, which may be repeated.
    const QList<QCommandLineOption> known = {
        help,
        version,
        {"date", texts::dateOption(), "TEXT"},
        {"name", texts::nameOption(), "TEXT"},
        {"patronymic", texts::patronymicOption(), "TEXT"},
        {"surname", texts::surnameOption(), "TEXT"},
        {"output", texts::outputOption(), "FILE"},
        {"csv", texts::csvOption(), "FILE"},
        {"output-dir", texts::outputDirOption(), "DIR"},
        {"format", texts::formatOption(), "FORMAT", "png"},
        {"jobs", texts::jobsOption(MaxJobs), "N"},
        {"delimiter", texts::delimiterOption(), "CHAR"},
        {"encoding", texts::encodingOption(), "NAME"},
        {"strict", texts::strictOption()},
    };
    parser.addOptions(known);
    // The program's name is the first argument, so a size of 1 means that nothing was asked.
    if (arguments.size() <= 1)
        return usage(texts::noArguments(), parser.helpText());
    // parse reports a mistake through its result, where QCommandLineParser::process would print it
    // and exit; this keeps the function free of effects.
    if (!parser.parse(arguments))
        return usage(gui::visibleText(parser.errorText()));
    // Every option with a value takes one: a second would silently win over the first.
    for (const QCommandLineOption& option : known)
        if (!option.valueName().isEmpty() && parser.values(option).size() > 1)
            return usage(texts::repeatedOption(option.names().constLast()));
    // Tested before the mode checks, so --help wins over a stray argument or a missing
    // --output-dir, and over --version. An unknown option or a repeated value is still refused
    // first.
    if (parser.isSet(help)) {
        RenderRequest request;
        request.kind = RenderRequest::Help;
        request.helpText = parser.helpText();
        return request;
    }
    // No text is stored for the version; runRenderCommand composes it from the application's name
    // and version.
    if (parser.isSet(version)) {
        RenderRequest request;
        request.kind = RenderRequest::Version;
        return request;
    }
    if (!parser.positionalArguments().isEmpty())
        return usage(
            texts::extraArguments(gui::visibleText(parser.positionalArguments().join(u' '))));

    RenderRequest request;
    // Kept in two places because renderOne reads the request's own flag, while runBatch receives
    // only the batch options.
    request.strict = request.batch.strict = parser.isSet(QStringLiteral("strict"));
    // The presence of --csv alone selects the mode, even when its value is empty.
    const bool batch = parser.isSet(QStringLiteral("csv"));
    if (!batch) {
        // isSet is true only for options actually given, so the default "png" of --format does not
        // trip this check.
        for (const char* option : {"output-dir", "format", "jobs", "delimiter", "encoding"})
            if (parser.isSet(QLatin1String(option)))
                return usage(texts::onlyWithCsv(QLatin1String(option)));
        request.kind = RenderRequest::One;
        request.person = {parser.value("date"), parser.value("name"), parser.value("patronymic"),
                          parser.value("surname")};
        if (parser.isSet(QStringLiteral("output"))) {
            const QString path = parser.value(QStringLiteral("output"));
            // suffix is the part after the last dot: "a.b.png" gives "png". The path is checked
            // here, before anything is rendered.
            const auto format = gui::formatFromName(QFileInfo(path).suffix());
            if (!format)
                return usage(texts::badExtension(gui::visibleText(path)));
            // Without --output the optional stays empty, and renderPerson is called with no
            // output.
            request.output = Output{path, *format};
        }
        return request;
    }

    for (const char* option : {"date", "name", "patronymic", "surname", "output"})
        if (parser.isSet(QLatin1String(option)))
            return usage(texts::notWithCsv(QLatin1String(option)));
    if (!parser.isSet(QStringLiteral("output-dir")))
        return usage(texts::csvNeedsOutputDir());
    request.kind = RenderRequest::Batch;
    BatchOptions& options = request.batch;
    options.csvPath = parser.value(QStringLiteral("csv"));
    options.outputDir = parser.value(QStringLiteral("output-dir"));
    // An option given with an empty value still counts as set, so the check for presence above
    // does not catch this.
    if (options.outputDir.isEmpty())
        return usage(texts::emptyOutputDir());
    // Without --format this reads the parser's default, "png", and takes the same route as a value
    // the user typed.
    const auto format = gui::formatFromName(parser.value(QStringLiteral("format")));
    if (!format)
        return usage(texts::badFormat());
    options.format = *format;
    options.jobs = defaultJobs();
    if (parser.isSet(QStringLiteral("jobs"))) {
        bool valid = false;
        // Text that is no whole number, such as "4x", clears valid; 0 and negative numbers fail
        // the range test, which accepts 1 to MaxJobs inclusive.
        options.jobs = parser.value(QStringLiteral("jobs")).toInt(&valid);
        if (!valid || options.jobs < 1 || options.jobs > MaxJobs)
            return usage(texts::badJobs(MaxJobs));
    }
    // When the option is absent, the delimiter keeps the value BatchOptions starts with; the
    // encoding below works the same way.
    if (parser.isSet(QStringLiteral("delimiter"))) {
        const auto delimiter = csv::delimiterFromName(parser.value(QStringLiteral("delimiter")));
        if (!delimiter)
            return usage(texts::badDelimiter());
        options.read.delimiter = *delimiter;
    }
    if (parser.isSet(QStringLiteral("encoding"))) {
        const auto encoding = csv::encodingFromName(parser.value(QStringLiteral("encoding")));
        if (!encoding)
            return usage(texts::badEncoding());
        options.read.encoding = *encoding;
    }
    return request;
}

// The help or the version on stdout; a stdout that takes nothing is a failure, said on stderr.
int printAnswer(const QString& text) {
    // Held as bytes because fwrite counts bytes, not characters: a Cyrillic letter takes two in
    // UTF-8.
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    // The chain stops at the first step that fails, so no later write or flush can replace the
    // errno that explains it.
    const bool written = !standardOutputClosed() &&
                         std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
                             std::size_t(bytes.size()) &&
                         std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (written)
        return 0;
    const int error = errno;
    printMessage(stderr, texts::answerNotWritten(standardOutputClosed() || error == 0
                                                     ? texts::standardOutputIsClosed()
                                                     : gui::systemErrorReason(error)));
    return 1;
}

// Parses once, then hands over to one handler per kind, whose result becomes the exit status.
int runRenderCommand(const QStringList& arguments) {
    const RenderRequest request = parseRenderArguments(arguments);
    switch (request.kind) {
    case RenderRequest::Usage:
        return usageError(request);
    case RenderRequest::Help:
        return printAnswer(request.helpText);
    case RenderRequest::Version:
        // The line end is added here because printAnswer writes its text exactly as given.
        return printAnswer(QCoreApplication::applicationName() + u' ' +
                           QCoreApplication::applicationVersion() + u'\n');
    case RenderRequest::One:
        return renderOne(request, gui::canvasColors());
    case RenderRequest::Batch:
        return runBatch(request.batch, gui::canvasColors(), stderr);
    }
    // Reached only if kind holds a value outside the enumeration, since each case above returns.
    return UsageError;
}

} // namespace tormela::cli
