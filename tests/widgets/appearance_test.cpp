// How the window looks and reads: the canvas's sunken border, a readable title, and Qt's
// own texts in Russian.
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/canvas.h"
#include "widgets/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(const QColor& color) {
    // Undoes the sRGB curve of a channel from 0 to 1: a straight line for very dark values, a
    // power above them. Black comes out as 0 and white as 1.
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// The lighter colour goes on top, so the order of the arguments doesn't matter and the result is
// at least 1. Black and white give 1.05 / 0.05 = 21.
double contrast(const QColor& first, const QColor& second) {
    const double a = luminance(first), b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

class AppearanceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_window.reset(); }
    void canvasHasASunkenBorderOverItsEdge();
    void titleIsReadable();
    void textBoxMenuIsRussian();

private:
    tormela::test::ScriptedMessageBoxes m_boxes;
    tormela::test::ScriptedFileDialogs m_dialogs;
    std::unique_ptr<tormela::widgets::MainWindow> m_window;
};

void AppearanceTest::init() {
    m_window = std::make_unique<tormela::widgets::MainWindow>(m_boxes, QString(), m_dialogs);
    m_window->show();
    // Being exposed is enough here: the one click is sent straight to its button, and no test
    // needs the keyboard focus.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void AppearanceTest::canvasHasASunkenBorderOverItsEdge() {
    QTest::mouseClick(m_window->findChild<QPushButton*>("GetTormela"), Qt::LeftButton);
    tormela::widgets::Canvas* canvas = m_window->canvas();
    // grab() paints the widget with its border, while image() is the drawing alone. Both get the
    // same pixel format, so that only colours can differ.
    const QImage painted = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage image = canvas->image().convertToFormat(QImage::Format_RGB32);
    // The last column also serves as the last row below, which holds only for a square canvas.
    const int last = painted.width() - 1, middle = painted.height() / 2;
    QCOMPARE(painted.size(), image.size());

    // Two pixels each side: at the top and left darker than at the bottom and right, and the
    // outer line of each side distinct from its inner one.
    struct Side {
        const char* name;
        QPoint outer, inner;
    };
    const Side darkSides[] = {{"left", {0, middle}, {1, middle}},
                              {"top", {middle, 0}, {middle, 1}}};
    const Side lightSides[] = {{"right", {last, middle}, {last - 1, middle}},
                               {"bottom", {middle, last}, {middle, last - 1}}};
    for (const Side& dark : darkSides) {
        for (const Side& light : lightSides) {
            // Pointers to members pair outer line with outer and inner with inner, so two dark
            // sides, two light sides and two lines make eight comparisons.
            for (auto line : {&Side::outer, &Side::inner}) {
                const QColor darker = painted.pixelColor(dark.*line);
                const QColor lighter = painted.pixelColor(light.*line);
                QVERIFY2(
                    luminance(darker) < luminance(lighter),
                    qPrintable(QString("%1 %2 vs %3 %4")
                                   .arg(dark.name, darker.name(), light.name, lighter.name())));
            }
        }
        QVERIFY(painted.pixelColor(dark.outer) != painted.pixelColor(dark.inner));
    }
    QVERIFY(painted.pixelColor(1, 1) != tormela::gui::canvasColors().background);
    // Inside the border the drawing area is the image itself, from the widget's 0,0.
    QCOMPARE(painted.copy(2, 2, last - 3, last - 3), image.copy(2, 2, last - 3, last - 3));
}

void AppearanceTest::titleIsReadable() {
    const auto* title = m_window->findChild<QLabel*>("Label1");
    const QPalette palette = title->palette();
    // Takes the colours from the palette rather than from painted pixels, where smoothed glyph
    // edges would blur the result. The 4.5 below is the guidelines' minimum for text of normal
    // size.
    const double ratio =
        contrast(palette.color(QPalette::WindowText), palette.color(QPalette::Window));
    QVERIFY2(ratio >= 4.5, qPrintable(QString("%1:1").arg(ratio, 0, 'f', 2)));
}

void AppearanceTest::textBoxMenuIsRussian() {
    // The caller owns the menu that createStandardContextMenu makes, so the smart pointer has to
    // delete it.
    std::unique_ptr<QMenu> menu(
        m_window->findChild<QLineEdit*>("Fam")->createStandardContextMenu());
    QStringList texts;
    // An action's text may hold a mnemonic mark and, after a tab, its shortcut. Both are cut off,
    // since the Latin letters of a shortcut such as Ctrl+C would fail the check for Cyrillic.
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().remove(u'&').section(u'\t', 0, 0);
    // Without the count an empty menu would pass, as the loop below would have nothing to check.
    QCOMPARE(texts.size(), 7);
    for (const QString& text : texts)
        QVERIFY2(text.contains(QRegularExpression("^[А-Яа-яЁё ]+$")), qPrintable(text));
}

TORMELA_QT_TEST_MAIN(QApplication, AppearanceTest)

#include "appearance_test.moc"
