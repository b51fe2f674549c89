// Reading the people of a CSV file for the register.
#include "widgets/people_import.h"

#include "csv/people_csv.h"
#include "gui/figure_export.h"
#include "gui/gui_texts.h"
#include "gui/input_slips_text.h"
#include "widgets/widget_texts.h"
#include "widgets/work_threads.h"

#include <QFile>
#include <QtConcurrent>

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

struct RowCheck {
    enum Kind { Bad, Good, Slipped } kind = Good;
    QString reason; // why the line is bad, or why a row with slips would stop as typed
};

RowCheck checkRow(const csv::PersonRow& row) {
    if (!row.error.isEmpty())
        return {RowCheck::Bad, row.error};
    const auto stop = stoppingMessage(row.person);
    const QString reason = stop ? gui::buildMessageText(*stop) : QString();
    if (!gui::checkPerson(row.person).Any())
        return {stop ? RowCheck::Bad : RowCheck::Good, reason};
    // Stopped at the date as typed: kept aside only where its fix would draw it.
    if (stop && stoppingMessage(gui::fixedPerson(row.person)))
        return {RowCheck::Bad, reason};
    return {RowCheck::Slipped, reason};
}

} // namespace

PeopleFileReader::PeopleFileReader(QString path) : m_path(std::move(path)) {}

PeopleFileReader::~PeopleFileReader() = default;

bool PeopleFileReader::open() {
    m_file = std::make_unique<QFile>(m_path);
    if (!m_file->open(QIODevice::ReadOnly)) {
        m_error = texts::importFileFailed(m_path, m_file->errorString());
        return false;
    }
    m_reader = std::make_unique<csv::PeopleCsvReader>(*m_file);
    if (!m_reader->readHeader()) {
        m_error = texts::importFileFailed(m_path, m_reader->error());
        return false;
    }
    return true;
}

QStringList PeopleFileReader::unknownColumns() const {
    return m_reader ? m_reader->unknownColumns() : QStringList();
}

ImportBatch PeopleFileReader::next(int maxRows) {
    ImportBatch batch;
    if (!m_reader || m_atEnd) {
        batch.atEnd = true;
        batch.rowsRead = m_rowsRead;
        return batch;
    }
    // Rows are named by the file's line where they begin, as the renderer names them.
    const std::vector<csv::PersonRow> rows = m_reader->readRows(std::size_t(maxRows));
    // Each row is checked and its figure built on the work threads, the batch kept in order.
    std::vector<RowCheck> checks(rows.size());
    QtConcurrent::blockingMap(&workThreads(), checks, [&](RowCheck& check) {
        check = checkRow(rows[std::size_t(&check - checks.data())]);
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const csv::PersonRow& row = rows[i];
        switch (checks[i].kind) {
        case RowCheck::Bad:
            batch.badLines.append({row.line, checks[i].reason});
            break;
        case RowCheck::Good:
            batch.people.append(row.person);
            batch.notes.append(row.note);
            break;
        case RowCheck::Slipped:
            batch.slipped.append({row.line, row.person, row.note, checks[i].reason});
            break;
        }
    }
    m_rowsRead += qint64(rows.size());
    m_atEnd = rows.empty() || rows.back().stopsReading;
    if (m_file->error() != QFileDevice::NoError) {
        batch.error = texts::importFileFailed(m_path, m_file->errorString());
        m_atEnd = true;
    }
    batch.atEnd = m_atEnd;
    batch.rowsRead = m_rowsRead;
    if (m_reader->size() > 0)
        batch.progress = std::min(1.0, double(m_reader->bytesRead()) / double(m_reader->size()));
    return batch;
}

} // namespace tormela::widgets
