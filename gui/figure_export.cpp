// One person's Build without a window.
#include "gui/figure_export.h"

#include "core/svg_document.h"
#include "gui/atomic_file.h"
#include "gui/gui_texts.h"
#include "gui/image_files.h"
#include "gui/text_conversion.h"
#include "gui/twips.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStringList>

#include <exception>

namespace tormela::gui {
namespace {

std::uint32_t rgbOf(const QColor& color) {
    return color.rgb() & 0xFFFFFF;
}

// The figure's own texts seen as a person, not copies of them: a long name is held once less.
Person viewOfInputs(const Figure& figure) {
    const FigureInputs& in = figure.Inputs;
    return {viewAsQString(in.DateText), viewAsQString(in.FirstName), viewAsQString(in.Patronymic),
            viewAsQString(in.Surname)};
}

std::string svgDocument(const Figure& figure, const RasterSurface::Colors& colors) {
    const Person person = viewOfInputs(figure);
    const QString title = figureTitle(person.date, person.name, person.patronymic, person.surname);
    const QString details = figureDetails(person.date, person.name, person.patronymic,
                                          person.surname, viewAsQString(figure.DigitSequence));
    return FigureSvg(figure, {rgbOf(colors.background), rgbOf(colors.drawing), rgbOf(colors.fill)},
                     viewOf(title), viewOf(details));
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

Figure makeFigure(const Person& person) {
    return MakeFigure({toU16String(person.date), toU16String(person.name),
                       toU16String(person.patronymic), toU16String(person.surname)});
}

Person personOf(const Figure& figure) {
    const FigureInputs& in = figure.Inputs;
    return {toQString(in.DateText), toQString(in.FirstName), toQString(in.Patronymic),
            toQString(in.Surname)};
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

RenderResult renderPerson(const Person& person, const std::optional<Output>& output,
                          const RasterSurface::Colors& colors) {
    std::optional<Figure> figure;
    RenderResult failed;
    try {
        figure = makeFigure(person);
    } catch (const std::exception& failure) {
        failed.error = runTimeErrorMessage(failure);
    } catch (...) {
        failed.error = runTimeErrorMessage();
    }
    return figure ? renderFigure(*figure, output, colors) : failed;
}

RenderResult renderFigure(const Figure& figure, const std::optional<Output>& output,
                          const RasterSurface::Colors& colors) {
    if (!output || figure.Stopped())
        return renderResult(figure);
    // The file is written before the captions are copied for the result, so that a long
    // name's caption is not held twice while the writer holds its own buffers.
    std::optional<QString> error;
    QString failure;
    try {
        error = formatInfo(output->format).writeFigure(figure, output->path, colors);
    } catch (const std::exception& thrown) {
        failure = runTimeErrorMessage(thrown);
    } catch (...) {
        failure = runTimeErrorMessage();
    }
    RenderResult result = renderResult(figure);
    if (!failure.isEmpty())
        result.error = failure;
    else if (error)
        result.error = writeFailureMessage(output->path, *error);
    return result;
}

PngDetails figurePngDetails(const Figure& figure, const RasterSurface::Colors& colors) {
    const Person person = viewOfInputs(figure);
    // Views of the figure's own texts, handed over in parts and never joined: the writer
    // takes a long name in pieces.
    return {{{QStringLiteral("Title"),
              {},
              figureTitleParts(person.date, person.name, person.patronymic, person.surname)},
             {QStringLiteral("Description"),
              {},
              figureDetailsParts(person.date, person.name, person.patronymic, person.surname,
                                 viewAsQString(figure.DigitSequence))}},
            canvasPalette(colors)};
}

QList<QRgb> canvasPalette(const RasterSurface::Colors& colors) {
    return {colors.background.rgb(), colors.drawing.rgb(), colors.fill.rgb()};
}

std::optional<QString> writeFigurePng(const Figure& figure, const QString& path,
                                      const RasterSurface::Colors& colors) {
    return writeImageFile(rasterOf(figure, colors).image(), path, OutputFormat::Png,
                          figurePngDetails(figure, colors));
}

std::optional<QString> writeFigureBmp(const Figure& figure, const QString& path,
                                      const RasterSurface::Colors& colors) {
    return writeImageFile(rasterOf(figure, colors).image(), path, OutputFormat::Bmp);
}

std::optional<QString> writeFigureSvg(const Figure& figure, const QString& path,
                                      const RasterSurface::Colors& colors) {
    // Written from the document's own bytes: a long name's file is not copied once more.
    const std::string document = svgDocument(figure, colors);
    return writeFileAtomically(path, [&](QIODevice& device) -> std::optional<QString> {
        if (writeAll(device, document.data(), qint64(document.size())))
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
    const std::string document = svgDocument(figure, colors);
    return QByteArray(document.data(), qsizetype(document.size()));
}

QImage figureImage(const Person& person, const RasterSurface::Colors& colors) {
    return figureImage(makeFigure(person), colors);
}

QByteArray figureSvg(const Person& person, const RasterSurface::Colors& colors) {
    return figureSvg(makeFigure(person), colors);
}

} // namespace tormela::gui
