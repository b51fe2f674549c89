// Reading the people of a CSV file for the register.
#include "widgets/people_import.h"

#include "csv/people_csv.h"
#include "gui/figure_export.h"
#include "gui/gui_texts.h"
#include "gui/input_slips_text.h"
#include "widgets/widget_texts.h"

#include <QFile>

#include <algorithm>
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
            if (!row.error.isEmpty()) {
                imported.badRows << texts::importRow(row.line, row.error);
                continue;
            }
            ImportedRow read{row.line, row.person, row.note, {}, row.person, {}};
            const InputSlips slips = gui::checkPerson(row.person);
            if (slips.Any()) {
                read.slips = gui::personSlipLines(row.person, slips);
                read.fixed = gui::fixedPerson(row.person);
            }
            // A row that stops at the date is kept only where its fix would draw it.
            if (const auto stop = stoppingMessage(row.person)) {
                read.stopsAsTyped = texts::importRow(row.line, gui::buildMessageText(*stop));
                if (read.fixed == read.person || stoppingMessage(read.fixed)) {
                    imported.badRows << read.stopsAsTyped;
                    continue;
                }
            }
            imported.rows << read;
        }
        if (rows.back().stopsReading)
            break;
    }
    if (file.error() != QFileDevice::NoError)
        imported.error = texts::importFileFailed(path, file.errorString());
    return imported;
}

bool ImportedPeople::anySlips() const {
    return std::any_of(rows.begin(), rows.end(),
                       [](const ImportedRow& row) { return !row.slips.isEmpty(); });
}

bool ImportedPeople::anyFix() const {
    return std::any_of(rows.begin(), rows.end(),
                       [](const ImportedRow& row) { return row.fixed != row.person; });
}

QStringList ImportedPeople::slipLines() const {
    QStringList lines;
    for (const ImportedRow& row : rows)
        for (const QString& slip : row.slips)
            lines << texts::importRow(row.line, slip);
    return lines;
}

QList<gui::Person> ImportedPeople::people(bool fix, QStringList* notes,
                                          QStringList* refused) const {
    QList<gui::Person> people;
    for (const ImportedRow& row : rows) {
        if (!fix && !row.stopsAsTyped.isEmpty()) {
            *refused << row.stopsAsTyped;
            continue;
        }
        people << (fix ? row.fixed : row.person);
        *notes << row.note;
    }
    return people;
}

} // namespace tormela::widgets
