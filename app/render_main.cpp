// tormela-render: the window's figure without a window, for one person or a CSV file.
#include "cli/console.h"
#include "cli/render_command.h"
#include "gui/gui_texts.h"
#include "gui/startup.h"

#include <QGuiApplication>

#include <exception>

int main(int argc, char* argv[]) {
    tormela::gui::prepareRuntimeFolder();
    // Drawing needs no display; the offscreen platform gives the window's own palette.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The arguments are the program's own: Qt is given only the program's name, so that
    // values such as "-style" reach their options instead of Qt.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    tormela::gui::startApplication(QStringLiteral("tormela-render"));
    try {
        return tormela::cli::runRenderCommand(arguments);
    } catch (const std::exception& error) {
        tormela::cli::printLine(stderr, tormela::gui::runTimeErrorMessage(error));
    } catch (...) {
        tormela::cli::printLine(stderr, tormela::gui::runTimeErrorMessage());
    }
    return 1;
}
