// One person's Build without a window.
#include "person_render.h"

#include "atomic_file.h"
#include "messages.h"
#include "svg_surface.h"
#include "twips.h"

#include <QDir>
#include <QIODevice>

#include <exception>
#include <variant>

namespace tormela::render {
namespace {

// Each format with its file extension, which is also the name Qt's image writer knows it by.
constexpr std::pair<OutputFormat, const char*> Formats[] = {
    {OutputFormat::Svg, "svg"}, {OutputFormat::Png, "png"}, {OutputFormat::Bmp, "bmp"}};

// The form of a Build without a window: the person's texts in, captions and messages out.
class HeadlessForm : public BuildForm {
public:
    // Keeps references, so the person and the result must outlive the form. What Build sets goes
    // straight into the result: captions and messages given before an exception are still there
    // when renderPerson returns.
    HeadlessForm(const Person& person, RenderResult& result) : m_person(person), m_result(result) {}

    std::u16string DateText() const override { return m_person.date.toStdU16String(); }
    std::u16string FirstName() const override { return m_person.name.toStdU16String(); }
    std::u16string Patronymic() const override { return m_person.patronymic.toStdU16String(); }
    std::u16string Surname() const override { return m_person.surname.toStdU16String(); }
    void SetDateCaption(const std::u16string& caption) override {
        m_result.dateCaption = QString::fromStdU16String(caption);
    }
    void SetNamesCaption(const std::u16string& caption) override {
        m_result.namesCaption = QString::fromStdU16String(caption);
    }
    void ShowMessage(const std::u16string& text) override {
        m_result.messages.append(QString::fromStdU16String(text));
    }

private:
    const Person& m_person;
    RenderResult& m_result;
};

// Captions only: nothing is drawn anywhere.
class NullSurface : public DrawingSurface {
public:
    void Cls() override {}
    void SetFillStyle(FillStyle) override {}
    std::int16_t DrawWidth() const override { return 1; }
    void Circle(float, float, float) override {}
    void Line(float, float, float, float) override {}
};

QString describe(const Person& person, const QString& digitSequence) {
    // One arg() call with all five texts fills the places in a single pass. A name that itself
    // holds %2 stays as typed; chained calls would put the next text into it.
    return QStringLiteral("Дата рождения: %1\nИмя: %2\nОтчество: %3\nФамилия: %4\nЦифры: %5")
        .arg(person.date, person.name, person.patronymic, person.surname, digitSequence);
}

// Hands the writing to writeFileAtomically as a callback: nullopt means written, a string is the
// reason of the failure. The device's error is read at once after the failed write, while it still
// tells of it.
std::optional<QString> writeSvg(const SvgSurface& svg, const Person& person,
                                const QString& digitSequence, const QString& path) {
    const QString title = QStringLiteral("Тормела: %1 %2 %3, %4")
                              .arg(person.name, person.patronymic, person.surname, person.date);
    return ui::writeFileAtomically(path, [&](QIODevice& device) -> std::optional<QString> {
        if (svg.write(device, title, describe(person, digitSequence)))
            return std::nullopt;
        return device.errorString();
    });
}

} // namespace

// Takes the extension without its dot and in either case: PNG gives Png. A name outside the table
// gives nullopt.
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

RenderResult renderPerson(const Person& person, const std::optional<Output>& output,
                          const ui::RasterSurface::Colors& colors) {
    RenderResult result;
    HeadlessForm form(person, result);
    FigureState state;
    // Starts as NullSurface, the first alternative. The variant owns the surface for the whole
    // call, and exactly one kind is made.
    std::variant<NullSurface, SvgSurface, ui::RasterSurface> surface;
    if (!output)
        surface.emplace<NullSurface>();
    else if (output->format == OutputFormat::Svg)
        surface.emplace<SvgSurface>(colors);
    else
        surface.emplace<ui::RasterSurface>(ui::canvasPixelSize(), colors);
    // The lambda's return type is spelled out because visit needs the same type from every
    // alternative. The reference points into the variant, so the surface must not be replaced
    // after this line.
    DrawingSurface& drawing = std::visit([](auto& s) -> DrawingSurface& { return s; }, surface);

    BuildResult build;
    try {
        build = Build(form, drawing, state);
    } catch (const std::exception& error) {
        result.error = ui::runTimeErrorMessage(error);
        return result;
    }
    result.outcome = build.Outcome;
    // Without an output the captions and messages are the whole result. A stopped Build has no
    // finished figure, so no file is written and an existing one at the path is not touched.
    if (!output || result.outcome == BuildOutcome::Stopped)
        return result;

    const QString digits = QString::fromStdU16String(build.DigitSequence);
    // The test on the format is the one that chose the surface above, so std::get finds the
    // alternative it names; were the two to differ, it would throw outside the try block.
    const std::optional<QString> error =
        output->format == OutputFormat::Svg
            ? writeSvg(std::get<SvgSurface>(surface), person, digits, output->path)
            : ui::writeImageFile(std::get<ui::RasterSurface>(surface).image(), output->path,
                                 qPrintable(extensionOf(output->format)));
    // A failed write sets the error but leaves the outcome as Build gave it: callers have to look
    // at both.
    if (error)
        result.error = ui::writeFailureMessage(output->path, *error);
    return result;
}

} // namespace tormela::render
