// The one start-up routine of every program of the project.
#include "gui/startup.h"

#include "gui/fonts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace tormela::gui {
namespace {

// Qt's own texts (context menus, dialogs, the command-line parser's help) in Russian,
// whatever the system locale: the program speaks Russian only.
void loadQtTranslation() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// The icon drawn for each size, so that small sizes stay legible rather than scaled down.
QIcon windowIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/org.tormela.Tormela-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace

QString windowApplicationName() {
    return QStringLiteral("TORMELA");
}

void startApplication(const QString& applicationName) {
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setOrganizationName(QStringLiteral("TORMELA"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORMELA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tormela.Tormela"));
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) // tests may run without
        QGuiApplication::setWindowIcon(windowIcon());
    registerFontSubstitutions();
    loadQtTranslation();
}

} // namespace tormela::gui
