// Accessible names and the canvas's description, and the window worked by keyboard alone.
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/canvas.h"
#include "widgets/explanation_window.h"
#include "widgets/figure_commands.h"
#include "widgets/file_dialogs.h"
#include "widgets/main_window.h"
#include "widgets/widget_texts.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using tormela::test::ScriptedMessageBoxes;
using Shown = ScriptedMessageBoxes::Shown;

namespace {

// A widget without an interface gives a marker text, so the comparison fails with a readable
// message instead of a null dereference.
QString accessibleText(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind) : QStringLiteral("(no interface)");
}

} // namespace

// Every test gets a new main window from init, and cleanup destroys it while the scripted boxes,
// the dialogs and the folder it was built with are still alive. The member order keeps the same
// rule: m_window is declared last and so is destroyed first.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_window.reset(); }
    void controlsHaveAccessibleNames_data();
    void controlsHaveAccessibleNames();
    void canvasDescribesTheFigure_data();
    void canvasDescribesTheFigure();
    void canvasSaysWhenItIsCleared();
    void keyboardAloneBuildsAndSaves();
    void figureDialogsHaveAccessibleNames_data();
    void figureDialogsHaveAccessibleNames();
    void explanationIsReadableText();

private:
    // Gives null for an unknown object name, and the callers cast or use the result without
    // checking, so the names must match those set in the window.
    QWidget* control(const QString& name) const { return m_window->findChild<QWidget*>(name); }

    QTemporaryDir m_folder;
    ScriptedMessageBoxes m_boxes;
    tormela::test::ScriptedFileDialogs m_dialogs;
    std::unique_ptr<tormela::widgets::MainWindow> m_window;
};

void AccessibilityTest::init() {
    // Drops the messages recorded by the previous test and puts the answer back to false, so a
    // question is answered No unless a test says otherwise.
    m_boxes = {};
    m_window = std::make_unique<tormela::widgets::MainWindow>(m_boxes, m_folder.filePath("111.bmp"),
                                                              m_dialogs);
    m_window->show();
    // The keyboard tests send their keys to QApplication::focusWidget(), which is null until a
    // window of the program is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void AccessibilityTest::controlsHaveAccessibleNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("DateRoj") << "DateRoj"
                             << "Дата рождения в формате ДД.ММ.ГГГГ через точку";
    QTest::newRow("Name_1") << "Name_1"
                            << "Имя - вводить без пробелов большими буквами";
    QTest::newRow("Otch") << "Otch"
                          << "Отчество";
    QTest::newRow("Fam") << "Fam"
                         << "Фамилия";
    QTest::newRow("GetTormela") << "GetTormela"
                                << "Построить нумерологическую тормелу";
    QTest::newRow("SavePic") << "SavePic"
                             << "Сохранить Тормелу в картинку и выйти из программы";
    QTest::newRow("Picture1") << "Picture1"
                              << "Тормела";
}

void AccessibilityTest::controlsHaveAccessibleNames() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    // The fetched variable hides the method of the same name, hence the this->.
    QCOMPARE(accessibleText(this->control(control), QAccessible::Name), name);
    // Only the text boxes need a label whose buddy they are; for the buttons and the canvas the
    // cast gives null and the check is skipped.
    if (auto* box = qobject_cast<QLineEdit*>(this->control(control))) {
        const auto labels = m_window->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [&](QLabel* l) { return l->buddy() == box; }));
    }
}

void AccessibilityTest::canvasDescribesTheFigure_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("description");
    // The digits run on from the date into the letters: 2 5 1 2 2 0 1 5, then 1 2 3. The pairs 25,
    // 51, 12 and 23 are strokes and 22 is the loop; 20 and 01 draw nothing, and the later 15, 51
    // and 12 repeat strokes already named.
    QTest::newRow("joins and a loop")
        << QStringList{"25.12.2015", "А", "Б", "В"}
        << "Тормела: кольца 1–9; штрих 2–5, штрих 5–1, штрих 1–2, петля у 2, штрих 2–3";
    QTest::newRow("empty date") << QStringList{"", "А", "Б", "В"} << "Тормела: только кольца 1–9";
    QTest::newRow("nothing but zeros")
        << QStringList{"0.0.0", "", "Б", "В"} << "Тормела: только кольца 1–9";
}

void AccessibilityTest::canvasDescribesTheFigure() {
    QFETCH(QStringList, texts);
    QFETCH(QString, description);
    // The same order as the four texts of a data row: date, name, patronymic, surname.
    const char* boxes[] = {"DateRoj", "Name_1", "Otch", "Fam"};
    for (int i = 0; i < 4; ++i)
        static_cast<QLineEdit*>(control(boxes[i]))->setText(texts[i]);
    QTest::mouseClick(control("GetTormela"), Qt::LeftButton);
    QCOMPARE(accessibleText(control("Picture1"), QAccessible::Description), description);
}

void AccessibilityTest::canvasSaysWhenItIsCleared() {
    QCOMPARE(accessibleText(control("Picture1"), QAccessible::Description),
             QStringLiteral("Холст пуст"));
    QTest::mouseClick(control("GetTormela"), Qt::LeftButton);
    // Only the beginning is compared, because the strokes that follow depend on the texts the
    // window starts with.
    QVERIFY(accessibleText(control("Picture1"), QAccessible::Description)
                .startsWith("Тормела: кольца"));
    QTest::mouseClick(control("SavePic"), Qt::LeftButton); // answered No: cleared
    QCOMPARE(accessibleText(control("Picture1"), QAccessible::Description),
             QStringLiteral("Холст пуст"));
}

void AccessibilityTest::keyboardAloneBuildsAndSaves() {
    // The focused widget is looked up anew for each key, so the walk follows the real tab order,
    // and a changed order sends the later keys to the wrong control.
    auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    QCOMPARE(QApplication::focusWidget(), control("Name_1"));
    press(Qt::Key_End);
    tormela::test::typeText(QApplication::focusWidget(), QStringLiteral("Я"));
    press(Qt::Key_Tab); // DateRoj
    // Reaching a line edit by Tab selects its whole text. End drops the selection, so Backspace
    // takes just the last digit and the 6 turns 2015 into 2016.
    press(Qt::Key_End);
    press(Qt::Key_Backspace);
    tormela::test::typeText(QApplication::focusWidget(), QStringLiteral("6"));
    press(Qt::Key_Tab); // Otch
    press(Qt::Key_Tab); // Fam
    press(Qt::Key_Tab); // GetTormela
    QCOMPARE(QApplication::focusWidget(), control("GetTormela"));
    press(Qt::Key_Space);
    QCOMPARE(static_cast<QLabel*>(control("Label5"))->text(), QStringLiteral("25 15 2016"));
    // ИВАН gives 1316 and the added Я another 6. The space after the number keeps a longer one
    // from matching.
    QVERIFY(static_cast<QLabel*>(control("Label7"))->text().startsWith(QStringLiteral("13166 ")));
    press(Qt::Key_Tab); // Picture1
    press(Qt::Key_Tab); // SavePic
    QCOMPARE(QApplication::focusWidget(), control("SavePic"));
    press(Qt::Key_Space);
    // One question and no other message: the button reached by keyboard asks just as a click does.
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].kind, Shown::Ask);
}

void AccessibilityTest::figureDialogsHaveAccessibleNames_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("name");
    QTest::newRow("save as") << "save"
                             << "Сохранить рисунок как";
    QTest::newRow("print") << "print"
                           << "Печать тормелы";
}

// Qt's own dialogs as the commands run them, shown without running them.
void AccessibilityTest::figureDialogsHaveAccessibleNames() {
    QFETCH(QString, dialog);
    QFETCH(QString, name);
    if (dialog == "save") {
        // The dialog is held by a smart pointer and goes at the end of this branch, before cleanup
        // destroys the window it was made for.
        const auto files = tormela::widgets::makeSaveDialog(
            m_window.get(), tormela::widgets::texts::saveDialogTitle(),
            m_folder.filePath("СИДОРОВ ИВАН ПЕТРОВИЧ 25.15.2015.png"),
            {"Рисунок PNG (*.png)", "Рисунок SVG (*.svg)"}, "Рисунок PNG (*.png)");
        files->show();
        QCOMPARE(accessibleText(files.get(), QAccessible::Name), name);
        // The name box has the keyboard and the suggested name.
        auto* nameBox = files->findChild<QLineEdit*>("fileNameEdit");
        // fileNameEdit is an object name inside Qt's own file dialog; a native dialog has no such
        // child, and the check ends the test before the pointer is used.
        QVERIFY(nameBox);
        // Focus arrives through the event loop after show(), so this waits for it instead of
        // checking once.
        QTRY_VERIFY(nameBox->hasFocus());
        QCOMPARE(nameBox->text(), QStringLiteral("СИДОРОВ ИВАН ПЕТРОВИЧ 25.15.2015.png"));
        // The next filter by keyboard: the name's extension follows it.
        auto* types = files->findChild<QComboBox*>("fileTypeCombo");
        QVERIFY(types);
        QTest::keyClick(types, Qt::Key_Down);
        // The date in the name has dots too, so only the part after the last one may change:
        // 25.15.2015.png becomes 25.15.2015.svg.
        QCOMPARE(nameBox->text(), QStringLiteral("СИДОРОВ ИВАН ПЕТРОВИЧ 25.15.2015.svg"));
        QCOMPARE(files->defaultSuffix(), QStringLiteral("svg"));
    } else {
        // The print dialog refers to this printer, so the printer is declared first and outlives
        // it.
        QPrinter printer;
        const auto print = tormela::widgets::makePrintDialog(m_window.get(), printer);
        print->show();
        QCOMPARE(accessibleText(print.get(), QAccessible::Name), name);
        QCOMPARE(print->windowTitle(), name);
    }
}

void AccessibilityTest::explanationIsReadableText() {
    QTest::mouseClick(control("GetTormela"), Qt::LeftButton);
    // The shortcut is sent to the widget with the focus, as a user's key press would be; the
    // explanation window exists only once the command has run.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E,
                    Qt::ControlModifier | Qt::ShiftModifier);
    auto* window = m_window->commands()->explanationWindow();
    QVERIFY(window);
    QCOMPARE(accessibleText(window, QAccessible::Name), QStringLiteral("Расшифровка тормелы"));
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(window->browser());
    QVERIFY(text);
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Текст расшифровки"));
    QAccessibleTextInterface* reader = text->textInterface();
    QVERIFY(reader);
    // Reads the whole document through the interface a screen reader uses, not through the
    // widget's own text.
    const QString read = reader->text(0, reader->characterCount());
    // The lines belong to the texts the window starts with. The long number joins 25152015, 1316,
    // 86297317 and 1157973, and the loop at 1 comes from the 11 that СИ gives at the start of the
    // last part.
    for (const QString& line : {QStringLiteral("Имя «ИВАН»"), QStringLiteral("«И» → 1"),
                                QStringLiteral("251520151316862973171157973"),
                                QStringLiteral("петля у 1 — пар: 1; фамилия «СИ»")})
        QVERIFY2(read.contains(line), qPrintable(read));
}

TORMELA_QT_TEST_MAIN(QApplication, AccessibilityTest)

#include "accessibility_test.moc"
