// Writing people as CSV that the renderer's --csv reads as it stands.
#pragma once

#include "gui/person.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tormela::csv {

// One field by RFC 4180: quoted when it holds a comma, a quote, a line break or blanks at
// either end (so that a reader that trims unquoted fields keeps them); quotes doubled.
QString csvField(const QString& text);

// UTF-8 without a byte-order mark, the header "date,name,patronymic,surname", CRLF endings.
QByteArray peopleCsv(const QList<gui::Person>& people);

} // namespace tormela::csv
