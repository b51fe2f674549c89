// Every window that saves asks before replacing the file it will really write, whatever the
// name typed; and Qt's save dialog keeps the dots of a name when the filter changes.
#include "widgets/file_dialogs.h"

#include "gui/comparison.h"
#include "people/people_register.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/comparison_window.h"
#include "widgets/figure_commands.h"
#include "widgets/main_window.h"
#include "widgets/register_window.h"
#include "widgets/widget_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using tormela::gui::Person;
using tormela::test::ScriptedFileDialogs;
using tormela::test::ScriptedMessageBoxes;
using Shown = ScriptedMessageBoxes::Shown;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const Person Sidorov{"25.15.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"};
const Person Petrova{"12.06.2000", "МАРИЯ", "ИВАНОВНА", "ПЕТРОВА"};

} // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void replacingAsksAboutTheFileWritten_data();
    void replacingAsksAboutTheFileWritten();
    void changingTheFilterKeepsTheDatesDots();
    void suggestedNamesFollowOneRule_data();
    void suggestedNamesFollowOneRule();

private:
    // Runs the window's save with the dialogs answered as they stand.
    void save(const QString& window);
    QString path(const QString& name) const { return m_folder->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_folder;
    ScriptedMessageBoxes m_boxes;
    ScriptedFileDialogs m_dialogs;
};

void FileDialogsTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_boxes = {};
    m_dialogs = {};
}

void FileDialogsTest::cleanup() {
    m_folder.reset();
}

void FileDialogsTest::save(const QString& window) {
    if (window == "save as") {
        tormela::widgets::MainWindow main(m_boxes, path("111.bmp"), m_dialogs);
        main.openPerson(Sidorov);
        main.commands()->saveAs();
    } else if (window == "export") {
        tormela::people::PeopleRegister people(path("people.sqlite"));
        QVERIFY(people.open());
        QVERIFY(people.add(Sidorov));
        tormela::widgets::RegisterWindow list(people, m_boxes, m_dialogs);
        list.exportAll();
    } else {
        tormela::widgets::ComparisonWindow comparison(m_boxes, m_dialogs);
        comparison.setComparison(tormela::gui::comparePeople(Sidorov, Petrova));
        comparison.save();
    }
}

void FileDialogsTest::replacingAsksAboutTheFileWritten_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // by the filter the dialog opens with
    QTest::addColumn<QByteArray>("signature");
    const struct {
        const char* window;
        const char* extension;
        QByteArray signature;
    } windows[] = {{"save as", "png", "\x89PNG"},
                   {"export", "csv", "\xEF\xBB\xBF\xD0\xA4"}, // for spreadsheets: «Фамилия»
                   {"comparison", "png", "\x89PNG"}};
    for (const auto& w : windows)
        for (const char* typed : {"a 01.01.1990", "r.jpg", "clients"})
            QTest::addRow("%s «%s»", w.window, typed)
                << w.window << typed << QStringLiteral("%1.%2").arg(typed, w.extension)
                << w.signature;
}

void FileDialogsTest::replacingAsksAboutTheFileWritten() {
    QFETCH(QString, window);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, signature);
    // Nothing there: written without a question.
    m_dialogs.saveName = path(typed);
    save(window);
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(m_boxes.shown.value(0).text));
    QVERIFY(fileBytes(path(written)).startsWith(signature));
    QVERIFY(!QFile::exists(path(typed)));

    // Something there: the question names the file written; Нет keeps it.
    const QByteArray old = "the old file";
    QVERIFY(writeBytes(path(written), old));
    m_boxes.answer = false;
    save(window);
    const Shown question{Shown::Ask,
                         tormela::widgets::texts::replaceFileQuestion(path(written)),
                         tormela::widgets::texts::replaceFileTitle(),
                         tormela::widgets::MessageBoxes::Answer::No,
                         {}};
    QCOMPARE(m_boxes.shown, QList<Shown>{question});
    QCOMPARE(fileBytes(path(written)), old);

    // Да replaces it, and nothing else is written.
    m_boxes.shown.clear();
    m_boxes.answer = true;
    save(window);
    QCOMPARE(m_boxes.shown, QList<Shown>{question});
    QVERIFY(fileBytes(path(written)).startsWith(signature));
    QVERIFY(!QFile::exists(path(typed)));
}

void FileDialogsTest::changingTheFilterKeepsTheDatesDots() {
    const QStringList filters = {"Рисунок PNG (*.png)", "Рисунок SVG (*.svg)"};
    const auto dialog =
        tormela::widgets::makeSaveDialog(nullptr, "Сохранить", path("x.png"), filters, filters[0]);
    QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    dialog->show();
    auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    QVERIFY(nameBox && types);
    const struct {
        const char* typed;
        const char* shown; // after choosing SVG
    } rows[] = {{"ИВАНОВ 01.01.1990", "ИВАНОВ 01.01.1990.svg"},
                {"ИВАНОВ 01.01.1990.png", "ИВАНОВ 01.01.1990.svg"},
                {"r.jpg", "r.jpg.svg"}};
    // The keyboard, as a user chooses: a set index alone tells the dialog nothing.
    for (const auto& row : rows) {
        if (types->currentIndex() == 1)
            QTest::keyClick(types, Qt::Key_Up);
        nameBox->setText(QString::fromUtf8(row.typed));
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(nameBox->text(), QString::fromUtf8(row.shown));
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("svg"));
    }
}

// Save as, printing to a file and the comparison suggest the people's names with their whole
// dates, in the pictures folder where there is one, else in the home folder: never in the
// working folder, where a bare name used to go.
void FileDialogsTest::suggestedNamesFollowOneRule_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("pictures"); // whether the home folder has its folder for the file
    QTest::addColumn<QString>("name");
    const QString sidorov = "СИДОРОВ ИВАН ПЕТРОВИЧ 25.15.2015";
    const QString both = sidorov + " и ПЕТРОВА МАРИЯ ИВАНОВНА 12.06.2000";
    for (const bool pictures : {true, false}) {
        const char* where = pictures ? "in its folder" : "without its folder";
        QTest::addRow("save as %s", where) << "save as" << pictures << sidorov + ".png";
        QTest::addRow("print to file %s", where) << "print" << pictures << sidorov + ".pdf";
        QTest::addRow("comparison %s", where) << "comparison" << pictures << both + ".png";
        // The register's files go to the documents folder, or home where there is none.
        QTest::addRow("export %s", where)
            << "export" << pictures << tormela::widgets::texts::suggestedCsvName();
    }
}

void FileDialogsTest::suggestedNamesFollowOneRule() {
    QFETCH(QString, window);
    QFETCH(bool, pictures);
    QFETCH(QString, name);
    const QString home = path("home");
    const QString own = home + (window == "export" ? "/Documents" : "/Pictures");
    QVERIFY(QDir().mkpath(pictures ? own : home));
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    const QString expected = (pictures ? own : home) + "/" + name;

    if (window == "print") {
        tormela::widgets::MainWindow main(m_boxes, path("111.bmp"), m_dialogs);
        main.openPerson(Sidorov);
        main.commands()->print(); // cancelled
        QCOMPARE(m_dialogs.printedDocuments.size(), 1);
        QPrinter printer;
        printer.setDocName(m_dialogs.printedDocuments[0]);
        const auto dialog = tormela::widgets::makePrintDialog(nullptr, printer);
        dialog->show();
        auto* fileBox = dialog->findChild<QLineEdit*>("filename");
        QVERIFY(fileBox);
        QCOMPARE(fileBox->text(), expected);
        return;
    }
    save(window); // cancelled
    QCOMPARE(m_dialogs.suggestedPaths, QStringList{expected});
}

TORMELA_QT_TEST_MAIN(QApplication, FileDialogsTest)
#include "file_dialogs_test.moc"
