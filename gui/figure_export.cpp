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

// Each format with its file extension, which is also the name Qt's image writer knows it by.
constexpr std::pair<OutputFormat, const char*> Formats[] = {
    {OutputFormat::Svg, "svg"}, {OutputFormat::Png, "png"}, {OutputFormat::Bmp, "bmp"}};

std::uint32_t rgbOf(const QColor& color) {
    return color.rgb() & 0xFFFFFF;
}

QByteArray svgDocument(const Figure& figure, const RasterSurface::Colors& colors) {
    const Person person = personOf(figure);
    const QString title = figureTitle(person.date, person.name, person.patronymic, person.surname);
    const QString details = figureDetails(person.date, person.name, person.patronymic,
                                          person.surname, toQString(figure.DigitSequence));
    const std::string document =
        FigureSvg(figure, {rgbOf(colors.background), rgbOf(colors.drawing), rgbOf(colors.fill)},
                  toU16String(title), toU16String(details));
    return QByteArray(document.data(), qsizetype(document.size()));
}

// The canvas's picture of the figure, drawn as the window draws it.
RasterSurface rasterOf(const Figure& figure, const RasterSurface::Colors& colors) {
    RasterSurface surface(canvasPixelSize(), colors);
    FigureState state;
    DrawRingGrid(surface);
    DrawFigurePairs(figure, surface, state);
    return surface;
}

// Characters no file name may hold here or on Windows, where the file may be copied to.
bool forbiddenInFileName(QChar character) {
    return isInvisibleMark(character.unicode()) || QStringView(u"/\\:*?\"<>|").contains(character);
}

// File systems count a name's bytes, not its letters: a Cyrillic letter takes two.
constexpr qsizetype MaxFileNameBytes = 255;

} // namespace

std::optional<OutputFormat> formatFromName(const QString& name) {
    for (const auto& [format, extension] : Formats)
        if (name.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return format;
    return std::nullopt;
}

QString extensionOf(OutputFormat format) {
    for (const auto& [known, extension] : Formats)
        if (known == format)
            return QLatin1String(extension);
    return {};
}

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
    RenderResult result = renderResult(figure);
    if (!output || result.failed())
        return result;
    std::optional<QString> error;
    try {
        if (output->format == OutputFormat::Svg) {
            const QByteArray document = svgDocument(figure, colors);
            error =
                writeFileAtomically(output->path, [&](QIODevice& device) -> std::optional<QString> {
                    if (writeAll(device, document.constData(), document.size()))
                        return std::nullopt;
                    return device.errorString();
                });
        } else {
            const Person person = personOf(figure);
            const PngDetails png = {
                {{QStringLiteral("Title"),
                  figureTitle(person.date, person.name, person.patronymic, person.surname)},
                 {QStringLiteral("Description"),
                  figureDetails(person.date, person.name, person.patronymic, person.surname,
                                toQString(figure.DigitSequence))}},
                {colors.background.rgb(), colors.drawing.rgb(), colors.fill.rgb()}};
            error = writeImageFile(rasterOf(figure, colors).image(), output->path,
                                   qPrintable(extensionOf(output->format)), png);
        }
    } catch (const std::exception& failure) {
        result.error = runTimeErrorMessage(failure);
        return result;
    } catch (...) {
        result.error = runTimeErrorMessage();
        return result;
    }
    if (error)
        result.error = writeFailureMessage(output->path, *error);
    return result;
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
    return svgDocument(figure, colors);
}

QImage figureImage(const Person& person, const RasterSurface::Colors& colors) {
    return figureImage(makeFigure(person), colors);
}

QByteArray figureSvg(const Person& person, const RasterSurface::Colors& colors) {
    return figureSvg(makeFigure(person), colors);
}

namespace {

// The file name with each part cut to the given number of characters, never inside a
// surrogate pair.
QString fileNameWithParts(const Person& person, const QString& suffix, qsizetype partLength) {
    QStringList parts;
    for (const QString& part : {person.surname, person.name, person.patronymic, person.date}) {
        qsizetype length = std::min(part.size(), partLength);
        if (length > 0 && length < part.size() && part[length - 1].isHighSurrogate())
            --length;
        QString safe;
        for (QChar character : part.left(length))
            safe += forbiddenInFileName(character) ? QChar(u'_') : character;
        safe = safe.simplified();
        if (!safe.isEmpty())
            parts << safe;
    }
    QString base = parts.join(u' ');
    // A leading full stop would hide the file; trailing ones and blanks Windows drops.
    while (base.startsWith(u'.'))
        base[0] = u'_';
    while (base.endsWith(u'.') || base.endsWith(u' '))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("tormela");
    return base + suffix;
}

} // namespace

QString figureFileName(const Person& person, const QString& extension) {
    // Long names are cut to 40 characters a part, and further where the name's bytes would
    // not fit in a file system's 255.
    const QString suffix = u'.' + extension;
    for (qsizetype partLength = 40; partLength > 1; --partLength) {
        const QString name = fileNameWithParts(person, suffix, partLength);
        if (QFile::encodeName(name).size() <= MaxFileNameBytes)
            return name;
    }
    return fileNameWithParts(person, suffix, 1);
}

} // namespace tormela::gui
