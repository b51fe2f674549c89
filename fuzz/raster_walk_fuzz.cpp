// The walk on the real raster surface, drawing each distinct pair once, against drawing
// every pair in order: the same pixels and the same endpoint values, for any sequence.
#include "core/build_command.h"
#include "core/pair_strokes.h"
#include "fuzz/fuzz_input.h"
#include "gui/raster_surface.h"
#include "tests/support/every_element_surface.h"

#include <QGuiApplication>

namespace {

using tormela::gui::RasterSurface;

// Outline, fill and background in three colours, so that any change of order shows.
const RasterSurface::Colors Colours = {Qt::white, Qt::red, Qt::blue};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "raster_walk_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    // Mostly digits, some breaks: the bytes pick from the alphabet.
    static const char16_t alphabet[] = u"1234567895552228880.";
    std::u16string sequence;
    for (std::size_t i = 0; i < size && i < 2000; ++i)
        sequence += alphabet[data[i] % (sizeof(alphabet) / sizeof(char16_t) - 1)];

    RasterSurface collapsed(QSize(601, 601), Colours);
    RasterSurface full(QSize(601, 601), Colours);
    tormela::FigureState collapsedState, fullState;
    tormela::test::walkCollapsedAndFull<RasterSurface>(sequence, collapsed, full, collapsedState,
                                                       fullState);
    FUZZ_CHECK(collapsed.image() == full.image());
    FUZZ_CHECK(collapsedState.StartX == fullState.StartX);
    FUZZ_CHECK(collapsedState.StartY == fullState.StartY);
    FUZZ_CHECK(collapsedState.EndX == fullState.EndX);
    FUZZ_CHECK(collapsedState.EndY == fullState.EndY);
    return 0;
}
