// The figure's PNG at each zlib level and row filter: time and bytes, to choose the
// writer's settings. The image is a real figure on the canvas's colours.
#include "core/build_command.h"
#include "gui/png_writer.h"
#include "gui/raster_surface.h"
#include "gui/twips.h"
#include "tests/support/fake_form.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <png.h>
#include <zlib.h>

namespace {

const QImage& figure() {
    static const QImage image = [] {
        tormela::gui::RasterSurface surface(tormela::gui::canvasPixelSize(),
                                            tormela::gui::canvasColors());
        tormela::test::FakeForm form;
        form.date = u"25.12.2015";
        form.firstName = u"ИВАН";
        form.patronymic = u"ПЕТРОВИЧ";
        form.surname = u"СИДОРОВ";
        tormela::FigureState state;
        tormela::Build(form, surface, state);
        return surface.image();
    }();
    return image;
}

void pngAt(benchmark::State& state) {
    const tormela::gui::PngSettings settings{int(state.range(0)), int(state.range(1)),
                                             int(state.range(2))};
    const auto colours = tormela::gui::canvasColors();
    const tormela::gui::PngDetails details{
        {}, {colours.background.rgb(), colours.drawing.rgb(), colours.fill.rgb()}};
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        tormela::gui::writePng(buffer, figure(), details, settings);
        bytes = data.size();
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

BENCHMARK(pngAt)
    ->ArgNames({"level", "filter", "strategy"})
    ->ArgsProduct({{1, 3, 6, 9},
                   {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_PAETH,
                    PNG_ALL_FILTERS},
                   {Z_DEFAULT_STRATEGY, Z_RLE}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
