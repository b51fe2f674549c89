// The one start-up routine of every program of the project.
#include "gui/startup.h"

#include "gui/fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWindow>

#ifdef Q_OS_UNIX
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// Runs its work once the window it watches has handled its first exposure, where it paints
// and shows its first frame.
class OnceShown : public QObject {
public:
    OnceShown(QWindow* window, std::function<void()> work)
        : QObject(window), m_work(std::move(work)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_work();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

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

void callOnceShown(QWindow* window, std::function<void()> work) {
    if (window && !window->isExposed())
        window->installEventFilter(new OnceShown(window, std::move(work)));
    else
        work();
}

void setWindowIconOnceShown(QWindow* window) {
    callOnceShown(window, [] { QGuiApplication::setWindowIcon(windowIcon()); });
}

void startApplication(const QString& applicationName) {
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setOrganizationName(QStringLiteral("TORMELA"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORMELA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tormela.Tormela"));
    registerFontSubstitutions();
    loadTranslations();
}

} // namespace tormela::gui
