// One person's Build without a window.
#include "gui/figure_export.h"

#include "core/svg_document.h"
#include "gui/atomic_file.h"
#include "gui/gui_texts.h"
#include "gui/image_files.h"
#include "gui/text_conversion.h"
#include "gui/twips.h"

#include <QIODevice>
#include <QStringList>

#include <exception>
#include <functional>
#include <string_view>
#include <vector>

namespace tormela::gui {
namespace {

std::uint32_t rgbOf(const QColor& color) {
    return color.rgb() & 0xFFFFFF;
}

// The figure's title and description as their parts: the translation's words and views of
// the figure's own texts, not copies of them (a long name is held once less), never joined.
struct FigureTextParts {
    QStringList title, details;
};

FigureTextParts figureTextParts(const Figure& figure) {
    const FigureInputs& in = figure.Inputs;
    const QString date = viewAsQString(in.DateText()), name = viewAsQString(in.FirstName()),
                  patronymic = viewAsQString(in.Patronymic()),
                  surname = viewAsQString(in.Surname());
    return {
        figureTitleParts(date, name, patronymic, surname),
        figureDetailsParts(date, name, patronymic, surname, viewAsQString(figure.DigitSequence))};
}

// The figure's document handed to put as it is written: the title and description as their
// parts (the translation's words and views of the figure's own texts), never joined.
bool writeSvgDocument(const Figure& figure, const RasterSurface::Colors& colors,
                      const std::function<bool(std::string_view)>& put) {
    const FigureTextParts texts = figureTextParts(figure);
    const auto views = [](const QStringList& parts) {
        std::vector<std::u16string_view> views;
        views.reserve(std::size_t(parts.size()));
        // constData, not viewOf's utf16(): that would give each borrowed text (the figure's
        // own) units of its own, a copy of the whole name.
        for (const QString& part : parts)
            views.push_back(
                {reinterpret_cast<const char16_t*>(part.constData()), std::size_t(part.size())});
        return views;
    };
    return WriteFigureSvg(figure,
                          {rgbOf(colors.background), rgbOf(colors.drawing), rgbOf(colors.fill)},
                          views(texts.title), views(texts.details), put);
}

// The canvas's picture of the figure, drawn as the window draws it.
RasterSurface rasterOf(const Figure& figure, const RasterSurface::Colors& colors) {
    RasterSurface surface(canvasPixelSize(), colors);
    FigureState state;
    DrawRingGrid(surface);
    DrawFigurePairs(figure, surface, state);
    return surface;
}

} // namespace

Figure makeFigure(const Person& person, FigureCaptions captions) {
    // The figure keeps a share of the person's texts, never a copy: a QString's copy shares
    // its data, which no one can change under it (a change to the caller's detaches first).
    // A text that only borrows its units (QString::fromRawData) is given units of its own by
    // viewOf, so the views always lie in what the kept person owns.
    const auto kept = std::make_shared<Person>(person);
    const std::u16string_view date = viewOf(kept->date), name = viewOf(kept->name),
                              patronymic = viewOf(kept->patronymic),
                              surname = viewOf(kept->surname);
    return MakeFigure(
        FigureInputs::Shared(std::shared_ptr<const Person>(kept), date, name, patronymic, surname),
        captions);
}

Person personOf(const Figure& figure) {
    const FigureInputs& in = figure.Inputs;
    return {toQString(in.DateText()), toQString(in.FirstName()), toQString(in.Patronymic()),
            toQString(in.Surname())};
}

RenderResult renderResult(const Figure& figure) {
    RenderResult result;
    result.outcome = figure.Outcome;
    if (!figure.Stopped()) {
        result.dateCaption = toQString(figure.DateCaption);
        result.namesCaption = toQString(figure.NamesCaption);
    }
    for (BuildMessage message : figure.Messages)
        result.messages.append(buildMessageText(message));
    return result;
}

namespace {

// Writes the figure where the output says, if anywhere; the whole message of a failure.
QString writeOutput(const Figure& figure, const std::optional<Output>& output,
                    const RasterSurface::Colors& colors) {
    if (!output || figure.Stopped())
        return {};
    try {
        if (const auto error = formatInfo(output->format).writeFigure(figure, output->path, colors))
            return writeFailureMessage(output->path, *error);
    } catch (const std::exception& thrown) {
        return runTimeErrorMessage(thrown);
    } catch (...) {
        return runTimeErrorMessage();
    }
    return {};
}

} // namespace

RenderResult renderPerson(const Person& person, const std::optional<Output>& output,
                          const RasterSurface::Colors& colors, RenderCaptions captions) {
    // The captions are as long as the texts: when no one reads them, they are not made,
    // unless the file shows them, and then they are let go once it is written.
    const bool dropped = captions == RenderCaptions::Dropped;
    const bool fileShowsCaptions = output && formatInfo(output->format).showsCaptions;
    std::optional<Figure> figure;
    RenderResult failed;
    try {
        figure = makeFigure(person, dropped && !fileShowsCaptions ? FigureCaptions::Skipped
                                                                  : FigureCaptions::Made);
    } catch (const std::exception& failure) {
        failed.error = runTimeErrorMessage(failure);
    } catch (...) {
        failed.error = runTimeErrorMessage();
    }
    if (!figure)
        return failed;
    const QString error = writeOutput(*figure, output, colors);
    // The figure is this function's own: its digits, as long as the names, are let go before
    // its captions are copied for the result, so that a long name is held at most three times.
    std::u16string().swap(figure->DigitSequence);
    if (dropped) {
        std::u16string().swap(figure->DateCaption);
        std::u16string().swap(figure->NamesCaption);
    }
    RenderResult result = renderResult(*figure);
    result.error = error;
    return result;
}

RenderResult renderFigure(const Figure& figure, const std::optional<Output>& output,
                          const RasterSurface::Colors& colors) {
    // The file is written before the captions are copied for the result, so that a long
    // name's caption is not held twice while the writer holds its own buffers.
    const QString error = writeOutput(figure, output, colors);
    RenderResult result = renderResult(figure);
    result.error = error;
    return result;
}

PngDetails figurePngDetails(const Figure& figure, const RasterSurface::Colors& colors) {
    // Handed over in parts and never joined: the writer takes a long name in pieces.
    FigureTextParts texts = figureTextParts(figure);
    return {{{QStringLiteral("Title"), {}, std::move(texts.title)},
             {QStringLiteral("Description"), {}, std::move(texts.details)}},
            canvasPalette(colors)};
}

QList<QRgb> canvasPalette(const RasterSurface::Colors& colors) {
    return {colors.background.rgb(), colors.drawing.rgb(), colors.fill.rgb()};
}

std::optional<QString> writeFigurePng(const Figure& figure, const QString& path,
                                      const RasterSurface::Colors& colors) {
    // The texts first: a long one is compressed on other threads while the picture is drawn.
    // They outlive the file's writing, so that a helper still at a piece it was outrun on is
    // waited for only once the file is safe on the disk.
    PngDetails details = figurePngDetails(figure, colors);
    PngTexts texts(std::move(details.texts));
    const RasterSurface raster = rasterOf(figure, colors);
    return streamFileAtomically(path, [&](QIODevice& device) {
        return writePng(device, raster.image(), std::move(texts), details.likelyColours);
    });
}

std::optional<QString> writeFigureBmp(const Figure& figure, const QString& path,
                                      const RasterSurface::Colors& colors) {
    return writeImageFile(rasterOf(figure, colors).image(), path, OutputFormat::Bmp);
}

std::optional<QString> writeFigureSvg(const Figure& figure, const QString& path,
                                      const RasterSurface::Colors& colors) {
    // Streamed to the file: a long name's document is never held whole.
    return streamFileAtomically(path, [&](QIODevice& device) -> std::optional<QString> {
        if (writeSvgDocument(figure, colors, [&](std::string_view bytes) {
                return writeAll(device, bytes.data(), qint64(bytes.size()));
            }))
            return std::nullopt;
        return device.errorString();
    });
}

QImage figureImage(const Figure& figure, const RasterSurface::Colors& colors) {
    if (figure.Stopped())
        return {};
    // As writeImageFile stores it.
    return rasterOf(figure, colors).image().convertToFormat(QImage::Format_RGB32);
}

QByteArray figureSvg(const Figure& figure, const RasterSurface::Colors& colors) {
    if (figure.Stopped())
        return {};
    QByteArray document;
    writeSvgDocument(figure, colors, [&](std::string_view bytes) {
        document.append(bytes.data(), qsizetype(bytes.size()));
        return true;
    });
    return document;
}

QImage figureImage(const Person& person, const RasterSurface::Colors& colors) {
    return figureImage(makeFigure(person), colors);
}

QByteArray figureSvg(const Person& person, const RasterSurface::Colors& colors) {
    return figureSvg(makeFigure(person), colors);
}

} // namespace tormela::gui
