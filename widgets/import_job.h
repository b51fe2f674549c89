// An import beside the window: on a thread of its own, the file is read and checked and its
// people are added to the register, one transaction per batch; the window's thread only shows
// how far it got.
//
// Qt's SQLite connection belongs to the thread that opened it, so the thread opens the register
// again for itself. Adding the people on the window's thread instead would keep the window from
// its events for every commit, and a commit waits for the disk (each batch 145 to 200 ms on a
// loaded machine, measured with bench/register_bench). The second connection is a register of
// its own, with the same checks before each change; a note edited in the window meanwhile
// waits at most for one batch's transaction. At most two batches' results are on their way at
// once, so memory holds a batch, not the file.
#pragma once

#include "widgets/people_import.h"

#include <QList>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

namespace tormela::people {
class PeopleRegister;
}

namespace tormela::widgets {

class ImportJob : public QObject {
    Q_OBJECT

public:
    static constexpr int BatchRows = 5000;

    // The register's file is opened again on the import's thread.
    ImportJob(const people::PeopleRegister& peopleRegister, QString path,
              QObject* parent = nullptr);
    // Stops the reading and waits for its thread.
    ~ImportJob() override;

    void start();
    // Ends after the batch being added; what was added stays.
    void stop();

    const QString& path() const { return m_path; }
    bool isRunning() const { return m_running; }
    // The file was opened and its header read; before that, or when it could not be, false.
    bool isOpened() const { return m_opened; }
    bool wasStopped() const { return m_stopped; }
    qint64 rowsRead() const { return m_rowsRead; }
    qint64 badLineCount() const { return m_badLines; }
    int added() const { return m_added; }
    int updated() const { return m_updated; }
    int notesJoined() const { return m_notesJoined; }
    const QStringList& unknownColumns() const { return m_unknownColumns; }
    double progress() const { return m_progress; } // 0 to 1; -1 when the size is unknown
    // Why the import ended early: the file or the register; empty when it did not.
    const QString& error() const { return m_error; }

    // The rows with slips, kept aside rather than added; at most MaxSlippedRows of them (the
    // rest are bad lines that say so).
    static constexpr int MaxSlippedRows = 100000;
    const QList<SlippedRow>& slippedRows() const { return m_slipped; }
    bool anySlippedFix() const;
    // "строка N: имя: строчные буквы" for every slip of the rows kept aside.
    QStringList slipLines() const;
    // Adds the rows kept aside, fixed or as typed, once the import has ended; a row whose
    // Build would stop as typed is then a bad line. Returns the register's reason on failure.
    QString addSlippedRows(bool fix);

signals:
    void opened();
    void progressed();
    void badLinesRead(const QList<tormela::widgets::BadLine>& lines);
    void finished();

private:
    // What the thread did with one batch.
    struct BatchDone {
        ImportBatch read; // its people left out: they are in the register
        int added = 0;
        int updated = 0;
        int notesJoined = 0;
        QString error; // of the register; the import ends
    };
    void run(); // on the thread
    void take(const BatchDone& done);
    void finish();

    QString m_registerPath;
    QString m_path;
    QThread* m_thread = nullptr;
    QSemaphore m_room{2};
    std::atomic<bool> m_stopRequested = false;
    bool m_running = false;
    bool m_opened = false;
    bool m_stopped = false;
    qint64 m_rowsRead = 0;
    qint64 m_badLines = 0;
    int m_added = 0;
    int m_updated = 0;
    int m_notesJoined = 0;
    QStringList m_unknownColumns;
    QList<SlippedRow> m_slipped;
    double m_progress = 0;
    QString m_error;
};

} // namespace tormela::widgets
