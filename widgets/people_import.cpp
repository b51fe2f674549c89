// Reading the people of a CSV file for the register.
#include "widgets/people_import.h"

#include "csv/people_csv.h"
#include "widgets/widget_texts.h"

#include <QFile>

namespace tormela::widgets {

ImportedPeople readPeopleFile(const QString& path) {
    constexpr std::size_t RowsAtOnce = 1000;
    ImportedPeople imported;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        imported.error = texts::importFileFailed(path, file.errorString());
        return imported;
    }
    csv::PeopleCsvReader reader(file);
    if (!reader.readHeader()) {
        imported.error = texts::importFileFailed(path, reader.error());
        return imported;
    }
    // Rows are named by the file's line where they begin, as the renderer names them.
    for (;;) {
        const std::vector<csv::PersonRow> rows = reader.readRows(RowsAtOnce);
        if (rows.empty())
            break;
        for (const csv::PersonRow& row : rows) {
            if (row.error.isEmpty())
                imported.people << row.person;
            else
                imported.badRows << texts::importRow(row.line, row.error);
        }
        if (rows.back().stopsReading)
            break;
    }
    if (file.error() != QFileDevice::NoError)
        imported.error = texts::importFileFailed(path, file.errorString());
    return imported;
}

} // namespace tormela::widgets
