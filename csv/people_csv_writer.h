// Writing people as CSV: for spreadsheets, or for the renderer's --csv, and both read back by
// the import as they were written.
#pragma once

#include "gui/person.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tormela::csv {

enum class CsvForm {
    // ';'-separated, UTF-8 with a byte-order mark, the register's Russian column titles
    // (Фамилия, Имя, Отчество, Дата рождения, Заметка, Добавлен, Изменён): what a spreadsheet
    // set to Russian opens in columns.
    Spreadsheet,
    // ','-separated, UTF-8 without a mark, headed date,name,patronymic,surname,note,added,
    // changed: the renderer's file.
    Plain,
};

struct PersonRecord {
    gui::Person person;
    QString note;
    QDateTime added;
    QDateTime changed;
};

// One field by RFC 4180: quoted when it holds the separator, a quote, a line break or blanks
// at either end (so that a reader that trims unquoted fields keeps them); quotes doubled.
QString csvField(const QString& text, QChar separator = QChar(','));

// A text a spreadsheet would take for a formula (it begins with =, +, -, @, a tab or a carriage
// return) with an apostrophe before it, so that the spreadsheet shows it as text; so also a
// text that already looks like that, so that unguardedCell() gives every text back exactly.
QString guardedCell(const QString& text);
// The inverse: one leading apostrophe taken off a guarded cell. A cell that guardedCell()
// never makes is left as it is.
QString unguardedCell(const QString& text);

// Every column of every person, CRLF line ends; the texts exactly, lone surrogates included
// (as the three bytes of their code point). Times in local time, "yyyy-MM-dd HH:mm:ss".
QByteArray peopleCsv(const QList<PersonRecord>& people, CsvForm form);

} // namespace tormela::csv
