// The renderer's command line on any arguments: a usage error says why; a request keeps
// its bounds (1 to MaxJobs threads, a named output folder, a known format); and a value
// given as "--option value" is the same as "--option=value", whatever it begins with.
#include "cli/render_command.h"
#include "fuzz/fuzz_input.h"
#include "gui/text_conversion.h"

#include <QCoreApplication>

namespace {

using tormela::cli::RenderRequest;

bool sameRequest(const RenderRequest& a, const RenderRequest& b) {
    if (a.kind != b.kind)
        return false;
    const bool sameOutput =
        a.output.has_value() == b.output.has_value() &&
        (!a.output || (a.output->path == b.output->path && a.output->format == b.output->format));
    return a.person == b.person && sameOutput && a.batch.csvPath == b.batch.csvPath &&
           a.batch.outputDir == b.batch.outputDir && a.batch.format == b.batch.format &&
           a.batch.jobs == b.batch.jobs && a.batch.read.delimiter == b.batch.read.delimiter &&
           a.batch.read.encoding == b.batch.read.encoding;
}

const QStringList ValueOptions = {"--date",   "--name",      "--patronymic", "--surname",
                                  "--output", "--csv",       "--output-dir", "--format",
                                  "--jobs",   "--delimiter", "--encoding"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "tormela-render";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    // Each text an argument; a text of one unit below 16 stands for an option, so that the
    // fuzzer finds the options without spelling them.
    QStringList arguments = {"tormela-render"};
    for (const auto& text : tormela::fuzz::Texts(data, size, 12)) {
        if (text.size() == 1 && text[0] < 16)
            arguments << (text[0] < ValueOptions.size() ? ValueOptions[text[0]] : "--help");
        else if (!text.empty() || arguments.size() < 12)
            arguments << tormela::gui::toQString(text);
    }
    const RenderRequest request = tormela::cli::parseRenderArguments(arguments);
    if (request.kind == RenderRequest::Usage)
        FUZZ_CHECK(!request.usageError.isEmpty());
    if (request.kind == RenderRequest::Batch) {
        FUZZ_CHECK(request.batch.jobs >= 1 && request.batch.jobs <= tormela::cli::MaxJobs);
        FUZZ_CHECK(!request.batch.outputDir.isEmpty());
    }
    if (request.kind == RenderRequest::One && request.output)
        FUZZ_CHECK(!request.output->path.isEmpty());

    // The same with every option and its value joined, up to a "--" that ends the options.
    QStringList joined = {arguments[0]};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--") {
            joined += arguments.mid(i);
            break;
        }
        if (ValueOptions.contains(arguments[i]) && i + 1 < arguments.size()) {
            joined << arguments[i] + u'=' + arguments[i + 1];
            ++i;
        } else {
            joined << arguments[i];
        }
    }
    FUZZ_CHECK(sameRequest(request, tormela::cli::parseRenderArguments(joined)));
    return 0;
}
