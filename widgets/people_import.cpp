// Reading the people of a CSV file for the register.
#include "widgets/people_import.h"

#include "csv/people_csv.h"
#include "widgets/widget_texts.h"

#include <QFile>

namespace tormela::widgets {

ImportedPeople readPeopleFile(const QString& path) {
    ImportedPeople imported;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        imported.error = texts::importFileFailed(path, file.errorString());
        return imported;
    }
    const csv::PeopleTable table = csv::readPeopleCsv(file.readAll());
    if (file.error() != QFileDevice::NoError) {
        imported.error = texts::importFileFailed(path, file.errorString());
        return imported;
    }
    if (!table.error.isEmpty()) {
        imported.error = texts::importFileFailed(path, table.error);
        return imported;
    }
    // Rows are numbered as the renderer numbers them in its reports.
    for (const csv::PersonRow& row : table.rows) {
        if (row.error.isEmpty())
            imported.people << row.person;
        else
            imported.badRows << texts::importRow(row.number, row.error);
    }
    return imported;
}

} // namespace tormela::widgets
