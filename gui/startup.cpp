// The one start-up routine of every program of the project.
#include "gui/startup.h"

#include "gui/fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#ifdef Q_OS_UNIX
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// The icon comes in as a resource of the executable when it is built with one; without it
// the window keeps the platform's default.
void setWindowIcon() {
    static const QString Icon = QStringLiteral(":/icons/org.tormela.Tormela.png");
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QFile::exists(Icon))
        QGuiApplication::setWindowIcon(QIcon(Icon));
}

#ifdef Q_OS_UNIX
// What Qt asks of a runtime folder: a folder of our own, for us alone.
bool isPrivateFolder(const QByteArray& path) {
    struct stat status {};
    return !path.isEmpty() && ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}
#endif

} // namespace

void prepareRuntimeFolder() {
#ifdef Q_OS_UNIX
    // Platform code. Without a usable XDG_RUNTIME_DIR Qt warns on every run and falls back
    // to a folder of its own; give it that folder first, made as Qt would make it.
    if (isPrivateFolder(qgetenv("XDG_RUNTIME_DIR")))
        return;
    QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" +
                        QByteArray::number(static_cast<qulonglong>(::geteuid()));
    if (::mkdir(folder.constData(), 0700) != 0) {
        // Ours from an earlier run, perhaps with wider rights since: narrow them again.
        struct stat status {};
        if (::lstat(folder.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
            status.st_uid == ::geteuid())
            ::chmod(folder.constData(), 0700);
    }
    if (!isPrivateFolder(folder)) {
        // Taken by someone else: a fresh one of our own.
        folder = QFile::encodeName(QDir::tempPath()) + "/runtime-XXXXXX";
        if (!::mkdtemp(folder.data()))
            return;
    }
    qputenv("XDG_RUNTIME_DIR", folder);
#endif
}

QString windowApplicationName() {
    return QStringLiteral("TORMELA");
}

void startApplication(const QString& applicationName) {
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setOrganizationName(QStringLiteral("TORMELA"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORMELA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tormela.Tormela"));
    registerFontSubstitutions();
    loadQtTranslation();
    setWindowIcon();
}

} // namespace tormela::gui
