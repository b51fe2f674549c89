// Finding people by any part of their four texts.
#include "people/people_search.h"

#include <QStringList>

namespace tormela::people {

QString searchFolded(const QString& text) {
    // Composing first makes е followed by a combining diaeresis one ё, which then folds to е.
    QString folded = text.normalized(QString::NormalizationForm_C).toCaseFolded();
    folded.replace(QChar(0x0451), QChar(0x0435));
    return folded;
}

namespace {

bool matchesWords(const Person& person, const QStringList& words) {
    const QString fields[] = {searchFolded(person.date), searchFolded(person.name),
                              searchFolded(person.patronymic), searchFolded(person.surname)};
    for (const QString& word : words) {
        bool found = false;
        for (const QString& field : fields)
            found = found || field.contains(word);
        if (!found)
            return false;
    }
    return true;
}

QStringList queryWords(const QString& query) {
    return searchFolded(query).simplified().split(QChar(' '), Qt::SkipEmptyParts);
}

} // namespace

bool matchesSearch(const Person& person, const QString& query) {
    return matchesWords(person, queryWords(query));
}

QList<Entry> filterBySearch(const QList<Entry>& entries, const QString& query) {
    const QStringList words = queryWords(query);
    QList<Entry> found;
    for (const Entry& entry : entries)
        if (matchesWords(entry.person, words))
            found.append(entry);
    return found;
}

} // namespace tormela::people
