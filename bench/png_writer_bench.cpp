// The figure's PNG at each zlib level and row filter: time and bytes, to choose the
// writer's settings. The image is a real figure on the canvas's colours. Then the texts of a
// person with a 1,000,000-letter name (random capitals): compressed by zlib at each level and
// strategy, alone and in pieces on threads, and the whole PNG as the writer makes it.
#include "core/build_command.h"
#include "gui/figure_export.h"
#include "gui/png_writer.h"
#include "gui/raster_surface.h"
#include "gui/twips.h"
#include "tests/support/fake_form.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QThreadPool>
#include <QtConcurrent>

#include <benchmark/benchmark.h>

#include <png.h>
#include <random>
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

// The PNG details of a person whose first name is a million random capitals, and the UTF-8
// of its title and description.
const tormela::gui::PngDetails& longDetails() {
    static const tormela::Figure figure = [] {
        std::mt19937 random(21);
        std::uniform_int_distribution<int> letter(0, 32);
        QString name;
        for (int i = 0; i < 1000000; ++i) {
            const int l = letter(random);
            name += l == 32 ? QChar(u'Ё') : QChar(char16_t(u'А' + l));
        }
        return tormela::gui::makeFigure({"25.12.2015", name, "ПЕТРОВИЧ", "СИДОРОВ"});
    }();
    static const tormela::gui::PngDetails details =
        tormela::gui::figurePngDetails(figure, tormela::gui::canvasColors());
    return details;
}

const std::vector<QByteArray>& longTexts() {
    static const std::vector<QByteArray> texts = [] {
        std::vector<QByteArray> utf8;
        for (const tormela::gui::ImageText& text : longDetails().texts)
            utf8.push_back(text.parts.join(QString()).toUtf8());
        return utf8;
    }();
    return texts;
}

std::size_t deflated(QByteArrayView in, int level, int strategy, int windowBits, int flush,
                     std::vector<Bytef>& out) {
    z_stream zlib{};
    deflateInit2(&zlib, level, Z_DEFLATED, windowBits, 8, strategy);
    out.resize(deflateBound(&zlib, uLong(in.size())) + 16);
    zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zlib.avail_in = uInt(in.size());
    zlib.next_out = out.data();
    zlib.avail_out = uInt(out.size());
    deflate(&zlib, flush);
    const std::size_t size = zlib.total_out;
    deflateEnd(&zlib);
    return size;
}

// The title and description compressed whole, on one thread.
void longTextsAt(benchmark::State& state) {
    const int level = int(state.range(0)), strategy = int(state.range(1));
    std::vector<Bytef> out;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QByteArray& text : longTexts())
            bytes += deflated(text, level, strategy, MAX_WBITS, Z_FINISH, out);
    }
    state.counters["bytes"] = double(bytes);
}

// The same in independent pieces of that many bytes of UTF-8, on at most that many threads
// (the writer cuts its pieces by UTF-16 units, 49,152 to 131,072 of them).
void longTextsInPieces(benchmark::State& state) {
    const qsizetype piece = state.range(0);
    const int threads = int(state.range(1));
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    std::vector<QByteArrayView> pieces;
    for (const QByteArray& text : longTexts())
        for (qsizetype at = 0; at < text.size(); at += piece)
            pieces.push_back(QByteArrayView(text).sliced(at, std::min(piece, text.size() - at)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QList<std::size_t> sizes = QtConcurrent::blockingMapped<QList<std::size_t>>(
            &pool, pieces.begin(), pieces.end(), [](QByteArrayView in) {
                thread_local std::vector<Bytef> out;
                return deflated(in, Z_BEST_SPEED, Z_DEFAULT_STRATEGY, -MAX_WBITS, Z_SYNC_FLUSH,
                                out);
            });
        bytes = 0;
        for (std::size_t size : sizes)
            bytes += size;
    }
    state.counters["bytes"] = double(bytes);
}

// The long person's PNG as the writer makes it, its pieces on the calling thread and at most
// that many of the pool's.
void longPng(benchmark::State& state) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        tormela::gui::writePng(buffer, figure(), longDetails());
        bytes = data.size();
    }
    pool.setMaxThreadCount(threads);
    state.counters["bytes"] = double(bytes);
}

} // namespace

BENCHMARK(longTextsAt)
    ->ArgNames({"level", "strategy"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 8, 9}, {Z_DEFAULT_STRATEGY}})
    ->Args({1, Z_HUFFMAN_ONLY})
    ->Args({1, Z_RLE})
    ->Args({0, Z_DEFAULT_STRATEGY})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(longTextsInPieces)
    ->ArgNames({"bytes", "threads"})
    ->ArgsProduct({{64 << 10, 128 << 10, 512 << 10}, {1, 2, 4, 8, 16}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(longPng)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
