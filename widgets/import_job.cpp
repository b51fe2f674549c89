// An import beside the window.
#include "widgets/import_job.h"

#include "gui/input_slips_text.h"
#include "people/people_register.h"
#include "widgets/widget_texts.h"

#include <QThread>

namespace tormela::widgets {

// Reads a file of people in batches on a thread of its own, adds them to the register and keeps
// the totals on the thread this object lives in. run() works through the file and posts each
// batch's result, which take() adds to the counts before it passes them on as signals. Apart from
// the semaphore and the stop flag, the fields that change are touched only by those posted calls
// and the public methods, so they need no lock. finish() closes the import, and only then does
// addSlippedRows() accept the rows kept aside.
ImportJob::ImportJob(const people::PeopleRegister& peopleRegister, QString path, QObject* parent)
    : QObject(parent), m_registerPath(peopleRegister.path()), m_path(std::move(path)) {}

ImportJob::~ImportJob() {
    if (m_thread) {
        // Set before the release: the thread looks at the flag as soon as it gets room, and would
        // otherwise start another batch.
        m_stopRequested = true;
        m_room.release(); // a thread waiting for room sees the stop
        // The thread uses this object's members, so they must outlive it; the wait can last as
        // long as the batch in hand.
        m_thread->wait();
        delete m_thread;
    }
}

// Works once per object: m_thread stays set after the import has ended, so a second call does
// nothing.
void ImportJob::start() {
    if (m_thread)
        return;
    m_running = true;
    m_thread = QThread::create([this] { run(); });
    m_thread->start();
}

void ImportJob::stop() {
    if (!m_running)
        return;
    // Provisional: take() withdraws it if the batch in hand turns out to reach the end of the
    // file. m_running stays true until the thread's last result arrives.
    m_stopped = true;
    m_stopRequested = true;
    m_room.release();
}

// Every result goes to the window's thread as a queued call on this object, in order; calls
// still queued when the object goes are dropped with it.
void ImportJob::run() {
    const auto failed = [this](const QString& error) {
        QMetaObject::invokeMethod(
            this,
            [this, error] {
                m_error = error;
                finish();
            },
            Qt::QueuedConnection);
    };
    PeopleFileReader reader(m_path);
    if (!reader.open())
        return failed(reader.error());
    people::PeopleRegister peopleRegister(m_registerPath);
    // A register can open without a reason and still not be writable; its own state then supplies
    // the message.
    if (const auto opened = peopleRegister.open(); !opened || !peopleRegister.isWritable())
        return failed(opened.reason.isEmpty() ? peopleRegister.stateReason() : opened.reason);
    QMetaObject::invokeMethod(
        this,
        [this, unknown = reader.unknownColumns()] {
            m_opened = true;
            m_unknownColumns = unknown;
            emit opened();
        },
        Qt::QueuedConnection);
    for (;;) {
        // With two permits at the start, batches 1 and 2 can be read straight away, while batch 3
        // waits until take() has dealt with batch 1.
        m_room.acquire();
        if (m_stopRequested) {
            // Queued behind the results already posted, so their counts are in before finished()
            // is emitted.
            QMetaObject::invokeMethod(
                this, [this] { finish(); }, Qt::QueuedConnection);
            return;
        }
        BatchDone done;
        done.read = reader.next(BatchRows);
        if (!done.read.people.isEmpty()) {
            const auto added = peopleRegister.addMany(done.read.people, done.read.notes);
            done.read.people.clear();
            done.read.notes.clear();
            if (added) {
                done.added = added.value.added;
                done.updated = added.value.updated;
                done.notesJoined = added.value.notesJoined;
            } else {
                done.error = added.reason;
            }
        }
        // Worked out before done is moved into the queued call, after which it can't be relied on.
        const bool last = done.read.atEnd || !done.error.isEmpty();
        QMetaObject::invokeMethod(
            this, [this, done = std::move(done)] { take(done); }, Qt::QueuedConnection);
        if (last)
            return;
    }
}

void ImportJob::take(const BatchDone& done) {
    if (!m_running)
        return;
    // Counted even after a stop: the batch is in the register.
    m_rowsRead = done.read.rowsRead;
    m_progress = done.read.progress;
    m_added += done.added;
    m_updated += done.updated;
    m_notesJoined += done.notesJoined;
    // A copy to add to: once 100000 slipped rows are kept, the next one is listed here as a bad
    // line instead.
    QList<BadLine> badLines = done.read.badLines;
    for (const SlippedRow& row : done.read.slipped) {
        if (m_slipped.size() < MaxSlippedRows)
            m_slipped.append(row);
        else
            badLines.append({row.line, texts::tooManySlippedRows(MaxSlippedRows)});
    }
    m_badLines += badLines.size();
    if (!badLines.isEmpty())
        emit badLinesRead(badLines);
    if (!done.error.isEmpty())
        m_error = done.error;
    else if (!done.read.error.isEmpty())
        m_error = done.read.error;
    if (done.read.atEnd && done.error.isEmpty())
        m_stopped = false; // the whole file was in before the stop was heard
    emit progressed();
    if (done.read.atEnd || !done.error.isEmpty()) {
        finish();
        return;
    }
    // Gives back the permit run() took for this batch. After the last batch none is needed, as the
    // loop has ended.
    m_room.release();
}

void ImportJob::finish() {
    if (!m_running)
        return;
    m_running = false;
    emit finished();
}

bool ImportJob::anySlippedFix() const {
    for (const SlippedRow& row : m_slipped)
        if (gui::fixedPerson(row.person) != row.person)
            return true;
    return false;
}

// A row with two slips gives two lines, both with that row's number.
QStringList ImportJob::slipLines() const {
    QStringList lines;
    for (const SlippedRow& row : m_slipped)
        for (const QString& slip : gui::personSlipLines(row.person, gui::checkPerson(row.person)))
            lines << texts::importRow(row.line, slip);
    return lines;
}

QString ImportJob::addSlippedRows(bool fix) {
    if (m_running || m_slipped.isEmpty())
        return {};
    QList<gui::Person> people;
    QStringList notes;
    QList<BadLine> refused;
    for (const SlippedRow& row : std::as_const(m_slipped)) {
        if (!fix && !row.stopsAsTyped.isEmpty()) {
            refused.append({row.line, row.stopsAsTyped});
            continue;
        }
        // people and notes grow together, so that the same index means the same row in both; a
        // refused row enters neither.
        people << (fix ? gui::fixedPerson(row.person) : row.person);
        notes << row.note;
    }
    m_slipped.clear();
    QString error;
    if (!people.isEmpty()) {
        // Once, on the window's thread: the import's own thread has ended.
        people::PeopleRegister peopleRegister(m_registerPath);
        if (const auto opened = peopleRegister.open(); !opened) {
            error = opened.reason;
        } else if (const auto added = peopleRegister.addMany(people, notes); !added) {
            error = added.reason;
        } else {
            m_added += added.value.added;
            m_updated += added.value.updated;
            m_notesJoined += added.value.notesJoined;
        }
    }
    m_badLines += refused.size();
    if (!refused.isEmpty())
        emit badLinesRead(refused);
    // An earlier reason from the import itself stays when this step succeeds.
    if (!error.isEmpty())
        m_error = error;
    emit progressed();
    return error;
}

} // namespace tormela::widgets
