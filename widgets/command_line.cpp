// The window program's command line.
#include "widgets/command_line.h"

#include "gui/startup.h"
#include "widgets/widget_texts.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tormela::widgets {
namespace {

// Encodes as UTF-8 whatever the locale is, and hands text and line break to a single fwrite so
// that they go out together.
void printLine(std::FILE* stream, const QString& line) {
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

bool isOneOf(const char* argument, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (std::strcmp(argument, name) == 0)
            return true;
    return false;
}

// Shared by both parsers, so the help text and the accepted options agree before and after the
// application object exists.
void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(texts::programDescription());
    parser.addHelpOption();
    parser.addVersionOption();
}

void platformStartMessage(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    // Qt aborts once a handler returns from a fatal message, so the process ends here instead.
    // _Exit skips destructors and exit handlers and need not flush streams, hence the fflush.
    if (type == QtFatalMsg) {
        printLine(stderr, texts::displayUnusable());
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Compares the first six characters, so subcategories such as "qt.qpa.xcb" are held back as
    // well.
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0)
        return; // "could not connect to display": said in Russian if it is fatal
    printLine(stderr, message);
}

} // namespace

void guardPlatformStart() {
    qInstallMessageHandler(platformStartMessage);
}

void endPlatformGuard() {
    // A null handler brings back Qt's default one, so later messages are printed as usual.
    qInstallMessageHandler(nullptr);
}

std::optional<int> answerWithoutWindow(int argc, char* argv[]) {
    bool answer = false;
    bool platformGiven = false;
    // Goes through all the arguments, so their order does not matter.
    for (int i = 1; i < argc; ++i) {
        answer =
            answer || isOneOf(argv[i], {"-h", "--help", "-?", "--help-all", "-v", "--version"});
        platformGiven = platformGiven || isOneOf(argv[i], {"-platform", "--platform"});
    }
    if (answer) {
        // A core application is enough for the texts, Qt's Russian ones included.
        QCoreApplication app(argc, argv);
        gui::startApplication(gui::windowApplicationName());
        QCommandLineParser parser;
        describe(parser);
        parser.parse(app.arguments()); // Qt's own options are not known here: no errors
        if (parser.isSet(QStringLiteral("version")))
            parser.showVersion();
        // showVersion() and showHelp() both end the process. With both options given the version
        // wins.
        parser.showHelp(0);
    }
    // Without a display Qt would abort with advice about reinstalling.
    if (!platformGiven && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Reached when no platform was named and all three variables are unset or empty; any one
        // of them is enough to go on.
        printLine(stderr, texts::noDisplay());
        return 1;
    }
    return std::nullopt;
}

std::optional<int> refuseOtherArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    // parse() just reports failure, whereas process() would print and exit by itself. It skips the
    // first entry, the program name.
    if (!parser.parse(arguments)) {
        printLine(stderr, QStringLiteral("tormela: %1").arg(parser.errorText()));
    } else if (!parser.positionalArguments().isEmpty()) {
        printLine(stderr, QStringLiteral("tormela: %1")
                              .arg(texts::extraArguments(parser.positionalArguments().join(u' '))));
    } else {
        return std::nullopt;
    }
    printLine(stderr, texts::helpHint());
    return 2;
}

} // namespace tormela::widgets
