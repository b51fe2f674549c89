// The figure's commands on the window: Save as, Copy, Print and the explanation, from the
// shortcuts and the canvas's menu, against what tormela-render writes for the same inputs.
#include "widgets/figure_commands.h"

#include "gui/explanation_text.h"
#include "gui/folders.h"
#include "gui/gui_texts.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/canvas.h"
#include "widgets/explanation_window.h"
#include "widgets/main_window.h"
#include "widgets/widget_texts.h"
#include "widgets/window_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>

#include <memory>

using tormela::test::ScriptedFileDialogs;
using tormela::test::ScriptedMessageBoxes;
using tormela::widgets::MainWindow;
using Shown = ScriptedMessageBoxes::Shown;
using SaveChoice = tormela::widgets::FileDialogs::SaveChoice;

namespace {

// The tests press the Build button without typing anything and expect this person's figure, so
// these four texts have to equal what the window's boxes hold at the start. The date has month 15,
// and the tests expect it to be drawn like any other.
const QString PresetDate = QStringLiteral("25.15.2015");
const QString PresetName = QStringLiteral("ИВАН");
const QString PresetPatronymic = QStringLiteral("ПЕТРОВИЧ");
const QString PresetSurname = QStringLiteral("СИДОРОВ");
// The digits of the name, patronymic and surname, one group per word. ИВАН gives 1316 because И is
// 1, В is 3, А is 1 and Н is 6.
const QString PresetNamesCaption = QStringLiteral("1316 86297317 1157973");

// Used both to press the commands and to check the shortcuts shown in the menu and the tooltip, so
// a changed shortcut has to be changed here too.
const QKeySequence SaveAsKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
const QKeySequence CopyKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
const QKeySequence PrintKeys(Qt::CTRL | Qt::Key_P);
const QKeySequence ExplainKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_E);

// An unreadable file comes back as empty bytes, the same as an empty file. Two missing files would
// therefore compare equal, so callers first check that the file exists or that its path is not
// empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QCOMPARE also fails when two images differ only in pixel format. Bringing both sides to RGB32
// leaves just size and colours to compare, whatever format a PNG or BMP loads as.
QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Drives a real main window through its shortcuts, buttons and canvas, while scripted message
// boxes and file dialogs stand in for the user and record what they were asked. A test usually
// sets the boxes, calls build(), sets the dialog's answer and calls press(). Results are compared
// with the renderer's output for the preset person or with exact texts.
class FigureCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and around each row of its data, so
    // no row sees the window, files or records of another.
    void init();
    void cleanup();

    // Qt Test runs a slot ending in _data first and then calls its partner once per row added
    // there; the two names have to stay in step.
    void commandsNeedAFigure_data();
    void commandsNeedAFigure();
    void saveAsWritesWhatTheRendererWrites_data();
    void saveAsWritesWhatTheRendererWrites();
    void saveAsSuggestsTheNameAndTheLastFolder();
    void saveAsPdfIsOnePageOfTextAndVectors();
    void failedSaveAsKeepsTheOldFileAndSaysWhy_data();
    void failedSaveAsKeepsTheOldFileAndSaysWhy();
    void copyPutsPngAndSvgOnTheClipboard();
    void printPrintsThePage();
    void explanationOfThePresetPerson();
    void explanationMarksWhatGaveNothing();
    void explanationFollowsTheBuildsNotTheBoxes();
    void canvasMenuFromMouseAndKeyboard_data();
    void canvasMenuFromMouseAndKeyboard();
    void canvasToolTipNamesTheCommandsAndTheElements();
    void anAddedCommandJoinsTheMenuTheTooltipAndTheShortcuts();

private:
    // Searches the whole widget tree below the window by object name, so renaming a control in the
    // window breaks the tests that ask for it here.
    template <typename T> T* control(const char* name) const {
        auto* widget = m_window->findChild<T*>(QLatin1String(name));
        Q_ASSERT(widget);
        return widget;
    }
    void build() { QTest::mouseClick(control<QPushButton>("GetTormela"), Qt::LeftButton); }
    // Sends only the first key combination of the sequence, to the widget that has the focus.
    // There is none unless a window of this program is active, which is why init() waits for
    // activation and why a test that moved to another window activates the main one again before
    // pressing.
    void press(const QKeySequence& keys) {
        const QKeyCombination combination = keys[0];
        QTest::keyClick(QApplication::focusWidget(), combination.key(),
                        combination.keyboardModifiers());
    }
    // Takes exactly four texts in the order date, name, patronymic, surname. It only fills the
    // boxes; the figure stays that of the last Build until build() is called.
    void setPerson(const QStringList& texts) {
        const char* boxes[] = {"DateRoj", "Name_1", "Otch", "Fam"};
        for (int i = 0; i < 4; ++i)
            control<QLineEdit>(boxes[i])->setText(texts[i]);
    }
    // The renderer's file for the preset person; empty on failure.
    QString rendered(const QString& name) const;
    QString path(const QString& name) const { return m_folder->filePath(name); }
    void checkPage(const QString& pdf);

    std::unique_ptr<QTemporaryDir> m_folder;
    // The window works with these two objects themselves, which is how an answer set after its
    // construction reaches it. They are declared before m_window so that they are destroyed after
    // it.
    ScriptedMessageBoxes m_boxes;
    ScriptedFileDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

void FigureCommandsTest::init() {
    // The folder comes first because path() reads it. The scripts are reset by assignment, so they
    // remain the same objects, and this happens before the new window receives them.
    m_folder = std::make_unique<QTemporaryDir>();
    m_boxes = {};
    m_dialogs = {};
    m_window = std::make_unique<MainWindow>(m_boxes, path("111.bmp"), m_dialogs);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void FigureCommandsTest::cleanup() {
    // The window goes before the folder, because it was given a path inside that folder.
    m_window.reset();
    m_folder.reset();
}

QString FigureCommandsTest::rendered(const QString& name) const {
    // The prefix keeps the renderer's file apart from the one the window saves in the same folder.
    // The output name is also the only hint of the format the renderer gets, so the extension in
    // name selects PNG, SVG or another format.
    const QString output = m_folder->filePath(QStringLiteral("rendered-") + name);
    const auto run = tormela::test::runRenderer({"--date", PresetDate, "--name", PresetName,
                                                 "--patronymic", PresetPatronymic, "--surname",
                                                 PresetSurname, "--output", output});
    return run.exitCode == 0 ? output : QString();
}

// Four commands times three situations give twelve rows, named like "copy after Нет".
void FigureCommandsTest::commandsNeedAFigure_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("situation");
    for (const auto& [command, keys] : {std::pair{"save as", SaveAsKeys},
                                        {"copy", CopyKeys},
                                        {"print", PrintKeys},
                                        {"explain", ExplainKeys}})
        for (const char* situation : {"before a Build", "after Нет", "after an empty date"})
            QTest::addRow("%s %s", command, situation) << keys << QString(situation);
}

void FigureCommandsTest::commandsNeedAFigure() {
    QFETCH(QKeySequence, keys);
    QFETCH(QString, situation);
    // In both of these situations a figure was built first and then lost, so the commands have to
    // follow the present state and not merely whether a Build ever happened.
    if (situation == "after Нет") {
        build();
        QTest::mouseClick(control<QPushButton>("SavePic"), Qt::LeftButton); // answered No
    } else if (situation == "after an empty date") {
        build();
        control<QLineEdit>("DateRoj")->clear();
        build();
    }
    // The steps above may have shown boxes of their own; without clearing them the comparison
    // below would count those too.
    m_boxes.shown.clear();
    // The clipboard belongs to the whole process, so a picture copied by another test could still
    // be there and fail the last check.
    QGuiApplication::clipboard()->clear();
    press(keys);
    QCOMPARE(m_boxes.shown,
             (QList<Shown>{{Shown::Inform, tormela::widgets::texts::noFigureMessage(), {}}}));
    // The refusal has to come before any dialog: no save path suggested, no printer asked for, no
    // explanation window created.
    QVERIFY(m_dialogs.suggestedPaths.isEmpty());
    QCOMPARE(m_dialogs.printersAsked, 0);
    QVERIFY(!m_window->commands()->explanationWindow());
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    QVERIFY(!clipboard || !clipboard->hasFormat("image/png"));
}

void FigureCommandsTest::saveAsWritesWhatTheRendererWrites_data() {
    QTest::addColumn<QString>("typed");   // the name given in the dialog
    QTest::addColumn<int>("filter");      // the filter chosen: 0 PNG, 1 SVG, 2 PDF, 3 BMP
    QTest::addColumn<QString>("written"); // the file that results
    QTest::newRow("PNG by filter") << "a" << 0 << "a.png";
    QTest::newRow("SVG by filter") << "b" << 1 << "b.svg";
    QTest::newRow("BMP by filter") << "c" << 3 << "c.bmp";
    // The filter here is SVG, yet a BMP is expected, and the capitals of the typed extension stay
    // in the file name. In the next row .txt is no picture format, so it counts as part of the
    // name and the PNG filter adds its own: e.txt.png.
    QTest::newRow("extension wins over the filter") << "d.BMP" << 1 << "d.BMP";
    QTest::newRow("unknown extension: the filter's is added") << "e.txt" << 0 << "e.txt.png";
}

void FigureCommandsTest::saveAsWritesWhatTheRendererWrites() {
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    build();
    // What is typed after the Build does not change the figure the commands act on.
    control<QLineEdit>("Fam")->setText(QStringLiteral("ПЕТРОВ"));
    // A deep copy, so the later comparisons use the pixels from before the save even if the canvas
    // is painted again.
    const QImage canvasBefore = m_window->canvas()->image().copy();
    m_boxes.shown.clear();
    const QStringList filters = {"PNG", "SVG", "PDF", "BMP"};
    press(SaveAsKeys); // cancelled: records the filters offered, writes nothing
    QCOMPARE(m_dialogs.offeredFilters.size(), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY(m_dialogs.offeredFilters[i].contains(filters[i]));
    QCOMPARE(m_dialogs.firstFilter, m_dialogs.offeredFilters[0]);
    QVERIFY(!QFile::exists(path(written)));
    // The chosen filter is passed back as the very text the dialog offered, which exists only
    // because the cancelled press above recorded it.
    m_dialogs.saveAnswer = SaveChoice{path(typed), m_dialogs.offeredFilters[filter]};
    press(SaveAsKeys);

    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(m_boxes.shown.value(0).text));
    QVERIFY(QFile::exists(path(written)));
    const QString extension = QFileInfo(written).suffix().toLower();
    const QString reference = rendered("reference." + extension);
    QVERIFY(!reference.isEmpty());
    // SVG is text and has to match the renderer byte for byte. The raster formats are compared by
    // their decoded pixels instead.
    if (extension == "svg") {
        QCOMPARE(fileBytes(path(written)), fileBytes(reference));
    } else {
        const QImage saved(path(written), qPrintable(extension));
        QCOMPARE(saved.size(), QSize(601, 601));
        QCOMPARE(rgb(saved), rgb(QImage(reference)));
        // And both are the canvas, pixel for pixel.
        QCOMPARE(rgb(saved), rgb(canvasBefore));
    }
    // Bytes 28 and 29 of a BMP hold the bits per pixel, low byte first, so 0x18 0x00 means 24. The
    // explicit length 2 is needed because the second byte is zero and would otherwise end the
    // string.
    if (extension == "bmp")
        QCOMPARE(fileBytes(path(written)).mid(28, 2), QByteArray("\x18\x00", 2));
    // Save as neither asks to quit nor clears the canvas.
    QCOMPARE(m_window->canvas()->image(), canvasBefore);
    QVERIFY(m_window->isVisible());
}

void FigureCommandsTest::saveAsSuggestsTheNameAndTheLastFolder() {
    build();
    m_dialogs.saveAnswer = std::nullopt; // cancelled
    press(SaveAsKeys);
    // Pictures where it exists, else home: FileDialogsTest::suggestedNamesFollowOneRule.
    const QString pictures = tormela::gui::suggestedSaveFolder();
    // The name is built as surname, name, patronymic, date, unlike the order of the boxes.
    // Comparing the whole list also shows that the dialog was asked exactly once.
    QCOMPARE(m_dialogs.suggestedPaths,
             QStringList{QDir(pictures).filePath("СИДОРОВ ИВАН ПЕТРОВИЧ 25.15.2015.png")});
    QVERIFY(m_boxes.shown.isEmpty());

    QVERIFY(QDir(m_folder->path()).mkdir("chosen"));
    m_dialogs.saveAnswer = SaveChoice{path("chosen/x.png"), m_dialogs.offeredFilters[0]};
    press(SaveAsKeys);
    QVERIFY(QFile::exists(path("chosen/x.png")));
    // A new person, and the folder used last.
    setPerson({"01.02.1990", "А/Б", "В:Г", "Д*?\"<>|\\Е"});
    build();
    m_dialogs.saveAnswer = std::nullopt;
    press(SaveAsKeys);
    // Each character unfit for a file name becomes one underscore: the seven between Д and Е give
    // seven underscores, А/Б gives А_Б and В:Г gives В_Г.
    QCOMPARE(m_dialogs.suggestedPaths.last(),
             QDir(path("chosen")).filePath("Д_______Е А_Б В_Г 01.02.1990.png"));
    // The folder used last has gone: Pictures or home again, not a folder that is not there.
    QVERIFY(QDir(path("chosen")).removeRecursively());
    press(SaveAsKeys);
    QCOMPARE(m_dialogs.suggestedPaths.last(),
             QDir(pictures).filePath("Д_______Е А_Б В_Г 01.02.1990.png"));
}

// Shared by the PDF from Save as and the one from Print, so both have to be the same page of the
// preset person. A failed check returns from this helper only, not from the test that called it.
void FigureCommandsTest::checkPage(const QString& pdf) {
    const auto info = tormela::test::pdfInfo(pdf);
    QCOMPARE(info.pages, 1);
    // A4 in points of 1/72 inch: 210 mm / 25.4 × 72 = 595.28 and 297 mm / 25.4 × 72 = 841.89.
    QVERIFY2(qAbs(info.pageSizePoints.width() - 595.28) < 1 &&
                 qAbs(info.pageSizePoints.height() - 841.89) < 1,
             "an A4 page");
    const QString text = tormela::test::pdfText(pdf);
    for (const QString& expected : {PresetDate, PresetName, PresetPatronymic, PresetSurname,
                                    QStringLiteral("25 15 2015"), PresetNamesCaption})
        QVERIFY2(text.contains(expected), qPrintable(expected + " in: " + text));

    // With no image in the PDF, the dark pixels found below can come only from drawn strokes and
    // text, not from a pasted picture of the canvas.
    QCOMPARE(tormela::test::pdfImageCount(pdf), 0);
    // The figure as vectors, 170 mm wide: a 1 mm pixel grid shows its strokes where the
    // canvas has them, and blank paper where it has none.
    constexpr int Dpi = 100;
    const QImage page = tormela::test::pdfPageImage(pdf, Dpi);
    QCOMPARE(page.width(), 827); // 210 mm × 297 mm at 100 dpi, rounded either way
    QVERIFY(qAbs(page.height() - 1169) <= 1);
    // The points are given in the canvas's twips, 15 to a pixel, and converted to pixels of the
    // rendered page.
    const auto at = [&](qreal x, qreal y) { return tormela::test::pagePixelOfTwips({x, y}, Dpi); };
    // DigitSequence 251520151316862973171157973 draws strokes 2–5 and 1–5 among others.
    QVERIFY(tormela::test::darkNear(page, at(4000, 2500)));  // 2–5
    QVERIFY(tormela::test::darkNear(page, at(2500, 2500)));  // 1–5
    QVERIFY(tormela::test::darkNear(page, at(7000, 7000)));  // the ring of node 9
    QVERIFY(tormela::test::darkNear(page, at(1000, 1000)));  // the ring of node 1
    QVERIFY(!tormela::test::darkNear(page, at(8500, 8500))); // nothing drawn there
    QVERIFY(!tormela::test::darkNear(page, at(2500, 8500)));
    // The canvas is 601 pixels wide and 601 × 15 = 9015, so these are its left and right edges. At
    // 100 dpi a width of 150 mm is about 591 pixels.
    const QPoint left = at(0, 4000), right = at(9015, 4000);
    QVERIFY2((right.x() - left.x()) * 25.4 / Dpi >= 150, "the figure is at least 150 mm wide");
}

void FigureCommandsTest::saveAsPdfIsOnePageOfTextAndVectors() {
    build();
    press(SaveAsKeys); // cancelled, for the filters
    // The typed name has no extension, so the PDF filter, number 2 in the offered list, has to add
    // it.
    m_dialogs.saveAnswer = SaveChoice{path("page"), m_dialogs.offeredFilters[2]};
    press(SaveAsKeys);
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(m_boxes.shown.value(0).text));
    QVERIFY(fileBytes(path("page.pdf")).startsWith("%PDF"));
    checkPage(path("page.pdf"));
}

void FigureCommandsTest::failedSaveAsKeepsTheOldFileAndSaysWhy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("obstacle"); // what stands at the path
    QTest::addColumn<QString>("reason");
    const QString link = tormela::gui::symbolicLinkRefusedReason();
    const QString folder = tormela::gui::folderInTheWayReason();
    for (const char* extension : {"png", "svg", "pdf", "bmp"}) {
        QTest::addRow("%s over a link", extension)
            << QStringLiteral("x.%1").arg(extension) << "link" << link;
        QTest::addRow("%s over a folder", extension)
            << QStringLiteral("x.%1").arg(extension) << "folder" << folder;
    }
}

void FigureCommandsTest::failedSaveAsKeepsTheOldFileAndSaysWhy() {
    QFETCH(QString, name);
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);
    const QByteArray old = "the old file";
    QFile target(path("target"));
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write(old);
    target.close();
    // The link points at the old file, so a writer that followed it would overwrite target.
    // Comparing target's bytes afterwards catches that.
    if (obstacle == "link")
        QVERIFY(QFile::link(path("target"), path(name)));
    else
        QVERIFY(QDir(m_folder->path()).mkdir(name));
    build();
    // The filter is left empty, so only the extension in the name can tell which format to write.
    m_dialogs.saveAnswer = SaveChoice{path(name), QString()};
    press(SaveAsKeys);
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].text, tormela::gui::writeFailureMessage(path(name), reason));
    QCOMPARE(fileBytes(path("target")), old);
    // Only the old file and the obstacle may be listed, so a partly written file left beside them
    // fails the test. The default order is by name, which puts target before x.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             (QStringList{"target", name}));
}

void FigureCommandsTest::copyPutsPngAndSvgOnTheClipboard() {
    build();
    control<QLineEdit>("Name_1")->setText(QStringLiteral("ПЁТР")); // typed after the Build
    QGuiApplication::clipboard()->clear();
    press(CopyKeys);
    QVERIFY(m_boxes.shown.isEmpty());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasFormat("image/png"));
    QVERIFY(data->hasFormat("image/svg+xml"));
    QVERIFY(data->hasImage());
    const QString png = rendered("copy.png"), svg = rendered("copy.svg");
    // An empty path means the renderer failed. It is checked here so that such a failure is not
    // reported as a wrong clipboard picture.
    QVERIFY(!png.isEmpty() && !svg.isEmpty());
    QCOMPARE(rgb(QImage::fromData(data->data("image/png"), "PNG")), rgb(QImage(png)));
    QCOMPARE(rgb(qvariant_cast<QImage>(data->imageData())), rgb(QImage(png)));
    QCOMPARE(data->data("image/svg+xml"), fileBytes(svg));
}

void FigureCommandsTest::printPrintsThePage() {
    build();
    press(PrintKeys); // cancelled: nothing printed, nothing said
    QCOMPARE(m_dialogs.printersAsked, 1);
    QVERIFY(m_boxes.shown.isEmpty());
    // A file path in the script turns the answer from a cancelled dialog into printing to that
    // file.
    m_dialogs.printToFile = path("printed.pdf");
    setPerson({"1.1.1", "Я", "Я", "Я"}); // typed after the Build: not printed
    press(PrintKeys);
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(m_boxes.shown.value(0).text));
    checkPage(path("printed.pdf"));
    // A file in a folder that is not there: the file and the true reason.
    m_dialogs.printToFile = path("missing/printed.pdf");
    press(PrintKeys);
    QCOMPARE(
        m_boxes.shown,
        (QList<Shown>{{Shown::Inform,
                       tormela::gui::writeFailureMessage(path("missing/printed.pdf"),
                                                         tormela::gui::systemErrorReason(ENOENT)),
                       {}}}));
}

void FigureCommandsTest::explanationOfThePresetPerson() {
    build();
    press(ExplainKeys);
    auto* window = m_window->commands()->explanationWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    // Without a parent it is a window of its own and adds nothing to the main window's children,
    // which are counted below.
    QVERIFY(!window->parentWidget());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QVERIFY(!window->accessibleName().isEmpty());
    QVERIFY(!window->browser()->accessibleName().isEmpty());
    // The main window keeps its own controls and stays usable.
    QCOMPARE(m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 23);

    const QStringList lines = window->text().split(u'\n');
    // The digits of the date, name, patronymic and surname, joined without gaps. Neighbours across
    // a join form a pair too: the date's last 5 and the 1 of И make 51.
    const QString sequence = "25152015"
                             "1316"
                             "86297317"
                             "1157973";
    // clang-format off
    for (const QString& expected : {
             // Whole lines are compared, so counts and order matter. Stroke 5–1 has five pairs: 51
             // and 15 twice within the date, 51 where the date meets the name, and 15 in the
             // surname's ИД. The heading takes the direction of the first pair found, hence 5–1
             // here but 2–5 above.
             QStringLiteral("Дата рождения «25.15.2015»"),
             QStringLiteral("«2» → 2"), QStringLiteral("«.» → разделитель даты"),
             QStringLiteral("Имя «ИВАН»"), QStringLiteral("«И» → 1"), QStringLiteral("«Н» → 6"),
             QStringLiteral("Отчество «ПЕТРОВИЧ»"), QStringLiteral("«Ч» → 7"),
             QStringLiteral("Фамилия «СИДОРОВ»"), QStringLiteral("«Д» → 5"),
             sequence,
             QStringLiteral("«0» → 0 (не цифра от 1 до 9: узла нет, пары с ней не рисуют)"),
             // "52" draws the same stroke as "25"; "51" is the first of its stroke's pairs.
             QStringLiteral("штрих 2–5 — пар: 2; дата «25»; дата «52»"),
             QStringLiteral("штрих 5–1 — пар: 5; дата «51»; дата «15» ×2; дата «5» и имя «И»; "
                            "фамилия «ИД»"),
             QStringLiteral("петля у 1 — пар: 1; фамилия «СИ»"),
             QStringLiteral("штрих 6–8 — пар: 2; имя «Н» и отчество «П»; отчество «ПЕ»"),
         })
        QVERIFY2(lines.contains(expected), qPrintable(expected + "\n" + window->text()));
    // clang-format on
    // The pairs, those drawing nothing in brackets.
    QVERIFY2(window->text().contains("25 51 15 52 (20) (01) 15 51 13 31 16 68"),
             qPrintable(window->text()));
    // Nothing here gave nothing.
    QVERIFY(!window->text().contains(tormela::gui::gaveNothingMark()));
    // Escape closes it, and the shortcut opens it again.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->browser(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // press() sends keys to the focused widget, so the main window has to be active again. The
    // pointer kept from before is used afterwards: closing only hides the window, and the shortcut
    // shows the same one.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    press(ExplainKeys);
    QVERIFY(window->isVisible());
}

void FigureCommandsTest::explanationMarksWhatGaveNothing() {
    setPerson({"25.12.2015", "Иван", "ПEТР", "СИДОРОВ!"}); // Latin E in the patronymic
    build();
    press(ExplainKeys);
    auto* window = m_window->commands()->explanationWindow();
    QVERIFY(window);
    const QStringList lines = window->text().split(u'\n');
    const QString mark = tormela::gui::gaveNothingMark();
    for (const QString& expected : {mark + "«в» → ничего: строчная буква, нужна заглавная «В»",
                                    mark + "«а» → ничего: строчная буква, нужна заглавная «А»",
                                    mark + "«E» → ничего: латинская буква, похожая на русскую «Е»",
                                    mark + "«!» → ничего: этого знака нет в таблице букв",
                                    QString("«И» → 1"), QString("«Т» → 2")})
        QVERIFY2(lines.contains(expected), qPrintable(expected + "\n" + window->text()));
    // The count runs over the whole text, so it also shows that the dots in the date are not
    // marked: they are separators, not characters that gave nothing.
    QCOMPARE(window->text().count(mark), 5); // в, а, н, E, !
    // The marked lines stand out in colour and weight too.
    QVERIFY(window->browser()->toHtml().contains("#c00000"));
}

void FigureCommandsTest::explanationFollowsTheBuildsNotTheBoxes() {
    build();
    press(ExplainKeys);
    auto* window = m_window->commands()->explanationWindow();
    QVERIFY(window);
    const QString before = window->text();
    control<QLineEdit>("Name_1")->setText(QStringLiteral("ЯША"));
    QCOMPARE(window->text(), before);
    // The open explanation is refreshed by the Build itself; the shortcut is not pressed again.
    build();
    QVERIFY(window->text().contains("Имя «ЯША»"));
    QVERIFY(!window->text().contains("Имя «ИВАН»"));
    // Нет clears the canvas: the explanation of what is gone closes, and the command says
    // there is no figure.
    QVERIFY(window->isVisible());
    QTest::mouseClick(control<QPushButton>("SavePic"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    // The Нет step leaves its question in the record; clearing it lets the next check count only
    // the refusal.
    m_boxes.shown.clear();
    press(ExplainKeys);
    QCOMPARE(m_boxes.shown.size(), 1);
    QVERIFY(!window->isVisible());
}

void FigureCommandsTest::canvasMenuFromMouseAndKeyboard_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("right button") << "mouse";
    QTest::newRow("Shift+F10") << "shift+f10";
    QTest::newRow("Menu key") << "menu";
}

void FigureCommandsTest::canvasMenuFromMouseAndKeyboard() {
    QFETCH(QString, how);
    build();
    auto* canvas = m_window->canvas();
    // The keyboard rows send their keys straight to the canvas, and the mouse row sends it a
    // ready-made context menu event.
    canvas->setFocus();
    if (how == "mouse") {
        const QPoint at(100, 120);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->mapToGlobal(at));
        QApplication::sendEvent(canvas, &event);
    } else if (how == "shift+f10") {
        QTest::keyClick(canvas, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        QTest::keyClick(canvas, Qt::Key_Menu);
    }
    // The menu is a child of the canvas, not of the main window, which keeps the count of direct
    // children below unchanged.
    QMenu* menu = canvas->findChild<QMenu*>("FigureMenu");
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!menu->accessibleName().isEmpty());
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{"Сохранить рисунок как…", "Копировать рисунок", "Печать…",
                                 "Расшифровка…", "Исправить ввод"}));
    QCOMPARE(menu->actions()[0]->shortcut(), SaveAsKeys);
    QCOMPARE(menu->actions()[1]->shortcut(), CopyKeys);
    QCOMPARE(menu->actions()[2]->shortcut(), PrintKeys);
    QCOMPARE(menu->actions()[3]->shortcut(), ExplainKeys);
    // The window's own controls stay 23 while the menu is open.
    QCOMPARE(m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 23);
    // The keyboard picks a command from it: the fourth, the explanation.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    // Nothing is highlighted when the menu opens, so the first Down lands on the first entry and
    // the fourth on the explanation. A new entry placed above it would shift this choice.
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(m_window->commands()->explanationWindow());
    QVERIFY(m_window->commands()->explanationWindow()->isVisible());
}

void FigureCommandsTest::canvasToolTipNamesTheCommandsAndTheElements() {
    auto* canvas = m_window->canvas();
    for (const char* named :
         {"Сохранить рисунок как…", "Копировать рисунок", "Печать…", "Расшифровка…", "Shift+F10"})
        QVERIFY2(canvas->toolTip().contains(QString::fromUtf8(named)),
                 qPrintable(canvas->toolTip()));
    for (const QKeySequence& keys : {SaveAsKeys, CopyKeys, PrintKeys, ExplainKeys})
        QVERIFY(canvas->toolTip().contains(keys.toString(QKeySequence::NativeText)));

    // Sends the tooltip event directly instead of waiting for the mouse to rest, and returns the
    // text shown, or an empty string if no tooltip is visible.
    auto hover = [&](QPoint pixel) {
        QHelpEvent event(QEvent::ToolTip, pixel, canvas->mapToGlobal(pixel));
        QApplication::sendEvent(canvas, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Before a Build the canvas names its commands.
    QCOMPARE(hover({266, 166}), canvas->toolTip());
    build();
    // Over stroke 2–5, between nodes 2 and 5 (away from 1–6, which crosses it); over the loop
    // at 1 that the surname's С, И draw.
    QCOMPARE(hover({266, 120}), QStringLiteral("штрих 2–5 — пар: 2; дата «25»; дата «52»"));
    // Integer division turns twips into pixels: 800 / 15 is 53 and 1000 / 15 is 66.
    QCOMPARE(hover({800 / 15, 1000 / 15}), QStringLiteral("петля у 1 — пар: 1; фамилия «СИ»"));
    // Blank canvas inside a built figure falls back to the text that names the commands.
    QCOMPARE(hover({8500 / 15, 8500 / 15}), canvas->toolTip());
    QToolTip::hideText();
}

// The way later commands come in: one call, and the menu, the tooltip and the shortcut have it.
void FigureCommandsTest::anAddedCommandJoinsTheMenuTheTooltipAndTheShortcuts() {
    int opened = 0, added = 0;
    auto* commands = m_window->commands();
    // A command added through windowCommands() runs at any time, while one added through
    // commands() is refused with a message until there is a figure.
    m_window->windowCommands()->addCommand(
        "Картотека…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), [&] { ++opened; });
    commands->addCommand("Добавить в картотеку", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
                         [&] { ++added; });
    QVERIFY(m_window->canvas()->toolTip().contains("Картотека…"));
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)); // needs no figure
    QCOMPARE(opened, 1);
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)); // needs one: there is none yet
    QCOMPARE(added, 0);
    // One box in all: the refusal of the second command. The first one ran without showing any.
    QCOMPARE(m_boxes.shown.size(), 1);
    build();
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    QCOMPARE(added, 1);
    QMenu* menu =
        m_window->windowCommands()->showMenu(m_window->canvas()->mapToGlobal(QPoint(10, 10)));
    // The five built-in entries and the two added above.
    QCOMPARE(menu->actions().size(), 7);
    QCOMPARE(menu->actions().last()->text(), QStringLiteral("Добавить в картотеку"));
    QCOMPARE(m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 23);
    menu->close();
}

TORMELA_QT_TEST_MAIN(QApplication, FigureCommandsTest)

#include "figure_commands_test.moc"
