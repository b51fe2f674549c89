// Reading the people of a CSV file for the register.
#include "widgets/people_import.h"

#include "csv/people_csv.h"
#include "gui/figure_export.h"
#include "gui/gui_texts.h"
#include "widgets/widget_texts.h"

#include <QFile>

#include <optional>

namespace tormela::widgets {
namespace {

// A person whose Build would stop at the date draws no figure, here or in the renderer: such
// a row is reported, not kept.
std::optional<BuildMessage> stoppingMessage(const gui::Person& person) {
    const Figure figure = gui::makeFigure(person);
    if (figure.Stopped())
        return figure.Messages.front();
    return std::nullopt;
}

} // namespace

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
    imported.unknownColumns = reader.unknownColumns();
    // Rows are named by the file's line where they begin, as the renderer names them.
    for (;;) {
        const std::vector<csv::PersonRow> rows = reader.readRows(RowsAtOnce);
        if (rows.empty())
            break;
        for (const csv::PersonRow& row : rows) {
            if (!row.error.isEmpty())
                imported.badRows << texts::importRow(row.line, row.error);
            else if (const auto stop = stoppingMessage(row.person))
                imported.badRows << texts::importRow(row.line, gui::buildMessageText(*stop));
            else {
                imported.people << row.person;
                imported.notes << row.note;
            }
        }
        if (rows.back().stopsReading)
            break;
    }
    if (file.error() != QFileDevice::NoError)
        imported.error = texts::importFileFailed(path, file.errorString());
    return imported;
}

} // namespace tormela::widgets
