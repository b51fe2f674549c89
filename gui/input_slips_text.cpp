// The slips of the inputs in words.
#include "gui/input_slips_text.h"

#include "gui/gui_texts.h"
#include "gui/text_conversion.h"

#include <utility>

namespace tormela::gui {
namespace {

constexpr qsizetype MaxLines = 12;

// A character or a field as a line names it: in quotes, or by its code where nothing would
// be seen.
QString shown(const QString& text) {
    if (!text.isEmpty() && text.count(QChar(u' ')) == text.size())
        return QStringLiteral("«%1»").arg(blankCharacterName());
    QString visible;
    for (const QChar c : text) {
        if (c.isSpace() || isInvisibleMark(c.unicode()) || c.category() == QChar::Mark_NonSpacing)
            visible += characterCodeName(c.unicode());
        else
            visible += c;
    }
    return visible == text ? QStringLiteral("«%1»").arg(text) : visible;
}

QString covered(const QString& text, const Slip& slip) {
    return text.mid(qsizetype(slip.Position), qsizetype(slip.Length));
}

} // namespace

QStringList slipLines(const QString& text, const std::vector<Slip>& slips,
                      const DateReading& date) {
    qsizetype lowerCase = 0, innerBlanks = 0;
    for (const Slip& slip : slips) {
        lowerCase += slip.Kind == SlipKind::LowerCase;
        innerBlanks += slip.Kind == SlipKind::InnerBlank;
    }
    QStringList lines;
    qsizetype more = 0;
    const auto add = [&](const QString& line) {
        if (lines.size() < MaxLines)
            lines << line;
        else
            ++more;
    };
    bool lowerCaseSaid = false, innerBlanksSaid = false;
    for (const Slip& slip : slips) {
        const QString typed = covered(text, slip);
        const qsizetype place = qsizetype(slip.Position) + 1;
        const QString fix = toQString(slip.Fix());
        switch (slip.Kind) {
        case SlipKind::LowerCase:
            if (lowerCase > 1) {
                if (!std::exchange(lowerCaseSaid, true))
                    add(lowerCaseLettersLine());
                continue;
            }
            add(slipLine(slip.Kind, shown(typed), fix, place, 1));
            continue;
        case SlipKind::InnerBlank:
            if (innerBlanks > 1) {
                if (!std::exchange(innerBlanksSaid, true))
                    add(innerBlanksLine());
                continue;
            }
            break;
        case SlipKind::LatinLookAlike:
            // The Cyrillic letter in the case typed; the fix gives its capital.
            add(slipLine(slip.Kind, typed, QString(QChar(CyrillicLookAlike(typed[0].unicode()))),
                         place, 1));
            continue;
        case SlipKind::NoSuchDay:
            add(noSuchDayLine(typed, date.Month,
                              date.YearDigits == 4 && date.Year > 0 ? date.Year : -1));
            continue;
        case SlipKind::OneDigitDay:
        case SlipKind::OneDigitMonth:
            add(slipLine(slip.Kind, typed, fix, place, 1));
            continue;
        case SlipKind::NoSuchMonth:
        case SlipKind::NoSuchYear:
        case SlipKind::TwoDigitYear:
        case SlipKind::YearLength:
            add(slipLine(slip.Kind, typed, {}, place, qsizetype(slip.Length)));
            continue;
        default:
            break;
        }
        add(slipLine(slip.Kind, shown(typed), fix, place, qsizetype(slip.Length)));
    }
    if (more > 0)
        lines << moreSlipsLine(more);
    return lines;
}

FixedInputs fixInputs(const QString& date, const QString& firstName, const QString& patronymic,
                      const QString& surname) {
    const std::u16string texts[] = {toU16String(date), toU16String(firstName),
                                    toU16String(patronymic), toU16String(surname)};
    const InputSlips slips = CheckInputs(texts[0], texts[1], texts[2], texts[3]);
    QString fixed[4];
    for (std::size_t i = 0; i < 4; ++i)
        fixed[i] = toQString(ApplyFixes(texts[i], slips.Parts[i]));
    FixedInputs result{fixed[0], fixed[1], fixed[2], fixed[3], false};
    result.changed = result.date != date || result.firstName != firstName ||
                     result.patronymic != patronymic || result.surname != surname;
    return result;
}

} // namespace tormela::gui
