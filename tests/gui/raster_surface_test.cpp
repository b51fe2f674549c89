// The raster surface draws each distinct element once: the picture and the endpoint values
// must be those of drawing every element in the walk's order.
#include "gui/raster_surface.h"

#include "core/build_command.h"
#include "core/pair_strokes.h"
#include "tests/support/every_element_surface.h"
#include "tests/support/qt_test_main.h"

#include <QGuiApplication>
#include <QTest>

#include <random>

using tormela::DrawingSurface;
using tormela::FigureState;
using tormela::gui::RasterSurface;

namespace {

using EveryElement = tormela::test::EveryElementSurface<RasterSurface>;

// Distinct colours, so that the order of overlapping strokes, outlines and fills shows.
const RasterSurface::Colors TestColors = {Qt::white, Qt::red, Qt::blue};

} // namespace

// Walks one digit sequence twice, once on a surface that may draw each pair once and once through
// a wrapper that refuses this, then compares the two images and end states. Fixed rows name the
// overlaps that matter, and random sequences search for orders that the rows miss. Both go through
// compareWalks, which is no slot, so Qt Test does not run it by itself.
class RasterSurfaceTest : public QObject {
    Q_OBJECT

private slots:
    void distinctElementsGiveThePictureOfEveryElement_data();
    void distinctElementsGiveThePictureOfEveryElement();
    void randomSequencesGiveThePictureOfEveryElement();

private:
    static void compareWalks(const std::u16string& sequence);
};

void RasterSurfaceTest::compareWalks(const std::u16string& sequence) {
    RasterSurface collapsed(QSize(601, 601), TestColors);
    RasterSurface full(QSize(601, 601), TestColors);
    EveryElement everyElement(full);
    // The comparison means something only while the two surfaces answer differently; if both
    // agreed, both walks could take the same path and match trivially.
    QVERIFY(collapsed.MayDrawEachPairOnce());
    QVERIFY(!everyElement.MayDrawEachPairOnce());

    FigureState collapsedState, fullState;
    tormela::test::walkCollapsedAndFull(sequence, collapsed, full, collapsedState, fullState);

    QCOMPARE(collapsed.image(), full.image());
    QCOMPARE(collapsedState.StartX, fullState.StartX);
    QCOMPARE(collapsedState.StartY, fullState.StartY);
    QCOMPARE(collapsedState.EndX, fullState.EndX);
    QCOMPARE(collapsedState.EndY, fullState.EndY);
}

// In "2552" the pairs are 2-5, 5-5 and 5-2, so the stroke returns after the loop and the order of
// drawing shows in the overlap.
void RasterSurfaceTest::distinctElementsGiveThePictureOfEveryElement_data() {
    QTest::addColumn<QString>("sequence");
    QTest::newRow("stroke over a loop") << "2552";
    QTest::newRow("then the loop again") << "25525";
    QTest::newRow("loop at 5 crossed by 2-8") << "5528";
    QTest::newRow("reversed strokes") << "121";
    QTest::newRow("breaks") << "25.52 0 55";
    QTest::newRow("no pair") << "1";
    QTest::newRow("nothing to draw") << "0.0";
    QTest::newRow("only a loop last") << "82555";
}

void RasterSurfaceTest::distinctElementsGiveThePictureOfEveryElement() {
    QFETCH(QString, sequence);
    compareWalks(sequence.toStdU16String());
}

void RasterSurfaceTest::randomSequencesGiveThePictureOfEveryElement() {
    // The fixed seed repeats the same sequences from run to run with the same standard library.
    std::mt19937 random(7);
    // Mostly the digits near node 5, where strokes and loops overlap most, with breaks.
    const std::u16string alphabet = u"123456789555222888.0";
    // Both bounds are inclusive, hence the minus one.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(2, 400);
    for (int round = 0; round < 150; ++round) {
        std::u16string sequence;
        for (int i = length(random); i > 0; --i)
            sequence += alphabet[pick(random)];
        compareWalks(sequence);
        // A failed check returns from compareWalks alone, so the loop must ask for the failure
        // itself, to stop and print the sequence.
        if (QTest::currentTestFailed()) {
            qWarning() << "sequence" << QString::fromStdU16String(sequence);
            return;
        }
    }
}

TORMELA_QT_TEST_MAIN(QGuiApplication, RasterSurfaceTest)

#include "raster_surface_test.moc"
