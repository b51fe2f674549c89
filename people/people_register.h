// The client register: people kept in one SQLite file through Qt SQL. Every change runs in one
// transaction, so a failed change leaves the file as it was; a second process may use the same
// file at once (writes wait for each other instead of failing). One object per thread.
#pragma once

#include "csv/people_csv_writer.h"
#include "people/file_stamp.h"
#include "people/outcome.h"
#include "people/person.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <functional>
#include <optional>

class QSqlQuery;

namespace tormela::people {

struct SqlFailure;

enum class OpenState {
    Closed,      // not opened yet, closed, or the file was moved aside
    ReadWrite,   // usable
    ReadOnly,    // readable only; stateReason() says why
    Damaged,     // not a database, damaged, or another program's database: see moveAside()
    Unavailable, // cannot be opened at all (folder, permissions, no driver); stateReason()
};

struct AddedPerson {
    qint64 id = 0;
    bool isNew = false; // false: the same four texts were there, only the changed time moved
};

struct ExportedPeople {
    QByteArray csv;
    QList<qint64> missing; // asked for, but no longer in the register
};

struct AddedCounts {
    int added = 0;
    int updated = 0;     // already there: the same four texts
    int notesJoined = 0; // of those, with a given note added to a note of their own
};

class PeopleRegister {
public:
    explicit PeopleRegister(QString path = defaultPath());
    ~PeopleRegister();
    PeopleRegister(const PeopleRegister&) = delete;
    PeopleRegister& operator=(const PeopleRegister&) = delete;

    // people.sqlite in the application's data folder.
    static QString defaultPath();
    QString path() const { return path_; }

    // Creates the folder (0700) and the file (0600) when missing, migrates an earlier schema,
    // and never changes a damaged file. ok for ReadWrite and ReadOnly; the reason of ReadOnly
    // says why writing is not possible.
    Outcome open();
    void close();
    OpenState state() const { return state_; }
    QString stateReason() const { return stateReason_; }
    bool isWritable() const { return state_ == OpenState::ReadWrite; }

    // Stores the four texts exactly as given, with an empty note; the same four texts again
    // only move the changed time.
    Result<AddedPerson> add(const Person& person);
    // All or nothing. notes, when given, go with the people at the same places: a person new
    // to the register gets theirs; one already there keeps their note, with the given one
    // added on a line of its own where it is not already part of it (nothing is lost, and
    // the same file imported twice changes nothing more).
    Result<AddedCounts> addMany(const QList<Person>& people, const QStringList& notes = {});

    Result<QList<Entry>> list();                       // in the order they were added
    Result<QList<Entry>> search(const QString& query); // see matchesSearch()
    Outcome setNote(qint64 id, const QString& note);
    // Returns the people removed, as they were in the file, for restore(); ids already gone
    // are no fault.
    Result<QList<Entry>> remove(const QList<qint64>& ids);
    // Puts removed people back with their notes and times, under their old ids where those are
    // free. Someone added again meanwhile keeps their row; it takes back the earlier added
    // time, and the note when its own is empty. Returns the ids of the people brought back.
    Result<QList<qint64>> restore(const QList<Entry>& entries);

    // Every column of all people in the order they were added, or of the given ones in the
    // given order; ids no longer there are left out and listed in missing.
    Result<ExportedPeople> exportCsv(csv::CsvForm form = csv::CsvForm::Plain);
    Result<ExportedPeople> exportCsv(const QList<qint64>& ids,
                                     csv::CsvForm form = csv::CsvForm::Plain);

    // Closes the register and renames the file with its -wal, -shm and -journal to
    // "people.sqlite.повреждён-YYYYMMDD-HHMMSS" (local time); nothing is deleted. Returns the
    // new name. A following open() starts a new, empty register.
    Result<QString> moveAside();

    // The clock for added and changed times and the moved-aside name; UTC.
    void setClock(std::function<QDateTime()> clock);

private:
    using Failure = SqlFailure;
    struct Problem;
    Outcome fail(OpenState state, const QString& reason);
    void closeConnection();
    std::optional<Problem> createNew();
    std::optional<Outcome> openOnFailingStorage(bool hadJournal, bool hadIndex);
    std::optional<Problem> openOnce(bool readOnly, bool immutable, const QString& readOnlyReason);
    std::optional<Problem> openConnection(bool readOnly, bool immutable);
    std::optional<Problem> problemOf(const Failure& failure);
    std::optional<Problem> inspect(int* version);
    std::optional<Problem> upgrade(int version);
    Outcome refuseChange();
    void rememberFiles();
    std::optional<QString> fileChange();
    Outcome reopenAfter(const QString& why);
    Outcome changeOutcome(const std::optional<Failure>& failure);
    template <typename Body> std::optional<Failure> inTransaction(Body&& body);
    Result<AddedCounts> addPeople(const QList<Person>& people, const QStringList& notes,
                                  AddedPerson* last);
    Result<QList<Entry>> readAll();
    Result<ExportedPeople> exportPeople(const std::optional<QList<qint64>>& ids, csv::CsvForm form);
    Entry entryAt(const QSqlQuery& query) const; // a row of selectPeopleSql()
    std::optional<Failure> readEntries(QList<Entry>& entries) const;

    QString path_;
    QString connectionName_;
    OpenState state_ = OpenState::Closed;
    QString stateReason_;
    int version_ = 0;
    bool readOnlyForStorage_ = false; // read as it stood on a full or failing disk
    // The files as this register last left them: a change goes only into these.
    FileStamp file_, journal_;
    QStringConverter::Encoding encoding_ = QStringConverter::Utf8; // of the texts in the file
    std::function<QDateTime()> clock_;
};

} // namespace tormela::people
