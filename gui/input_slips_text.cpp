// The slips of the inputs in words.
#include "gui/input_slips_text.h"

#include "gui/gui_texts.h"
#include "gui/text_conversion.h"

#include <utility>

namespace tormela::gui {
namespace {

constexpr qsizetype MaxLines = 12;

// A character or a field as a line names it: in quotes, or by its code where nothing would
// be seen. In a field the seen parts keep their quotes, so that «15» after a code is not
// read as more digits of the code.
QString shown(const QString& text) {
    if (!text.isEmpty() && text.count(QChar(u' ')) == text.size())
        return QStringLiteral("«%1»").arg(blankCharacterName());
    QStringList parts;
    QString seen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the basic plane is shown as it is; half of one, by its code.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            seen += c;
            seen += text[++i];
        } else if (c.isSpace() || c.isSurrogate() || isInvisibleMark(c.unicode()) ||
                   c.category() == QChar::Mark_NonSpacing) {
            if (!seen.isEmpty())
                parts << QStringLiteral("«%1»").arg(std::exchange(seen, {}));
            parts << characterCodeName(c.unicode());
        } else {
            seen += c;
        }
    }
    if (!seen.isEmpty())
        parts << QStringLiteral("«%1»").arg(seen);
    return parts.join(u' ');
}

// Whether a slip's line names what was typed: blanks and split letters are named by their
// kind alone, and a date of a million blanks is not spelt out for nothing.
bool linesShowTyped(SlipKind kind) {
    switch (kind) {
    case SlipKind::LeadingBlank:
    case SlipKind::TrailingBlank:
    case SlipKind::InnerBlank:
    case SlipKind::OnlyBlanks:
    case SlipKind::DateBlank:
    case SlipKind::SplitLetter:
        return false;
    default:
        return true;
    }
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
        // Several lower-case letters, or several blanks inside, are one line.
        if (slip.Kind == SlipKind::LowerCase && lowerCase > 1) {
            if (!std::exchange(lowerCaseSaid, true))
                add(lowerCaseLettersLine());
            continue;
        }
        if (slip.Kind == SlipKind::InnerBlank && innerBlanks > 1) {
            if (!std::exchange(innerBlanksSaid, true))
                add(innerBlanksLine());
            continue;
        }
        if (lines.size() >= MaxLines) { // only counted: a million slips word no million lines
            ++more;
            continue;
        }
        const QString typed = covered(text, slip);
        const qsizetype place = qsizetype(slip.Position) + 1;
        const QString fix = toQString(slip.Fix());
        switch (slip.Kind) {
        case SlipKind::LowerCase:
            add(slipLine(slip.Kind, shown(typed), fix, place, 1));
            continue;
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
        add(slipLine(slip.Kind, linesShowTyped(slip.Kind) ? shown(typed) : QString(), fix, place,
                     qsizetype(slip.Length)));
    }
    if (more > 0)
        lines << moreSlipsLine(more);
    return lines;
}

InputSlips checkPerson(const Person& person) {
    // The texts are looked at where they are: a long name is not copied for its check.
    return CheckInputs(viewOf(person.date), viewOf(person.name), viewOf(person.patronymic),
                       viewOf(person.surname));
}

QStringList personSlipLines(const Person& person, const InputSlips& slips) {
    const QString* texts[] = {&person.date, &person.name, &person.patronymic, &person.surname};
    QStringList lines;
    for (InputPart part :
         {InputPart::Date, InputPart::FirstName, InputPart::Patronymic, InputPart::Surname})
        for (const QString& line : slipLines(*texts[std::size_t(part)], slips.Of(part), slips.Date))
            lines << slipInPart(part, line);
    return lines;
}

Person fixedPerson(const Person& person) {
    const InputSlips slips = checkPerson(person);
    const auto fixed = [&](const QString& text, InputPart part) {
        return slips.Of(part).empty() ? text
                                      : toQString(ApplyFixes(toU16String(text), slips.Of(part)));
    };
    return {fixed(person.date, InputPart::Date), fixed(person.name, InputPart::FirstName),
            fixed(person.patronymic, InputPart::Patronymic),
            fixed(person.surname, InputPart::Surname)};
}

} // namespace tormela::gui
