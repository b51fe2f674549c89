// The client register over SQLite.
#include "people/people_register.h"

#include "csv/people_csv_writer.h"
#include "gui/exact_text.h"
#include "gui/folders.h"
#include "people/damaged_file.h"
#include "people/people_search.h"
#include "people/people_texts.h"
#include "people/register_schema.h"
#include "people/sqlite_failure.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace tormela::people {

namespace {

constexpr int BusyTimeoutMs = 5000;

const QString Driver = QStringLiteral("QSQLITE");

// A text for a "TextParameter" in the SQL, so that SQLite keeps every unit. Bound as a
// QString, SQLite would read a leading U+FEFF or U+FFFE as a byte-order mark: drop it, or swap
// every character after it. So a UTF-8 file is given the bytes as a blob, which the cast takes
// byte for byte. A bound blob is always cast as UTF-8, though, and SQLite's conversion to
// UTF-16 replaces lone surrogates: a UTF-16 file (another program's) is given the text after a
// byte-order mark of its own, which SQLite takes away, and keeps the rest as it is.
QVariant text(const QString& value, QStringConverter::Encoding encoding) {
    if (encoding == QStringConverter::Utf8)
        return QVariant(gui::encodedExactly(value, encoding));
    return QVariant(QChar(QChar::ByteOrderMark) + value);
}

// A null blob (from a null QString) becomes an empty text: the texts are never NULL.
#define TextParameter "COALESCE(CAST(? AS TEXT), '')"

QDateTime fromMs(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// A hard link never replaces a name; where the file system has none, renaming has to do.
bool placeWithoutReplacing(const QString& from, const QString& to) {
#ifdef Q_OS_UNIX
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
#endif
    return QFile::rename(from, to);
}

// An operation found that the file is no longer the one opened; the failure's text says how.
constexpr int FileChangedCode = -1;

} // namespace

PeopleRegister::PeopleRegister(QString path)
    : path_(QFileInfo(path).absoluteFilePath()),
      clock_([] { return QDateTime::currentDateTimeUtc(); }) {
    static std::atomic<quint64> connections = 0;
    connectionName_ = QStringLiteral("tormela::people %1").arg(++connections);
}

PeopleRegister::~PeopleRegister() {
    close();
}

QString PeopleRegister::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/people.sqlite");
}

void PeopleRegister::setClock(std::function<QDateTime()> clock) {
    clock_ = std::move(clock);
}

void PeopleRegister::closeConnection() {
    if (QSqlDatabase::contains(connectionName_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

void PeopleRegister::close() {
    closeConnection();
    state_ = OpenState::Closed;
    stateReason_.clear();
    version_ = 0;
    file_ = {};
    journal_ = {};
    readOnlyForStorage_ = false;
}

// Remembers the file and its journal as this register leaves them.
void PeopleRegister::rememberFiles() {
    // The journal first: another program's checkpoint may write the file at any moment, but
    // only after a change of its own has written the journal. A file stamped after an empty
    // journal then holds every write that the journal does not show.
    journal_ = stampOf(path_ + QStringLiteral("-wal"));
    file_ = stampOf(path_);
}

// Why the file at the path is no longer the one this register opened, when it is not. A
// register restored from a backup with mv or cp must get none of the changes meant for the
// file it replaced, and those changes must not be reported as saved.
std::optional<QString> PeopleRegister::fileChange() {
    if (!file_.exists)
        return std::nullopt; // not opened yet
    const FileStamp file = stampOf(path_);
    if (!file.exists)
        return texts::fileRemoved(path_);
    if (!file.sameFile(file_))
        return texts::fileReplaced(path_);
    const FileStamp journal = stampOf(path_ + QStringLiteral("-wal"));
    if (journal_.exists && !journal.sameFile(journal_))
        return texts::journalReplaced(path_);
    if (!file.sameContentStamp(file_)) {
        // Written in place. Through SQLite only a checkpoint writes the file, and only pages
        // a change put in the journal. So a file written while its journal stayed empty, as
        // this register left it, was written over, as cp does. A journal left holding pages
        // (its emptying had to wait for another program) may be copied into the file by any
        // program at any time, and so may a journal another program still has open: then it
        // cannot be told, and the write is taken as theirs.
        if (journal_.exists && journal_.size == 0 && journal.sameContentStamp(journal_) &&
            !lockedByAnotherProcess(file))
            return texts::fileReplaced(path_);
        rememberFiles();
    }
    return std::nullopt;
}

// The change was not made; the register goes on with the file that is there now.
Outcome PeopleRegister::reopenAfter(const QString& why) {
    const Outcome reopened = open();
    if (!reopened)
        return {false, why + QChar(' ') + texts::reopenFailed(reopened.reason)};
    return {false, why + QChar(' ') + texts::reopened(path_)};
}

// Why a register cannot be opened as it stands.
struct PeopleRegister::Problem {
    OpenState state;
    QString reason;
    bool busy = false;    // worth trying again
    bool storage = false; // the disk is full or failing: it may still be read
};

Outcome PeopleRegister::fail(OpenState state, const QString& reason) {
    close();
    state_ = state;
    stateReason_ = reason;
    return {false, reason};
}

Outcome PeopleRegister::open() {
    close();
    if (!QSqlDatabase::isDriverAvailable(Driver))
        return fail(OpenState::Unavailable, texts::driverMissing());

    const QFileInfo file(path_);
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isDir() && gui::makePrivateFolder(folder))
        return fail(OpenState::Unavailable, texts::cannotCreateFolder(folder));
    if (file.exists() && !file.isFile())
        return fail(OpenState::Unavailable, texts::notAFile(path_));

    const bool folderWritable = QFileInfo(folder).isWritable();
    if (!file.exists()) {
        if (!folderWritable)
            return fail(OpenState::Unavailable,
                        texts::cannotCreateFile(path_, texts::folderReadOnlyReason()));
        if (const auto problem = createNew())
            return fail(problem->state, problem->reason);
    }

    QString readOnlyReason;
    if (!QFileInfo(path_).isWritable())
        readOnlyReason = texts::readOnlyFile(path_);
    else if (!folderWritable)
        readOnlyReason = texts::readOnlyFolder(path_);
    const bool readOnly = !readOnlyReason.isEmpty();
    const QFileInfo journal(path_ + QStringLiteral("-wal"));
    const bool hadJournal = journal.exists();
    const bool hadIndex = QFileInfo::exists(path_ + QStringLiteral("-shm"));
    const bool journalEmpty = journal.size() == 0;
    // In a folder where SQLite cannot make its shared-memory file, a WAL file can only be read
    // as immutable.
    const bool immutable = readOnly && !folderWritable && !hadIndex;
    // Read as immutable, SQLite passes over the journal: changes still in it would look lost.
    if (immutable && !journalEmpty)
        return fail(OpenState::Unavailable, texts::journalUnreadable(path_));

    // Where SQLite sees a possible deadlock (two processes changing the journal mode or the
    // schema at once) it reports busy at once instead of waiting; then the whole opening is
    // tried again, as long as the busy timeout.
    QDeadlineTimer deadline(BusyTimeoutMs);
    for (;;) {
        const auto problem = openOnce(readOnly, immutable, readOnlyReason);
        if (!problem) {
            rememberFiles();
            return {true, stateReason_};
        }
        if (problem->storage && journalEmpty) {
            if (auto readable = openOnFailingStorage(hadJournal, hadIndex))
                return *readable;
        }
        if (!problem->busy || deadline.hasExpired())
            return fail(problem->state, problem->reason);
        closeConnection();
        QThread::msleep(20);
    }
}

// A full disk has no room for SQLite's index beside the file, nor a journal: the file is read
// as it stands, with nothing beside it (a journal holding changes would be passed over, so an
// empty one only). What SQLite began to make is taken away again.
std::optional<Outcome> PeopleRegister::openOnFailingStorage(bool hadJournal, bool hadIndex) {
    const auto removeWhatWasMade = [&] {
        closeConnection();
        const QString journal = path_ + QStringLiteral("-wal");
        const QString index = path_ + QStringLiteral("-shm");
        if (!hadJournal && QFileInfo(journal).size() == 0)
            QFile::remove(journal);
        // SQLite's index holds no data; one it began here is a few bytes at most.
        if (!hadIndex && QFileInfo(index).size() < 32768)
            QFile::remove(index);
    };
    removeWhatWasMade();
    const QStorageInfo storage(QFileInfo(path_).absolutePath());
    constexpr qint64 RoomForTheIndex = 64 * 1024;
    const QString why =
        storage.bytesAvailable() < RoomForTheIndex ? texts::diskFull() : texts::inputOutput();
    if (openOnce(true, true, texts::readOnlyStorage(path_, why))) {
        removeWhatWasMade();
        return std::nullopt;
    }
    state_ = OpenState::ReadOnly;
    readOnlyForStorage_ = true;
    rememberFiles();
    return Outcome{true, stateReason_};
}

// A new register is made complete under a temporary name and then put in place, so that no
// other process ever finds an empty file that is not yet in WAL mode. The temporary file is
// created for its owner only, and SQLite gives its -wal and -shm the same mode.
std::optional<PeopleRegister::Problem> PeopleRegister::createNew() {
    QTemporaryFile temporary(QFileInfo(path_).absolutePath() + QStringLiteral("/.people-XXXXXX"));
    if (!temporary.open())
        return Problem{OpenState::Unavailable,
                       texts::cannotCreateFile(path_, temporary.errorString())};
    temporary.close();
    const QString name = connectionName_ + QStringLiteral(" new");
    std::optional<SqlFailure> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, name);
        db.setDatabaseName(temporary.fileName());
        if (!db.open()) {
            failure = failureOf(db.lastError());
        } else {
            QSqlQuery query(db);
            // WAL last: everything before it is in the file itself, none in a -wal that
            // would stay behind under the temporary name.
            const QStringList steps =
                createSchemaStatements() +
                QStringList{QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion),
                            QStringLiteral("PRAGMA journal_mode=WAL")};
            for (const QString& step : steps) {
                if (!query.exec(step)) {
                    failure = failureOf(query.lastError());
                    break;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (failure)
        return Problem{OpenState::Unavailable, texts::cannotCreateFile(path_, reasonOf(*failure))};
    // Putting it in place must never replace a file: when another process was quicker, its
    // register is used. QFile::rename() will not do here: when the name is taken between its
    // check and its rename, it falls back to copying over the other process's file.
    if (!placeWithoutReplacing(temporary.fileName(), path_) && !QFileInfo::exists(path_))
        return Problem{OpenState::Unavailable,
                       texts::cannotCreateFile(path_, texts::cannotOpenReason())};
    return std::nullopt;
}

std::optional<PeopleRegister::Problem> PeopleRegister::openOnce(bool readOnly, bool immutable,
                                                                const QString& readOnlyReason) {
    // The first look is read-only: a damaged file, and its -wal, stay exactly as they are.
    if (auto problem = openConnection(true, immutable))
        return problem;
    int version = 0;
    if (auto problem = inspect(&version))
        return problem;
    state_ = readOnly ? OpenState::ReadOnly : OpenState::ReadWrite;
    stateReason_ = readOnlyReason;
    version_ = version;
    if (version > SchemaVersion) {
        state_ = OpenState::ReadOnly;
        stateReason_ = texts::newerVersion(path_, version);
        return std::nullopt;
    }
    if (readOnly)
        return std::nullopt;
    closeConnection();
    if (auto problem = openConnection(false, false))
        return problem;
    return upgrade(version);
}

std::optional<PeopleRegister::Problem> PeopleRegister::openConnection(bool readOnly,
                                                                      bool immutable) {
    QString uri = QUrl::fromLocalFile(path_).toString(QUrl::FullyEncoded);
    uri += readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw");
    if (immutable)
        uri += QStringLiteral("&immutable=1");
    SqlFailure failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, connectionName_);
        db.setDatabaseName(uri);
        QString options =
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (db.open()) {
            // Every change checkpoints at once (see inTransaction()); none is left to SQLite
            // between the statements, where it would write the file unseen.
            if (!readOnly)
                QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
            return std::nullopt;
        }
        failure = failureOf(db.lastError());
    }
    return problemOf(failure);
}

std::optional<PeopleRegister::Problem> PeopleRegister::problemOf(const SqlFailure& failure) {
    if (isDamage(failure))
        return Problem{OpenState::Damaged, texts::damaged(path_)};
    return Problem{OpenState::Unavailable, texts::cannotOpen(path_, reasonOf(failure)),
                   isBusy(failure), isStorageFailure(failure)};
}

// Reads the schema version, and finds a truncated file, a garbage header or another
// program's database before anything is written.
std::optional<PeopleRegister::Problem> PeopleRegister::inspect(int* version) {
    std::optional<SqlFailure> failure;
    bool damaged = false;
    bool tables = false;
    {
        QSqlQuery query(QSqlDatabase::database(connectionName_, false));
        const auto readInt = [&](const QString& sql, int* value) {
            if (!query.exec(sql) || !query.next()) {
                failure = failureOf(query.lastError());
                return false;
            }
            *value = query.value(0).toInt();
            query.finish();
            return true;
        };
        int count = 0;
        if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
            failure = failureOf(query.lastError());
        } else if (!query.next() || query.value(0).toString() != QStringLiteral("ok")) {
            damaged = true;
        } else {
            query.finish();
            if (readInt(QStringLiteral("PRAGMA user_version"), version) &&
                readInt(QStringLiteral("SELECT count(*) FROM sqlite_master"), &count))
                tables = count > 0;
            if (!failure && query.exec(QStringLiteral("PRAGMA encoding")) && query.next()) {
                const QString name = query.value(0).toString();
                encoding_ = name == QStringLiteral("UTF-16le")   ? QStringConverter::Utf16LE
                            : name == QStringLiteral("UTF-16be") ? QStringConverter::Utf16BE
                                                                 : QStringConverter::Utf8;
                query.finish();
            }
        }
    }
    if (damaged)
        return Problem{OpenState::Damaged, texts::damaged(path_)};
    if (failure)
        return problemOf(*failure);
    if (*version == 0 && tables)
        return Problem{OpenState::Damaged, texts::notARegister(path_)};
    // A version is trusted only with the tables it stands for: a migration run on a guess
    // would empty the notes. A newer version is opened for reading (see openOnce()).
    if (*version < 0)
        return Problem{OpenState::Unavailable, texts::unknownVersion(path_, *version)};
    if (*version > 0 && *version <= SchemaVersion) {
        QStringList columns;
        {
            QSqlQuery query(QSqlDatabase::database(connectionName_, false));
            if (!query.exec(QStringLiteral("SELECT name FROM pragma_table_info('people')"
                                           " ORDER BY cid")))
                return problemOf(failureOf(query.lastError()));
            while (query.next())
                columns << query.value(0).toString();
        }
        if (columns != peopleColumns(*version))
            return Problem{OpenState::Unavailable, texts::unknownVersion(path_, *version)};
    }
    return std::nullopt;
}

// Brings an earlier schema, or an empty file, to the current one, under the write lock: another
// process may be doing the same, and whoever comes second finds the work done.
std::optional<PeopleRegister::Problem> PeopleRegister::upgrade(int version) {
    std::optional<SqlFailure> failure;
    bool foreign = false;
    {
        QSqlQuery query(QSqlDatabase::database(connectionName_, false));
        if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            failure = failureOf(query.lastError());
        query.finish();
        if (!failure && version < SchemaVersion) {
            failure = inTransaction([&](QSqlDatabase& db) {
                return migrateSchema(db, clock_().toMSecsSinceEpoch(), &version, &foreign);
            });
        }
    }
    if (failure)
        return problemOf(*failure);
    if (foreign)
        return Problem{OpenState::Damaged, texts::notARegister(path_)};
    version_ = version;
    if (version > SchemaVersion) {
        state_ = OpenState::ReadOnly;
        stateReason_ = texts::newerVersion(path_, version);
    }
    return std::nullopt;
}

Outcome PeopleRegister::refuseChange() {
    // Opened for reading on a full disk: there may be room now.
    if (state_ == OpenState::ReadOnly && readOnlyForStorage_) {
        if (Outcome reopened = open(); !reopened)
            return reopened;
    }
    switch (state_) {
    case OpenState::ReadWrite:
        return {};
    case OpenState::ReadOnly:
        return {false, texts::writeRefusedReadOnly(stateReason_)};
    case OpenState::Closed:
        return {false, texts::notOpen()};
    case OpenState::Damaged:
    case OpenState::Unavailable:
        break;
    }
    return {false, stateReason_};
}

// Damage found on the way makes the register Damaged, so that the caller can offer to move
// the file aside.
Outcome PeopleRegister::changeOutcome(const std::optional<Failure>& failure) {
    if (!failure)
        return {};
    if (failure->code == FileChangedCode)
        return reopenAfter(failure->text);
    if (isDamage(*failure))
        return fail(OpenState::Damaged, texts::damaged(path_));
    return {false, texts::changeRefused(path_, reasonOf(*failure))};
}

// Runs the body between BEGIN IMMEDIATE and COMMIT; any failure rolls everything back. Taking
// the write lock at the start lets the busy timeout wait for another writer, where a deferred
// transaction would fail at its first write.
template <typename Body> std::optional<SqlFailure> PeopleRegister::inTransaction(Body&& body) {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QSqlQuery control(db);
    if (!control.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failureOf(control.lastError());
    // Looked at under the write lock, so that no other writer is halfway through.
    std::optional<Failure> failure;
    if (const auto change = fileChange())
        failure = Failure{FileChangedCode, *change};
    if (!failure)
        failure = body(db);
    if (!failure && !control.exec(QStringLiteral("COMMIT")))
        failure = failureOf(control.lastError());
    if (failure) {
        control.exec(QStringLiteral("ROLLBACK")); // fails harmlessly when SQLite already did
        return failure;
    }
    // The journal is emptied after every change: a journal left behind (by a crash, or beside
    // a file restored under a running program) then holds nothing to be applied to a file it
    // does not belong to. The pages are copied first without the write lock, so that another
    // program waiting to write gets its turn meanwhile; the journal is then cut without
    // waiting, since that program may hold a read open, and each would wait for the other.
    // When it cannot be cut now, the next change tries again.
    control.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    control.finish();
    control.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    control.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    control.finish();
    control.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs));
    control.finish();
    rememberFiles();
    return std::nullopt;
}

Result<AddedCounts> PeopleRegister::addPeople(const QList<Person>& people, const QStringList& notes,
                                              AddedPerson* last) {
    Result<AddedCounts> result;
    if (Outcome refused = refuseChange(); !refused) {
        static_cast<Outcome&>(result) = refused;
        return result;
    }
    const qint64 now = clock_().toMSecsSinceEpoch();
    AddedCounts counts;
    // A batch of thousands dirties pages all over the index. In SQLite's default cache of
    // 2 MB they go to the journal before the commit, some more than once, and are read again:
    // an import of 100,000 rows took 2.3 s, against 1.7-1.9 s with 8 MB for its batches.
    // The cache is given back after the batch; the journal gets the same pages at the commit.
    constexpr qsizetype LargeBatch = 1000;
    std::optional<QString> cacheSize;
    if (people.size() >= LargeBatch) {
        QSqlQuery pragma(QSqlDatabase::database(connectionName_, false));
        if (pragma.exec(QStringLiteral("PRAGMA cache_size")) && pragma.next()) {
            cacheSize = pragma.value(0).toString();
            pragma.finish();
            pragma.exec(QStringLiteral("PRAGMA cache_size = -8192"));
        }
    }
    const auto failure = inTransaction([&](QSqlDatabase& db) -> std::optional<Failure> {
        QSqlQuery find(db), update(db), updateNote(db), insert(db);
        if (!find.prepare(QStringLiteral(
                "SELECT id, CAST(note AS BLOB) FROM people WHERE date = " TextParameter
                " AND name = " TextParameter " AND patronymic = " TextParameter
                " AND surname = " TextParameter)))
            return failureOf(find.lastError());
        if (!update.prepare(QStringLiteral("UPDATE people SET changed = ? WHERE id = ?")))
            return failureOf(update.lastError());
        if (!updateNote.prepare(QStringLiteral(
                "UPDATE people SET changed = ?, note = " TextParameter " WHERE id = ?")))
            return failureOf(updateNote.lastError());
        // Someone new is added at once; the same four texts already there make it add nobody,
        // and then their row is looked up. One look into the index for each new person. A
        // register another program made without the key of the four texts has no conflict to
        // meet: there each person is looked up first and added where not found.
        const QString insertSql = QStringLiteral(
            "INSERT INTO people (date, name, patronymic, surname, note, added, changed)"
            " VALUES (" TextParameter ", " TextParameter ", " TextParameter ", " TextParameter
            ", " TextParameter ", ?, ?)");
        const bool keyed = insert.prepare(
            insertSql +
            QStringLiteral(" ON CONFLICT (date, name, patronymic, surname) DO NOTHING"));
        if (!keyed && !insert.prepare(insertSql))
            return failureOf(insert.lastError());
        // The four texts encoded once a person, for the insert and the look-up alike.
        using Key = std::array<QVariant, 4>;
        const auto bindKey = [](QSqlQuery& query, const Key& key) {
            for (const QVariant& value : key)
                query.addBindValue(value);
        };
        const auto inserted = [&](const Key& key, const QString& given) {
            bindKey(insert, key);
            insert.addBindValue(text(given, encoding_));
            insert.addBindValue(now);
            insert.addBindValue(now);
            return insert.exec();
        };
        for (qsizetype i = 0; i < people.size(); ++i) {
            const Person& person = people[i];
            const Key key = {text(person.date, encoding_), text(person.name, encoding_),
                             text(person.patronymic, encoding_), text(person.surname, encoding_)};
            const QString given = i < notes.size() ? notes[i] : QString();
            if (keyed) {
                if (!inserted(key, given))
                    return failureOf(insert.lastError());
                if (insert.numRowsAffected() > 0) {
                    ++counts.added;
                    *last = {insert.lastInsertId().toLongLong(), true};
                    continue;
                }
            }
            bindKey(find, key);
            if (!find.exec())
                return failureOf(find.lastError());
            if (!find.next()) {
                if (keyed || find.lastError().isValid())
                    return failureOf(find.lastError()); // the row the insert ran into is gone
                find.finish();
                if (!inserted(key, given))
                    return failureOf(insert.lastError());
                ++counts.added;
                *last = {insert.lastInsertId().toLongLong(), true};
                continue;
            }
            const qint64 id = find.value(0).toLongLong();
            const QString note = gui::decodedExactly(find.value(1).toByteArray(), encoding_);
            find.finish();
            QString joined;
            if (!given.isEmpty() && !note.contains(given))
                joined = note.isEmpty() ? given : note + QChar('\n') + given;
            QSqlQuery& change = joined.isEmpty() ? update : updateNote;
            change.addBindValue(now);
            if (!joined.isEmpty())
                change.addBindValue(text(joined, encoding_));
            change.addBindValue(id);
            if (!change.exec())
                return failureOf(change.lastError());
            ++counts.updated;
            counts.notesJoined += !joined.isEmpty() && !note.isEmpty();
            *last = {id, false};
        }
        return std::nullopt;
    });
    if (cacheSize && QSqlDatabase::contains(connectionName_))
        QSqlQuery(QSqlDatabase::database(connectionName_, false))
            .exec(QStringLiteral("PRAGMA cache_size = %1").arg(*cacheSize));
    static_cast<Outcome&>(result) = changeOutcome(failure);
    if (result)
        result.value = counts;
    return result;
}

Result<AddedCounts> PeopleRegister::addMany(const QList<Person>& people, const QStringList& notes) {
    AddedPerson last;
    return addPeople(people, notes, &last);
}

Result<AddedPerson> PeopleRegister::add(const Person& person) {
    Result<AddedPerson> result;
    AddedPerson last;
    static_cast<Outcome&>(result) = addPeople({person}, {}, &last);
    if (result)
        result.value = last;
    return result;
}

namespace {

// The connection's own SQLite handle: a register of 100,000 people is read through it without
// a QVariant and a copy of each value, as Qt SQL makes for every column of every row.
sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// An integer column as Qt SQL reads it, a value another program stored as a text or a real
// number included.
qint64 integerAt(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column)).toLongLong();
    case SQLITE_TEXT:
        return QVariant(QString(static_cast<const QChar*>(sqlite3_column_text16(statement, column)),
                                sqlite3_column_bytes16(statement, column) / 2))
            .toLongLong();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)))
            .toLongLong();
    default:
        return 0; // NULL
    }
}

SqlFailure failureOf(sqlite3* handle, int code) {
    return {code & 0xff, QString::fromUtf8(sqlite3_errmsg(handle))};
}

// A row of selectPeopleSql(), its columns read by the two functions given.
template <typename TextAt, typename IntegerAt>
Entry entryOf(const TextAt& textAt, const IntegerAt& integerAt) {
    Entry entry;
    entry.id = integerAt(0);
    entry.person = {textAt(1), textAt(2), textAt(3), textAt(4)};
    entry.note = textAt(5);
    entry.added = fromMs(integerAt(6));
    entry.changed = fromMs(integerAt(7));
    return entry;
}

} // namespace

Entry PeopleRegister::entryAt(const QSqlQuery& query) const {
    return entryOf(
        [&](int column) {
            return gui::decodedExactly(query.value(column).toByteArray(), encoding_);
        },
        [&](int column) { return query.value(column).toLongLong(); });
}

// Every row of selectPeopleSql(), in its order.
std::optional<SqlFailure> PeopleRegister::readEntries(QList<Entry>& entries) const {
    sqlite3* const handle = sqliteHandle(QSqlDatabase::database(connectionName_, false));
    if (!handle)
        return SqlFailure{0, QStringLiteral("no SQLite connection")};
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
    const auto prepare = [&](const QString& sql, Statement& statement) {
        sqlite3_stmt* prepared = nullptr;
        const int code =
            sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &prepared, nullptr);
        statement.reset(prepared);
        return code;
    };
    // Counted first, so that the list is made at its size once. A count gone wrong only
    // leaves the list to grow; the reading itself then says why.
    Statement count(nullptr, sqlite3_finalize), statement(nullptr, sqlite3_finalize);
    if (prepare(QStringLiteral("SELECT count(*) FROM people"), count) == SQLITE_OK &&
        sqlite3_step(count.get()) == SQLITE_ROW)
        entries.reserve(qsizetype(sqlite3_column_int64(count.get(), 0)));
    count.reset();
    int code = prepare(selectPeopleSql(version_), statement);
    if (code != SQLITE_OK)
        return failureOf(handle, code);
    sqlite3_stmt* const prepared = statement.get();
    const auto textAt = [&](int column) {
        // The blob first: asking its size first could make SQLite convert it.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(prepared, column));
        return gui::decodedExactly(QByteArrayView(bytes, sqlite3_column_bytes(prepared, column)),
                                   encoding_);
    };
    const auto integerAtColumn = [&](int column) { return integerAt(prepared, column); };
    while ((code = sqlite3_step(prepared)) == SQLITE_ROW)
        entries.append(entryOf(textAt, integerAtColumn));
    if (code != SQLITE_DONE)
        return failureOf(handle, code);
    return std::nullopt;
}

Result<QList<Entry>> PeopleRegister::readAll() {
    Result<QList<Entry>> result;
    if (state_ != OpenState::ReadWrite && state_ != OpenState::ReadOnly) {
        static_cast<Outcome&>(result) = refuseChange();
        return result;
    }
    // A file replaced under the register is read as it is now.
    if (fileChange()) {
        if (Outcome reopened = open(); !reopened) {
            static_cast<Outcome&>(result) = reopened;
            return result;
        }
    }
    if (version_ == 0)
        return result; // an empty file opened read-only: no table yet, nobody in it
    if (const std::optional<Failure> failure = readEntries(result.value)) {
        result.value.clear();
        result.ok = false;
        if (isDamage(*failure))
            result.reason = fail(OpenState::Damaged, texts::damaged(path_)).reason;
        else
            result.reason = texts::readFailed(path_, reasonOf(*failure));
    }
    return result;
}

Result<QList<Entry>> PeopleRegister::list() {
    return readAll();
}

Result<QList<Entry>> PeopleRegister::search(const QString& query) {
    Result<QList<Entry>> result = readAll();
    if (result)
        result.value = filterBySearch(result.value, query);
    return result;
}

Outcome PeopleRegister::setNote(qint64 id, const QString& note) {
    if (Outcome refused = refuseChange(); !refused)
        return refused;
    bool found = false;
    const auto failure = inTransaction([&](QSqlDatabase& db) -> std::optional<Failure> {
        QSqlQuery query(db);
        if (!query.prepare(QStringLiteral("UPDATE people SET note = " TextParameter
                                          ", changed = ? WHERE id = ?")))
            return failureOf(query.lastError());
        query.addBindValue(text(note, encoding_));
        query.addBindValue(clock_().toMSecsSinceEpoch());
        query.addBindValue(id);
        if (!query.exec())
            return failureOf(query.lastError());
        found = query.numRowsAffected() > 0;
        return std::nullopt;
    });
    if (!failure && !found)
        return {false, texts::personMissing()};
    return changeOutcome(failure);
}

Result<QList<Entry>> PeopleRegister::remove(const QList<qint64>& ids) {
    Result<QList<Entry>> result;
    if (Outcome refused = refuseChange(); !refused) {
        static_cast<Outcome&>(result) = refused;
        return result;
    }
    QList<Entry> removed;
    const auto failure = inTransaction([&](QSqlDatabase& db) -> std::optional<Failure> {
        QSqlQuery read(db), erase(db);
        if (!read.prepare(selectPeopleSql(version_).replace(QStringLiteral(" ORDER BY id"),
                                                            QStringLiteral(" WHERE id = ?"))))
            return failureOf(read.lastError());
        if (!erase.prepare(QStringLiteral("DELETE FROM people WHERE id = ?")))
            return failureOf(erase.lastError());
        for (qint64 id : ids) {
            read.addBindValue(id);
            if (!read.exec())
                return failureOf(read.lastError());
            const bool found = read.next();
            if (!found && read.lastError().isValid())
                return failureOf(read.lastError());
            if (found)
                removed.append(entryAt(read));
            read.finish();
            erase.addBindValue(id);
            if (!erase.exec())
                return failureOf(erase.lastError());
        }
        return std::nullopt;
    });
    static_cast<Outcome&>(result) = changeOutcome(failure);
    if (result)
        result.value = removed;
    return result;
}

Result<QList<qint64>> PeopleRegister::restore(const QList<Entry>& entries) {
    Result<QList<qint64>> result;
    if (Outcome refused = refuseChange(); !refused) {
        static_cast<Outcome&>(result) = refused;
        return result;
    }
    QList<qint64> restored;
    const auto failure = inTransaction([&](QSqlDatabase& db) -> std::optional<Failure> {
        QSqlQuery find(db), idTaken(db), merge(db), insert(db);
        if (!find.prepare(QStringLiteral(
                "SELECT id FROM people WHERE date = " TextParameter " AND name = " TextParameter
                " AND patronymic = " TextParameter " AND surname = " TextParameter)))
            return failureOf(find.lastError());
        if (!idTaken.prepare(QStringLiteral("SELECT 1 FROM people WHERE id = ?")))
            return failureOf(idTaken.lastError());
        if (!merge.prepare(QStringLiteral(
                "UPDATE people SET note = CASE note WHEN '' THEN " TextParameter " ELSE note END,"
                " added = MIN(added, ?), changed = MAX(changed, ?) WHERE id = ?")))
            return failureOf(merge.lastError());
        if (!insert.prepare(QStringLiteral(
                "INSERT INTO people (id, date, name, patronymic, surname, note, added, changed)"
                " VALUES (?, " TextParameter ", " TextParameter ", " TextParameter
                ", " TextParameter ", " TextParameter ", ?, ?)")))
            return failureOf(insert.lastError());
        for (const Entry& entry : entries) {
            const Person& person = entry.person;
            for (const QString* value :
                 {&person.date, &person.name, &person.patronymic, &person.surname})
                find.addBindValue(text(*value, encoding_));
            if (!find.exec())
                return failureOf(find.lastError());
            const bool known = find.next();
            if (!known && find.lastError().isValid())
                return failureOf(find.lastError());
            const qint64 existing = known ? find.value(0).toLongLong() : 0;
            find.finish();
            if (known) {
                merge.addBindValue(text(entry.note, encoding_));
                merge.addBindValue(entry.added.toMSecsSinceEpoch());
                merge.addBindValue(entry.changed.toMSecsSinceEpoch());
                merge.addBindValue(existing);
                if (!merge.exec())
                    return failureOf(merge.lastError());
                restored.append(existing);
                continue;
            }
            idTaken.addBindValue(entry.id);
            if (!idTaken.exec())
                return failureOf(idTaken.lastError());
            const bool taken = idTaken.next();
            if (!taken && idTaken.lastError().isValid())
                return failureOf(idTaken.lastError());
            idTaken.finish();
            // A null id lets SQLite choose one.
            insert.addBindValue(taken ? QVariant(QMetaType::fromType<qint64>()) : entry.id);
            for (const QString* value :
                 {&person.date, &person.name, &person.patronymic, &person.surname, &entry.note})
                insert.addBindValue(text(*value, encoding_));
            insert.addBindValue(entry.added.toMSecsSinceEpoch());
            insert.addBindValue(entry.changed.toMSecsSinceEpoch());
            if (!insert.exec())
                return failureOf(insert.lastError());
            restored.append(insert.lastInsertId().toLongLong());
        }
        return std::nullopt;
    });
    static_cast<Outcome&>(result) = changeOutcome(failure);
    if (result)
        result.value = restored;
    return result;
}

namespace {

csv::PersonRecord recordOf(const Entry& entry) {
    return {entry.person, entry.note, entry.added, entry.changed};
}

} // namespace

Result<ExportedPeople> PeopleRegister::exportCsv(csv::CsvForm form) {
    return exportPeople(std::nullopt, form);
}

Result<ExportedPeople> PeopleRegister::exportCsv(const QList<qint64>& ids, csv::CsvForm form) {
    return exportPeople(ids, form);
}

Result<ExportedPeople> PeopleRegister::exportPeople(const std::optional<QList<qint64>>& ids,
                                                    csv::CsvForm form) {
    Result<ExportedPeople> result;
    const Result<QList<Entry>> all = readAll();
    static_cast<Outcome&>(result) = all;
    if (!all)
        return result;
    QList<csv::PersonRecord> records;
    if (!ids) {
        for (const Entry& entry : all.value)
            records.append(recordOf(entry));
    } else {
        QHash<qint64, const Entry*> byId;
        for (const Entry& entry : all.value)
            byId.insert(entry.id, &entry);
        for (qint64 id : *ids) {
            if (const auto found = byId.constFind(id); found != byId.cend())
                records.append(recordOf(**found));
            else
                result.value.missing.append(id);
        }
    }
    result.value.csv = csv::peopleCsv(records, form);
    return result;
}

Result<QString> PeopleRegister::moveAside() {
    close();
    return moveFileAside(path_, clock_());
}

} // namespace tormela::people
