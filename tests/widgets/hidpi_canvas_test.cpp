// At a device pixel ratio of 2 the canvas keeps its drawing at full resolution.
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/canvas.h"
#include "widgets/main_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

class HiDpiCanvasTest : public QObject {
    Q_OBJECT

private slots:
    void canvasDrawsAtTheDevicePixelRatio();
};

void HiDpiCanvasTest::canvasDrawsAtTheDevicePixelRatio() {
    tormela::test::ScriptedMessageBoxes boxes;
    tormela::test::ScriptedFileDialogs dialogs;
    tormela::widgets::MainWindow window(boxes, QString(), dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatioF(), 2.0);
    QTest::mouseClick(window.findChild<QPushButton*>("GetTormela"), Qt::LeftButton);

    const QImage image = window.canvas()->image();
    QCOMPARE(window.canvas()->size(), QSize(601, 601)); // device-independent pixels
    QCOMPARE(image.size(), QSize(1202, 1202));
    QCOMPARE(image.devicePixelRatio(), 2.0);
    // A ring of radius 77 twips is about 10 device pixels wide either way of its centre.
    const QPoint centre(2 * 4000 / 15, 2 * 4000 / 15);
    QCOMPARE(image.pixelColor(centre), QColor(Qt::black));
    QCOMPARE(image.pixelColor(centre + QPoint(8, 0)), QColor(Qt::black));
    QCOMPARE(image.pixelColor(centre + QPoint(14, 0)), tormela::gui::canvasColors().background);
    // What the widget paints is that image, pixel for pixel, inside its border.
    const QImage painted = window.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(painted.size(), image.size());
    QCOMPARE(painted.copy(10, 10, 1180, 1180), image.copy(10, 10, 1180, 1180));
}

TORMELA_QT_TEST_MAIN(QApplication, HiDpiCanvasTest)

#include "hidpi_canvas_test.moc"
