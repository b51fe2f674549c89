// The window: start-up, the Build through keyboard and mouse, and the Save command.
#include "widgets/main_window.h"

#include "core/build_command.h"
#include "core/name_encoding.h"
#include "gui/fonts.h"
#include "gui/gui_texts.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/canvas.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

using tormela::test::ScriptedMessageBoxes;
using tormela::widgets::Canvas;
using tormela::widgets::MainWindow;
using Shown = ScriptedMessageBoxes::Shown;

namespace {

// Canvas pixel of a point given in twips.
QPoint canvasPixel(int xTwips, int yTwips) {
    // Fifteen twips make one pixel, so the canvas's 9015 twips are 601 pixels. The division drops
    // the remainder: 1000 twips is pixel 66 and 2500 is pixel 166, which is why points on thin
    // lines are probed with drawnNear rather than exactly.
    return {xTwips / 15, yTwips / 15};
}

} // namespace

// Each test drives a real MainWindow through its child controls, found by object name, and reads
// the result from three places: the captions, the canvas's image and the message boxes recorded in
// m_boxes. init and cleanup give every test, and every data row, its own window and folder, so no
// test may count on what another left behind.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithPresetsAndFocusInFirstName();
    void tabOrderFollowsTheDesign();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row,
    // with init and cleanup around every run.
    void controlsHaveTheirDesignGeometry_data();
    void controlsHaveTheirDesignGeometry();
    void legendIsExact();
    void textBoxesHaveNoLengthLimit();
    void longCaptionIsCutAtTheLabel();
    void enterAndEscapeTriggerNothing();

    void typedBuildDrawsTheFigure();
    void emptyDateLeavesRingsAndCaptions();
    void incompleteNamesWarnAndLeaveNamesCaptionEmpty();
    void coveringTheWindowKeepsTheFigure();

    void hostileTextsFollowTheRules_data();
    void hostileTextsFollowTheRules();

    void saveWritesTheWindowAsBitmap();
    void answeringYesAsksToExit();
    void failedSaveNamesThePathAndAsksNothing_data();
    void failedSaveNamesThePathAndAsksNothing();

private:
    // The assertion works only in debug builds. Elsewhere a misspelt name or a wrong type T
    // returns null, and the caller dereferences it.
    template <typename T> T* control(const char* name) const {
        auto* widget = m_window->findChild<T*>(QLatin1String(name));
        Q_ASSERT(widget);
        return widget;
    }
    // This is the whole caption as set, even where the label is too narrow to show all of it.
    QString label(const char* name) const { return control<QLabel>(name)->text(); }
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    // Reads the canvas's own image, not the screen, so the result doesn't depend on what covers
    // the window.
    QColor canvasColor(QPoint pixel) const { return m_window->canvas()->image().pixelColor(pixel); }
    bool drawnNear(QPoint pixel) const;

    // The folder and its files are deleted with this object, so it has to outlive the window that
    // saves into it.
    std::unique_ptr<QTemporaryDir> m_folder;
    // The window reports into this same object: tests read shown, and set answer, after the window
    // has been made. It is declared before m_window and so is destroyed after it.
    ScriptedMessageBoxes m_boxes;
    tormela::test::ScriptedFileDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

void MainWindowTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    // Clears the messages of the previous test and puts the scripted answer back to its default,
    // which answeringYesAsksToExit changes.
    m_boxes = {};
    m_window = std::make_unique<MainWindow>(m_boxes, m_folder->filePath("111.bmp"), m_dialogs);
    m_window->show();
    // Without an active window QApplication::focusWidget() is null, and the tests of focus and Tab
    // depend on it. If the wait fails here, Qt Test skips the test itself.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void MainWindowTest::cleanup() {
    // The window goes before the folder it was given a path in.
    m_window.reset();
    m_folder.reset();
}

// True if any of the nine pixels around the point has exactly the drawing colour. The one-pixel
// margin absorbs the rounding of twips to pixels. The point has to lie at least one pixel inside
// the image, because pixelColor gives no valid colour outside it.
bool MainWindowTest::drawnNear(QPoint pixel) const {
    const QColor drawing = tormela::gui::canvasColors().drawing;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (canvasColor(pixel + QPoint(dx, dy)) == drawing)
                return true;
    return false;
}

void MainWindowTest::startsWithPresetsAndFocusInFirstName() {
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Построение тормел Личностей"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("Name_1"));
    QCOMPARE(control<QLineEdit>("DateRoj")->text(), QStringLiteral("25.15.2015"));
    for (const char* name : {"Name_1", "Otch", "Fam"}) {
        const QString text = control<QLineEdit>(name)->text();
        QVERIFY(!text.isEmpty());
        // Every sample letter is in the letter table.
        for (QChar letter : text)
            QVERIFY2(!tormela::LetterDigits(letter.unicode()).empty(), qPrintable(text));
    }
    QCOMPARE(label("Label5"), QString());
    QCOMPARE(label("Label7"), QString());
    // Nothing runs at start-up: the canvas is blank.
    const QImage image = m_window->canvas()->image();
    QCOMPARE(image.size(), QSize(601, 601));
    // This is the centre of the first node, which typedBuildDrawsTheFigure finds black after a
    // Build.
    QCOMPARE(image.pixelColor(canvasPixel(1000, 1000)), tormela::gui::canvasColors().background);
    QVERIFY(m_boxes.shown.isEmpty());
}

void MainWindowTest::tabOrderFollowsTheDesign() {
    // The walk starts at Name_1, which has the focus at start-up, so Name_1 comes last and closes
    // the ring after seven Tabs.
    const QStringList expected = {"DateRoj",  "Otch",    "Fam",   "GetTormela",
                                  "Picture1", "SavePic", "Name_1"};
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The key goes to whichever widget has the focus now, so each Tab starts where the
        // previous one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void MainWindowTest::controlsHaveTheirDesignGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // The design's numbers, in twips, written out here rather than read from the window's table.
    const std::pair<const char*, QRect> design[] = {
        {"Label1", {240, 240, 5775, 255}},      {"Label14", {1920, 600, 1815, 255}},
        {"Label2", {240, 960, 4815, 255}},      {"DateRoj", {240, 1440, 1575, 375}},
        {"Label3", {240, 2280, 5535, 255}},     {"Name_1", {240, 2760, 5535, 375}},
        {"Name1", {240, 3480, 3135, 255}},      {"Otch", {240, 3960, 5535, 375}},
        {"Name2", {240, 4680, 3135, 255}},      {"Fam", {240, 5160, 5535, 375}},
        {"GetTormela", {240, 5880, 5535, 495}}, {"Label8", {360, 6600, 5415, 255}},
        {"Label9", {360, 7080, 5535, 255}},     {"Label10", {360, 7560, 5535, 255}},
        {"Label11", {360, 8040, 5535, 255}},    {"Label12", {360, 8520, 5535, 255}},
        {"Label13", {360, 9000, 5535, 255}},    {"SavePic", {360, 9480, 5415, 375}},
        {"Label4", {6480, 120, 2655, 255}},     {"Label5", {9480, 120, 1335, 255}},
        {"Label6", {11040, 120, 1215, 255}},    {"Label7", {12480, 120, 3135, 255}},
        {"Picture1", {6480, 600, 9015, 9015}},
    };
    // The control's name is also the row's name, so a failure tells which control is out of place.
    for (const auto& [name, twips] : design)
        QTest::newRow(name) << name << twips;
}

void MainWindowTest::controlsHaveTheirDesignGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QCOMPARE(m_window->size(), QSize(1052, 665));
    auto* widget = m_window->findChild<QWidget*>(name);
    QVERIFY(widget);
    // Every number in the table is a multiple of 15, so the divisions are exact: Label7's {12480,
    // 120, 3135, 255} becomes {832, 8, 209, 17}.
    QCOMPARE(widget->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    // The layout is fixed: resizing the window moves nothing.
    const QRect before = widget->geometry();
    // One size smaller and one larger than the design, since a layout could react to either.
    m_window->resize(400, 300);
    QCOMPARE(widget->geometry(), before);
    m_window->resize(1600, 1000);
    QCOMPARE(widget->geometry(), before);
    // The table has 23 rows, one for each control, so a control added to the window without a row
    // makes this count fail. Only direct children count, which leaves out widgets that a control
    // makes inside itself.
    QCOMPARE(m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 23);
}

void MainWindowTest::legendIsExact() {
    QCOMPARE(label("Label9"),
             QStringLiteral("___1______2______3______4______5______6______7______8______9__"));
    // Letter and the blanks before it, as the legend places them.
    // clang-format off
    const QList<QPair<const char*, QList<QPair<int, QChar>>>> rows = {
        {"Label10", {{6, u'А'}, {11, u'Б'}, {12, u'В'}, {12, u'Г'}, {11, u'Д'}, {12, u'Е'}, {12, u'Ё'}, {11, u'Ж'}, {10, u'З'}, {2, QChar()}}},
        {"Label11", {{6, u'И'}, {11, u'Й'}, {12, u'К'}, {11, u'Л'}, {11, u'М'}, {12, u'Н'}, {12, u'О'}, {11, u'П'}, {10, u'Р'}, {2, QChar()}}},
        {"Label12", {{6, u'С'}, {12, u'Т'}, {12, u'У'}, {10, u'Ф'}, {11, u'Х'}, {12, u'Ц'}, {12, u'Ч'}, {11, u'Ш'}, {10, u'Щ'}, {2, QChar()}}},
        {"Label13", {{6, u'Ь'}, {11, u'Ы'}, {12, u'Ъ'}, {12, u'Э'}, {10, u'Ю'}, {12, u'Я'}}},
    };
    // clang-format on
    for (const auto& [name, cells] : rows) {
        // Builds the row from its cells: the blanks first, then the letter. The closing {2,
        // QChar()} cells have a null letter and add only two trailing blanks.
        QString expected;
        for (const auto& [blanks, letter] : cells)
            expected += QString(blanks, u' ') + (letter.isNull() ? QString() : QString(letter));
        QCOMPARE(label(name), expected);
    }
    // 99 blanks and 9 letters. Label13 below has 63 blanks and 6 letters, with no trailing blanks.
    QCOMPARE(label("Label10").size(), 108);
    QCOMPARE(label("Label13").size(), 69);
}

void MainWindowTest::textBoxesHaveNoLengthLimit() {
    auto* name = control<QLineEdit>("Name_1");
    // More than QLineEdit's default maximum of 32767 characters, at which setText would cut the
    // text.
    const QString longName(40000, u'А');
    name->setText(longName);
    QCOMPARE(name->text().size(), 40000);
    click("GetTormela");
    // One digit for each letter: 40000 for the first name, 8 and 7 for the sample patronymic and
    // surname, and the two spaces between the three groups.
    QCOMPARE(label("Label7").size(), 40000 + 2 + 8 + 7);
}

void MainWindowTest::longCaptionIsCutAtTheLabel() {
    control<QLineEdit>("Fam")->setText(QString(1000000, u'Я'));
    click("GetTormela");
    auto* label7 = control<QLabel>("Label7");
    // The caption must not stretch the label: this is still the design's rectangle in pixels.
    QCOMPARE(label7->geometry(), QRect(832, 8, 209, 17));
    QVERIFY(!label7->wordWrap());
    // The text is kept whole, with 4 digits for the sample first name, 8 for the patronymic, a
    // million for the surname and two spaces. Only its display is cut.
    QCOMPARE(label7->text().size(), 4 + 1 + 8 + 1 + 1000000);
    // It looks as a plain label of the same design would with the whole caption.
    QLabel plain(label7->text().left(5000));
    // The comparison label has no parent, so font, alignment and geometry are copied by hand. Its
    // 5000 characters already run far beyond the 209 pixels of width.
    plain.setFont(label7->font());
    plain.setAlignment(label7->alignment());
    plain.setGeometry(label7->geometry());
    // Both grabs are brought to one format without alpha, so that only visible colours decide the
    // comparison.
    auto pixels = [](QWidget* widget) {
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(pixels(label7), pixels(&plain));
    // The same comparison for a caption that fits, the date, so that the handling of long texts
    // can't change how ordinary ones look.
    QLabel shortPlain(label("Label5"));
    shortPlain.setFont(control<QLabel>("Label5")->font());
    shortPlain.setAlignment(control<QLabel>("Label5")->alignment());
    shortPlain.setGeometry(control<QLabel>("Label5")->geometry());
    QCOMPARE(pixels(control<QLabel>("Label5")), pixels(&shortPlain));
}

void MainWindowTest::enterAndEscapeTriggerNothing() {
    // A default or auto-default button is one that Enter can press in a dialog, so both properties
    // have to be off.
    for (const char* name : {"GetTormela", "SavePic"}) {
        auto* button = control<QPushButton>(name);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    for (QWidget* widget : {static_cast<QWidget*>(control<QLineEdit>("Name_1")),
                            static_cast<QWidget*>(control<QPushButton>("GetTormela"))}) {
        widget->setFocus();
        // Qt tells the main Return key from the keypad's Enter, so both are sent.
        QTest::keyClick(widget, Qt::Key_Return);
        QTest::keyClick(widget, Qt::Key_Enter);
        QTest::keyClick(widget, Qt::Key_Escape);
    }
    // An empty date caption means no Build ran, the visible window means Escape closed nothing,
    // and the absent bitmap means nothing was saved.
    QCOMPARE(label("Label5"), QString());
    QVERIFY(m_boxes.shown.isEmpty());
    QVERIFY(m_window->isVisible());
    QVERIFY(!QFile::exists(m_folder->filePath("111.bmp")));
}

void MainWindowTest::typedBuildDrawsTheFigure() {
    tormela::test::retype(control<QLineEdit>("DateRoj"), "11.12.2015");
    tormela::test::retype(control<QLineEdit>("Name_1"), QStringLiteral("АБ"));
    tormela::test::retype(control<QLineEdit>("Otch"), QStringLiteral("ВЁ"));
    tormela::test::retype(control<QLineEdit>("Fam"), QStringLiteral("ЪЬ"));
    click("GetTormela");

    QVERIFY(m_boxes.shown.isEmpty());
    QCOMPARE(label("Label5"), QStringLiteral("11 12 2015"));
    // А and Б give 1 and 2, В and Ё give 3 and 7, Ъ and Ь give 1 and 3. These digits follow the
    // date's 11122015 to make the sequence below.
    QCOMPARE(label("Label7"), QStringLiteral("12 37 13"));
    // DigitSequence 11122015123713: a black disc at every node centre.
    for (int x : {1000, 4000, 7000})
        for (int y : {1000, 4000, 7000})
            QCOMPARE(canvasColor(canvasPixel(x, y)), QColor(Qt::black));
    // Each pair of neighbouring digits is a line between two nodes, and the probes lie halfway
    // between adjacent nodes. The line "37" runs through the centre node, so it is probed on the
    // stretch between 3 and 5.
    QVERIFY(drawnNear(canvasPixel(2500, 1000)));              // "12": node 1 to node 2
    QVERIFY(drawnNear(canvasPixel(2500, 2500)));              // "15"
    QVERIFY(drawnNear(canvasPixel(5500, 2500)));              // "37", between nodes 3 and 5
    QVERIFY(drawnNear(canvasPixel(1000, 5500)));              // "71"
    // Node 1 has its centre at pixel (66, 66), so this point is 16 pixels to its left, where no
    // line between nodes passes.
    QCOMPARE(canvasColor(QPoint(50, 66)), QColor(Qt::black)); // loop "11" left of node 1
    // Between the centre node and the bottom right one, which no digit pair of this sequence
    // joins. The next point lies outside the grid of nodes altogether.
    QCOMPARE(canvasColor(canvasPixel(5500, 5500)), tormela::gui::canvasColors().background);
    QCOMPARE(canvasColor(canvasPixel(8500, 8500)), tormela::gui::canvasColors().background);
}

void MainWindowTest::emptyDateLeavesRingsAndCaptions() {
    // A first Build with the sample texts fills the captions and draws the line "15". Without it
    // the checks below would hold for a window where nothing had ever happened.
    click("GetTormela");
    const QString dateCaption = label("Label5");
    const QString namesCaption = label("Label7");
    tormela::test::retype(control<QLineEdit>("DateRoj"), QString());
    click("GetTormela");

    QCOMPARE(m_boxes.shown,
             (QList<Shown>{{Shown::Inform,
                            tormela::gui::buildMessageText(tormela::BuildMessage::EmptyDate),
                            QString()}}));
    QCOMPARE(label("Label5"), dateCaption);
    QCOMPARE(label("Label7"), namesCaption);
    // The node is drawn, but the line "15" of the first Build is gone: the second Build started a
    // new figure and stopped before the lines.
    QCOMPARE(canvasColor(canvasPixel(4000, 4000)), QColor(Qt::black));
    QCOMPARE(canvasColor(canvasPixel(2500, 2500)), tormela::gui::canvasColors().background);
}

void MainWindowTest::incompleteNamesWarnAndLeaveNamesCaptionEmpty() {
    // One empty name is enough for the warning, although the other two are still filled.
    control<QLineEdit>("Fam")->clear();
    click("GetTormela");
    QCOMPARE(m_boxes.shown,
             (QList<Shown>{{Shown::Inform,
                            tormela::gui::buildMessageText(tormela::BuildMessage::IncompleteNames),
                            QString()}}));
    QCOMPARE(label("Label5"), QStringLiteral("25 15 2015"));
    QCOMPARE(label("Label7"), QString());
    // The date's digits are drawn even though the names are refused: 25152015 contains the pair
    // "15".
    QVERIFY(drawnNear(canvasPixel(2500, 2500))); // "15"
}

void MainWindowTest::coveringTheWindowKeepsTheFigure() {
    click("GetTormela");
    // The copy has pixels of its own, so later painting on the canvas can't change what it is
    // compared with.
    const QImage before = m_window->canvas()->image().copy();
    m_window->showMinimized();
    m_window->showNormal();
    m_window->repaint();
    QCOMPARE(m_window->canvas()->image(), before);
    // The image alone could survive while the widget shows nothing, so the widget's own painting
    // is checked too.
    QCOMPARE(m_window->canvas()
                 ->grab()
                 .toImage()
                 .convertToFormat(QImage::Format_RGB32)
                 .pixelColor(canvasPixel(4000, 4000)),
             QColor(Qt::black));
}

// The expected date captions follow one pattern. The first two full stops are dropped; the groups
// are the text before the first stop, the last two characters before the second, and the last four
// of the whole. So "1.1.1" gives "1", "11" and "111". Names give digits only for letters of the
// table, and other characters vanish from the caption.
void MainWindowTest::hostileTextsFollowTheRules_data() {
    QTest::addColumn<QStringList>("texts"); // date, first name, patronymic, surname
    QTest::addColumn<QString>("dateCaption");
    QTest::addColumn<QString>("namesCaption");
    // Made from a QChar because a zero inside a string literal would end the text there.
    const QString nul(QChar(0));
    QTest::newRow("combining marks")
        << QStringList{"1.1.1", "А\u0301Б\u0308", "В", "Г"} << "1 11 111"
        << "12 3 4";
    QTest::newRow("right-to-left marks")
        << QStringList{"\u200F1.1.1", "\u200FА\u200E", "\u202EБ", "В\u061C"}
        << "\u200F1 11 \u200F111"
        << "1 2 3";
    // The Latin A, C and E give no digits. The surname is then an empty group, which leaves the
    // trailing space, but no warning, because the box itself isn't empty.
    QTest::newRow("Latin look-alikes") << QStringList{"1.1.1", "AБC", "ВЕ", "E"} << "1 11 111"
                                       << "2 36 ";
    // The tab stays in the date's caption and counts as a character there: the second group of
    // "1\t.2.3" is the tab and the 2. In the names such characters disappear.
    QTest::newRow("control characters")
        << QStringList{"1\t.2.3", "А\tБ\n", "\x1bВ", "Г\x7f"} << "1\t \t2 1\t23"
        << "12 3 4";
    // The patronymic is a single NUL: not empty, so no warning, but without a digit, hence the two
    // spaces in "12  3".
    QTest::newRow("NUL") << QStringList{nul + "." + nul + "." + nul, "А" + nul + "Б", nul, "В"}
                         << nul + " " + nul + nul + " " + nul + nul + nul << "12  3";
    QTest::newRow("lone surrogates")
        << QStringList{"1.1.1", QString(QChar(0xD800)) + "А", "Б" + QString(QChar(0xDC00)),
                       QString(QChar(0xDBFF)) + "В"}
        << "1 11 111"
        << "1 2 3";
    QTest::newRow("a million letters") << QStringList{"1.1.1", QString(1000000, u'А'), "Б", "В"}
                                       << "1 11 111" << QString(1000000, u'1') + " 2 3";
    // Only the first two stops are dropped. Nothing stands before either, so the first two groups
    // are empty and the third is the last four of the remaining stops.
    QTest::newRow("a million full stops")
        << QStringList{QString(1000000, u'.'), "А", "Б", "В"} << "  ...."
        << "1 2 3";
}

void MainWindowTest::hostileTextsFollowTheRules() {
    QFETCH(QStringList, texts);
    QFETCH(QString, dateCaption);
    QFETCH(QString, namesCaption);
    // The order has to match the texts column: date, first name, patronymic, surname.
    const char* boxes[] = {"DateRoj", "Name_1", "Otch", "Fam"};
    for (int i = 0; i < 4; ++i) {
        control<QLineEdit>(boxes[i])->setText(texts[i]);
        // Makes sure the box kept the text unaltered, since otherwise the Build would be tested on
        // a different input.
        QCOMPARE(control<QLineEdit>(boxes[i])->text(), texts[i]);
    }
    click("GetTormela");
    QVERIFY(m_boxes.shown.isEmpty());
    QCOMPARE(label("Label5"), dateCaption);
    QCOMPARE(label("Label7"), namesCaption);
    // The rings always; the loop "11" where the names begin with a run of А.
    QCOMPARE(canvasColor(canvasPixel(4000, 4000)), QColor(Qt::black));
    // Of the rows above, only the million letters А have such a caption.
    if (namesCaption.startsWith("11"))
        QCOMPARE(canvasColor(QPoint(50, 66)), QColor(Qt::black));
    m_window->grab(); // paints every control with these texts
}

void MainWindowTest::saveWritesTheWindowAsBitmap() {
    // Built first, so that the saved picture has a figure to look for.
    click("GetTormela");
    click("SavePic");

    const QString path = m_folder->filePath("111.bmp");
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(
        m_boxes.shown[0],
        (Shown{Shown::Ask, QStringLiteral("Изображение сохранено на диск. Вы действительно выйти?"),
               QStringLiteral("Моя прога")}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The BMP header is little-endian: the signature comes first, the bits per pixel are at offset
    // 28 and the compression is at offset 30, where 0 means none.
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(24));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 30), quint32(0)); // uncompressed

    const QImage saved(path);
    // The bitmap has the size of the window with its frame, not only of its contents.
    QCOMPARE(saved.size(), m_window->frameGeometry().size());
    // The canvas's position within the window is used with no offset for the frame, so the
    // window's contents begin at the bitmap's top left corner.
    const QPoint canvasAt = control<Canvas>("Picture1")->pos();
    QCOMPARE(saved.pixelColor(canvasAt + canvasPixel(4000, 4000)), QColor(Qt::black));
    QVERIFY(saved.pixelColor(canvasAt + canvasPixel(2500, 2500)) !=
            tormela::gui::canvasColors().background);

    // Answered No: the canvas stays enlarged and is cleared.
    QCOMPARE(m_window->canvas()->size(), m_window->frameGeometry().size());
    // The centre node, black before the Save, has the background colour again.
    QCOMPARE(m_window->canvas()->image().pixelColor(canvasPixel(4000, 4000)),
             tormela::gui::canvasColors().background);
    // A later Build draws on the enlarged canvas, and a later Save replaces the file.
    click("GetTormela");
    QCOMPARE(m_window->canvas()->image().pixelColor(canvasPixel(4000, 4000)), QColor(Qt::black));
    // Ten bytes are no readable bitmap, so the size below can match only if the second Save wrote
    // the file anew.
    QFile::resize(path, 10);
    click("SavePic");
    QCOMPARE(QImage(path).size(), m_window->frameGeometry().size());
}

void MainWindowTest::answeringYesAsksToExit() {
    // The spy has to be connected before the click, as it counts only signals sent after it was
    // made.
    QSignalSpy exitRequested(m_window.get(), &MainWindow::exitRequested);
    m_boxes.answer = true;
    click("SavePic");
    QCOMPARE(exitRequested.count(), 1);
    // The question is the only box: answering Yes brings up no further message.
    QCOMPARE(m_boxes.shown.size(), 1);
}

void MainWindowTest::failedSaveNamesThePathAndAsksNothing_data() {
    QTest::addColumn<QString>("relativePath");
    // The parent path runs through an ordinary file, so the folder can't exist or be created. In
    // the other row a folder already has the target's name.
    QTest::newRow("folder under a file") << "blocker/sub/111.bmp";
    QTest::newRow("folder in the file's place") << "taken";
}

void MainWindowTest::failedSaveNamesThePathAndAsksNothing() {
    QFETCH(QString, relativePath);
    // Both obstacles are made for both rows, which lets the folder's listing at the end be the
    // same for each.
    QFile blocker(m_folder->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir(m_folder->path()).mkdir("taken"));
    const QString path = m_folder->filePath(relativePath);
    // A second window with the failing path. It shares m_boxes with the one from init, which gets
    // no clicks here, so every recorded box comes from this window.
    MainWindow window(m_boxes, path, m_dialogs);
    window.show();

    QTest::mouseClick(window.findChild<QPushButton*>("GetTormela"), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>("SavePic"), Qt::LeftButton);
    // One box that only informs: the question about leaving, which follows a successful Save, must
    // not appear.
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].kind, Shown::Inform);
    // The message shows the path with the platform's own separators, so the expected path is
    // converted the same way.
    QVERIFY2(m_boxes.shown[0].text.contains(QDir::toNativeSeparators(path)),
             qPrintable(m_boxes.shown[0].text));
    QVERIFY(QFileInfo(m_folder->filePath("taken")).isDir());
    // The failed Save leaves nothing behind, neither a partial bitmap nor a new folder, and
    // removes neither obstacle.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             (QStringList{"blocker", "taken"}));
    // The window stays usable: the canvas is enlarged with the capture, and a Build still works.
    QCOMPARE(window.canvas()->size(), window.frameGeometry().size());
    // The first Build filled Label7 with digits. With the surname empty, a Build clears that
    // caption, so the change proves that this one ran.
    window.findChild<QLineEdit*>("Fam")->clear();
    QTest::mouseClick(window.findChild<QPushButton*>("GetTormela"), Qt::LeftButton);
    QCOMPARE(window.findChild<QLabel*>("Label7")->text(), QString());
}

// The class with Q_OBJECT is defined in a .cpp, so its generated .moc has to be included here,
// after the class.
TORMELA_QT_TEST_MAIN(QApplication, MainWindowTest)

#include "main_window_test.moc"
