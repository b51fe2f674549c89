// The explanation of a figure in words.
#include "gui/explanation_text.h"

#include "gui/gui_texts.h"
#include "gui/text_conversion.h"
#include "gui/text_cut.h"

#include <QHash>
#include <QStringList>

namespace tormela::gui {
namespace {

// Bounds on the places listed for one element; ExplanationLimits bounds the rest, so that a
// name of a million letters still opens at once.
constexpr qsizetype MaxPlacesListed = 12;

// A part without a case here ends at the empty text after the switch, so its section heading would
// show no input.
QString partText(const Person& person, InputPart part) {
    switch (part) {
    case InputPart::Date:
        return person.date;
    case InputPart::FirstName:
        return person.name;
    case InputPart::Patronymic:
        return person.patronymic;
    case InputPart::Surname:
        return person.surname;
    }
    return {};
}

// Zero is left out: a character that gave only 0 gets the not-a-node note in characterLine().
bool isNodeDigit(char16_t unit) {
    return unit >= u'1' && unit <= u'9';
}

// A character as the list shows it: in quotes, or by name where it cannot be seen.
QString shownCharacter(char16_t character) {
    // One UTF-16 unit is judged at a time, so each half of a surrogate pair is a surrogate here
    // and is shown by its code.
    const QChar qc(character);
    // Tested before isSpace() below, which is also true for a plain space and would give its code
    // instead of its name.
    if (character == u' ')
        return QStringLiteral("«%1»").arg(blankCharacterName());
    // A combining mark counts as printable, yet inside the quotes it would attach itself to the
    // opening one, so it is tested for by category.
    if (qc.isSurrogate() || !qc.isPrint() || qc.category() == QChar::Mark_NonSpacing ||
        qc.isSpace())
        return characterCodeName(character);
    return QStringLiteral("«%1»").arg(qc);
}

// The characters as they stand in a place's quotes; what cannot be seen, by its code.
QString quotedCharacters(std::initializer_list<char16_t> characters) {
    QString text;
    for (char16_t character : characters) {
        const QChar qc(character);
        // A plain space stays a space here, since the characters beside it make it visible. A tab
        // becomes U+0009: the hexadecimal 9 is padded with zeros to four digits.
        if (character != u' ' && (qc.isSurrogate() || !qc.isPrint() || qc.isSpace()))
            text += QStringLiteral("U+%1").arg(
                QString::number(character, 16).toUpper().rightJustified(4, u'0'));
        else
            text += qc;
    }
    return text;
}

ExplanationLine characterLine(const CharacterExplanation& character, InputPart part) {
    const QString shown = shownCharacter(character.Character);
    // Any role but Gave ends here with the role's own line, and GaveNothing() alone decides
    // whether that line is marked.
    if (character.Role != CharacterRole::Gave)
        return {characterRoleLine(character.Role, shown, QString(QChar(character.Counterpart))),
                character.GaveNothing()};
    // A date character can stand in the day, the month and the year at once.
    QStringList units;
    // Units of a date are listed apart, so 1 and 2 read "1, 2"; those of a name stay together as
    // one text, "12".
    if (part == InputPart::Date)
        for (char16_t unit : character.Units())
            units << QString(QChar(unit));
    else
        units << toQString(character.Units());
    QString text = characterGaveLine(shown, units.join(QStringLiteral(", ")));
    // One digit from 1 to 9 among the units is enough to leave the note out; with no units at all
    // the note is added.
    bool anyNode = false;
    for (char16_t unit : character.Units())
        anyNode = anyNode || isNodeDigit(unit);
    if (!anyNode)
        text += u' ' + notANodeNote();
    // A character that gave something is never marked, even when the note says that none of it is
    // a node.
    return {text, false};
}

QString elementName(const PairEntry& element) {
    return element.Kind == PairKind::Loop ? loopText(element.FirstDigit)
                                          : strokeText(element.FirstDigit, element.SecondDigit);
}

// Where the pair at a position of the digit sequence stands: one part and its characters,
// or the two parts it joins.
QString placeOf(const Explanation& explanation, std::size_t position) {
    // The pair at position p joins the digits p and p + 1, so p must be at most Sources.size() -
    // 2; nothing here checks it.
    const UnitSource& first = explanation.Sources[position];
    const UnitSource& second = explanation.Sources[position + 1];
    const auto character = [&](const UnitSource& source) {
        return explanation.Parts[std::size_t(source.Part)][source.Character].Character;
    };
    if (first.Part == second.Part) {
        // A single character can give both digits of a pair; it is then quoted once, not twice.
        const QString characters = first.Character == second.Character
                                       ? quotedCharacters({character(first)})
                                       : quotedCharacters({character(first), character(second)});
        return placeInPart(partPlace(first.Part), characters);
    }
    return placeAcrossParts(
        placeInPart(partPlace(first.Part), quotedCharacters({character(first)})),
        placeInPart(partPlace(second.Part), quotedCharacters({character(second)})));
}

} // namespace

QString elementLine(const Explanation& explanation, std::size_t element) {
    const ElementExplanation& drawn = explanation.Elements[element];
    // The same place can draw an element many times: each place once, with its count.
    QStringList places;
    QList<qsizetype> counts;
    // Maps a place's text to its index in places and counts, which grow together. Places are
    // compared by their text, so the same characters at two spots of one part count as one place:
    // A, B, A gives the places A, B with the counts 2, 1.
    QHash<QString, qsizetype> index;
    for (std::size_t pair : drawn.Pairs) {
        const QString place = placeOf(explanation, pair);
        const auto found = index.constFind(place);
        if (found != index.constEnd()) {
            ++counts[*found];
            continue;
        }
        index.insert(place, places.size());
        places << place;
        counts << 1;
    }
    QStringList listed;
    for (qsizetype i = 0; i < places.size() && i < MaxPlacesListed; ++i)
        listed << (counts[i] > 1 ? repeatedPlace(places[i], counts[i]) : places[i]);
    // What is left over is counted in different places, not in pairs: 15 places give 12 listed and
    // a last entry for 3.
    if (places.size() > MaxPlacesListed)
        listed << morePlaces(places.size() - MaxPlacesListed);
    // The number given is that of all pairs, repeats included, so it stays whole when the list of
    // places is cut.
    return elementExplanationLine(elementName(drawn.Element), qsizetype(drawn.Pairs.size()),
                                  listed.join(QStringLiteral("; ")));
}

ExplanationDocument explanationDocument(const Explanation& explanation, const Person& person,
                                        const ExplanationLimits& limits) {
    // The cut text is passed on with the full length of the original, so the reader learns how
    // much there was.
    const auto shown = [&](const QString& text) {
        return text.size() > limits.shownText
                   ? cutText(cutToUnits(text, limits.shownText), text.size())
                   : text;
    };
    ExplanationDocument document;
    document.title = explanationTitle(shown(person.date), shown(person.name),
                                      shown(person.patronymic), shown(person.surname));
    for (InputPart part :
         {InputPart::Date, InputPart::FirstName, InputPart::Patronymic, InputPart::Surname}) {
        ExplanationSection section{partHeading(part, shown(partText(person, part))), {}};
        const auto& characters = explanation.Parts[std::size_t(part)];
        for (std::size_t i = 0; i < characters.size(); ++i) {
            // With a limit of 2000 and 2500 characters, index 2000 adds the line for the remaining
            // 500 and ends the list. Exactly 2000 characters never reach it, so no line says that
            // zero are left out.
            if (qsizetype(i) == limits.characters) {
                section.lines.append({moreCharactersLine(qsizetype(characters.size() - i))});
                break;
            }
            section.lines.append(characterLine(characters[i], part));
        }
        document.sections.append(section);
    }

    const QString sequence = toQString(explanation.DigitSequence);
    // The heading counts the whole sequence, even when the line below it is cut.
    ExplanationSection digits{digitSequenceHeading(sequence.size()), {}};
    digits.lines.append({sequence.size() > limits.sequence
                             ? cutText(sequence.left(limits.sequence), sequence.size())
                             : sequence});
    document.sections.append(digits);

    ExplanationSection pairs{pairsHeading(), {}};
    QStringList pairTexts;
    // Each digit but the first closes a pair with the one before it: 1234 gives 12, 23, 34.
    // Starting at 1 leaves a sequence of one digit or none without pairs.
    for (qsizetype i = 1; i < sequence.size() && i <= limits.pairs; ++i) {
        const QString pair = sequence.mid(i - 1, 2);
        // A pair that FindPairEntry() does not find is kept in its place, in brackets, so the list
        // still follows the sequence digit by digit.
        pairTexts << (FindPairEntry(toU16String(pair)) ? pair : QStringLiteral("(%1)").arg(pair));
    }
    QString pairLine = pairTexts.join(u' ');
    // The sizes are signed: for an empty sequence this compares -1 with the limit and cuts
    // nothing.
    if (sequence.size() - 1 > limits.pairs)
        pairLine = cutText(pairLine, sequence.size() - 1);
    pairs.lines.append({pairLine});
    document.sections.append(pairs);

    ExplanationSection elements{elementsHeading(), {}};
    for (std::size_t i = 0; i < explanation.Elements.size(); ++i)
        elements.lines.append({elementLine(explanation, i)});
    // Without any element the section would be a bare heading, so one line stands in for the list.
    if (explanation.Elements.empty())
        elements.lines.append({onlyRingsLine()});
    document.sections.append(elements);
    return document;
}

QString explanationPlainText(const ExplanationDocument& document) {
    QStringList lines{document.title};
    for (const ExplanationSection& section : document.sections) {
        // The empty string puts a blank line before each heading, the first one after the title
        // included.
        lines << QString() << section.heading;
        for (const ExplanationLine& line : section.lines)
            lines << (line.marked ? gaveNothingMark() + line.text : line.text);
    }
    return lines.join(u'\n');
}

} // namespace tormela::gui
