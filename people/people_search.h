// Finding people by any part of their four texts, as a search box does.
#pragma once

#include "people/person.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tormela::people {

// The text as a search compares it: composed, Latin look-alikes read as the Cyrillic letters
// they look like, case-folded, and with ё read as е.
QString searchFolded(const QString& text);

// The four texts folded once, for searching them again and again (see containsWords()).
QString searchText(const Person& person);
// The folded words of a query; none for an empty query.
QStringList searchWords(const QString& query);
// Every word occurs in one of the four texts of searchText(); no words match all.
bool containsWords(const QString& searchText, const QStringList& words);

// Every word of the query must occur in one of the four texts; an empty query matches all.
bool matchesSearch(const Person& person, const QString& query);

QList<Entry> filterBySearch(const QList<Entry>& entries, const QString& query);

} // namespace tormela::people
