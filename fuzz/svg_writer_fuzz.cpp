// The SVG of a Build on any four texts, parsed back: well-formed XML, one element per
// drawing the Build made, and the title and description as given (with what XML cannot
// carry replaced).
#include "core/build_command.h"
#include "fuzz/fuzz_input.h"
#include "gui/svg_surface.h"
#include "gui/text_conversion.h"
#include "tests/support/fake_form.h"
#include "tests/support/recording_surface.h"

#include <QBuffer>
#include <QXmlStreamReader>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = tormela::fuzz::Texts(data, size, 6);
    tormela::test::FakeForm form;
    form.date = texts[0];
    form.firstName = texts[1];
    form.patronymic = texts[2];
    form.surname = texts[3];
    tormela::gui::SvgSurface svg({Qt::white, Qt::black});
    tormela::FigureState svgState;
    tormela::Build(form, svg, svgState);
    tormela::test::RecordingSurface recording;
    tormela::FigureState recordingState;
    tormela::Build(form, recording, recordingState);

    const QString title = tormela::gui::toQString(texts[4]);
    const QString desc = tormela::gui::toQString(texts[5]);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FUZZ_CHECK(svg.write(buffer, title, desc));

    QXmlStreamReader xml(bytes);
    std::size_t elements = 0;
    int svgElements = 0;
    QString readTitle, readDesc;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"svg")
            ++svgElements;
        else if (name == u"circle" || name == u"line")
            ++elements;
        else if (name == u"title")
            readTitle = xml.readElementText();
        else if (name == u"desc")
            readDesc = xml.readElementText();
    }
    FUZZ_CHECK(!xml.hasError());
    FUZZ_CHECK(svgElements == 1);
    FUZZ_CHECK(elements == recording.Drawings().size());
    FUZZ_CHECK(readTitle == tormela::gui::xmlSafeText(title));
    FUZZ_CHECK(readDesc == tormela::gui::xmlSafeText(desc));
    return 0;
}
