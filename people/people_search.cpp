// Finding people by any part of their four texts.
#include "people/people_search.h"

#include "core/input_slips.h"
#include "gui/text_conversion.h"

namespace tormela::people {

namespace {

// Units whose composed, case-folded form is themselves folded alone: ASCII and the Cyrillic
// letters, which have no special folding and never compose with what follows unless it is a
// combining mark (not among these).
bool foldsAlone(char16_t unit) {
    return unit < 0x80 || (unit >= 0x0400 && unit < 0x0483) || (unit >= 0x048a && unit < 0x0530);
}

// Folds the text unit by unit, as names are written, in one pass; false, and the text partly
// folded, when it holds a unit that needs the whole rule.
bool foldedUnitByUnit(QString& text) {
    char16_t* units = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!foldsAlone(units[i]))
            return false;
        if (const char16_t cyrillic = CyrillicLookAlike(units[i]))
            units[i] = cyrillic;
        units[i] = QChar::toCaseFolded(units[i]);
        if (units[i] == 0x0451)
            units[i] = 0x0435;
    }
    return true;
}

// No word of a query holds a line break (the query is split at every blank), so a word found
// in the joined texts lies within one of them. A line break composes with nothing, so folding
// the joined texts folds each of them.
constexpr QChar Between = u'\n';

} // namespace

QString searchFolded(const QString& text) {
    QString folded = text;
    if (foldedUnitByUnit(folded))
        return folded;
    // Composing first makes е followed by a combining diaeresis one ё, which then folds to е.
    folded = gui::toQString(
                 LookAlikeFolded(gui::toU16String(text.normalized(QString::NormalizationForm_C))))
                 .toCaseFolded();
    folded.replace(QChar(0x0451), QChar(0x0435));
    return folded;
}

QString searchText(const Person& person) {
    QString joined;
    joined.reserve(person.date.size() + person.name.size() + person.patronymic.size() +
                   person.surname.size() + 3);
    joined.append(person.date).append(Between).append(person.name).append(Between);
    joined.append(person.patronymic).append(Between).append(person.surname);
    return searchFolded(joined);
}

QStringList searchWords(const QString& query) {
    return searchFolded(query).simplified().split(QChar(' '), Qt::SkipEmptyParts);
}

bool containsWords(const QString& searchText, const QStringList& words) {
    for (const QString& word : words)
        if (!searchText.contains(word))
            return false;
    return true;
}

bool matchesSearch(const Person& person, const QString& query) {
    return containsWords(searchText(person), searchWords(query));
}

QList<Entry> filterBySearch(const QList<Entry>& entries, const QString& query) {
    const QStringList words = searchWords(query);
    QList<Entry> found;
    for (const Entry& entry : entries)
        if (containsWords(searchText(entry.person), words))
            found.append(entry);
    return found;
}

} // namespace tormela::people
