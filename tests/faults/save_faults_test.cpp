// Faults while saving, for the window's Save and the renderer's output in each format: in
// every case a message naming the path and the true reason in Russian, the previous file
// intact byte for byte, no temporary file left behind, the program still usable, and a later
// save succeeding once the cause is gone. POSIX only: permissions, links and a small tmpfs.
#include "gui/comparison.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/comparison_window.h"
#include "widgets/figure_commands.h"
#include "widgets/main_window.h"
#include "widgets/report_commands.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using tormela::test::ScriptedMessageBoxes;
using Shown = ScriptedMessageBoxes::Shown;

namespace {

enum class Needs { Nothing, Unprivileged, Mount, FailingSync };

struct Fault {
    Needs needs;
    QString relativePath; // of the file to write, inside the test's folder, without extension
    std::function<void(const QString&)> cause;  // given the file's path
    std::function<void(const QString&)> remove; // given the file's path
    QString reason;                             // what the message says after the path
    bool largeFilesOnly = false;                // a fault that only a file over 900 KB meets
};

// Where a save comes from and what it writes.
struct Target {
    bool window; // else the renderer
    QString extension;
    bool large = false; // over 900 KB: a bitmap, or the SVG of three 64,000-letter names
};

const Target Targets[] = {{true, "bmp", true},
                          {false, "bmp", true},
                          {false, "png"},
                          {false, "svg"},
                          {false, "svg", true}};

const QString LongName = QString("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ").repeated(600);
// The SVG draws each element once, so only its title and description (the names twice, and
// their digits) make it large: 960,000 bytes from three names that each fit in one argument.
const QString LargeSvgName = QString("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ").repeated(2000);

QByteArray PreviousBytes = QByteArray("previous file, kept byte for byte\n").repeated(50);

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Every entry under the folder with its size: a temporary file left behind shows here.
QStringList listing(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries << it.filePath().mid(folder.size()) + (it.fileInfo().isDir() ? "/" : "");
    }
    entries.sort();
    return entries;
}

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

const QFile::Permissions ReadWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A small disk of its own: 3 MB of tmpfs, which only root may mount.
bool mountDisk(const QString& folder) {
    QDir().mkpath(folder);
    return run("mount", {"-t", "tmpfs", "-o", "size=3m,mode=0700", "tmpfs", folder});
}

// The disk filled up to the given free space, with the previous file on it.
Fault fullDisk(int freeKilobytes) {
    return {Needs::Mount,
            "disk/figure",
            [freeKilobytes](const QString& path) {
                if (!mountDisk(folderOf(path)))
                    return;
                writeFile(path, PreviousBytes);
                QFile filler(folderOf(path) + "/filler");
                if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                    const QByteArray block(64 * 1024, 'x');
                    while (filler.write(block) > 0) {
                    }
                    while (filler.write(block.left(512)) > 0) {
                    }
                    filler.resize(std::max<qint64>(0, filler.size() - freeKilobytes * 1024));
                }
            },
            [](const QString& path) { QFile::remove(folderOf(path) + "/filler"); },
            "диск заполнен",
            freeKilobytes > 0};
}

QMap<QString, Fault> faults() {
    return {
        {"missing folder",
         {Needs::Nothing, "missing/figure", [](const QString&) {},
          [](const QString& path) { QDir().mkpath(folderOf(path)); },
          "нет такого файла или папки"}},
        {"read-only folder",
         {Needs::Unprivileged, "locked/figure",
          [](const QString& path) {
              QDir().mkpath(folderOf(path));
              writeFile(path, PreviousBytes);
              QFile::setPermissions(folderOf(path), QFile::ReadOwner | QFile::ExeOwner);
          },
          [](const QString& path) { QFile::setPermissions(folderOf(path), ReadWrite); },
          "отказано в доступе"}},
        {"read-only file",
         {Needs::Unprivileged, "figure",
          [](const QString& path) {
              writeFile(path, PreviousBytes);
              QFile::setPermissions(path, QFile::ReadOwner);
          },
          [](const QString& path) {
              QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
          },
          "отказано в доступе"}},
        {"folder in the file's place",
         {Needs::Nothing, "figure",
          [](const QString& path) {
              QDir().mkpath(path);
              writeFile(path + "/inside", PreviousBytes);
          },
          [](const QString& path) { QDir(path).removeRecursively(); },
          "на этом месте стоит папка"}},
        {"file in the folder's place",
         {Needs::Nothing, "blocker/figure",
          [](const QString& path) { writeFile(folderOf(path), PreviousBytes); },
          [](const QString& path) {
              QFile::remove(folderOf(path));
              QDir().mkpath(folderOf(path));
          },
          "часть пути — не папка, а файл"}},
        {"FIFO in the file's place",
         {Needs::Nothing, "figure",
          [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
          [](const QString& path) { QFile::remove(path); },
          "на этом месте не обычный файл (канал, устройство или сокет); он оставлен как есть"}},
        {"dangling link",
         {Needs::Nothing, "figure",
          [](const QString& path) { QFile::link(folderOf(path) + "/nowhere/target", path); },
          [](const QString& path) { QFile::remove(path); },
          "это символическая ссылка, запись через ссылки не выполняется"}},
        {"sync fails",
         {Needs::FailingSync, "figure",
          [](const QString& path) {
              writeFile(path, PreviousBytes);
              qputenv("TORMELA_FAIL_SYNC_UNDER", QFile::encodeName(folderOf(path)));
          },
          [](const QString&) { qunsetenv("TORMELA_FAIL_SYNC_UNDER"); }, "ошибка ввода-вывода"}},
        {"full disk", fullDisk(0)},
        {"disk with 900 KB free", fullDisk(900)},
        {"read-only file system",
         {Needs::Mount, "disk/figure",
          [](const QString& path) {
              if (mountDisk(folderOf(path))) {
                  writeFile(path, PreviousBytes);
                  run("mount", {"-o", "remount,ro", folderOf(path)});
              }
          },
          [](const QString& path) {
              run("mount", {"-o", "remount,rw", folderOf(path)});
          },
          "файловая система доступна только для чтения"}},
    };
}

} // namespace

class SaveFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void faultKeepsThePreviousFile_data();
    void faultKeepsThePreviousFile();
    void fullDiskKeepsThePreviousPdf_data();
    void fullDiskKeepsThePreviousPdf();

private:
    bool prepare(const Fault& fault, const QString& path);
    std::unique_ptr<QTemporaryDir> m_folder;
    bool m_mounted = false;
};

void SaveFaultsTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_mounted = false;
}

void SaveFaultsTest::cleanup() {
    qunsetenv("TORMELA_FAIL_SYNC_UNDER");
    if (m_mounted)
        run("umount", {m_folder->filePath("disk")});
    m_mounted = false;
    // Give the folder back its rights so that it can be removed.
    QDirIterator it(m_folder->path(), QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_folder.reset();
}

bool SaveFaultsTest::prepare(const Fault& fault, const QString& path) {
    if (fault.needs == Needs::Unprivileged && ::geteuid() == 0) {
        QTest::qSkip("root ignores permissions: this case runs in save_faults_unprivileged_test",
                     __FILE__, __LINE__);
        return false;
    }
    if (fault.needs == Needs::FailingSync &&
        !qEnvironmentVariable("LD_PRELOAD").contains(QLatin1String("failing_sync"))) {
        QTest::qSkip("fsync fails only with the failing_sync library preloaded: this case "
                     "runs in save_faults_sync_test",
                     __FILE__, __LINE__);
        return false;
    }
    fault.cause(path);
    if (fault.needs == Needs::Mount) {
        m_mounted = QFile::exists(path);
        if (!m_mounted) {
            QTest::qSkip("cannot mount a small tmpfs here (needs root and mount rights)", __FILE__,
                         __LINE__);
            return false;
        }
    }
    return true;
}

void SaveFaultsTest::faultKeepsThePreviousFile_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("window"); // else the renderer
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("large");
    const auto all = faults();
    for (const QString& fault : all.keys())
        for (const Target& target : Targets)
            if (!all.value(fault).largeFilesOnly || target.large)
                QTest::newRow(
                    qPrintable(QString("%1 %2%3: %4")
                                   .arg(target.window ? "window" : "renderer",
                                        target.large && target.extension == "svg" ? "large " : "",
                                        target.extension, fault)))
                    << fault << target.window << target.extension << target.large;
}

void SaveFaultsTest::faultKeepsThePreviousFile() {
    QFETCH(QString, fault);
    QFETCH(bool, window);
    QFETCH(QString, extension);
    QFETCH(bool, large);
    const Fault setup = faults().value(fault);
    const QString path = m_folder->filePath(setup.relativePath) + "." + extension;
    if (!prepare(setup, path))
        return;
    const QByteArray previous = QFileInfo(path).isFile() ? readFile(path) : QByteArray();
    const QStringList before = listing(m_folder->path());

    ScriptedMessageBoxes boxes;
    tormela::test::ScriptedFileDialogs dialogs;
    tormela::widgets::MainWindow form(boxes, path, dialogs);
    auto saveFromWindow = [&] {
        boxes.shown.clear();
        QTest::mouseClick(form.findChild<QPushButton*>("SavePic"), Qt::LeftButton);
    };
    auto saveFromRenderer = [&] {
        return tormela::test::runRenderer(
            {"--date", "25.12.2015", "--name", large ? LargeSvgName : QString("ИВАН"),
             "--patronymic", large ? LargeSvgName : QString("ПЕТРОВИЧ"), "--surname",
             large ? LargeSvgName : QString("СИДОРОВ"), "--output", path});
    };

    QString message;
    if (window) {
        form.show();
        QTest::mouseClick(form.findChild<QPushButton*>("GetTormela"), Qt::LeftButton);
        saveFromWindow();
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, Shown::Inform); // no question after a failure
        message = boxes.shown[0].text;
    } else {
        const auto run = saveFromRenderer();
        QCOMPARE(run.exitCode, 1);
        // The renderer's messages begin with its name, as command-line programs' do.
        QVERIFY2(run.err.startsWith("tormela-render: "), qPrintable(run.err));
        message = run.err.mid(QStringLiteral("tormela-render: ").size());
    }
    QCOMPARE(message.trimmed(),
             QString("Не удалось записать файл «%1»: %2").arg(path, setup.reason));
    if (!previous.isEmpty())
        QCOMPARE(readFile(path), previous);
    QCOMPARE(listing(m_folder->path()), before);
    QVERIFY(!QFile::exists(m_folder->filePath("nowhere/target")));

    if (window) {
        // Still usable: a Build shows its captions.
        form.findChild<QLineEdit*>("DateRoj")->setText("1.2.3");
        QTest::mouseClick(form.findChild<QPushButton*>("GetTormela"), Qt::LeftButton);
        QCOMPARE(form.findChild<QLabel*>("Label5")->text(), QString("1 12 123"));
    }

    setup.remove(path);
    if (window) {
        saveFromWindow();
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, Shown::Ask);
        QCOMPARE(QImage(path).size(), form.frameGeometry().size());
    } else {
        QCOMPARE(saveFromRenderer().exitCode, 0);
        if (extension == "svg")
            QVERIFY(readFile(path).contains("</svg>"));
        else
            QCOMPARE(QImage(path).size(), QSize(601, 601));
    }
}

// Each PDF the window writes (Save as, the comparison, printing to a file, the report) on a
// disk with little or no room: the true reason, and the old file as it was. The PDF writer
// used to go on past a short write and report success.
void SaveFaultsTest::fullDiskKeepsThePreviousPdf_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("letters");
    QTest::addColumn<int>("freeKilobytes");
    for (const char* writer : {"save as", "comparison", "print to file", "report"})
        for (const int letters : {8, 20000})
            for (const int free : {0, 8, 16})
                QTest::addRow("%s, %d letters, %d KB free", writer, letters, free)
                    << writer << letters << free;
}

void SaveFaultsTest::fullDiskKeepsThePreviousPdf() {
    QFETCH(QString, writer);
    QFETCH(int, letters);
    QFETCH(int, freeKilobytes);
    const QString path = m_folder->filePath("disk/page.pdf");
    if (!prepare(fullDisk(freeKilobytes), path))
        return;
    const QByteArray previous = readFile(path);
    const QStringList before = listing(m_folder->path());
    const QString name = LongName.left(letters);
    const tormela::gui::Person person{"25.12.2015", name, "ПЕТРОВИЧ", "СИДОРОВ"};

    ScriptedMessageBoxes boxes;
    boxes.answer = true; // replace the old file
    tormela::test::ScriptedFileDialogs dialogs;
    tormela::widgets::MainWindow form(boxes, m_folder->filePath("111.bmp"), dialogs);
    form.openPerson(person);
    boxes.shown.clear();
    QList<Shown> expected;
    const QString failure = QString("Не удалось записать файл «%1»: диск заполнен").arg(path);
    if (writer == "save as") {
        dialogs.saveName = path;
        form.commands()->saveAs();
        expected << boxes.shown.value(0); // the question whether to replace it
    } else if (writer == "comparison") {
        tormela::widgets::ComparisonWindow comparison(boxes, dialogs);
        comparison.setComparison(tormela::gui::comparePeople(
            person, tormela::gui::Person{"12.06.2000", "МАРИЯ", "ИВАНОВНА", "ПЕТРОВА"}));
        dialogs.saveName = path;
        comparison.save();
        expected << boxes.shown.value(0);
    } else if (writer == "report") {
        tormela::widgets::ReportCommands report(form, boxes, dialogs);
        dialogs.saveName = path;
        report.saveReport();
        expected << boxes.shown.value(0);
    } else {
        dialogs.printToFile = path;
        form.commands()->print();
    }
    // A small page may fit in the room left: then it is whole, never cut short.
    if (freeKilobytes > 0 && boxes.shown == expected) {
        QCOMPARE(tormela::test::pdfInfo(path).pages, 1);
        QVERIFY(readFile(path).trimmed().endsWith("%%EOF"));
        return;
    }
    expected << Shown{Shown::Inform, failure, {}};
    QCOMPARE(boxes.shown, expected);
    QCOMPARE(readFile(path), previous);
    QCOMPARE(listing(m_folder->path()), before);
}

TORMELA_QT_TEST_MAIN(QApplication, SaveFaultsTest)

#include "save_faults_test.moc"
