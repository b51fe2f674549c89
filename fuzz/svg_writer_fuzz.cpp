// The SVG of the figure of any four texts, parsed back: well-formed XML, the ring grid and
// each distinct element once, and the title and description as given (with what XML cannot
// carry replaced).
#include "core/figure.h"
#include "core/svg_document.h"
#include "fuzz/fuzz_input.h"
#include "gui/text_conversion.h"

#include <QXmlStreamReader>

namespace {

// What a parser reads back: every unit XML 1.0 cannot carry, and every unpaired surrogate,
// as U+FFFD.
QString readableText(const QString& text) {
    QString safe;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += unit;
            safe += text[++i];
            continue;
        }
        const char16_t code = unit.unicode();
        const bool allowed = code == 0x9 || code == 0xA || code == 0xD ||
                             (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD);
        safe += allowed ? unit : QChar(QChar::ReplacementCharacter);
    }
    return safe;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = tormela::fuzz::Texts(data, size, 6);
    const tormela::Figure figure = tormela::MakeFigure({texts[0], texts[1], texts[2], texts[3]});
    const std::string document = tormela::FigureSvg(figure, {}, texts[4], texts[5]);

    QXmlStreamReader xml(QByteArray::fromStdString(document));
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
    FUZZ_CHECK(elements == 9 + figure.Elements.size());
    FUZZ_CHECK(figure.Elements.size() <= 45);
    FUZZ_CHECK(readTitle == readableText(tormela::gui::toQString(texts[4])));
    FUZZ_CHECK(readDesc == readableText(tormela::gui::toQString(texts[5])));
    return 0;
}
