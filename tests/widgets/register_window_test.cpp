// The register in the window, on real SQLite files in a temporary folder: adding the boxes'
// texts, the register window (search, sorting, notes, removal, opening a person, CSV export
// read by the renderer and import), comparing two people, the keyboard alone, and a damaged,
// read-only or unusable register beside a main window that goes on working.
#include "widgets/register_window.h"

#include "csv/people_csv.h"
#include "gui/comparison.h"
#include "gui/gui_texts.h"
#include "people/people_register.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/canvas.h"
#include "widgets/comparison_window.h"
#include "widgets/figure_commands.h"
#include "widgets/import_window.h"
#include "widgets/main_window.h"
#include "widgets/people_model.h"
#include "widgets/recent_people.h"
#include "widgets/register_commands.h"
#include "widgets/widget_texts.h"
#include "widgets/window_commands.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

using tormela::gui::Person;
using tormela::people::Entry;
using tormela::people::PeopleRegister;
using tormela::test::ScriptedFileDialogs;
using tormela::test::ScriptedMessageBoxes;
using tormela::widgets::ComparisonWindow;
using tormela::widgets::ImportWindow;
using tormela::widgets::MainWindow;
using tormela::widgets::RegisterCommands;
using tormela::widgets::RegisterWindow;
using Shown = ScriptedMessageBoxes::Shown;

// Lets a Person travel in a QVariant, which the data tables' addColumn<Person> and QFETCH(Person,
// …) need. The macro has to stand outside any namespace and before the first such use.
Q_DECLARE_METATYPE(tormela::gui::Person)

namespace {

// The surname comes first here because it is what the tests vary most, while Person itself is
// filled as date, name, patronymic, surname. So person("Ли", "Ян", "2.2.2") has the date 2.2.2 and
// the patronymic ПЕТРОВИЧ.
Person person(const QString& surname, const QString& name = QStringLiteral("ИВАН"),
              const QString& date = QStringLiteral("12.12.1990"),
              const QString& patronymic = QStringLiteral("ПЕТРОВИЧ")) {
    return {date, name, patronymic, surname};
}

// A file that cannot be opened gives a marker text instead of no bytes, so that a comparison fails
// visibly and an absent file is not mistaken for an empty one.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// True only when the whole of the bytes went in. The folder must exist already, since opening a
// file for writing does not create one; an older file of that name is emptied first.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The effective user counts, because root passes over the permission bits. The read-only test
// needs an ordinary user and the full-disk test needs root, so a single run skips one of the two.
bool runningAsRoot() {
    return ::geteuid() == 0;
}

// A person as the register's questions and menus name them.
QString labelOf(const Person& shown) {
    return tormela::gui::personLabel(shown.date, shown.name, shown.patronymic, shown.surname);
}

} // namespace

// Qt calls init before each test function, and before each row of its data, and cleanup after it,
// so a test starts with an empty folder, a fresh main window and no register. The tests act
// through the window's commands and buttons, script the answers in m_boxes and m_dialogs, and then
// read the register file through a second connection of their own.
class RegisterWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registerIsOpenedOnFirstUseOnly();
    void commandsAreWindowShortcutsAndNoControls();
    void addingKeepsTheTextsExactly_data();
    void addingKeepsTheTextsExactly();
    void sameFourTextsKeepOneRow();

    void searchFindsAnyPart_data();
    void searchFindsAnyPart();
    void sortsByEachColumn_data();
    void sortsByEachColumn();
    void noteIsEditedInPlaceAndKept();
    void removingAsksFirst();
    void removedPeopleComeBack_data();
    void removedPeopleComeBack();
    void sortedRowsAreTheOnesActedOn_data();
    void sortedRowsAreTheOnesActedOn();
    void f2EditsTheNoteOfTheRow_data();
    void f2EditsTheNoteOfTheRow();
    void searchBoxKeysOpenThePerson_data();
    void searchBoxKeysOpenThePerson();
    void columnsFitTheirTexts();
    void aLargeRegisterSortsSearchesAndSizesAsAnyOther();
    void longTextsShowAScreenful();
    void windowKeepsItsSize();
    void recentPeopleAreTheLastBuiltOrOpened();
    void openingAPersonDrawsAsTypingDoes_data();
    void openingAPersonDrawsAsTypingDoes();

    void exportIsReadByTheRenderer();
    void importAddsTheGoodRowsAndNamesTheBadLines_data();
    void importAddsTheGoodRowsAndNamesTheBadLines();
    void importReadsTheRegistersOwnFile();
    void importOfAnUnreadableFileSaysWhy();
    void addingWithSlipsAsksFirst_data();
    void addingWithSlipsAsksFirst();
    void lookingTheSameAsAKeptPersonIsSaid_data();
    void lookingTheSameAsAKeptPersonIsSaid();
    void importListsRowsWithSlipsAndFixesThem_data();
    void importListsRowsWithSlipsAndFixesThem();
    void importRunsBesideTheWindowAndStops_data();
    void importRunsBesideTheWindowAndStops();
    void importReportListsEveryBadLine();
    void importCarriesNotesAndNamesUnknownColumns();

    void comparisonShowsThreeColours();
    void comparisonIsSavedAndCopied_data();
    void comparisonIsSavedAndCopied();

    void keyboardAlone();
    void everyControlIsNamedForScreenReaders();

    void damagedRegisterIsMovedAsideOnlyWhenAgreed();
    void readOnlyRegisterSaysSoAndRefusesChanges();
    void unusableRegisterLeavesTheWindowWorking();
    void fullDiskRefusesWithTheReason();

private:
    // The data folder does not exist after init. Opening the register creates it, while tests that
    // need something in its place beforehand make the folder or a file themselves.
    QString registerPath() const {
        return m_folder->filePath(QStringLiteral("data/people.sqlite"));
    }
    void makeCommands();
    // Reads the file through a connection of its own, so a test sees what was really written and
    // not what the window holds in memory. A register that does not open gives an empty list, the
    // same as an empty register. Some tests have a local variable of this name and therefore call
    // this->stored().
    QList<Entry> stored() {
        PeopleRegister reg(registerPath());
        if (!reg.open())
            return {};
        return reg.list().value;
    }
    // Fills the register behind the window's back. It is therefore called before the register
    // window is opened; a test that adds people later has to call reload() for the window to show
    // them.
    bool store(const QList<Person>& people) {
        PeopleRegister reg(registerPath());
        return reg.open() && reg.addMany(people);
    }
    // Null when the register could not be opened, which the damaged and unusable register tests
    // rely on. An inactive window only gives a warning here, but the tests that send keys to the
    // focused widget depend on the window being active.
    RegisterWindow* openRegisterWindow() {
        m_commands->openAction()->trigger();
        RegisterWindow* window = m_commands->registerWindow();
        if (window && !QTest::qWaitForWindowActive(window))
            qWarning("the register window did not become active");
        return window;
    }
    // Goes through the table's own model, so the texts come in the order shown and without the
    // rows the search has filtered out.
    QStringList shownColumn(int column) const {
        QStringList texts;
        const QAbstractItemModel* model = m_commands->registerWindow()->table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }
    // Gives the first row whose shown surname equals the text exactly, blanks included, or an
    // invalid index when there is none. The index is for use at once: sorting or searching moves
    // the rows, and it has to be looked up again.
    QModelIndex rowOf(const QString& surname) const {
        const QAbstractItemModel* model = m_commands->registerWindow()->table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, RegisterWindow::SurnameColumn).data().toString() == surname)
                return model->index(row, RegisterWindow::SurnameColumn);
        return {};
    }
    // Sets both the current row and the selection, so that a command finds the same people
    // whichever of the two it goes by. NoUpdate keeps the first step from selecting anything by
    // itself. The list must not be empty, because its first surname becomes the current row.
    void selectRows(const QStringList& surnames) {
        QItemSelectionModel* selection = m_commands->registerWindow()->table()->selectionModel();
        selection->setCurrentIndex(rowOf(surnames.first()), QItemSelectionModel::NoUpdate);
        selection->clearSelection();
        for (const QString& surname : surnames)
            selection->select(rowOf(surname),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Finds a button of the register window by its object name, so the register window must have
    // been opened before. A name that does not exist gives null.
    QPushButton* button(const char* name) const {
        return m_commands->registerWindow()->findChild<QPushButton*>(QLatin1String(name));
    }
    // Finds a text box of the main window by its object name; typePerson shows which box takes
    // which text: DateRoj the date, Name_1 the name, Otch the patronymic and Fam the surname.
    QLineEdit* box(const char* name) const {
        return m_window->findChild<QLineEdit*>(QLatin1String(name));
    }
    // Searches from the end and passes over the questions, so it gives the last plain message, or
    // an empty text when there was none. Most tests use it to say, in a failed check, what the
    // window complained about.
    QString lastInformed() const {
        for (qsizetype i = m_boxes.shown.size() - 1; i >= 0; --i)
            if (m_boxes.shown[i].kind == Shown::Inform)
                return m_boxes.shown[i].text;
        return {};
    }
    bool mainWindowStillBuilds();
    // Replaces the text of the four boxes as a user would, without building the figure or adding
    // the person; the test triggers the command itself.
    void typePerson(const Person& typed) {
        tormela::test::retype(box("DateRoj"), typed.date);
        tormela::test::retype(box("Name_1"), typed.name);
        tormela::test::retype(box("Otch"), typed.patronymic);
        tormela::test::retype(box("Fam"), typed.surname);
    }
    // Imports the file with the Import button and waits for the end; false when it did not end.
    bool importFile(const QString& path) {
        // The spy has to be in place before the click. wait() notices only signals that arrive
        // while it waits, so an import that ended during the click is caught by the count after
        // it.
        RegisterWindow* window = m_commands->registerWindow();
        QSignalSpy finished(window, &RegisterWindow::importFinished);
        m_dialogs.openName = path;
        QTest::mouseClick(button("RegisterImport"), Qt::LeftButton);
        return finished.wait(20000) || finished.size() == 1;
    }
    // The import's report as its Save button writes it.
    QString importAndSaveReport(const QString& path) {
        // A text instead of a failed check, because a QString is returned here: the caller's
        // search for its expected summary then fails and prints this text as the reason.
        if (!importFile(path))
            return QStringLiteral("(the import did not end)");
        ImportWindow* report = m_commands->registerWindow()->importWindow();
        m_dialogs.saveName = m_folder->filePath(QStringLiteral("отчёт.txt"));
        // A report left by an earlier call would otherwise be read as this one's if the saving
        // failed.
        QFile::remove(m_dialogs.saveName);
        QTest::mouseClick(report->findChild<QPushButton*>("ImportSaveReport"), Qt::LeftButton);
        return QString::fromUtf8(readBytes(m_dialogs.saveName));
    }

    // The members are destroyed in reverse order, so the folder outlives the window and the
    // commands that use files in it. cleanup() keeps the same order by hand.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Empty except in the full-disk test, which sets it as soon as something is mounted. cleanup()
    // unmounts only when it is set.
    QString m_mountPoint;
    // The windows are given these two objects when they are made, so the tests script them by
    // changing them in place, before the click or key that brings up the dialog.
    ScriptedMessageBoxes m_boxes;
    ScriptedFileDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    // Made with references to the window, the boxes and the dialogs above, so it has to go before
    // them; being declared last, it does.
    std::unique_ptr<RegisterCommands> m_commands;
};

// A failed check here stops the test before its own function is run. cleanup() still follows,
// which is why it has to cope with a fixture that is only partly made.
void RegisterWindowTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Assigned, not replaced by a new object, and cleared of what the test before it recorded.
    // Tests that count the questions asked start from zero.
    m_boxes = {};
    // People with slips (the sample's month 15 among them) are kept as typed unless a test
    // answers otherwise.
    m_boxes.choice = tormela::widgets::texts::addAsTypedButton();
    m_dialogs = {};
    // The window keeps its size in the settings: here, not in the user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       m_folder->filePath(QStringLiteral("settings")));
    // Made after QSettings::setPath, which affects only the settings objects created later. The
    // picture's path also lies in the temporary folder, so nothing is written outside it.
    m_window = std::make_unique<MainWindow>(m_boxes, m_folder->filePath("111.bmp"), m_dialogs);
    makeCommands();
    m_window->show();
    // Shortcuts and keyboard focus work only in an active window, and many tests send keys
    // straight away.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Tests that imitate a restart call m_commands.reset() first. Without that the new commands would
// be built while the old ones were still alive, and both would have their shortcuts on the same
// window.
void RegisterWindowTest::makeCommands() {
    m_commands = std::make_unique<RegisterCommands>(*m_window, m_boxes, m_dialogs, registerPath());
}

void RegisterWindowTest::cleanup() {
    // The commands go before the main window they were made for, and both before the folder,
    // because the register file has to be closed before its folder is unmounted or deleted.
    m_commands.reset();
    m_window.reset();
    if (!m_mountPoint.isEmpty()) {
        // The lazy form detaches the mount even if something still holds a file in it. Without the
        // unmounting the temporary folder could not be removed.
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_mountPoint});
        m_mountPoint.clear();
    }
    // Undo read-only modes so that the folder can go.
    QFile::setPermissions(m_folder->filePath("data"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The folder's mode comes first, since a file in a folder that cannot be entered cannot be
    // changed. Where either path does not exist, setPermissions merely returns false.
    QFile::setPermissions(registerPath(), QFile::ReadOwner | QFile::WriteOwner);
    m_folder.reset();
}

// Proves that the main window still draws after the register has failed. It has a side effect:
// afterwards the boxes hold СИДОРОВ, 12.12.1990, and a later add command adds that person.
bool RegisterWindowTest::mainWindowStillBuilds() {
    m_window->openPerson(person(QStringLiteral("СИДОРОВ")));
    // The stroke 1–2 of the digits 1212…, in the drawing colour.
    const QImage image = m_window->canvas()->image();
    // The middle of the stroke is at 2500/15 = 166 and 1000/15 = 66 in whole pixels. Rows 65, 66
    // and 67 are tried, so rounding by one pixel does not matter, but the colour has to match
    // exactly.
    for (int dy = -1; dy <= 1; ++dy)
        if (image.pixelColor(2500 / 15, 1000 / 15 + dy) == tormela::gui::canvasColors().drawing)
            return true;
    return false;
}

// init has made the main window and the commands by now, so the first two checks show that neither
// of them touches the disk or makes the register window. The add command then creates the file.
void RegisterWindowTest::registerIsOpenedOnFirstUseOnly() {
    QVERIFY(!QFileInfo::exists(registerPath()));
    QVERIFY(!m_commands->registerWindow());
    m_commands->addAction()->trigger();
    QVERIFY(QFileInfo::exists(registerPath()));
    // `shown` holds messages and yes-or-no questions. The question about slips is recorded in
    // `choices` instead, so adding the sample, whose month is 15, still leaves this list empty.
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(lastInformed()));
}

void RegisterWindowTest::commandsAreWindowShortcutsAndNoControls() {
    QCOMPARE(m_commands->actions().size(), 2);
    QCOMPARE(m_commands->addAction()->text(), QStringLiteral("Добавить в картотеку"));
    QCOMPARE(m_commands->addAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    QCOMPARE(m_commands->openAction()->text(), QStringLiteral("Картотека…"));
    QCOMPARE(m_commands->openAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
    for (QAction* action : m_commands->actions()) {
        QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
        QVERIFY(m_window->actions().contains(action));
        // In the canvas's context menu, after the figure's own commands.
        QVERIFY(m_window->windowCommands()->actions().contains(action));
        QVERIFY2(m_window->canvas()->toolTip().contains(action->text()),
                 qPrintable(m_window->canvas()->toolTip()));
    }
    // The last two entries of the menu's actions must be the register's, in the same order. Their
    // number is used again below, when the commands are gone and two fewer must be left.
    QCOMPARE(
        m_window->windowCommands()->actions().mid(m_window->windowCommands()->actions().size() - 2),
        m_commands->actions());
    QMenu* menu =
        m_window->windowCommands()->showMenu(m_window->canvas()->mapToGlobal(QPoint(10, 10)));
    QVERIFY(menu->actions().contains(m_commands->addAction()));
    menu->close();
    // The count of the window's direct child widgets, taken again after the register window has
    // been opened: neither the commands nor that window may add a widget to the main window.
    QCOMPARE(m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 23);

    // From a text box, as a user presses them.
    QTest::keyClick(box("Fam"), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // The key went to a text box, so one row in the register shows that the window's shortcut was
    // not swallowed by the box that had the focus.
    QCOMPARE(stored().size(), 1);
    QTest::keyClick(box("Fam"), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(m_commands->registerWindow() && m_commands->registerWindow()->isVisible());
    QVERIFY(!m_commands->registerWindow()->parent()); // a window of its own
    // that does not keep the program running once the main window is closed
    QVERIFY(!m_commands->registerWindow()->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 23);
    // One instance: the command shows it again.
    RegisterWindow* first = m_commands->registerWindow();
    // Closing only hides the window. The pointer stays good, and the check below that it is the
    // same one shows that the command did not make a second window.
    first->close();
    m_commands->openAction()->trigger();
    QCOMPARE(m_commands->registerWindow(), first);
    QVERIFY(first->isVisible());

    // Gone with the commands: from the menu, the shortcuts and the tooltip.
    const qsizetype figureCommands = m_window->windowCommands()->actions().size() - 2;
    m_commands.reset();
    QCOMPARE(m_window->windowCommands()->actions().size(), figureCommands);
    // With the register's two gone, the window is left with exactly the figure's commands, so its
    // shortcuts cannot fire into destroyed objects.
    QCOMPARE(m_window->actions().size(), figureCommands);
    QVERIFY(!m_window->canvas()->toolTip().contains(QStringLiteral("картотек")));
    makeCommands();
    QTest::keyClick(box("Fam"), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(stored().size(), 1); // the same four texts: one shortcut, not two
    // Had two actions claimed the same keys, Qt would have found the shortcut ambiguous and
    // triggered neither. The row count alone would not show that, as it stays 1 either way, but
    // the changed time moves on only if the command ran.
    QVERIFY(stored()[0].changed > stored()[0].added);
}

// Texts that a careless path would alter: blanks that could be trimmed, empty fields, lower case
// and Ё that could be folded, and a leading U+FEFF, which decoders tend to drop as a byte order
// mark.
void RegisterWindowTest::addingKeepsTheTextsExactly_data() {
    QTest::addColumn<Person>("typed");
    QTest::newRow("plain") << person(QStringLiteral("СИДОРОВ"));
    QTest::newRow("blanks at both ends")
        << Person{QStringLiteral(" 12.12.1990 "), QStringLiteral("  ИВАН"),
                  QStringLiteral("ПЕТРОВИЧ  "), QStringLiteral("СИДОРОВ ")};
    QTest::newRow("empty names") << Person{QStringLiteral("1.2.3"), {}, {}, {}};
    QTest::newRow("lower case and Ё")
        << person(QStringLiteral("Семёнова"), QStringLiteral("Алёна"));
    QTest::newRow("a leading U+FEFF") << person(QString(QChar(0xFEFF)) + QStringLiteral("ОЛЕГ"));
}

void RegisterWindowTest::addingKeepsTheTextsExactly() {
    QFETCH(Person, typed);
    tormela::test::retype(box("DateRoj"), typed.date);
    tormela::test::retype(box("Name_1"), typed.name);
    tormela::test::retype(box("Otch"), typed.patronymic);
    tormela::test::retype(box("Fam"), typed.surname);
    // Checks the boxes before anything is stored, so that a text altered on typing is told apart
    // from one altered on its way into the register.
    QCOMPARE(m_window->person(), typed);
    m_commands->addAction()->trigger();
    // Several of these rows have slips and bring up the question about them. init's choice, to add
    // as typed, answers it, and it is not counted in `shown`.
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(lastInformed()));
    const QList<Entry> entries = stored();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].person, typed);
    QCOMPARE(entries[0].note, QString());
}

void RegisterWindowTest::sameFourTextsKeepOneRow() {
    m_commands->addAction()->trigger();
    const QList<Entry> first = stored();
    QCOMPARE(first.size(), 1);
    QTest::qWait(5); // the changed time moves on
    m_commands->addAction()->trigger();
    QList<Entry> again = stored();
    QCOMPARE(again.size(), 1);
    // The same id and the same time of adding show that the row was updated in place, not deleted
    // and inserted anew.
    QCOMPARE(again[0].id, first[0].id);
    QCOMPARE(again[0].added, first[0].added);
    QVERIFY(again[0].changed > first[0].changed);

    // One blank more is another person; the window shows both.
    tormela::test::typeText(box("Fam"), QStringLiteral(" "));
    m_commands->addAction()->trigger();
    QCOMPARE(stored().size(), 2);
    // The window is opened after the adding, so its count is what it read from the file, and it
    // must keep the two surnames that differ by one blank apart.
    QCOMPARE(openRegisterWindow()->table()->model()->rowCount(), 2);
}

void RegisterWindowTest::searchFindsAnyPart_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found"); // surnames, sorted
    QTest::newRow("empty finds all") << "" << QStringList{"Ершова", "Петров", "Сёмин", "Сидоров"};
    QTest::newRow("part of a surname") << "дор" << QStringList{"Сидоров"};
    // Сидоров is found through his patronymic, Петрович, so this row also shows that the search
    // goes beyond the surname.
    QTest::newRow("other letter case") << "ПЕТР" << QStringList{"Петров", "Сидоров"};
    QTest::newRow("Е finds Ё") << "семин" << QStringList{"Сёмин"};
    QTest::newRow("Ё finds Е") << "Ёрш" << QStringList{"Ершова"};
    QTest::newRow("part of the date") << "1985" << QStringList{"Петров"};
    // The words may match in different columns, here the name and the date, but both have to
    // match: nobody else has either of them.
    QTest::newRow("two words") << "ольга 2001" << QStringList{"Ершова"};
    // A search without a result must empty the list and not leave the last rows standing.
    QTest::newRow("nobody") << "Ъ" << QStringList{};
}

void RegisterWindowTest::searchFindsAnyPart() {
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    QVERIFY(store({person("Сидоров", "Иван", "12.12.1990", "Петрович"),
                   person("Петров", "Пётр", "01.05.1985", "Ильич"),
                   person("Сёмин", "Олег", "02.02.1970", "Ильич"),
                   person("Ершова", "Ольга", "03.03.2001", "Ивановна")}));
    RegisterWindow* window = openRegisterWindow();
    QVERIFY(window);
    tormela::test::typeText(window->searchBox(), query);
    // The search ignores case and treats Ё as Е, but the box has to keep what the user typed.
    QCOMPARE(window->searchBox()->text(), query);
    QStringList shown = shownColumn(RegisterWindow::SurnameColumn);
    // Both lists are sorted, because this test is about who is found; the order of the rows has a
    // test of its own.
    shown.sort();
    found.sort();
    QCOMPARE(shown, found);
}

// No two of the three people are equal in any column, so each column has exactly one right order
// and the descending one is its plain reverse.
void RegisterWindowTest::sortsByEachColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending"); // surnames
    QTest::newRow("surname") << int(RegisterWindow::SurnameColumn)
                             << QStringList{"Алексеев", "Борисов", "Яковлев"};
    QTest::newRow("name") << int(RegisterWindow::NameColumn)
                          << QStringList{"Яковлев", "Борисов", "Алексеев"};
    QTest::newRow("patronymic") << int(RegisterWindow::PatronymicColumn)
                                << QStringList{"Борисов", "Яковлев", "Алексеев"};
    // By the calendar, not by the text.
    QTest::newRow("date") << int(RegisterWindow::DateColumn)
                          << QStringList{"Борисов", "Алексеев", "Яковлев"};
    // An empty note sorts first: Алексеев has none, Яковлев has "б" and Борисов "в".
    QTest::newRow("note") << int(RegisterWindow::NoteColumn)
                          << QStringList{"Алексеев", "Яковлев", "Борисов"};
    QTest::newRow("changed") << int(RegisterWindow::ChangedColumn)
                             << QStringList{"Борисов", "Яковлев", "Алексеев"};
}

void RegisterWindowTest::sortsByEachColumn() {
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    {
        // The block closes this connection before the window opens the same file.
        PeopleRegister reg(registerPath());
        QVERIFY(reg.open());
        // The register takes its times from this clock, which moves on a minute with each person.
        // The changed times are therefore 10:01, 10:02 and 10:03, with no waiting and no ties.
        QDateTime clock(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
        reg.setClock([&] { return clock; });
        const auto add = [&](const Person& added, const QString& note, int minute) {
            clock = clock.addSecs(60 * minute);
            const auto id = reg.add(added).value.id;
            // setNote runs under the same clock time as the adding, so the notes do not disturb
            // the order by changed time.
            return note.isEmpty() || reg.setNote(id, note);
        };
        QVERIFY(add(person("Борисов", "Борис", "31.12.1960", "Алексеевич"), "в", 1));
        // The dates of these people read backwards as text: 01.02.1999, 02.01.1999, 31.12.1960 by
        // their letters, but 1960, January 1999, February 1999 by the calendar. A sort by text
        // would therefore give the opposite order.
        QVERIFY(add(person("Яковлев", "Андрей", "01.02.1999", "Борисович"), "б", 1));
        QVERIFY(add(person("Алексеев", "Яков", "02.01.1999", "Яковлевич"), "", 1));
    }
    RegisterWindow* window = openRegisterWindow();
    // With the keyboard: Ctrl+1 … Ctrl+6, once ascending, twice descending.
    const auto key = Qt::Key(Qt::Key_1 + column);
    // A key for the column already sorted by turns its order round. If the window starts with this
    // column, this extra press makes it descending, so that the next press gives ascending, as it
    // does for the other columns.
    if (window->table()->horizontalHeader()->sortIndicatorSection() == column)
        QTest::keyClick(window->table(), key, Qt::ControlModifier); // away from its first order
    QTest::keyClick(window->table(), key, Qt::ControlModifier);
    QCOMPARE(shownColumn(RegisterWindow::SurnameColumn), ascending);
    QTest::keyClick(window->table(), key, Qt::ControlModifier);
    // A second press of the same key must turn the order round, not sort ascending again.
    QStringList descending(ascending.rbegin(), ascending.rend());
    QCOMPARE(shownColumn(RegisterWindow::SurnameColumn), descending);
    // And a click on the column's header.
    const QHeaderView* header = window->table()->horizontalHeader();
    // Clicks five pixels inside the left edge of the header's section. The column is descending at
    // this point, so the click turns it back to ascending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    QCOMPARE(shownColumn(RegisterWindow::SurnameColumn), ascending);
}

void RegisterWindowTest::noteIsEditedInPlaceAndKept() {
    QVERIFY(store({person("Сидоров")}));
    RegisterWindow* window = openRegisterWindow();
    QTableView* table = window->table();
    table->setFocus();
    // F2 edits the current cell, so the note has to be made current first. Another test covers F2
    // from other columns.
    table->setCurrentIndex(table->model()->index(0, RegisterWindow::NoteColumn));
    // Taken from the file before the edit. The short wait after it makes sure that the new time is
    // later and not equal, since the check below is a strict one.
    const QDateTime before = stored()[0].changed;
    QTest::qWait(5);
    QTest::keyClick(table, Qt::Key_F2);
    // The table creates its editor on F2 and gives it the focus, so the focused widget is the
    // editor. Were it still the table, no editor would have opened.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != table);
    tormela::test::typeText(editor, QStringLiteral("звонила в мае, «важно»"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor's data is committed by a queued call
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(lastInformed()));
    QCOMPARE(stored()[0].note, QStringLiteral("звонила в мае, «важно»"));
    QVERIFY(stored()[0].changed > before);
    // The file was checked above; this checks that the list shows the new note without being
    // reloaded.
    QCOMPARE(table->model()->index(0, RegisterWindow::NoteColumn).data().toString(),
             QStringLiteral("звонила в мае, «важно»"));

    // Kept after the program starts again.
    m_commands.reset();
    makeCommands();
    QCOMPARE(openRegisterWindow()->table()->model()->index(0, RegisterWindow::NoteColumn).data(),
             QVariant(QStringLiteral("звонила в мае, «важно»")));
    // Other columns are not edited in place.
    QVERIFY(!(m_commands->registerWindow()->table()->model()->index(0, 0).flags() &
              Qt::ItemIsEditable));
}

void RegisterWindowTest::removingAsksFirst() {
    QVERIFY(store({person("Сидоров"), person("Петров"), person("Ершов")}));
    RegisterWindow* window = openRegisterWindow();
    // Two rows that are not neighbours in the list, so a removal that took a range of rows would
    // also take Петров, who stands between them.
    selectRows({"Сидоров", "Ершов"});
    window->table()->setFocus();

    m_boxes.answer = false;
    QTest::keyClick(window->table(), Qt::Key_Delete);
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].kind, Shown::Ask);
    // The search tells letter case apart, so the patronymic ПЕТРОВИЧ does not count as "Петров ".
    // The blank at the end would follow the surname if the third person were named.
    QVERIFY2(m_boxes.shown[0].text.contains(QStringLiteral("Сидоров ИВАН ПЕТРОВИЧ, 12.12.1990")) &&
                 m_boxes.shown[0].text.contains(QStringLiteral("Ершов")) &&
                 !m_boxes.shown[0].text.contains(QStringLiteral("Петров ")),
             qPrintable(m_boxes.shown[0].text));
    QCOMPARE(stored().size(), 3);
    QCOMPARE(window->table()->model()->rowCount(), 3);

    // After the refusal the same two rows must still be selected, because the button acts on the
    // selection without its being made again.
    m_boxes.answer = true;
    QTest::mouseClick(button("RegisterRemove"), Qt::LeftButton);
    QCOMPARE(m_boxes.shown.size(), 2);
    QCOMPARE(stored().size(), 1);
    QCOMPARE(stored()[0].person.surname, QStringLiteral("Петров"));
    QCOMPARE(shownColumn(RegisterWindow::SurnameColumn), QStringList{"Петров"});
}

void RegisterWindowTest::removedPeopleComeBack_data() {
    QTest::addColumn<bool>("byButton"); // or by Ctrl+Z
    QTest::newRow("Ctrl+Z") << false;
    QTest::newRow("the button") << true;
}

void RegisterWindowTest::removedPeopleComeBack() {
    QFETCH(bool, byButton);
    // Stored in this order, which the notes below rely on: all[0] is Сидоров and all[2] is Ершов,
    // the two who are removed together first.
    QVERIFY(store({person("Сидоров"), person("Петров"), person("Ершов"), person("Котов")}));
    {
        PeopleRegister reg(registerPath());
        QVERIFY(reg.open());
        const QList<Entry> all = reg.list().value;
        QVERIFY(reg.setNote(all[0].id, QStringLiteral("звонила в мае\nвторник")));
        QVERIFY(reg.setNote(all[2].id, QStringLiteral("ждёт отчёт")));
    }
    // Taken after the notes were set, so it holds them and the changed times that the restoring
    // has to bring back as they were.
    const QList<Entry> before = stored();
    RegisterWindow* window = openRegisterWindow();
    QPushButton* restore = button("RegisterRestore");
    QVERIFY(!restore->isEnabled());
    // When there is nothing to bring back the button is disabled and takes no click, while Ctrl+Z
    // still reaches the window. Both ways must then leave the register alone.
    const auto undo = [&] {
        if (byButton) {
            QTest::mouseClick(restore, Qt::LeftButton);
        } else {
            window->table()->setFocus();
            QTest::keyClick(window->table(), Qt::Key_Z, Qt::ControlModifier);
        }
    };

    // Two removals, Нет the default answer of each.
    m_boxes.answer = true;
    // The first of two separate removals: two people here, one in the next. They have to come back
    // in the same groups, the later removal first.
    selectRows({"Сидоров", "Ершов"});
    window->removeSelected();
    selectRows({"Котов"});
    window->removeSelected();
    QCOMPARE(m_boxes.shown.size(), 2);
    for (const Shown& asked : m_boxes.shown) {
        QCOMPARE(asked.kind, Shown::Ask);
        QCOMPARE(asked.defaultAnswer, tormela::widgets::MessageBoxes::Answer::No);
    }
    QCOMPARE(stored().size(), 1);
    QVERIFY(restore->isEnabled());

    // The last removal first, then the one before, with their notes and times.
    undo();
    // One undo brings back Котов alone. Сидоров and Ершов, removed before, are still away.
    QCOMPARE(shownColumn(RegisterWindow::SurnameColumn), (QStringList{"Котов", "Петров"}));
    // The person brought back is selected, so the user sees where the row went in the sorted list.
    QCOMPARE(window->selectedEntries().size(), 1);
    QCOMPARE(window->selectedEntries()[0].person.surname, QStringLiteral("Котов"));
    undo();
    // Whole entries are compared, and in the list's order, so a person who came back as a new row
    // at the end, or without the note, would fail here.
    QCOMPARE(stored(), before);
    QVERIFY(!restore->isEnabled());
    undo(); // nothing left to bring back
    QCOMPARE(stored(), before);
    QVERIFY2(m_boxes.shown.size() == 2, qPrintable(lastInformed()));

    // Only while the window is open.
    selectRows({"Петров"});
    window->removeSelected();
    QVERIFY(restore->isEnabled());
    window->close();
    m_commands->openAction()->trigger();
    QVERIFY(!restore->isEnabled());
    undo();
    // Three people of the four: Петров was removed just before the window was closed, and
    // reopening it has dropped the chance to bring him back.
    QCOMPARE(stored().size(), 3);

    // A question about many people names a few and counts the rest.
    QVERIFY(store({person("Б0"), person("Б1"), person("Б2"), person("Б3"), person("Б4"),
                   person("Б5"), person("Б6"), person("Б7"), person("Б8"), person("Б9"),
                   person("Б10"), person("Б11")}));
    // The twelve were added through another connection, so the window has to read the file again
    // before they can be selected.
    window->reload();
    window->table()->selectAll();
    m_boxes.answer = false;
    window->removeSelected();
    // Three people were left and twelve were added, so fifteen are selected. With five counted as
    // the rest, ten are named.
    QVERIFY2(m_boxes.shown.last().text.contains(QStringLiteral("и ещё 5")),
             qPrintable(m_boxes.shown.last().text));
    // The answer was No, so the fifteen are still there.
    QCOMPARE(stored().size(), 15);
}

// After sorting, each command acts on the people the selected rows show, not on the rows
// that stood there before.
void RegisterWindowTest::sortedRowsAreTheOnesActedOn_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    // Three commands under three orders make nine rows of data, each starting from a fresh
    // register and window.
    for (const char* command : {"remove", "compare", "open"}) {
        QTest::addRow("%s, by name, descending", command)
            << command << int(RegisterWindow::NameColumn) << true;
        QTest::addRow("%s, by date", command)
            << command << int(RegisterWindow::DateColumn) << false;
        QTest::addRow("%s, by surname, descending", command)
            << command << int(RegisterWindow::SurnameColumn) << true;
    }
}

void RegisterWindowTest::sortedRowsAreTheOnesActedOn() {
    QFETCH(QString, command);
    QFETCH(int, column);
    QFETCH(bool, descending);
    // Added in an order that no sorting keeps.
    QVERIFY(store(
        {person("Вавилов", "Борис", "03.03.1993"), person("Абрамов", "Яков", "01.01.2001"),
         person("Гаврилов", "Антон", "02.02.1992"), person("Бобров", "Вадим", "04.04.1984")}));
    RegisterWindow* window = openRegisterWindow();
    // By name, descending, the rows become Абрамов (Яков), Бобров (Вадим), Вавилов (Борис),
    // Гаврилов (Антон). The second and fourth are then Бобров and Гаврилов, while the rows with
    // those numbers in the order of adding are Абрамов and Бобров.
    window->table()->sortByColumn(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    const QStringList shown = shownColumn(RegisterWindow::SurnameColumn);
    // A precondition of the test: if the sorted order were the order of adding, a command that
    // mixed up the two would still pass.
    QVERIFY(shown != (QStringList{"Вавилов", "Абрамов", "Гаврилов", "Бобров"}));
    // The people in the second and fourth rows of the sorted list.
    const QStringList chosen = {shown[1], shown[3]};
    selectRows(chosen);

    m_boxes.answer = true;
    if (command == "remove") {
        window->removeSelected();
        QStringList left;
        for (const Entry& entry : stored())
            left << entry.person.surname;
        left.sort();
        // The people who were not selected, sorted as `left` is, because the order of the register
        // does not matter here.
        QStringList expected = {shown[0], shown[2]};
        expected.sort();
        QCOMPARE(left, expected);
    } else if (command == "compare") {
        window->compareSelected();
        const QString title = window->comparisonWindow()->windowTitle();
        // The title has to name both people, the one from the upper row first. Otherwise "the
        // first" and "the second" in the comparison would be the wrong way round.
        QVERIFY2(title.indexOf(chosen[0]) >= 0 &&
                     title.indexOf(chosen[0]) < title.indexOf(chosen[1]),
                 qPrintable(title));
    } else {
        // Opening acts on one person, so the selection is made again with the lower of the two
        // rows.
        selectRows({chosen[1]});
        window->openCurrent();
        QCOMPARE(m_window->person().surname, chosen[1]);
    }
    // Sorted again with the people selected: the selection follows them.
    if (command != "remove") {
        // Another column than the one sorted by so far, so the rows move while the selection
        // stands.
        window->table()->sortByColumn(RegisterWindow::ChangedColumn, Qt::DescendingOrder);
        QStringList selected;
        for (const Entry& entry : window->selectedEntries())
            selected << entry.person.surname;
        // The open command left one person selected and the comparison two. chosen[1] is among
        // them in both cases.
        QCOMPARE(selected.size(), command == "open" ? 1 : 2);
        QVERIFY(selected.contains(chosen[1]));
    }
}

void RegisterWindowTest::f2EditsTheNoteOfTheRow_data() {
    QTest::addColumn<int>("clickedColumn");
    QTest::addColumn<bool>("sorted");
    QTest::newRow("a click on the surname") << int(RegisterWindow::SurnameColumn) << false;
    QTest::newRow("a click on the date, sorted") << int(RegisterWindow::DateColumn) << true;
    QTest::newRow("a click on the note") << int(RegisterWindow::NoteColumn) << false;
}

void RegisterWindowTest::f2EditsTheNoteOfTheRow() {
    QFETCH(int, clickedColumn);
    QFETCH(bool, sorted);
    QVERIFY(store({person("Сидоров", "Иван", "01.01.1990"), person("Петров", "Пётр", "02.02.1980"),
                   person("Ершов", "Егор", "03.03.1970")}));
    // Each row of data ends with F2 on Петров, clicked in a different column and once after a
    // change of order. The note must land in his row and in no other.
    RegisterWindow* window = openRegisterWindow();
    QTableView* table = window->table();
    if (sorted)
        table->sortByColumn(RegisterWindow::DateColumn, Qt::AscendingOrder);
    const QModelIndex row = rowOf(QStringLiteral("Петров"));
    const QModelIndex cell = table->model()->index(row.row(), clickedColumn);
    // The click goes to the viewport, which is the widget that receives a table's mouse events;
    // visualRect gives its place in the viewport's coordinates.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    // The click makes the clicked cell current, not the note. F2 has to move to the note of that
    // row by itself.
    QCOMPARE(table->currentIndex(), cell);
    QTest::keyClick(table, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    // The editor lies inside the table's viewport, which tells it apart from some other widget
    // that happens to have the focus.
    QVERIFY(editor && editor != table && table->viewport()->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_F2); // again in the editor: nothing new
    QCOMPARE(QApplication::focusWidget(), editor);
    tormela::test::typeText(editor, QStringLiteral("перезвонить"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The note is committed by a queued call, so the event loop has to run once before the file is
    // read.
    QCoreApplication::processEvents();
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(lastInformed()));
    // The other two notes must still be empty, which shows that the text went to the row clicked
    // and not to the one that stood there before sorting.
    for (const Entry& entry : stored())
        QCOMPARE(entry.note, entry.person.surname == QStringLiteral("Петров")
                                 ? QStringLiteral("перезвонить")
                                 : QString());
}

void RegisterWindowTest::searchBoxKeysOpenThePerson_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("selectedFirst"); // a row selected before typing; none if empty
    QTest::addColumn<QList<int>>("keys");       // pressed in the search box, then Enter
    QTest::addColumn<QString>("opened");
    QTest::newRow("Down, Enter: the first found") << "ов"
                                                  << "" << QList<int>{Qt::Key_Down} << "Ершов";
    // The search "ов" leaves Ершов, Петров, Сидоров. The first Down enters the list at Ершов and
    // the second moves on to Петров.
    QTest::newRow("Down twice, Enter: the second")
        << "ов"
        << "" << QList<int>{Qt::Key_Down, Qt::Key_Down} << "Петров";
    QTest::newRow("Enter on the person still selected") << "ов"
                                                        << "Сидоров" << QList<int>{} << "Сидоров";
    QTest::newRow("Down to the person still selected")
        << "ов"
        << "Петров" << QList<int>{Qt::Key_Down} << "Петров";
}

void RegisterWindowTest::searchBoxKeysOpenThePerson() {
    QFETCH(QString, query);
    QFETCH(QString, selectedFirst);
    QFETCH(QList<int>, keys);
    QFETCH(QString, opened);
    // The patronymic is given here on purpose: the usual ПЕТРОВИЧ contains "ов", and the search
    // would then find Котик too.
    const auto named = [](const char* surname) {
        return person(surname, "ИВАН", "12.12.1990", "ИЛЬИЧ");
    };
    QVERIFY(store({named("Сидоров"), named("Петров"), named("Ершов"), named("Котик")}));
    RegisterWindow* window = openRegisterWindow();
    if (!selectedFirst.isEmpty())
        selectRows({selectedFirst});
    // The selection is made before this, so the test shows that typing a search does not lose a
    // person who is still among those found.
    window->searchBox()->setFocus();
    tormela::test::typeText(window->searchBox(), query);
    // The focused widget is asked for again for each key, because Down moves the focus from the
    // search box into the table.
    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_window->person().surname, opened);
    // Opening a person must leave the search as it was, still without Котик.
    QCOMPARE(shownColumn(RegisterWindow::SurnameColumn),
             (QStringList{"Ершов", "Петров", "Сидоров"}));
}

void RegisterWindowTest::columnsFitTheirTexts() {
    const QString longSurname = QStringLiteral("ПОДЪЯЧЕВА-ЗАБОЛОТСКАЯ");
    // One very long and one very short surname, so that a column sized by its first or last row
    // alone would differ from one that fits both.
    QVERIFY(store({person(longSurname, "Ия", "01.01.1990"), person("Ли", "Ян", "2.2.2")}));
    RegisterWindow* window = openRegisterWindow();
    const QHeaderView* header = window->table()->horizontalHeader();
    const QFontMetrics cells = window->table()->fontMetrics();
    const QFontMetrics titles = header->fontMetrics();
    // Every title and every text whole.
    for (int column = 0; column < RegisterWindow::ColumnCount; ++column) {
        // The titles are measured in the header's font and the cells in the table's, as the two
        // can differ.
        const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(header->sectionSize(column) >= titles.horizontalAdvance(title), qPrintable(title));
    }
    // Strictly wider than the text, since a cell has margins too; with exactly the width of the
    // text its end would be cut off.
    QVERIFY(header->sectionSize(RegisterWindow::SurnameColumn) >
            cells.horizontalAdvance(longSurname));
    // The changed time no wider than its texts need; the note takes what is left.
    const QString changed = shownColumn(RegisterWindow::ChangedColumn).first();
    // Bounded from above as well: less than twice the wider of text and title, and less than a
    // quarter of the window, so that room is left for the note.
    QVERIFY(header->sectionSize(RegisterWindow::ChangedColumn) <
            2 * std::max(cells.horizontalAdvance(changed),
                         titles.horizontalAdvance(QStringLiteral("Изменён"))));
    QVERIFY(header->sectionSize(RegisterWindow::ChangedColumn) < window->width() / 4);
    QVERIFY(header->sectionSize(RegisterWindow::NoteColumn) >=
            header->sectionSize(RegisterWindow::NameColumn));
}

// 20,000 people: beyond what the list folds, sorts and filters on the window's thread alone.
// Every order is stable, either way; the search finds what the register's own search finds;
// the columns are as wide as Qt's own table makes them.
void RegisterWindowTest::aLargeRegisterSortsSearchesAndSizesAsAnyOther() {
    // Spellings that differ in case alone, or in Ё and Е, so that the sort meets many equal or
    // nearly equal keys, and names of very different widths.
    const QStringList surnames = {
        "Иванов", "ИВАНОВ", "иванов", "Ёлкин", "Елкин", "Яковлев", "Подъячева-Заболотская", "Ли"};
    const QStringList names = {"Ия", "Пётр", "ОЛЬГА", "Ян", "Александра"};
    {
        PeopleRegister reg(registerPath());
        QVERIFY(reg.open());
        QDateTime clock(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
        reg.setClock([&] { return clock; });
        // Four batches of 5,000 people. The clock stands still within a batch, so each batch
        // shares one changed time and the order inside it rests on the ids alone.
        for (int batch = 0; batch < 4; ++batch) {
            QList<Person> people;
            QStringList notes;
            for (int i = batch * 5000; i < (batch + 1) * 5000; ++i) {
                // Steps of seven days that wrap round after 30,000: person 4285 is at day 29,995
                // and person 4286 at day 2. The dates thus go up and start again, so the ids'
                // order is not the order by date.
                const QDate date = QDate(1930, 1, 1).addDays(i * 7 % 30000);
                people << person(surnames[i % surnames.size()] + QString::number(i / 3000),
                                 names[i / 7 % names.size()], date.toString("dd.MM.yyyy"),
                                 QStringLiteral("Отчество%1").arg(i % 13));
                // Every fifth person gets a note and the others an empty one. The two lists run in
                // step, the note at a position belonging to the person at the same position.
                notes << (i % 5 ? QString() : QStringLiteral("заметка %1").arg(i % 11));
            }
            QVERIFY(reg.addMany(people, notes));
            // The batches get the times 10:00, 10:02, 10:01 and 10:03, because the clock moves by
            // +120, −60 and +120 seconds between them.
            clock = clock.addSecs(batch % 2 ? -60 : 120); // changed times out of the ids' order
        }
    }
    RegisterWindow* window = openRegisterWindow();
    QTableView* table = window->table();
    const QAbstractItemModel* model = table->model();
    QCOMPARE(model->rowCount(), 20000);
    // The test's own measure of the order, independent of the list's: neighbouring texts are
    // compared by a collator that ignores case, as the list is expected to do.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto idAt = [&](int row) {
        return model->index(row, 0).data(tormela::widgets::PeopleModel::IdRole).toLongLong();
    };
    // Less than, equal to or greater than zero, as for any comparison. It works on the texts
    // shown, so it tests what the user sees and not the stored values.
    const auto compareAt = [&](int column, int a, int b) {
        const QString left = model->index(a, column).data().toString();
        const QString right = model->index(b, column).data().toString();
        if (column == RegisterWindow::DateColumn)
            return int(QDate::fromString(left, "dd.MM.yyyy").toJulianDay() -
                       QDate::fromString(right, "dd.MM.yyyy").toJulianDay());
        // The first eleven characters are the date and a separator, the same day for everybody
        // here.
        if (column == RegisterWindow::ChangedColumn)
            return QString::compare(left.mid(11), right.mid(11)); // one day: by the time
        return collator.sortKey(left).compare(collator.sortKey(right));
    };
    // Sorted, and people equal in the column in the order they were added.
    const auto checkOrder = [&](int column, Qt::SortOrder order) {
        // Checking neighbours is enough: if each row is in order with the next, the whole list is.
        // An empty text means that no pair was wrong, otherwise the first wrong pair is described.
        for (int row = 0; row + 1 < model->rowCount(); ++row) {
            const int compared = compareAt(column, row, row + 1);
            const bool inOrder = order == Qt::AscendingOrder ? compared < 0 : compared > 0;
            // Equal rows must have rising ids in the descending order too, so a list that was
            // simply turned round would fail.
            if (!inOrder && !(compared == 0 && idAt(row) < idAt(row + 1)))
                return QStringLiteral("column %1: %2 (%3) before %4 (%5)")
                    .arg(column)
                    .arg(model->index(row, column).data().toString())
                    .arg(idAt(row))
                    .arg(model->index(row + 1, column).data().toString())
                    .arg(idAt(row + 1));
        }
        return QString();
    };
    for (int column = 0; column < RegisterWindow::ColumnCount; ++column) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            // One window is sorted twelve times in a row, each time starting from the order
            // before. People equal in the new column must not keep that earlier order.
            table->sortByColumn(column, order);
            const QString wrong = checkOrder(column, order);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
    // The search, on the order last made.
    tormela::test::typeText(window->searchBox(), QStringLiteral("елкин ольга"));
    // Sets, because the window's order is its own and the register's search may return another;
    // only who is found is compared here.
    QSet<qint64> found;
    for (int row = 0; row < model->rowCount(); ++row)
        found.insert(idAt(row));
    QSet<qint64> expected;
    {
        PeopleRegister reg(registerPath());
        QVERIFY(reg.open());
        for (const Entry& entry : reg.search(QStringLiteral("елкин ольга")).value)
            expected.insert(entry.id);
    }
    // Without this, two searches that both found nobody would count as agreeing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(found, expected);
    // The loop above ended with the changed time, descending, and the filtered rows have to be in
    // that order still.
    const QString wrong = checkOrder(RegisterWindow::ChangedColumn, Qt::DescendingOrder);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // Clearing the search must bring back the whole list, none of the rows lost in the filtering.
    window->searchBox()->clear();
    QCOMPARE(model->rowCount(), 20000);

    // Qt's table asks every row it looks at; the list's own asks once a text.
    table->sortByColumn(RegisterWindow::SurnameColumn, Qt::AscendingOrder);
    // A plain table on the same model serves as the measure for the widths. setModel wants a model
    // that is not const, but the table is only looked at and never edits.
    QTableView plain;
    plain.setModel(const_cast<QAbstractItemModel*>(model));
    // Equal row heights, so that both tables show the same number of rows. The hint for a column
    // depends on the rows in view, and a different number could give another width.
    plain.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    plain.verticalHeader()->setDefaultSectionSize(table->verticalHeader()->defaultSectionSize());
    window->hide(); // as the columns are sized before the window shows
    // The casts are needed because sizeHintForColumn is public in QAbstractItemView but protected
    // in QTableView.
    for (int column = 0; column < RegisterWindow::ColumnCount; ++column)
        QCOMPARE(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(column),
                 static_cast<QAbstractItemView&>(plain).sizeHintForColumn(column));
    window->show();
    plain.resize(table->size());
    plain.show();
    // Now the other case, with both tables shown: the plain one has to be on the screen and of the
    // same size before its visible rows mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    // Far down the list, so that the widths come from rows in the middle and not from the first
    // screenful.
    for (QTableView* view : {table, &plain})
        view->scrollTo(model->index(12345, 0), QAbstractItemView::PositionAtTop);
    // Both tables must start at the same row, or the widths compared next would come from
    // different people.
    QCOMPARE(plain.verticalHeader()->visualIndexAt(0), table->verticalHeader()->visualIndexAt(0));
    for (int column = 0; column < RegisterWindow::ColumnCount; ++column)
        QCOMPARE(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(column),
                 static_cast<QAbstractItemView&>(plain).sizeHintForColumn(column));
}

void RegisterWindowTest::longTextsShowAScreenful() {
    // Sixteen letters without Я. 200,000 is a multiple of 16, so the repeated part ends in П, and
    // "пяяя" occurs at the very end of the name and nowhere else.
    const QString letters = QStringLiteral("АБВГДЕЖЗИЙКЛМНОП");
    QString name;
    for (int i = 0; i < 200000; ++i)
        name += letters[i % letters.size()];
    name += QStringLiteral("ЯЯЯ😀"); // beyond what a cell shows, a pair of surrogates at the end
    QVERIFY(store({person("Длинный", name), person("Короткий")}));
    {
        PeopleRegister reg(registerPath());
        QVERIFY(reg.open());
        // The first person listed is the one with the long name, who was stored first. The note
        // gets the same text, so both columns can be checked alike.
        QVERIFY(reg.setNote(reg.list().value[0].id, name));
    }
    RegisterWindow* window = openRegisterWindow();
    const QAbstractItemModel* model = window->table()->model();
    const QModelIndex row = rowOf(QStringLiteral("Длинный"));
    for (int column : {int(RegisterWindow::NameColumn), int(RegisterWindow::NoteColumn)}) {
        const QModelIndex cell = model->index(row.row(), column);
        // The tooltip is cut like the cell, as a tooltip of 200,000 characters would be of no more
        // use.
        for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
            const QString shown = cell.data(role).toString();
            // At most 1,000 characters and the ellipsis. chopped(1) takes the ellipsis off again,
            // and the rest must be the unchanged beginning of the name.
            QVERIFY(shown.size() <= 1001);
            QVERIFY(name.startsWith(shown.chopped(1)));
            QVERIFY(shown.endsWith(u'…'));
        }
    }
    // The note's editor gets the whole note; the search finds the end of the name.
    QCOMPARE(model->index(row.row(), RegisterWindow::NoteColumn).data(Qt::EditRole).toString(),
             name);
    // The search works on the whole name, although the cell shows only its beginning: these
    // letters lie far beyond the cut.
    tormela::test::typeText(window->searchBox(), QStringLiteral("пяяя"));
    QCOMPARE(shownColumn(RegisterWindow::SurnameColumn), QStringList{"Длинный"});
    // Its column no wider than a third of the screen.
    QVERIFY(window->table()->horizontalHeader()->sectionSize(RegisterWindow::NameColumn) <=
            window->screen()->availableGeometry().width() / 3);
}

void RegisterWindowTest::windowKeepsItsSize() {
    RegisterWindow* window = openRegisterWindow();
    QCOMPARE(window->size(), QSize(820, 480)); // the first time
    // A size other than the first one, so that the check after the restart cannot pass by the
    // default.
    window->resize(900, 600);
    window->close();
    // As when the program starts again.
    m_commands.reset();
    makeCommands();
    window = openRegisterWindow();
    QCOMPARE(window->size(), QSize(900, 600));
    // Also when the program ends with the window open.
    window->resize(950, 500);
    // The window is still open here, so its size has to be saved when it is destroyed and not only
    // when it is closed.
    m_commands.reset();
    makeCommands();
    QCOMPARE(openRegisterWindow()->size(), QSize(950, 500));
    const QStringList files =
        QDir(m_folder->filePath(QStringLiteral("settings/TORMELA"))).entryList(QDir::Files);
    // The settings went into the temporary folder that init set, into one file. This guards the
    // user's own settings against the tests.
    QCOMPARE(files.size(), 1);
}

void RegisterWindowTest::recentPeopleAreTheLastBuiltOrOpened() {
    // Adds its action to the window's commands when it is made. It is a local object, so it is
    // gone before cleanup() destroys the window it was made for.
    tormela::widgets::RecentPeople recent(*m_window);
    QAction* action = recent.action();
    QCOMPARE(action->text(), QStringLiteral("Недавние"));
    QVERIFY(m_window->windowCommands()->actions().contains(action));
    QVERIFY(!action->isEnabled()); // nobody yet
    // Gives the texts of the submenu, or a marker when the action is missing from the canvas's
    // menu, so that one comparison checks both.
    const auto shownInMenu = [&] {
        QMenu* menu =
            m_window->windowCommands()->showMenu(m_window->canvas()->mapToGlobal(QPoint(5, 5)));
        // Looked up while the canvas's menu is still open, and then that menu is closed before the
        // submenu is opened by itself.
        const bool listed = menu->actions().contains(action);
        menu->close();
        recent.menu()->popup(QPoint(0, 0)); // fills it
        QStringList texts;
        for (QAction* item : recent.menu()->actions())
            texts << item->text();
        recent.menu()->close();
        return listed ? texts : QStringList{"(not in the canvas's menu)"};
    };

    // Typed and built, opened from the register; a Build stopped at the date is not kept.
    QTest::mouseClick(m_window->findChild<QPushButton*>("GetTormela"), Qt::LeftButton);
    // Whatever the main window started with and has just built, so the test need not repeat the
    // sample's texts.
    const Person typed = m_window->person();
    // ЕРШОВ's date, "1990", cannot be split into day, month and year, so opening him stops the
    // Build.
    QVERIFY(store({person("ПЕТРОВА", "МАРИЯ", "25.07.1985"), person("ЕРШОВ", "ЕГОР", "1990")}));
    RegisterWindow* window = openRegisterWindow();
    selectRows({"ПЕТРОВА"});
    window->openCurrent();
    selectRows({"ЕРШОВ"});
    window->openCurrent();
    // The latest comes first, and ЕРШОВ is absent although he was opened last.
    QCOMPARE(recent.people(), (QList<Person>{person("ПЕТРОВА", "МАРИЯ", "25.07.1985"), typed}));
    QVERIFY(action->isEnabled());
    QCOMPARE(shownInMenu(), (QStringList{"ПЕТРОВА МАРИЯ ПЕТРОВИЧ, 25.07.1985", labelOf(typed)}));

    // Choosing one opens them as the register does, and brings them to the top.
    recent.menu()->popup(QPoint(0, 0));
    // Position 1 is the older of the two, the person typed at the start.
    recent.menu()->actions().at(1)->trigger();
    recent.menu()->close();
    QCOMPARE(m_window->person(), typed);
    QCOMPARE(recent.people().first(), typed);
    // Moved to the top and not added again, so there are still two.
    QCOMPARE(recent.people().size(), 2);

    // Ten at most, the oldest going first; a long name shows its beginning.
    for (int i = 0; i < 12; ++i)
        m_window->openPerson(person(QStringLiteral("ЛЮДОВ%1").arg(i)));
    // With ЛЮДОВ0 to ЛЮДОВ11 before, this is the thirteenth in a row. The ten kept are this one
    // and ЛЮДОВ11 down to ЛЮДОВ3, which is why ЛЮДОВ3 is last.
    m_window->openPerson(person(QString(100000, QChar(0x0416))));
    QCOMPARE(recent.people().size(), 10);
    QCOMPARE(recent.people().last().surname, QStringLiteral("ЛЮДОВ3"));
    const QStringList texts = shownInMenu();
    QCOMPARE(texts.size(), 10);
    // Eighty characters and the ellipsis at most, since a menu as wide as the name would not fit
    // on a screen.
    QVERIFY2(texts.first().size() <= 81 && texts.first().endsWith(u'…'),
             qPrintable(texts.first().left(100)));
}

void RegisterWindowTest::openingAPersonDrawsAsTypingDoes_data() {
    QTest::addColumn<Person>("stored");
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("Enter") << person("СИДОРОВ") << false;
    QTest::newRow("double click") << person("ПЕТРОВА", "МАРИЯ", "25.07.1985", "ИВАНОВНА") << true;
    QTest::newRow("untrimmed") << Person{" 1.2.1990", " ЕВА", "", "ЁЖИКОВА "} << false;
    QTest::newRow("a date that stops the Build") << Person{"1990", "ЯН", "Я", "Я"} << false;
}

void RegisterWindowTest::openingAPersonDrawsAsTypingDoes() {
    QFETCH(Person, stored);
    QFETCH(bool, byDoubleClick);
    // A second person is stored so that opening the wrong row would show.
    QVERIFY(store({stored, person("ДРУГОЙ")}));

    // The same person typed into a window of its own, and the button pressed.
    ScriptedMessageBoxes typedBoxes;
    // This window has boxes of its own, so that its messages can be compared with those of the
    // window under test, and a picture file of its own, so that the two do not write to the same
    // one.
    MainWindow typed(typedBoxes, m_folder->filePath("typed.bmp"), m_dialogs);
    typed.show();
    tormela::test::retype(typed.findChild<QLineEdit*>("DateRoj"), stored.date);
    tormela::test::retype(typed.findChild<QLineEdit*>("Name_1"), stored.name);
    tormela::test::retype(typed.findChild<QLineEdit*>("Otch"), stored.patronymic);
    tormela::test::retype(typed.findChild<QLineEdit*>("Fam"), stored.surname);
    QTest::mouseClick(typed.findChild<QPushButton*>("GetTormela"), Qt::LeftButton);

    RegisterWindow* window = openRegisterWindow();
    QTableView* table = window->table();
    const QModelIndex row = rowOf(stored.surname);
    // Without this an absent row would give an invalid index, and the test would fail later for a
    // less obvious reason.
    QVERIFY(row.isValid());
    table->setFocus();
    table->setCurrentIndex(row);
    // A user's double click begins with a single click, which selects the row, so both are sent,
    // to the viewport and to the same point.
    if (byDoubleClick) {
        const QPoint at = table->visualRect(row).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::keyClick(table, Qt::Key_Return);
    }

    QCOMPARE(m_window->person(), stored);
    // The whole picture is compared, then the two labels, the description for screen readers and
    // the messages. For the date that stops the Build, both windows must have stopped in the same
    // way.
    QCOMPARE(m_window->canvas()->image(), typed.canvas()->image());
    for (const char* label : {"Label5", "Label7"})
        QCOMPARE(m_window->findChild<QLabel*>(label)->text(),
                 typed.findChild<QLabel*>(label)->text());
    QCOMPARE(m_window->canvas()->accessibleDescription(), typed.canvas()->accessibleDescription());
    QCOMPARE(m_boxes.shown, typedBoxes.shown); // the same messages
}

void RegisterWindowTest::exportIsReadByTheRenderer() {
    // The third person has what a CSV file handles worst: a blank at either end of a field, a
    // comma, double quotes and an empty field.
    const QList<Person> people = {person("СИДОРОВ"), person("ПЕТРОВА", "МАРИЯ", "25.07.1985"),
                                  Person{" 1.2.1990", "ЕВА, \"Ё\"", "", "ЁЖИКОВА "}};
    QVERIFY(store(people));
    RegisterWindow* window = openRegisterWindow();

    // The renderer's form, the second offered; the first is for spreadsheets.
    const QString plainFilter = tormela::widgets::texts::exportFileFilters().at(1);
    m_dialogs.saveName = m_folder->filePath("все.csv");
    m_dialogs.saveAnswer =
        tormela::widgets::FileDialogs::SaveChoice{m_dialogs.saveName, plainFilter};
    // The scripted dialog answers with the file and the filter together, since here the filter,
    // not the extension, decides which form is written.
    QTest::mouseClick(button("RegisterExportAll"), Qt::LeftButton);
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(lastInformed()));
    QCOMPARE(m_dialogs.offeredFilters, tormela::widgets::texts::exportFileFilters());
    // From here on the tests set saveName alone, and no filter is scripted for the later exports.
    m_dialogs.saveAnswer.reset();
    const QByteArray all = readBytes(m_dialogs.saveName);
    // The file starts with the header itself, without a byte order mark, and its lines end with CR
    // and LF.
    QVERIFY(all.startsWith("date,name,patronymic,surname,note,added,changed\r\n"));
    const tormela::csv::PeopleTable table = tormela::csv::readPeopleCsv(all);
    QVERIFY(table.error.isEmpty());
    QCOMPARE(int(table.rows.size()), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(table.rows[std::size_t(i)].person, people[i]);

    // The renderer draws it as it stands.
    const QString drawn = m_folder->filePath("drawn");
    // Runs the renderer on the exported file without any change to it. Three files in its folder
    // mean that each of the three people was drawn, the one with the awkward texts included.
    const auto run = tormela::test::runRenderer(
        {"--csv", m_dialogs.saveName, "--output-dir", drawn, "--format", "png"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(QDir(drawn).entryList(QDir::Files).size(), 3);

    // The selected ones, in the order shown.
    selectRows({"ЁЖИКОВА ", "СИДОРОВ"});
    m_dialogs.saveName = m_folder->filePath("выбранные.csv");
    QTest::mouseClick(button("RegisterExportSelected"), Qt::LeftButton);
    // The surname ЁЖИКОВА is selected with its blank at the end, because rowOf compares the whole
    // text.
    const tormela::csv::PeopleTable selected =
        tormela::csv::readPeopleCsv(readBytes(m_dialogs.saveName));
    QCOMPARE(int(selected.rows.size()), 2);
    QCOMPARE(selected.rows[0].person, people[2]);
    QCOMPARE(selected.rows[1].person, people[0]);
    // The people's data is for the user alone, as the register is, a file replaced included.
    for (const QString& written : {m_folder->filePath("все.csv"), m_dialogs.saveName})
        QCOMPARE(QFileInfo(written).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Opens the file to the group and to others, so that the next export over it has to narrow the
    // mode again and cannot simply inherit it.
    QVERIFY(QFile::setPermissions(m_dialogs.saveName, QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ReadGroup | QFile::ReadOther));
    m_boxes.answer = true;
    QTest::mouseClick(button("RegisterExportSelected"), Qt::LeftButton);
    QCOMPARE(QFileInfo(m_dialogs.saveName).permissions() & 0x7777,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // One of the selected people removed by another program meanwhile: the rest are written,
    // and the message says how many are gone.
    {
        // A second connection stands in for the other program. The window is not told, so it still
        // shows СИДОРОВ and still has him selected when the export starts.
        PeopleRegister other(registerPath());
        QVERIFY(other.open());
        const auto listed = other.list();
        for (const Entry& entry : listed.value)
            if (entry.person == people[0])
                QVERIFY(other.remove({entry.id}));
    }
    // Empties the record, so that lastInformed() below can only find the message of this export.
    m_boxes.shown.clear();
    QTest::mouseClick(button("RegisterExportSelected"), Qt::LeftButton);
    const tormela::csv::PeopleTable remaining =
        tormela::csv::readPeopleCsv(readBytes(m_dialogs.saveName));
    QCOMPARE(int(remaining.rows.size()), 1);
    QCOMPARE(remaining.rows[0].person, people[2]);
    QVERIFY2(lastInformed().contains(QStringLiteral("уже нет")), qPrintable(lastInformed()));
    QVERIFY2(lastInformed().contains(QStringLiteral("1")), qPrintable(lastInformed()));

    // A folder that cannot be written says where and why.
    m_dialogs.saveName = m_folder->filePath("нет такой папки/x.csv");
    // The folder in the path does not exist, so the file cannot be created. The message has to
    // give the path in the form the user knows from the system.
    QTest::mouseClick(button("RegisterExportAll"), Qt::LeftButton);
    QVERIFY2(lastInformed().contains(QDir::toNativeSeparators(m_dialogs.saveName)),
             qPrintable(lastInformed()));
    Q_UNUSED(window);
}

void RegisterWindowTest::importAddsTheGoodRowsAndNamesTheBadLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("summary");
    // The test also counts the lines reported, so a bad line missing here fails the row as much as
    // one too many.
    QTest::addColumn<QStringList>("badLines"); // exactly these, by the file's line
    QTest::addColumn<QStringList>("surnames"); // the register afterwards, in the order added
    // A field over two lines moves every later line on by one.
    QTest::newRow("UTF-8, bad rows among good ones")
        << QByteArray("\xEF\xBB\xBF"
                      "surname,name,patronymic,date,file\r\n"
                      "СИДОРОВ,ИВАН,ПЕТРОВИЧ,12.12.1990,a\r\n"
                      "ПЕТРОВА,МАРИЯ,ИВАНОВНА\r\n"
                      "\" ЕЖОВ \",\"ЕВА\r\nМАРИЯ\",,1.2.3,c\r\n"
                      "ЛЕВ,\"ЛЕ\"В\",Л,1.1.1,d\r\n"
                      "ЯКОВЛЕВ,ЯН,,05.05.2005,e\r\n")
        << "Добавлено новых: 2; уже были в картотеке: 1"
        << QStringList{"строка 3:", "строка 6:"}
        // " ЕЖОВ " has slips (blanks, a one-digit day): kept aside, it is added last.
        << QStringList{"СИДОРОВ", "ЯКОВЛЕВ", " ЕЖОВ "};
    // As a Russian spreadsheet saves it: Windows-1251, semicolons, Russian headers.
    QTest::newRow("Windows-1251 with semicolons")
        << QByteArray("\xD4\xE0\xEC\xE8\xEB\xE8\xFF;\xC8\xEC\xFF;\xCE\xF2\xF7\xE5\xF1\xF2\xE2\xEE;"
                      "\xC4\xE0\xF2\xE0\r\n" // Фамилия;Имя;Отчество;Дата
                      "\xB8\xE6\xE8\xEA\xEE\xE2;\xDF\xED;;01.01.2001\r\n") // ёжиков;Ян;;01.01.2001
        << "Добавлено новых: 1; уже были в картотеке: 0" << QStringList{}
        << QStringList{"СИДОРОВ", "ёжиков"};
    // Files joined from a UTF-8 and a Windows-1251 file: each row read in its own encoding,
    // a damaged UTF-8 row refused by its line rather than stored garbled.
    QTest::newRow("UTF-8 and Windows-1251 rows in one file")
        << QByteArray("surname,name,patronymic,date\n"
                      "\xD0\x9F\xD0\x95\xD0\xA2\xD0\xA0\xD0\x9E\xD0\x92,,,1.1.1990\n" // ПЕТРОВ
                      "\xA8\xC6\xC8\xCA\xCE\xC2,,,1.1.2001\n" // ЁЖИКОВ in Windows-1251
                      "\xD0\x9B\xD0,,,1.1.2002\n")            // Л and half a letter
        << "Добавлено новых: 2; уже были в картотеке: 0"
        << QStringList{"строка 4: неверная кодировка"}
        << QStringList{"СИДОРОВ", "ПЕТРОВ", "ЁЖИКОВ"};
    // Rows whose Build would stop at the date draw nothing, here or in the renderer.
    QTest::newRow("empty and unsplittable dates")
        << QByteArray("date,name,patronymic,surname\n,,,\n;;;\n25122015,А,Б,В\n"
                      "1.1.1,А,Б,ГОДОВ\n")
        << "Добавлено новых: 1; уже были в картотеке: 0"
        << QStringList{"строка 2: Дата рождения пуста!", "строка 3: полей 1, а в заголовке 4",
                       "строка 4: Дата рождения должна быть в формате"}
        << QStringList{"СИДОРОВ", "ГОДОВ"};
}

// A file headed as the register's export for spreadsheets heads it, as a spreadsheet saved
// it: the notes come in, a person already kept is counted, and a column the register does
// not know is named.
void RegisterWindowTest::importReadsTheRegistersOwnFile() {
    // He is stored without a note, so the note checked below can only have come from the file.
    QVERIFY(store({person("СИДОРОВ")}));
    const QString csv = m_folder->filePath("из таблицы.csv");
    // The header differs in letter case, the separator is a semicolon, the second surname has the
    // apostrophe that keeps a spreadsheet from reading "=" as a formula, and its note contains a
    // semicolon inside quotes.
    QVERIFY(writeBytes(csv, "\xEF\xBB\xBF"
                            "ФАМИЛИЯ;Имя;Отчество;Дата рождения;Телефон;Примечание\r\n"
                            "СИДОРОВ;ИВАН;ПЕТРОВИЧ;12.12.1990;+7 900;давний клиент\r\n"
                            "'=ПЕТРОВА;МАРИЯ;;25.07.1985;;\"звонить; вечером\"\r\n"));
    openRegisterWindow();
    const QString report = importAndSaveReport(csv);
    QVERIFY2(report.contains(QStringLiteral("Добавлено новых: 1; уже были в картотеке: 1")),
             qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("«Телефон»")), qPrintable(report));
    const QList<Entry> entries = stored();
    QCOMPARE(entries.size(), 2);
    // The person already kept is not added again, but his empty note is filled from the file.
    QCOMPARE(entries[0].note, QStringLiteral("давний клиент"));
    // The apostrophe is gone and the "=" has stayed, so a surname exported and imported again
    // comes back as it was.
    QCOMPARE(entries[1].person, person("=ПЕТРОВА", "МАРИЯ", "25.07.1985", ""));
    QCOMPARE(entries[1].note, QStringLiteral("звонить; вечером"));
}

void RegisterWindowTest::importAddsTheGoodRowsAndNamesTheBadLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, summary);
    QFETCH(QStringList, badLines);
    QFETCH(QStringList, surnames);
    // One person is there beforehand, so that a file naming him again can show the count of those
    // already kept.
    QVERIFY(store({person("СИДОРОВ")}));
    const QString csv = m_folder->filePath("люди.csv");
    QVERIFY(writeBytes(csv, bytes));
    RegisterWindow* window = openRegisterWindow();
    const QString report = importAndSaveReport(csv);
    QVERIFY2(report.contains(summary), qPrintable(report));
    // "строка " stands once for each bad line, so this count shows that no good row was reported
    // as well.
    QCOMPARE(report.count(QStringLiteral("строка ")), badLines.size());
    for (const QString& line : badLines)
        QVERIFY2(report.contains(line), qPrintable(report));
    // This local list hides the method of the same name, hence this->stored() below.
    QStringList stored;
    for (const Entry& entry : this->stored())
        stored << entry.person.surname;
    QCOMPARE(stored, surnames);
    // The open window has to show the imported people without being reloaded by the test.
    QCOMPARE(window->table()->model()->rowCount(), surnames.size());
}

void RegisterWindowTest::importOfAnUnreadableFileSaysWhy() {
    RegisterWindow* window = openRegisterWindow();
    const QString csv = m_folder->filePath("без заголовка.csv");
    // A readable file whose header has none of the columns needed. The message has to name the
    // file and a column that is missing, "date".
    QVERIFY(writeBytes(csv, "a,b\r\n1,2\r\n"));
    QVERIFY(importFile(csv));
    QVERIFY2(lastInformed().contains(QDir::toNativeSeparators(csv)) &&
                 lastInformed().contains(QStringLiteral("date")),
             qPrintable(lastInformed()));
    // An import that cannot even open its file must still end with importFinished, or importFile
    // would give false here.
    QVERIFY(importFile(m_folder->filePath("нет его.csv")));
    QVERIFY(lastInformed().contains(QStringLiteral("нет его.csv")));
    // No window of its own for a file that could not be read.
    QVERIFY(!window->importWindow()->isVisible());
    QCOMPARE(stored().size(), 0);
    Q_UNUSED(window);
}

void RegisterWindowTest::addingWithSlipsAsksFirst_data() {
    namespace texts = tormela::widgets::texts;
    QTest::addColumn<Person>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("buttons"); // none: nothing asked
    QTest::addColumn<QStringList>("slips");   // in the question
    QTest::addColumn<QList<Person>>("kept");
    // One slip in each box, and of different kinds: a one-digit day, Latin look-alikes in the
    // name, lower case, a blank at the end. Each can be fixed without asking what was meant.
    const Person slipped{"1.3.1985", "MAPИЯ", "петровна", "ИВАНОВА "};
    const Person fixed{"01.03.1985", "МАРИЯ", "ПЕТРОВНА", "ИВАНОВА"};
    const QStringList all{texts::fixAndAddButton(), texts::addAsTypedButton(),
                          texts::cancelButton()};
    // One expected line for each box, which starts with the name of the box. The test looks for
    // them in the question.
    const QStringList slips{"дата: день 1 из одной цифры — нужно 01",
                            "имя: латинская M вместо русской М (1-я буква)",
                            "отчество: строчные буквы", "фамилия: пробел в конце"};
    QTest::newRow("fixed, then added")
        << slipped << texts::fixAndAddButton() << all << slips << QList<Person>{fixed};
    QTest::newRow("added as typed")
        << slipped << texts::addAsTypedButton() << all << slips << QList<Person>{slipped};
    QTest::newRow("cancelled") << slipped << texts::cancelButton() << all << slips
                               << QList<Person>{};
    // Nothing can tell which month was meant, so there is no fix, and the button for it must not
    // be offered.
    const Person month15{"25.15.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"};
    QTest::newRow("no fix: as typed or not at all")
        << month15 << texts::addAsTypedButton()
        << QStringList{texts::addAsTypedButton(), texts::cancelButton()}
        << QStringList{"дата: месяц 15 — такого месяца нет"} << QList<Person>{month15};
    QTest::newRow("no slip: nothing asked")
        << fixed << QString() << QStringList{} << QStringList{} << QList<Person>{fixed};
}

// Nothing with a slip is kept without a question that names each slip by its box; the fix is
// the window's, so the boxes show what was kept and the figure is built from it.
void RegisterWindowTest::addingWithSlipsAsksFirst() {
    QFETCH(Person, typed);
    QFETCH(QString, answer);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, slips);
    QFETCH(QList<Person>, kept);
    typePerson(typed);
    m_boxes.choice = answer;
    m_commands->addAction()->trigger();
    // One question for the person as a whole, however many slips there are, and none at all when
    // there are no slips.
    QCOMPARE(m_boxes.choices.size(), buttons.isEmpty() ? 0 : 1);
    if (!buttons.isEmpty()) {
        QCOMPARE(m_boxes.choices[0].buttons, buttons);
        // The line breaks on both sides make sure that each slip stands on a line of its own and
        // that nothing is added to it.
        for (const QString& slip : slips)
            QVERIFY2(m_boxes.choices[0].text.contains(u'\n' + slip + u'\n'),
                     qPrintable(m_boxes.choices[0].text));
    }
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(lastInformed()));
    QList<Person> stored;
    for (const Entry& entry : this->stored())
        stored << entry.person;
    QCOMPARE(stored, kept);
    const bool fixed = answer == tormela::widgets::texts::fixAndAddButton();
    // kept[0] is read only after a fix, as the list is empty when the adding was cancelled. In the
    // other cases the boxes must hold exactly what was typed.
    QCOMPARE(m_window->person(), fixed ? kept[0] : typed);
    if (fixed)
        QCOMPARE(m_window->findChild<QLabel*>("Label5")->text(), QStringLiteral("01 03 1985"));
}

void RegisterWindowTest::lookingTheSameAsAKeptPersonIsSaid_data() {
    QTest::addColumn<Person>("typed");
    QTest::addColumn<bool>("agreed"); // to add all the same
    QTest::addColumn<int>("kept");
    // The date and the Cyrillic letters are those of the kept person, but some letters are Latin
    // ones that look the same. The texts therefore differ, and without the folding this would pass
    // as somebody else.
    const Person lookAlike{"15.03.1985", "MAPИЯ", "ПETPOBHA", "ИBAHOBA"};
    QTest::newRow("Latin look-alikes, not added") << lookAlike << false << 1;
    QTest::newRow("Latin look-alikes, added all the same") << lookAlike << true << 2;
    QTest::newRow("lower case") << Person{"15.03.1985", "мария", "петровна", "иванова"} << false
                                << 1;
}

// A kept person who reads the same once look-alikes and case are folded is named, and Нет
// (the default) keeps the register as it was. Another date is another person.
void RegisterWindowTest::lookingTheSameAsAKeptPersonIsSaid() {
    QFETCH(Person, typed);
    QFETCH(bool, agreed);
    QFETCH(int, kept);
    QVERIFY(store({Person{"15.03.1985", "МАРИЯ", "ПЕТРОВНА", "ИВАНОВА"}}));
    typePerson(typed);
    m_boxes.answer = agreed;
    m_commands->addAction()->trigger();
    // Two questions follow each other: first the one about slips, which init's choice answers with
    // adding as typed, and then the one about the kept person who looks the same.
    QCOMPARE(m_boxes.choices.size(), 1); // the slips first
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].kind, Shown::Ask);
    QCOMPARE(m_boxes.shown[0].defaultAnswer, ScriptedMessageBoxes::Answer::No);
    QVERIFY2(m_boxes.shown[0].text.contains("«ИВАНОВА МАРИЯ ПЕТРОВНА, 15.03.1985»"),
             qPrintable(m_boxes.shown[0].text));
    QCOMPARE(stored().size(), kept);

    // Fixed, the person is the one kept: no question, one row.
    m_boxes = {};
    // The record and the answers were just cleared, so the choice has to be set again. Fixed, the
    // texts are equal to those of the person kept and the row is merely updated.
    m_boxes.choice = tormela::widgets::texts::fixAndAddButton();
    typePerson(typed);
    m_commands->addAction()->trigger();
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(m_boxes.shown.value(0).text));
    QCOMPARE(stored().size(), kept);

    m_boxes = {};
    m_boxes.choice = tormela::widgets::texts::addAsTypedButton();
    // The same look-alike texts with the day changed from 15 to 16. The slips are still asked
    // about, but no kept person looks the same, so one more row is added.
    typePerson({"16.03.1985", typed.name, typed.patronymic, typed.surname});
    m_commands->addAction()->trigger();
    QVERIFY(m_boxes.shown.isEmpty());
    QCOMPARE(stored().size(), kept + 1);
}

void RegisterWindowTest::importListsRowsWithSlipsAndFixesThem_data() {
    namespace texts = tormela::widgets::texts;
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("surnames"); // kept, in file order
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QString>("badLine"); // in the report
    // ОРЛОВА is kept with 15/03/1985 turned into 15.03.1985, while СИДОРОВА keeps month 15, for
    // which there is no fix.
    QTest::newRow("fixed") << texts::fixAndAddButton()
                           << QStringList{"ИВАНОВА", "ПЕТРОВА", "ОРЛОВА", "СИДОРОВА"}
                           << QStringList{"15.03.1985", "01.02.1990", "15.03.1985", "25.15.2015"}
                           << QString();
    QTest::newRow("as in the file")
        << texts::addAsTypedButton() << QStringList{"ИВАНОВА", "ПETPOBA", "СИДОРОВА"}
        << QStringList{"15.03.1985", "1.2.1990", "25.15.2015"}
        << "строка 4: Дата рождения должна быть в формате";
    // Left out on request is not the same as unreadable, so the report lists no bad line.
    QTest::newRow("left out") << texts::cancelButton() << QStringList{"ИВАНОВА"}
                              << QStringList{"15.03.1985"} << QString();
}

// Each row with slips is kept aside and listed by its file line; then the rows are fixed, kept
// as in the file, or left out. Fixed, a row whose date only the fix makes readable is kept
// too, and a slip without a fix stays as it was.
void RegisterWindowTest::importListsRowsWithSlipsAndFixesThem() {
    QFETCH(QString, answer);
    QFETCH(QStringList, surnames);
    QFETCH(QStringList, dates);
    QFETCH(QString, badLine);
    const QString csv = m_folder->filePath("люди.csv");
    QVERIFY(writeBytes(csv, "date,name,patronymic,surname\n"
                            "15.03.1985,МАРИЯ,ИВАНОВНА,ИВАНОВА\n"
                            "1.2.1990,АННА,ИВАНОВНА,ПETPOBA\n"
                            "15/03/1985,ОЛЬГА,ИВАНОВНА,ОРЛОВА\n"
                            "25.15.2015,ЕВА,ИВАНОВНА,СИДОРОВА\n"));
    openRegisterWindow();
    m_boxes.choice = answer;
    const QString report = importAndSaveReport(csv);
    // The whole file brings up one question, not one for each row.
    QCOMPARE(m_boxes.choices.size(), 1);
    const QString question = m_boxes.choices[0].text;
    for (const char* line : {"\nстрока 3: дата: день 1 из одной цифры — нужно 01\n",
                             "\nстрока 3: фамилия: латинская E вместо русской Е (2-я буква)\n",
                             "\nстрока 4: дата: «/» вместо точки (3-й знак)\n",
                             "\nстрока 5: дата: месяц 15 — такого месяца нет\n"})
        QVERIFY2(question.contains(QString::fromUtf8(line)), qPrintable(question));
    QVERIFY2(!question.contains("строка 2"), qPrintable(question));
    QStringList storedSurnames, storedDates;
    for (const Entry& entry : stored()) {
        storedSurnames << entry.person.surname;
        storedDates << entry.person.date;
    }
    QCOMPARE(storedSurnames, surnames);
    QCOMPARE(storedDates, dates);
    // The summary must count the rows added after the question together with ИВАНОВА, who was
    // added without one.
    QVERIFY2(report.contains(QStringLiteral("Добавлено новых: %1").arg(surnames.size())),
             qPrintable(report));
    QCOMPARE(report.count("строка "), badLine.isEmpty() ? 0 : 1);
    if (!badLine.isEmpty())
        QVERIFY2(report.contains(badLine), qPrintable(report));
    QCOMPARE(m_commands->registerWindow()->table()->model()->rowCount(), surnames.size());
}

void RegisterWindowTest::importRunsBesideTheWindowAndStops_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the Stop button") << "stop";
    QTest::newRow("closing its window") << "close";
}

void RegisterWindowTest::importRunsBesideTheWindowAndStops() {
    QFETCH(QString, how);
    constexpr int Rows = 30000;
    // Surnames of letters alone: rows with slips (a digit) would only be read and checked
    // while the import runs, too quickly for the Stop button, and added once it ends.
    const QString letters = QStringLiteral("АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЭЮЯ");
    QByteArray bytes = "date,name,patronymic,surname\n";
    for (int row = 0; row < Rows; ++row) {
        QString surname = QStringLiteral("ЛЮДОВ");
        // Writes the row's number in base 27 with letters for digits, the lowest first, so each
        // surname is different. Row 0 gives ЛЮДОВА, thanks to the check for the length 5, and row
        // 27 gives ЛЮДОВАБ.
        for (int rest = row; rest > 0 || surname.size() == 5; rest /= int(letters.size()))
            surname += letters[rest % letters.size()];
        bytes += QStringLiteral("01.02.1990,ИВАН,ПЕТРОВИЧ,%1\n").arg(surname).toUtf8();
    }
    const QString csv = m_folder->filePath("много.csv");
    QVERIFY(writeBytes(csv, bytes));
    // Someone whom the search can find while the import is running, and who is not in the file.
    QVERIFY(store({person("СИДОРОВ")}));
    RegisterWindow* window = openRegisterWindow();
    QSignalSpy finished(window, &RegisterWindow::importFinished);
    m_dialogs.openName = csv;
    QTest::mouseClick(button("RegisterImport"), Qt::LeftButton);
    // The click returns at once; the import goes on while the window answers.
    QVERIFY(window->isImporting());
    // A second import cannot be started beside the first.
    QVERIFY(!button("RegisterImport")->isEnabled());
    ImportWindow* report = window->importWindow();
    QTRY_VERIFY(report->isVisible());
    // The progress comes through the event loop, so these checks wait for it instead of expecting
    // it right after the click.
    QTRY_VERIFY(report->summary().startsWith(QStringLiteral("Прочитано строк: ")));
    QVERIFY(report->findChild<QProgressBar*>("ImportProgress")->isVisible());
    // Typing and searching while rows are still being added shows that the window is not blocked.
    // The people coming in do not match the search, so the result stays the same.
    tormela::test::typeText(window->searchBox(), QStringLiteral("сидор"));
    QCOMPARE(shownColumn(RegisterWindow::SurnameColumn), QStringList{"СИДОРОВ"});

    if (how == "stop")
        QTest::mouseClick(report->findChild<QPushButton*>("ImportStop"), Qt::LeftButton);
    else
        report->close();
    // Stopping is a request: the import ends a little later and tells it with the same signal as
    // one that ran to its end.
    QVERIFY(finished.wait(20000) || finished.size() == 1);
    QVERIFY(!window->isImporting());
    // СИДОРОВ was there before and does not count. What was added before the stop stays in the
    // register.
    const int kept = int(stored().size()) - 1;
    // Proves that the import was really stopped. Had it run to its end before the click, the
    // checks after this one would say nothing about stopping.
    QVERIFY2(kept < Rows, qPrintable(QString::number(kept)));
    QVERIFY2(report->summary().contains(QStringLiteral("Импорт остановлен")) &&
                 report->summary().contains(QStringLiteral("Добавлено новых: %1").arg(kept)),
             qPrintable(report->summary()));
    QVERIFY(!report->findChild<QProgressBar*>("ImportProgress")->isVisible());
    QVERIFY(!report->findChild<QPushButton*>("ImportStop")->isEnabled());

    // The same file again takes up the rest: those kept are counted, not added twice.
    window->searchBox()->clear();
    // If 4,000 people were kept at the stop, for example, this run has to report 26,000 new ones
    // and 4,000 already there.
    QVERIFY(importFile(csv));
    QVERIFY2(window->importWindow()->summary().contains(
                 QStringLiteral("Добавлено новых: %1; уже были в картотеке: %2")
                     .arg(Rows - kept)
                     .arg(kept)),
             qPrintable(window->importWindow()->summary()));
    // The people of the file and СИДОРОВ, with nobody twice.
    QCOMPARE(int(stored().size()), Rows + 1);
    QCOMPARE(window->table()->model()->rowCount(), Rows + 1);
}

void RegisterWindowTest::importReportListsEveryBadLine() {
    // Every other row lacks its date: 3,000 bad lines, each in the list and in the saved file.
    constexpr int Bad = 3000;
    QByteArray bytes = "date,name,patronymic,surname\n";
    for (int row = 0; row < 2 * Bad; ++row)
        bytes += QStringLiteral("%1,ИВАН,ПЕТРОВИЧ,ЛЮДОВ%2\n")
                     .arg(row % 2 ? QString() : QStringLiteral("01.02.1990"))
                     .arg(row)
                     .toUtf8();
    const QString csv = m_folder->filePath("плохие.csv");
    QVERIFY(writeBytes(csv, bytes));
    RegisterWindow* window = openRegisterWindow();
    const QString saved = importAndSaveReport(csv);
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(lastInformed())); // no message box of them
    ImportWindow* report = window->importWindow();
    QVERIFY(report->isVisible());
    // A window of the screen's size at most, whose list scrolls.
    QVERIFY(report->height() <= report->screen()->availableGeometry().height());
    const QListView* list = report->badLinesView();
    // One entry for each bad line: the list must not stop at some limit, and its last entry,
    // checked below, has to be the file's last line.
    QCOMPARE(list->model()->rowCount(), Bad);
    QCOMPARE(list->model()->index(0, 0).data().toString(),
             QStringLiteral("строка 3: Дата рождения пуста!"));
    QCOMPARE(list->model()->index(Bad - 1, 0).data().toString(),
             QStringLiteral("строка %1: Дата рождения пуста!").arg(2 * Bad + 1));
    // The list scrolls, which is how 3,000 lines fit into a window no higher than the screen.
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
    QVERIFY2(report->summary().contains(QStringLiteral("Не прочитаны и не добавлены: 3000")),
             qPrintable(report->summary()));

    const QStringList lines = saved.split(u'\n');
    QVERIFY2(lines[0].contains(QDir::toNativeSeparators(csv)), qPrintable(lines[0]));
    // The saved report holds the same 3,000 lines as the list, after a first line that names the
    // imported file.
    QCOMPARE(lines.filter(QStringLiteral("строка ")).size(), Bad);
    QVERIFY(lines.contains(QStringLiteral("строка 6001: Дата рождения пуста!")));
    // The good rows have digits in their surnames, which is a slip, so they are kept because
    // init's choice is to add as typed.
    QCOMPARE(stored().size(), Bad);
    // The report contains people's data as well, so it is readable by its owner alone, like the
    // exported files.
    QCOMPARE(QFileInfo(m_dialogs.saveName).permissions() & 0x7777,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // A report that cannot be written says where and why.
    m_dialogs.saveName = m_folder->filePath("нет такой папки/отчёт.txt");
    QTest::mouseClick(report->findChild<QPushButton*>("ImportSaveReport"), Qt::LeftButton);
    QVERIFY2(lastInformed().contains(QDir::toNativeSeparators(m_dialogs.saveName)),
             qPrintable(lastInformed()));
}

void RegisterWindowTest::importCarriesNotesAndNamesUnknownColumns() {
    const QString csv = m_folder->filePath("с заметками.csv");
    QVERIFY(writeBytes(csv, "Фамилия;Имя;Отчество;Дата рождения;Примечание;Телефон\r\n"
                            "ЯКОВЛЕВ;ЯН;;05.05.2005;звонить утром;123\r\n"));
    openRegisterWindow();
    // The column for the phone is unknown to the register. It must be named in the report and must
    // not keep the row from being added, nor disturb the note beside it.
    const QString report = importAndSaveReport(csv);
    QVERIFY2(report.contains(QStringLiteral("Добавлено новых: 1")) &&
                 report.contains(QStringLiteral("«Телефон»")),
             qPrintable(report));
    QCOMPARE(stored().size(), 1);
    QCOMPARE(stored()[0].note, QStringLiteral("звонить утром"));
}

void RegisterWindowTest::comparisonShowsThreeColours() {
    // Digits 12042000111 and 12062000333: the stroke 1–2 is in both, 4–2 and 6–2 are not.
    QVERIFY(store({Person{"12.04.2000", "А", "А", "Аа"}, Person{"12.06.2000", "В", "В", "Вв"},
                   person("СИДОРОВ")}));
    RegisterWindow* window = openRegisterWindow();
    // The button follows the selection: disabled with nobody and with one person selected, enabled
    // with two.
    QVERIFY(!button("RegisterCompare")->isEnabled());
    selectRows({"Аа"});
    QVERIFY(!button("RegisterCompare")->isEnabled());
    selectRows({"Аа", "Вв"});
    QVERIFY(button("RegisterCompare")->isEnabled());
    QTest::mouseClick(button("RegisterCompare"), Qt::LeftButton);
    ComparisonWindow* comparison = window->comparisonWindow();
    QVERIFY(comparison && comparison->isVisible());
    QVERIFY(comparison->windowTitle().contains(QStringLiteral("Аа А А")));
    QVERIFY(comparison->windowTitle().contains(QStringLiteral("Вв В В")));

    // What the view shows on the screen, in the canvas's geometry.
    QWidget* view = comparison->figureView();
    // The points checked below are in the canvas's coordinates divided by 15, which holds only if
    // the view has exactly this size.
    QCOMPARE(view->size(), QSize(601, 601));
    const QImage shown = view->grab().toImage();
    const tormela::gui::ComparisonColors colors = comparison->picture()->colors();
    // In whole pixels the four points are (166, 66), (166, 166), (366, 166) and (466, 466): the
    // middles of the strokes 1–2, 4–2 and 6–2, and the inside of a ring.
    QCOMPARE(shown.pixelColor(2500 / 15, 1000 / 15), colors.both);   // 1–2
    QCOMPARE(shown.pixelColor(2500 / 15, 2500 / 15), colors.first);  // 4–2
    QCOMPARE(shown.pixelColor(5500 / 15, 2500 / 15), colors.second); // 6–2
    QCOMPARE(shown.pixelColor(7000 / 15, 7000 / 15), colors.ringFill);
    const auto* legend = comparison->findChild<QLabel*>(QStringLiteral("ComparisonLegend"));
    // The colours are also put into words, in the legend and in the description, for those who
    // cannot tell them apart.
    QVERIFY(legend->text().contains(QStringLiteral("штрих 4–2")));
    QVERIFY(view->accessibleDescription().contains(QStringLiteral("Зелёным — у обоих: штрих 1–2")));

    // Escape closes it; the register window stays.
    comparison->activateWindow();
    // Escape reaches the comparison only once its window is active, and becoming active takes a
    // moment.
    QTRY_VERIFY(comparison->isActiveWindow());
    QTest::keyClick(comparison, Qt::Key_Escape);
    QVERIFY(!comparison->isVisible());
    QVERIFY(window->isVisible());
}

void RegisterWindowTest::comparisonIsSavedAndCopied_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("signature");
    QTest::newRow("PNG") << "сравнение.png" << QByteArray("\x89PNG");
    // The extension is in capitals on purpose: the form has to be chosen without regard to letter
    // case.
    QTest::newRow("SVG") << "сравнение.SVG" << QByteArray("<?xml");
    QTest::newRow("PDF") << "сравнение.pdf" << QByteArray("%PDF-");
    // The chosen filter's extension is added, as Save as adds it.
    QTest::newRow("unknown extension") << "сравнение.gif" << QByteArray();
}

void RegisterWindowTest::comparisonIsSavedAndCopied() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, signature);
    QVERIFY(store({Person{"12.04.2000", "А", "А", "Аа"}, Person{"12.06.2000", "В", "В", "Вв"}}));
    RegisterWindow* window = openRegisterWindow();
    selectRows({"Аа", "Вв"});
    window->compareSelected();
    ComparisonWindow* comparison = window->comparisonWindow();
    QVERIFY(QTest::qWaitForWindowActive(comparison));

    m_dialogs.saveName = m_folder->filePath(fileName);
    QTest::mouseClick(comparison->findChild<QPushButton*>("SaveComparison"), Qt::LeftButton);
    // An empty signature marks the row with the unknown extension. The file is then written as
    // сравнение.gif.png and nothing appears under the name chosen; the rest of the test does not
    // apply.
    if (signature.isEmpty()) {
        QVERIFY(!QFileInfo::exists(m_dialogs.saveName));
        QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(lastInformed()));
        QVERIFY(readBytes(m_dialogs.saveName + ".png").startsWith("\x89PNG"));
        return;
    }
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(lastInformed()));
    QVERIFY(readBytes(m_dialogs.saveName).startsWith(signature));
    if (signature.startsWith("\x89PNG")) {
        // The palette PNG, as the figure's files are written: the header's colour type 3.
        const QByteArray header = readBytes(m_dialogs.saveName).left(26);
        // A PNG starts with eight bytes of signature and four of length, so the first chunk's name
        // is at 12. Its data begin at 16 with width and height, four bytes each, then the bit
        // depth at 24 and the colour type at 25.
        QCOMPARE(header.mid(12, 4), QByteArray("IHDR"));
        QCOMPARE(int(header[25]), 3);
        const QImage saved(m_dialogs.saveName);
        // The saved image has a palette and the one in memory need not, so both are converted to
        // the same format before their pixels are compared.
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
                 comparison->picture()->image().convertToFormat(QImage::Format_RGB32));
    }

    QTest::mouseClick(comparison->findChild<QPushButton*>("CopyComparison"), Qt::LeftButton);
    // The clipboard owns this object. It offers the picture as PNG and as SVG and the legend as
    // text, so that the program pasted into can take what it understands.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QVERIFY(copied->data("image/png").startsWith("\x89PNG"));
    QVERIFY(copied->data("image/svg+xml").contains("<svg"));
    QVERIFY(copied->text().contains(QStringLiteral("Оранжевым — только у второго")));
}

void RegisterWindowTest::keyboardAlone() {
    QVERIFY(store({person("СИДОРОВ"), person("ПЕТРОВА", "МАРИЯ", "25.07.1985", "ИВАНОВНА")}));
    // Pressed in a text box of the main window; from here to the end of the test the mouse is not
    // used.
    QTest::keyClick(box("Name_1"), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    RegisterWindow* window = m_commands->registerWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    // With one person selected, the buttons that act on a selection are enabled, and Tab stops at
    // them.
    selectRows({"СИДОРОВ"});
    window->searchBox()->setFocus();

    // Every control is reached by Tab and has a name for screen readers.
    QStringList visited;
    // Eight steps for seven controls: the last one has to be the search box again, which shows
    // that Tab goes round and does not get stuck in the table. Disabled buttons are passed over,
    // Restore among them, as nothing was removed.
    for (int i = 0; i < 8; ++i) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(!focused->accessibleName().isEmpty(), qPrintable(focused->objectName()));
        visited << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // Compare waits for two people.
    QCOMPARE(visited, (QStringList{"RegisterSearch", "RegisterTable", "RegisterOpen",
                                   "RegisterRemove", "RegisterExportSelected", "RegisterExportAll",
                                   "RegisterImport", "RegisterSearch"}));

    // Find, go to the first found with Enter, open it with Enter.
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), window->searchBox());
    tormela::test::typeText(window->searchBox(), QStringLiteral("мари"));
    // The search has hidden СИДОРОВ, the selected person, so this Enter only moves into the list.
    // When the selected person is still among those found, Enter in the search box opens them at
    // once.
    QTest::keyClick(window->searchBox(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window->table());
    QTest::keyClick(window->table(), Qt::Key_Return);
    QCOMPARE(m_window->person(), person("ПЕТРОВА", "МАРИЯ", "25.07.1985", "ИВАНОВНА"));

    // Back in the register, Delete asks; the scripted answer is No.
    window->activateWindow();
    // Opening a person may have made the main window the active one, and the keys that follow
    // belong to the register.
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->table()->setFocus();
    QTest::keyClick(window->table(), Qt::Key_Delete);
    QCOMPARE(m_boxes.shown.size(), 1);
    // The question was asked and refused, so both people are still there.
    QCOMPARE(stored().size(), 2);
    // Ctrl+W closes the window.
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!window->isVisible());
}

void RegisterWindowTest::everyControlIsNamedForScreenReaders() {
    QVERIFY(store({Person{"12.04.2000", "А", "А", "Аа"}, Person{"12.06.2000", "В", "В", "Вв"}}));
    RegisterWindow* window = openRegisterWindow();
    // Two people have to be selected for the comparison, whose window is checked together with the
    // register's.
    selectRows({"Аа", "Вв"});
    window->compareSelected();
    int checked = 0;
    for (QWidget* top :
         {static_cast<QWidget*>(window), static_cast<QWidget*>(window->comparisonWindow())}) {
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            // Leaves out what the keyboard does not reach or the user does not see, widgets that
            // belong to another window, those that pass their focus on, and parts inside a
            // control, which the control speaks for.
            if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible() ||
                widget->window() != top || widget->focusProxy() ||
                widget->parentWidget() != top) // the list's own header and scroll bars
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible);
            ++checked;
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(widget->objectName() + u' ' + widget->metaObject()->className()));
        }
    }
    // The exact number makes sure that the filter above did not leave out a control that ought to
    // be checked. A control added to either window changes it.
    QCOMPARE(checked,
             10 + 4); // search, status, list, seven buttons; figure, legend, two buttons

    // The list reads as a table with its headers and the texts in its cells.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window->table());
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Люди в картотеке"));
    QCOMPARE(table->tableInterface()->columnCount(), int(RegisterWindow::ColumnCount));
    QCOMPARE(table->tableInterface()->rowCount(), 2);
    // The first row is Аа, who stands before Вв in the list.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, RegisterWindow::SurnameColumn);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Аа"));
    QCOMPARE(table->tableInterface()->columnDescription(RegisterWindow::DateColumn),
             QStringLiteral("Дата рождения"));
    // The comparison's figure says what it shows.
    QAccessibleInterface* figure =
        QAccessible::queryAccessibleInterface(window->comparisonWindow()->figureView());
    QVERIFY(figure->text(QAccessible::Description).contains(QStringLiteral("штрих 6–2")));
}

void RegisterWindowTest::damagedRegisterIsMovedAsideOnlyWhenAgreed() {
    QVERIFY(QDir().mkpath(m_folder->filePath("data")));
    // 22 bytes 400 times over, 8,800 in all, and without the header with which an SQLite file
    // begins. SQLite therefore refuses it as not being a database.
    const QByteArray garbage = QByteArray("not a database at all ").repeated(400);
    QVERIFY(writeBytes(registerPath(), garbage));

    m_boxes.answer = false;
    m_commands->addAction()->trigger();
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].kind, Shown::Ask);
    QVERIFY2(m_boxes.shown[0].text.contains(QStringLiteral("повреждён")) &&
                 m_boxes.shown[0].text.contains(QDir::toNativeSeparators(registerPath())),
             qPrintable(m_boxes.shown[0].text));
    // After No the file has to be the same to the byte, and the next check shows that nothing was
    // put beside it either.
    QCOMPARE(readBytes(registerPath()), garbage);
    QCOMPARE(QDir(m_folder->filePath("data")).entryList(QDir::Files), QStringList{"people.sqlite"});
    m_commands->openAction()->trigger(); // asked again, still No: no register window
    // The refusal is not remembered: each command that needs the register asks again.
    QCOMPARE(m_boxes.shown.size(), 2);
    QVERIFY(!m_commands->registerWindow());
    QVERIFY(mainWindowStillBuilds());

    m_boxes.answer = true;
    // One command does it all after Yes: the damaged file is moved aside, a new register is made
    // in its place, and the person is added to it.
    m_commands->addAction()->trigger();
    const QStringList files = QDir(m_folder->filePath("data")).entryList(QDir::Files);
    QStringList aside = files.filter(QStringLiteral("people.sqlite.повреждён-"));
    QCOMPARE(aside.size(), 1);
    // The old file is kept whole under its new name, so that something may still be rescued from
    // it, and the message says what that name is.
    QCOMPARE(readBytes(m_folder->filePath("data/" + aside[0])), garbage);
    QVERIFY2(lastInformed().contains(aside[0]), qPrintable(lastInformed()));
    const QList<Entry> entries = stored();
    QCOMPARE(entries.size(), 1);
    // mainWindowStillBuilds has changed the boxes in between, so the person expected is taken from
    // the window.
    QCOMPARE(entries[0].person, m_window->person());
}

void RegisterWindowTest::readOnlyRegisterSaysSoAndRefusesChanges() {
    if (runningAsRoot())
        QSKIP("root writes to read-only files; the unprivileged run checks this");
    QVERIFY(store({person("СИДОРОВ")}));
    QVERIFY(QFile::setPermissions(registerPath(), QFile::ReadOwner));
    // The bytes are compared at the end, so a change made merely by opening the register would
    // show as well.
    const QByteArray before = readBytes(registerPath());

    // Another surname than the one stored, so the command would have to add a row and could not
    // pass as an update of the same person.
    tormela::test::retype(box("Fam"), QStringLiteral("ПЕТРОВ"));
    m_commands->addAction()->trigger();
    QCOMPARE(m_boxes.shown.size(), 1);
    QVERIFY2(lastInformed().contains(QStringLiteral("только для чтения")),
             qPrintable(lastInformed()));

    RegisterWindow* window = openRegisterWindow();
    // Unlike a damaged register, a read-only one is still opened and shown.
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Картотека (только для чтения)"));
    const auto* status = window->findChild<QLabel*>(QStringLiteral("RegisterStatus"));
    QVERIFY2(status->text().contains(QStringLiteral("файл защищён")), qPrintable(status->text()));
    QCOMPARE(shownColumn(RegisterWindow::SurnameColumn), QStringList{"СИДОРОВ"});
    selectRows({"СИДОРОВ"});
    // A row is selected, so Remove is disabled because of the file and not for want of a
    // selection. Export only reads and stays enabled.
    QVERIFY(!button("RegisterRemove")->isEnabled());
    QVERIFY(!button("RegisterImport")->isEnabled());
    QVERIFY(button("RegisterExportSelected")->isEnabled());
    // The note, the one column that is otherwise edited in place, must not open an editor whose
    // text could not be saved.
    QVERIFY(!(window->table()->model()->index(0, RegisterWindow::NoteColumn).flags() &
              Qt::ItemIsEditable));
    QCOMPARE(readBytes(registerPath()), before);
    QVERIFY(mainWindowStillBuilds());
}

void RegisterWindowTest::unusableRegisterLeavesTheWindowWorking() {
    // A file where the register's folder should be.
    QVERIFY(writeBytes(m_folder->filePath("data"), "in the way"));
    m_commands->addAction()->trigger();
    // A message and not a question, since there is no damaged file to move aside.
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].kind, Shown::Inform);
    QVERIFY2(m_boxes.shown[0].text.contains(QStringLiteral("картотек")),
             qPrintable(lastInformed()));
    m_commands->openAction()->trigger();
    QVERIFY(!m_commands->registerWindow());
    // The second command tried again and said so again, and no empty register window was left
    // behind.
    QCOMPARE(m_boxes.shown.size(), 2);
    QVERIFY(mainWindowStillBuilds());

    // Once the obstacle is gone, the next use opens it.
    QVERIFY(QFile::remove(m_folder->filePath("data")));
    m_commands->addAction()->trigger();
    // Still two: the third try found the way free and added the person without a word, so the
    // failures before it were not held against it.
    QCOMPARE(m_boxes.shown.size(), 2);
    QCOMPARE(stored().size(), 1);
}

void RegisterWindowTest::fullDiskRefusesWithTheReason() {
    if (!runningAsRoot())
        QSKIP("mounting a small tmpfs needs root; the run as root checks this");
    const QString folder = m_folder->filePath("data");
    QVERIFY(QDir().mkdir(folder));
    // A file system of one megabyte is quickly filled and leaves the real disk alone.
    // QProcess::execute gives a negative number when the program cannot be started, so a missing
    // mount command also skips the test.
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m,mode=0700", "tmpfs", folder}) !=
        0)
        QSKIP("mount -t tmpfs is not permitted here");
    // Set right after the mounting and before any check, so that cleanup() unmounts it even if the
    // test fails at the next line.
    m_mountPoint = folder;
    m_commands->addAction()->trigger();
    // The register is made and a first person stored while there is still room. The refusal below
    // thus concerns a row and not the creation of the file.
    QCOMPARE(stored().size(), 1);
    RegisterWindow* window = openRegisterWindow();

    QFile filler(folder + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // flush() matters: write() may only fill QFile's buffer and succeed, and it is the flush that
    // meets the full disk. The loop ends at the first block that does not go through.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();

    // 3,000 letters of two bytes each in UTF-8 make 6,000 bytes, so that the row cannot slip into
    // space still free inside the register's file.
    m_window->openPerson(person(QString(3000, QChar(0x0416))));
    // Drops what opening the person may have shown, so that the count below is of the add
    // command's messages alone.
    m_boxes.shown.clear();
    m_commands->addAction()->trigger();
    QCOMPARE(m_boxes.shown.size(), 1);
    QVERIFY2(lastInformed().contains(QStringLiteral("на диске нет места")),
             qPrintable(lastInformed()));
    // The failed adding must leave no trace: neither half a row in the file nor a row in the
    // window that the file does not have.
    QCOMPARE(stored().size(), 1);
    QCOMPARE(window->table()->model()->rowCount(), 1);
    QVERIFY(mainWindowStillBuilds());

    // With room again, the same command works.
    QVERIFY(QFile::remove(filler.fileName()));
    // The boxes now hold СИДОРОВ, 12.12.1990, put there by mainWindowStillBuilds, so it is he and
    // not the person with the long surname who becomes the second row.
    m_commands->addAction()->trigger();
    QCOMPARE(stored().size(), 2);
    QCOMPARE(window->table()->model()->rowCount(), 2);
}

TORMELA_QT_TEST_MAIN(QApplication, RegisterWindowTest)

#include "register_window_test.moc"
