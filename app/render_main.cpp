// tormela-render: the window's figure without a window, for one person or a CSV file.
#include "cli/cli_texts.h"
#include "cli/console.h"
#include "cli/render_command.h"
#include "gui/gui_texts.h"
#include "gui/startup.h"

#include <QGuiApplication>
#include <QStringDecoder>
#include <QStringEncoder>

#include <exception>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Qt's own warnings go to stderr after the program's name too.
void printQtMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    tormela::cli::printMessage(stderr, message);
}

// The bytes of an argument that the system's encoding does not give back, shown as \xNN.
QString shownBytes(const QByteArray& bytes) {
    QString shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte >= 0x20 && byte < 0x7F ? QString(QChar(byte))
                                             : QStringLiteral("\\x%1").arg(byte, 2, 16, QChar('0'));
    }
    return shown;
}

} // namespace

int main(int argc, char* argv[]) {
    tormela::gui::prepareRuntimeFolder();
#ifdef Q_OS_UNIX
    // Platform code: a closed standard stream would be reused by the next file opened, and
    // captions could land in it. The place is held by /dev/null, and a closed standard
    // output is remembered so that the captions fail as they should.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
        if (fd == 1)
            tormela::cli::standardOutputClosed() = true;
    }
#endif
    // Drawing needs no display; the offscreen platform gives the window's own palette. It is
    // used whatever platform the environment names, since none other is ever needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(printQtMessage);
    // The arguments are the program's own: Qt is given only the program's name, so that
    // values such as "-style" reach their options instead of Qt.
    QStringList arguments;
    QString undecodable;
    for (int i = 0; i < argc; ++i) {
        // fromLocal8Bit would drop a leading U+FEFF as a byte-order mark.
        QStringDecoder decode(QStringDecoder::System, QStringDecoder::Flag::Stateless |
                                                          QStringDecoder::Flag::ConvertInitialBom);
        QStringEncoder encode(QStringEncoder::System, QStringEncoder::Flag::Stateless);
        arguments << QString(decode(argv[i]));
        if (undecodable.isEmpty() &&
            (decode.hasError() || QByteArray(encode(arguments.back())) != QByteArray(argv[i])))
            undecodable = shownBytes(argv[i]);
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    tormela::gui::startApplication(QStringLiteral("tormela-render"));
    if (!undecodable.isEmpty()) {
        tormela::cli::printMessage(stderr,
                                   tormela::cli::texts::argumentNotInSystemEncoding(undecodable));
        return tormela::cli::UsageError;
    }
    try {
        return tormela::cli::runRenderCommand(arguments);
    } catch (const std::exception& error) {
        tormela::cli::printMessage(stderr, tormela::gui::runTimeErrorMessage(error));
    } catch (...) {
        tormela::cli::printMessage(stderr, tormela::gui::runTimeErrorMessage());
    }
    return 1;
}
