// The columns of a people CSV file: the names the reader takes for each, and the titles the
// register's export gives them. These are names in files, not texts of the program: a file
// written in one language of the program is read in any other, so they are not translated.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tormela::csv {

// The first four are required; the rest may be there.
enum Column {
    DateColumn,
    NameColumn,
    PatronymicColumn,
    SurnameColumn,
    FileColumn,
    NoteColumn,
    AddedColumn,
    ChangedColumn,
    ColumnCount
};

struct ColumnName {
    const char16_t* english;
    const char16_t* russian;
    const char16_t* title;       // as the export for spreadsheets heads the column
    const char16_t* other = u""; // another name read for it, as a spreadsheet may head it
};

inline constexpr std::array<ColumnName, ColumnCount> ColumnNames = {{
    {u"date", u"дата", u"Дата рождения", u"дата рождения"},
    {u"name", u"имя", u"Имя"},
    {u"patronymic", u"отчество", u"Отчество"},
    {u"surname", u"фамилия", u"Фамилия"},
    {u"file", u"файл", u"Файл"},
    {u"note", u"заметка", u"Заметка", u"примечание"},
    {u"added", u"добавлен", u"Добавлен"},
    {u"changed", u"изменён", u"Изменён", u"изменен"},
}};

// The column a header field names, in any case and with blanks around; none for a name it
// does not know.
inline std::optional<Column> columnNamed(const QString& written) {
    const QString name = written.trimmed().toLower();
    if (name.isEmpty())
        return std::nullopt;
    for (int column = 0; column < ColumnCount; ++column) {
        const ColumnName& names = ColumnNames[std::size_t(column)];
        if (name == names.english || name == names.russian || name == names.other ||
            name == QString::fromUtf16(names.title).toLower())
            return Column(column);
    }
    return std::nullopt;
}

} // namespace tormela::csv
