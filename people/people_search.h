// Finding people by any part of their four texts, as a search box does.
#pragma once

#include "people/person.h"

#include <QList>
#include <QString>

namespace tormela::people {

// The text as a search compares it: composed, case-folded, and with ё read as е.
QString searchFolded(const QString& text);

// Every word of the query must occur in one of the four texts; an empty query matches all.
bool matchesSearch(const Person& person, const QString& query);

QList<Entry> filterBySearch(const QList<Entry>& entries, const QString& query);

} // namespace tormela::people
