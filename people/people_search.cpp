// Finding people by any part of their four texts.
#include "people/people_search.h"

#include "core/input_slips.h"
#include "gui/text_conversion.h"

namespace tormela::people {

QString searchFolded(const QString& text) {
    // Composing first makes е followed by a combining diaeresis one ё, which then folds to е.
    // A Latin letter that looks Cyrillic is read as the letter it looks like, so that a name
    // typed with look-alikes is found by its Cyrillic spelling, and the other way round.
    const std::u16string composed = gui::toU16String(text.normalized(QString::NormalizationForm_C));
    QString folded = gui::toQString(LookAlikeFolded(composed)).toCaseFolded();
    folded.replace(QChar(0x0451), QChar(0x0435));
    return folded;
}

namespace {

// No word of a query holds a line break (the query is split at every blank), so a word found
// in the joined texts lies within one of them.
constexpr QChar Between = u'\n';

} // namespace

QString searchText(const Person& person) {
    return searchFolded(person.date) + Between + searchFolded(person.name) + Between +
           searchFolded(person.patronymic) + Between + searchFolded(person.surname);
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
