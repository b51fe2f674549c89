// The one start-up routine of every program of the project.
#include "gui/startup.h"

#include "gui/fonts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tormela::gui {
namespace {

bool installTranslation(const QString& fileName, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(fileName, folder))
        return QCoreApplication::installTranslator(translator);
    delete translator;
    return false;
}

// Qt's own texts (context menus, dialogs, the command-line parser's help) in Russian,
// whatever the system locale: the program's own texts are Russian. A translation of the
// program's texts, tormela_<language>.qm made from scripts/update-translations.sh, is
// picked up from share/tormela/translations beside the program when one is installed.
void loadTranslations() {
    installTranslation(QStringLiteral("qtbase_ru"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QString own =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tormela/translations");
    const QString language = QLocale().name().section(u'_', 0, 0);
    if (language != u"ru")
        installTranslation(QStringLiteral("tormela_") + language, own);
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
    loadTranslations();
}

} // namespace tormela::gui
