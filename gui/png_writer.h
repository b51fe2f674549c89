// Writing an image as a PNG quickly: the figure holds a handful of colours, so it is
// written as a palette image at the bit depth they need, with libpng.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QImage;
class QIODevice;

namespace tormela::gui {

// A text chunk (iTXt, UTF-8): "Title", "Description" and the like.
struct ImageText {
    QString key;
    QString text;
    QStringList parts = {}; // when given, the text is these in order, never joined in memory
};

// What a PNG carries besides its pixels, and the colours it is likely to hold (the
// canvas's), which spare a pass over the image when they are all it holds.
struct PngDetails {
    QList<ImageText> texts;
    QList<QRgb> likelyColours;
};

struct PngSettings {
    // Chosen by measurement (build/bench/png_writer_bench, and instructions counted under
    // callgrind): on the figure, level 1 without a row filter and with run-length matching
    // only is the fastest, and its file is as small as level 3's.
    int compressionLevel = 1;
    int filters = 0x08; // PNG_FILTER_NONE
    int strategy = 3;   // Z_RLE
};

// A PNG's texts, made ready as soon as they are given: a long one's pieces are compressed on
// other threads from then on, so that the image may be drawn meanwhile. They are written
// once; a helper still at a piece when they were written is waited for when they are gone.
class PngTexts {
public:
    explicit PngTexts(QList<ImageText> texts);
    PngTexts(PngTexts&&) noexcept;
    PngTexts& operator=(PngTexts&&) noexcept;
    ~PngTexts();

private:
    struct Work;
    std::unique_ptr<Work> m_work;
    friend std::optional<QString> writePng(QIODevice&, const QImage&, PngTexts&&,
                                           const QList<QRgb>&, PngSettings);
};

// An image of at most 256 colours becomes a palette PNG of exactly those colours; any
// other is written by Qt at 24 bits. Returns the reason of a failure.
std::optional<QString> writePng(QIODevice& device, const QImage& image,
                                const PngDetails& details = {}, PngSettings settings = {});
std::optional<QString> writePng(QIODevice& device, const QImage& image, PngTexts&& texts,
                                const QList<QRgb>& likelyColours, PngSettings settings = {});

} // namespace tormela::gui
