// One person's Build without a window.
#include "gui/figure_export.h"

#include "gui/atomic_file.h"
#include "gui/gui_texts.h"
#include "gui/image_files.h"
#include "gui/null_surface.h"
#include "gui/svg_surface.h"
#include "gui/text_conversion.h"
#include "gui/twips.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStringList>

#include <exception>
#include <variant>

namespace tormela::gui {
namespace {

// Each format with its file extension, which is also the name Qt's image writer knows it by.
constexpr std::pair<OutputFormat, const char*> Formats[] = {
    {OutputFormat::Svg, "svg"}, {OutputFormat::Png, "png"}, {OutputFormat::Bmp, "bmp"}};

// The form of a Build without a window: the person's texts in, captions and messages out.
class HeadlessForm : public BuildForm {
public:
    HeadlessForm(const Person& person, RenderResult& result) : m_person(person), m_result(result) {}

    std::u16string DateText() const override { return toU16String(m_person.date); }
    std::u16string FirstName() const override { return toU16String(m_person.name); }
    std::u16string Patronymic() const override { return toU16String(m_person.patronymic); }
    std::u16string Surname() const override { return toU16String(m_person.surname); }
    void SetDateCaption(const std::u16string& caption) override {
        m_result.dateCaption = toQString(caption);
    }
    void SetNamesCaption(const std::u16string& caption) override {
        m_result.namesCaption = toQString(caption);
    }
    void ShowMessage(BuildMessage message) override {
        m_result.messages.append(buildMessageText(message));
    }

private:
    const Person& m_person;
    RenderResult& m_result;
};

bool writeSvgDocument(const SvgSurface& svg, const Person& person, const QString& digitSequence,
                      QIODevice& device) {
    const QString title = figureTitle(person.date, person.name, person.patronymic, person.surname);
    const QString details =
        figureDetails(person.date, person.name, person.patronymic, person.surname, digitSequence);
    return svg.write(device, title, details);
}

std::optional<QString> writeSvg(const SvgSurface& svg, const Person& person,
                                const QString& digitSequence, const QString& path) {
    return writeFileAtomically(path, [&](QIODevice& device) -> std::optional<QString> {
        if (writeSvgDocument(svg, person, digitSequence, device))
            return std::nullopt;
        return device.errorString();
    });
}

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

RenderResult buildPerson(const Person& person, DrawingSurface& surface, QString* digitSequence) {
    RenderResult result;
    HeadlessForm form(person, result);
    FigureState state;
    BuildResult build;
    try {
        build = Build(form, surface, state);
    } catch (const std::exception& error) {
        result.error = runTimeErrorMessage(error);
        return result;
    } catch (...) {
        result.error = runTimeErrorMessage();
        return result;
    }
    result.outcome = build.Outcome;
    if (digitSequence)
        *digitSequence = toQString(build.DigitSequence);
    return result;
}

RenderResult renderPerson(const Person& person, const std::optional<Output>& output,
                          const RasterSurface::Colors& colors) {
    std::variant<NullSurface, SvgSurface, RasterSurface> surface;
    if (!output)
        surface.emplace<NullSurface>();
    else if (output->format == OutputFormat::Svg)
        surface.emplace<SvgSurface>(colors);
    else
        surface.emplace<RasterSurface>(canvasPixelSize(), colors);
    DrawingSurface& drawing = std::visit([](auto& s) -> DrawingSurface& { return s; }, surface);

    QString digits;
    RenderResult result = buildPerson(person, drawing, &digits);
    if (!output || result.failed())
        return result;

    const PngDetails png = {
        {{QStringLiteral("Title"),
          figureTitle(person.date, person.name, person.patronymic, person.surname)},
         {QStringLiteral("Description"),
          figureDetails(person.date, person.name, person.patronymic, person.surname, digits)}},
        {colors.background.rgb(), colors.drawing.rgb(), colors.fill.rgb()}};
    const std::optional<QString> error =
        output->format == OutputFormat::Svg
            ? writeSvg(std::get<SvgSurface>(surface), person, digits, output->path)
            : writeImageFile(std::get<RasterSurface>(surface).image(), output->path,
                             qPrintable(extensionOf(output->format)), png);
    if (error)
        result.error = writeFailureMessage(output->path, *error);
    return result;
}

QImage figureImage(const Person& person, const RasterSurface::Colors& colors) {
    RasterSurface surface(canvasPixelSize(), colors);
    if (buildPerson(person, surface).failed())
        return {};
    // As writeImageFile stores it.
    return surface.image().convertToFormat(QImage::Format_RGB32);
}

QByteArray figureSvg(const Person& person, const RasterSurface::Colors& colors) {
    SvgSurface surface(colors);
    QString digits;
    if (buildPerson(person, surface, &digits).failed())
        return {};
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    if (!writeSvgDocument(surface, person, digits, buffer))
        return {};
    return document;
}

} // namespace tormela::gui
