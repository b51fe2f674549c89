// Print through a real CUPS queue: a private cupsd with a cups-pdf queue, started by the
// test, and the window's Print command sending the page to it. The PDF cups-pdf writes is
// read back with poppler. Where the machine cannot run this, the test says why it skips.
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/figure_commands.h"
#include "widgets/main_window.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString Queue = QStringLiteral("tormela-test");
constexpr const char* CupsPdfBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* CupsPdfDriver = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Where cups-pdf puts the jobs of this user: its "Out" setting, ${HOME}/PDF unless changed.
QString cupsPdfFolder() {
    QString out = QStringLiteral("${HOME}/PDF");
    QFile config(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (config.open(QIODevice::ReadOnly))
        for (const QByteArray& line : config.readAll().split('\n'))
            if (line.startsWith("Out "))
                out = QString::fromUtf8(line.mid(4)).trimmed();
    const passwd* user = getpwuid(geteuid());
    return out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user ? user->pw_dir : ""));
}

// A PDF written in the folder since the time; cups-pdf numbers jobs per server, and each
// private server starts again at 1, so a name alone may be an old file's.
QString pdfWrittenSince(const QString& folder, const QDateTime& since) {
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        if (file.lastModified() >= since)
            return file.filePath();
    return {};
}

} // namespace

class CupsPrintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printGoesThroughTheQueue();

private:
    QString m_skipReason;
    QTemporaryDir m_cups;
    QProcess m_cupsd;
};

void CupsPrintTest::initTestCase() {
    // The reasons this machine cannot print for real, in the order they are found.
    if (geteuid() != 0) {
        m_skipReason = "cupsd runs the cups-pdf backend only when started as root";
        return;
    }
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin"});
    const QString lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/sbin"});
    if (cupsd.isEmpty() || lpadmin.isEmpty()) {
        m_skipReason = "cupsd or lpadmin is missing: install the package cups";
        return;
    }
    if (!QFileInfo::exists(CupsPdfBackend) || !QFileInfo::exists(CupsPdfDriver)) {
        m_skipReason = "the cups-pdf backend is missing: install printer-driver-cups-pdf";
        return;
    }
    QVERIFY(m_cups.isValid());
    // cupsd wants its folders readable by its own user.
    QFile::setPermissions(m_cups.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                             QFile::ExeGroup);
    for (const char* folder : {"root", "spool", "cache", "state", "log"})
        QVERIFY(QDir(m_cups.path()).mkdir(folder));
    const QString socket = m_cups.filePath("cups.sock");
    QVERIFY(writeText(m_cups.filePath("root/cupsd.conf"),
                      QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n"
                                     "</Location>\n")
                          .arg(socket)));
    QVERIFY(writeText(m_cups.filePath("root/cups-files.conf"),
                      QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nTempDir %1/spool\n"
                                     "CacheDir %1/cache\nStateDir %1/state\n"
                                     "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                     "PageLog %1/log/page_log\nSystemGroup root\n")
                          .arg(m_cups.path())));
    m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
    m_cupsd.start(cupsd, {"-f", "-c", m_cups.filePath("root/cupsd.conf"), "-s",
                          m_cups.filePath("root/cups-files.conf")});
    QVERIFY(m_cupsd.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 20000);

    QProcess add;
    add.setProcessChannelMode(QProcess::ForwardedChannels);
    add.start(lpadmin, {"-h", socket, "-p", Queue, "-E", "-v", "cups-pdf:/", "-P", CupsPdfDriver});
    QVERIFY(add.waitForFinished(20000));
    QCOMPARE(add.exitCode(), 0);
    // Qt's CUPS support and the tools below find this server by the variable.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
}

void CupsPrintTest::cleanupTestCase() {
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        m_cupsd.waitForFinished(20000);
    }
}

void CupsPrintTest::printGoesThroughTheQueue() {
    if (!m_skipReason.isEmpty())
        QSKIP(qPrintable(m_skipReason));
    const QString folder = cupsPdfFolder();
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);

    tormela::test::ScriptedMessageBoxes boxes;
    tormela::test::ScriptedFileDialogs dialogs;
    dialogs.printerName = Queue;
    tormela::widgets::MainWindow window(boxes, QString(), dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.findChild<QPushButton*>("GetTormela"), Qt::LeftButton);
    // The same page printed to a file first: what the queue's PDF must look like.
    const QTemporaryDir local;
    dialogs.printToFile = local.filePath("direct.pdf");
    window.commands()->print();
    dialogs.printToFile.clear();
    window.commands()->print();
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.value(0).text));

    // The queue turns the job into a PDF in the user's cups-pdf folder.
    QString printed;
    QTRY_VERIFY_WITH_TIMEOUT(!(printed = pdfWrittenSince(folder, started)).isEmpty(), 60000);
    const auto removePrinted = qScopeGuard([&] { QFile::remove(printed); });
    // cups-pdf writes it in place: wait until poppler can read the whole of it. Ghostscript
    // there re-encodes the fonts without their Unicode names, so the text cannot be read
    // back as text; the page is compared as an image with the one printed to a file.
    QImage page;
    QTRY_VERIFY_WITH_TIMEOUT(!(page = tormela::test::pdfPageImage(printed, 100)).isNull(), 20000);
    QCOMPARE(tormela::test::pdfInfo(printed).pages, 1);
    const QImage direct = tormela::test::pdfPageImage(local.filePath("direct.pdf"), 100);
    QVERIFY(!direct.isNull());
    QCOMPARE(page.size(), direct.size());
    // Ink matches ink within a pixel either way: Ghostscript may place text a pixel apart.
    const auto unmatched = [](const QImage& from, const QImage& to) {
        qsizetype inked = 0, missing = 0;
        for (int y = 1; y + 1 < from.height(); ++y)
            for (int x = 1; x + 1 < from.width(); ++x) {
                if (qGray(from.pixel(x, y)) >= 96)
                    continue;
                ++inked;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                        found = qGray(to.pixel(x + dx, y + dy)) < 160;
                missing += !found;
            }
        return std::pair{inked, missing};
    };
    for (const auto& [inked, missing] : {unmatched(direct, page), unmatched(page, direct)}) {
        QVERIFY2(inked > 1000, "the page has its texts and its figure");
        QVERIFY2(
            missing * 100 < inked,
            qPrintable(QStringLiteral("%1 of %2 inked pixels unmatched").arg(missing).arg(inked)));
    }
    QVERIFY(tormela::test::darkNear(page, tormela::test::pagePixelOfTwips({4000, 1800}, 100)));
    QVERIFY(!tormela::test::darkNear(page, tormela::test::pagePixelOfTwips({8500, 8500}, 100)));
}

TORMELA_QT_TEST_MAIN(QApplication, CupsPrintTest)

#include "cups_print_test.moc"
