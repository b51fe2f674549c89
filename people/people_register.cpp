// The client register over SQLite.
#include "people/people_register.h"

#include "people/people_csv_export.h"
#include "people/people_search.h"
#include "people/people_texts.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <optional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace tormela::people {

// A failed statement: SQLite's primary result code and the driver's text.
struct detail::SqlFailure {
    int code = 0;
    QString text;
};

namespace {

// Primary result codes from sqlite3.h; Qt turns on extended codes, whose low byte is these.
enum SqliteCode {
    SqlitePerm = 3,
    SqliteBusy = 5,
    SqliteLocked = 6,
    SqliteNoMem = 7,
    SqliteReadOnly = 8,
    SqliteIoErr = 10,
    SqliteCorrupt = 11,
    SqliteFull = 13,
    SqliteCantOpen = 14,
    SqliteTooBig = 18,
    SqliteAuth = 23,
    SqliteNotADb = 26,
};

constexpr int BusyTimeoutMs = 5000;

const QString Driver = QStringLiteral("QSQLITE");

detail::SqlFailure failureOf(const QSqlError& error) {
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    return {numeric ? (code & 0xff) : 0,
            error.databaseText().isEmpty() ? error.driverText() : error.databaseText()};
}

bool isDamage(int code) {
    return code == SqliteCorrupt || code == SqliteNotADb;
}

QString reasonOf(const detail::SqlFailure& failure) {
    switch (failure.code) {
    case SqliteFull:
        return texts::diskFull();
    case SqliteReadOnly:
        return texts::fileReadOnly();
    case SqliteBusy:
    case SqliteLocked:
        return texts::busy();
    case SqliteIoErr:
        return texts::inputOutput();
    case SqliteCorrupt:
    case SqliteNotADb:
        return texts::damagedReason();
    case SqliteCantOpen:
        return texts::cannotOpenReason();
    case SqlitePerm:
    case SqliteAuth:
        return texts::noPermission();
    case SqliteNoMem:
        return texts::outOfMemory();
    case SqliteTooBig:
        return texts::tooBig();
    default:
        return texts::otherDatabaseError(failure.text);
    }
}

// A text as bytes in the database's encoding, for a "TextParameter" in the SQL. Bound as a
// QString, SQLite would read a leading U+FEFF or U+FFFE as a byte-order mark: drop it, or swap
// every character after it. A blob cast to text is taken byte for byte. Qt's own encoders
// replace noncharacters such as U+FFFE, so the units are encoded here one by one; a lone
// surrogate is written as its three bytes, which SQLite reads back as the same unit.
QByteArray encodedExactly(const QString& value, QStringConverter::Encoding encoding) {
    QByteArray bytes;
    if (encoding != QStringConverter::Utf8) {
        bytes.reserve(value.size() * 2);
        for (const QChar unit : value) {
            const char high = char(unit.unicode() >> 8), low = char(unit.unicode() & 0xff);
            bytes.append(encoding == QStringConverter::Utf16BE ? high : low);
            bytes.append(encoding == QStringConverter::Utf16BE ? low : high);
        }
        return bytes;
    }
    bytes.reserve(value.size() * 3);
    for (qsizetype i = 0; i < value.size(); ++i) {
        char32_t code = value[i].unicode();
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(value[i], value[i + 1]);
            ++i;
        }
        if (code < 0x80) {
            bytes.append(char(code));
        } else if (code < 0x800) {
            bytes.append(char(0xc0 | (code >> 6)));
            bytes.append(char(0x80 | (code & 0x3f)));
        } else if (code < 0x10000) {
            bytes.append(char(0xe0 | (code >> 12)));
            bytes.append(char(0x80 | ((code >> 6) & 0x3f)));
            bytes.append(char(0x80 | (code & 0x3f)));
        } else {
            bytes.append(char(0xf0 | (code >> 18)));
            bytes.append(char(0x80 | ((code >> 12) & 0x3f)));
            bytes.append(char(0x80 | ((code >> 6) & 0x3f)));
            bytes.append(char(0x80 | (code & 0x3f)));
        }
    }
    return bytes;
}

// The inverse of encodedExactly(): SQLite's own reading would replace U+FFFE, U+FFFF and lone
// surrogates. Bytes that are no UTF-8 at all (from another writer) become U+FFFD.
QString decodedExactly(const QByteArray& bytes, QStringConverter::Encoding encoding) {
    QString value;
    if (encoding != QStringConverter::Utf8) {
        value.reserve(bytes.size() / 2);
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const auto first = uchar(bytes[i]), second = uchar(bytes[i + 1]);
            value.append(encoding == QStringConverter::Utf16BE ? QChar(first << 8 | second)
                                                               : QChar(second << 8 | first));
        }
        return value;
    }
    value.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = uchar(bytes[i]);
        const int length = lead < 0x80             ? 1
                           : (lead & 0xe0) == 0xc0 ? 2
                           : (lead & 0xf0) == 0xe0 ? 3
                           : (lead & 0xf8) == 0xf0 ? 4
                                                   : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1f
                        : length == 3 ? lead & 0x0f
                                      : lead & 0x07;
        bool valid = length > 0 && i + length <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = uchar(bytes[i + k]);
            valid = (next & 0xc0) == 0x80;
            code = code << 6 | (next & 0x3f);
        }
        constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= Smallest[length] && code <= 0x10ffff;
        if (!valid) {
            value.append(QChar(QChar::ReplacementCharacter));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            value.append(QChar(QChar::highSurrogate(code)));
            value.append(QChar(QChar::lowSurrogate(code)));
        } else {
            value.append(QChar(char16_t(code)));
        }
        i += length;
    }
    return value;
}

QVariant text(const QString& value, QStringConverter::Encoding encoding) {
    return QVariant(encodedExactly(value, encoding));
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

// Creates the missing folders of the path one by one, each for its owner only.
bool makeFolders(const QString& folder) {
    QStringList missing;
    QString current = QDir::cleanPath(folder);
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).absolutePath();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString& path : missing)
        if (!QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
            !QFileInfo(path).isDir())
            return false;
    return QFileInfo(folder).isDir();
}

const QStringList CreateSchema = {
    QStringLiteral("CREATE TABLE people ("
                   " id INTEGER PRIMARY KEY,"
                   " date TEXT NOT NULL,"
                   " name TEXT NOT NULL,"
                   " patronymic TEXT NOT NULL,"
                   " surname TEXT NOT NULL,"
                   " note TEXT NOT NULL DEFAULT '',"
                   " added INTEGER NOT NULL,"   // ms since the epoch, UTC
                   " changed INTEGER NOT NULL," // ms since the epoch, UTC
                   " UNIQUE (date, name, patronymic, surname))"),
};

// The first schema had no note, no changed time and no unique key: the same four texts could
// be there more than once, with the time added as SQLite's CURRENT_TIMESTAMP text (UTC).
// Duplicates become one row that keeps the first id, the first added and the last time.
const QStringList MigrateFrom1 = {
    QStringLiteral("ALTER TABLE people RENAME TO people_v1"),
    CreateSchema.front(),
    QStringLiteral("INSERT INTO people (id, date, name, patronymic, surname, note, added, changed)"
                   " SELECT MIN(id), date, name, patronymic, surname, '', MIN(t), MAX(t) FROM"
                   " (SELECT id, COALESCE(date, '') AS date, COALESCE(name, '') AS name,"
                   "  COALESCE(patronymic, '') AS patronymic, COALESCE(surname, '') AS surname,"
                   "  COALESCE(CAST(strftime('%s', added) AS INTEGER) * 1000, :now) AS t"
                   "  FROM people_v1)"
                   " GROUP BY date, name, patronymic, surname"),
    QStringLiteral("DROP TABLE people_v1"),
};

QString selectSql(int version) {
    if (version == 1)
        return QStringLiteral("SELECT id, CAST(date AS BLOB), CAST(name AS BLOB),"
                              " CAST(patronymic AS BLOB), CAST(surname AS BLOB), X'',"
                              " CAST(strftime('%s', added) AS INTEGER) * 1000,"
                              " CAST(strftime('%s', added) AS INTEGER) * 1000"
                              " FROM people ORDER BY id");
    return QStringLiteral("SELECT id, CAST(date AS BLOB), CAST(name AS BLOB),"
                          " CAST(patronymic AS BLOB), CAST(surname AS BLOB), CAST(note AS BLOB),"
                          " added, changed FROM people ORDER BY id");
}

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
}

// Why a register cannot be opened as it stands.
struct PeopleRegister::Problem {
    OpenState state;
    QString reason;
    bool busy = false; // worth trying again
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
    if (!QFileInfo(folder).isDir() && !makeFolders(folder))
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
    // In a folder where SQLite cannot make its shared-memory file, a WAL file can only be read
    // as immutable.
    const bool immutable = readOnly && !folderWritable && !QFileInfo::exists(path_ + "-shm");
    // Read as immutable, SQLite passes over the journal: changes still in it would look lost.
    if (immutable && QFileInfo(path_ + "-wal").size() > 0)
        return fail(OpenState::Unavailable, texts::journalUnreadable(path_));

    // Where SQLite sees a possible deadlock (two processes changing the journal mode or the
    // schema at once) it reports busy at once instead of waiting; then the whole opening is
    // tried again, as long as the busy timeout.
    QDeadlineTimer deadline(BusyTimeoutMs);
    for (;;) {
        const auto problem = openOnce(readOnly, immutable, readOnlyReason);
        if (!problem)
            return {true, stateReason_};
        if (!problem->busy || deadline.hasExpired())
            return fail(problem->state, problem->reason);
        closeConnection();
        QThread::msleep(20);
    }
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
    std::optional<detail::SqlFailure> failure;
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
                CreateSchema +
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
    detail::SqlFailure failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, connectionName_);
        db.setDatabaseName(uri);
        QString options =
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (db.open())
            return std::nullopt;
        failure = failureOf(db.lastError());
    }
    return problemOf(failure);
}

std::optional<PeopleRegister::Problem>
PeopleRegister::problemOf(const detail::SqlFailure& failure) {
    if (isDamage(failure.code))
        return Problem{OpenState::Damaged, texts::damaged(path_)};
    return Problem{OpenState::Unavailable, texts::cannotOpen(path_, reasonOf(failure)),
                   failure.code == SqliteBusy || failure.code == SqliteLocked};
}

// Reads the schema version, and finds a truncated file, a garbage header or another
// program's database before anything is written.
std::optional<PeopleRegister::Problem> PeopleRegister::inspect(int* version) {
    std::optional<detail::SqlFailure> failure;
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
    return std::nullopt;
}

// Brings an earlier schema, or an empty file, to the current one, under the write lock: another
// process may be doing the same, and whoever comes second finds the work done.
std::optional<PeopleRegister::Problem> PeopleRegister::upgrade(int version) {
    std::optional<detail::SqlFailure> failure;
    bool foreign = false;
    {
        QSqlQuery query(QSqlDatabase::database(connectionName_, false));
        if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            failure = failureOf(query.lastError());
        query.finish();
        if (!failure && version < SchemaVersion) {
            failure = inTransaction([&](QSqlDatabase& db) -> std::optional<detail::SqlFailure> {
                QSqlQuery step(db);
                if (!step.exec(QStringLiteral("PRAGMA user_version")) || !step.next())
                    return failureOf(step.lastError());
                version = step.value(0).toInt();
                step.finish();
                if (version >= SchemaVersion)
                    return std::nullopt;
                QStringList steps = MigrateFrom1;
                if (version == 0) {
                    if (!step.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) ||
                        !step.next())
                        return failureOf(step.lastError());
                    foreign = step.value(0).toInt() > 0;
                    step.finish();
                    if (foreign)
                        return std::nullopt;
                    steps = CreateSchema;
                }
                for (const QString& sql : steps) {
                    if (!step.prepare(sql))
                        return failureOf(step.lastError());
                    if (sql.contains(QStringLiteral(":now")))
                        step.bindValue(QStringLiteral(":now"), clock_().toMSecsSinceEpoch());
                    if (!step.exec())
                        return failureOf(step.lastError());
                }
                if (!step.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)))
                    return failureOf(step.lastError());
                version = SchemaVersion;
                return std::nullopt;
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

Outcome PeopleRegister::refuseChange() const {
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
    if (isDamage(failure->code))
        return fail(OpenState::Damaged, texts::damaged(path_));
    return {false, texts::changeRefused(path_, reasonOf(*failure))};
}

// Runs the body between BEGIN IMMEDIATE and COMMIT; any failure rolls everything back. Taking
// the write lock at the start lets the busy timeout wait for another writer, where a deferred
// transaction would fail at its first write.
template <typename Body>
std::optional<detail::SqlFailure> PeopleRegister::inTransaction(Body&& body) {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QSqlQuery control(db);
    if (!control.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failureOf(control.lastError());
    std::optional<Failure> failure = body(db);
    if (!failure && !control.exec(QStringLiteral("COMMIT")))
        failure = failureOf(control.lastError());
    if (failure)
        control.exec(QStringLiteral("ROLLBACK")); // fails harmlessly when SQLite already did
    return failure;
}

Result<AddedCounts> PeopleRegister::addPeople(const QList<Person>& people, AddedPerson* last) {
    Result<AddedCounts> result;
    if (Outcome refused = refuseChange(); !refused) {
        static_cast<Outcome&>(result) = refused;
        return result;
    }
    const qint64 now = clock_().toMSecsSinceEpoch();
    AddedCounts counts;
    const auto failure = inTransaction([&](QSqlDatabase& db) -> std::optional<Failure> {
        QSqlQuery find(db), update(db), insert(db);
        if (!find.prepare(QStringLiteral(
                "SELECT id FROM people WHERE date = " TextParameter " AND name = " TextParameter
                " AND patronymic = " TextParameter " AND surname = " TextParameter)))
            return failureOf(find.lastError());
        if (!update.prepare(QStringLiteral("UPDATE people SET changed = ? WHERE id = ?")))
            return failureOf(update.lastError());
        if (!insert.prepare(QStringLiteral(
                "INSERT INTO people (date, name, patronymic, surname, note, added, changed)"
                " VALUES (" TextParameter ", " TextParameter ", " TextParameter ", " TextParameter
                ", '', ?, ?)")))
            return failureOf(insert.lastError());
        for (const Person& person : people) {
            find.addBindValue(text(person.date, encoding_));
            find.addBindValue(text(person.name, encoding_));
            find.addBindValue(text(person.patronymic, encoding_));
            find.addBindValue(text(person.surname, encoding_));
            if (!find.exec())
                return failureOf(find.lastError());
            const bool known = find.next();
            if (!known && find.lastError().isValid())
                return failureOf(find.lastError());
            const qint64 id = known ? find.value(0).toLongLong() : 0;
            find.finish();
            if (known) {
                update.addBindValue(now);
                update.addBindValue(id);
                if (!update.exec())
                    return failureOf(update.lastError());
                ++counts.updated;
                *last = {id, false};
            } else {
                insert.addBindValue(text(person.date, encoding_));
                insert.addBindValue(text(person.name, encoding_));
                insert.addBindValue(text(person.patronymic, encoding_));
                insert.addBindValue(text(person.surname, encoding_));
                insert.addBindValue(now);
                insert.addBindValue(now);
                if (!insert.exec())
                    return failureOf(insert.lastError());
                ++counts.added;
                *last = {insert.lastInsertId().toLongLong(), true};
            }
        }
        return std::nullopt;
    });
    static_cast<Outcome&>(result) = changeOutcome(failure);
    if (result)
        result.value = counts;
    return result;
}

Result<AddedCounts> PeopleRegister::addMany(const QList<Person>& people) {
    AddedPerson last;
    return addPeople(people, &last);
}

Result<AddedPerson> PeopleRegister::add(const Person& person) {
    Result<AddedPerson> result;
    AddedPerson last;
    static_cast<Outcome&>(result) = addPeople({person}, &last);
    if (result)
        result.value = last;
    return result;
}

Entry PeopleRegister::entryAt(const QSqlQuery& query) const {
    Entry entry;
    entry.id = query.value(0).toLongLong();
    const auto textAt = [&](int column) {
        return decodedExactly(query.value(column).toByteArray(), encoding_);
    };
    entry.person = {textAt(1), textAt(2), textAt(3), textAt(4)};
    entry.note = textAt(5);
    entry.added = fromMs(query.value(6).toLongLong());
    entry.changed = fromMs(query.value(7).toLongLong());
    return entry;
}

Result<QList<Entry>> PeopleRegister::readAll() {
    Result<QList<Entry>> result;
    if (state_ != OpenState::ReadWrite && state_ != OpenState::ReadOnly) {
        static_cast<Outcome&>(result) = refuseChange();
        return result;
    }
    if (version_ == 0)
        return result; // an empty file opened read-only: no table yet, nobody in it
    std::optional<Failure> failure;
    {
        QSqlQuery query(QSqlDatabase::database(connectionName_, false));
        query.setForwardOnly(true);
        if (query.exec(selectSql(version_))) {
            while (query.next())
                result.value.append(entryAt(query));
        }
        if (query.lastError().isValid())
            failure = failureOf(query.lastError());
    }
    if (failure) {
        result.value.clear();
        result.ok = false;
        if (isDamage(failure->code))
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
        if (!read.prepare(selectSql(version_).replace(QStringLiteral(" ORDER BY id"),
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

Result<QByteArray> PeopleRegister::exportCsv() {
    Result<QByteArray> result;
    const Result<QList<Entry>> all = readAll();
    static_cast<Outcome&>(result) = all;
    QList<Person> people;
    for (const Entry& entry : all.value)
        people.append(entry.person);
    if (all)
        result.value = peopleCsv(people);
    return result;
}

Result<QByteArray> PeopleRegister::exportCsv(const QList<qint64>& ids) {
    Result<QByteArray> result;
    const Result<QList<Entry>> all = readAll();
    static_cast<Outcome&>(result) = all;
    if (!all)
        return result;
    QHash<qint64, Person> byId;
    for (const Entry& entry : all.value)
        byId.insert(entry.id, entry.person);
    QList<Person> people;
    for (qint64 id : ids)
        if (const auto found = byId.constFind(id); found != byId.cend())
            people.append(*found);
    result.value = peopleCsv(people);
    return result;
}

Result<QString> PeopleRegister::moveAside() {
    close();
    Result<QString> result;
    const QString stamp = clock_().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path_ + QChar('.') + texts::damagedSuffix() + QChar('-') + stamp;
    const QStringList companions = {QStringLiteral("-wal"), QStringLiteral("-shm"),
                                    QStringLiteral("-journal")};
    const auto taken = [&](const QString& name) {
        if (QFileInfo::exists(name))
            return true;
        for (const QString& companion : companions)
            if (QFileInfo::exists(name + companion))
                return true;
        return false;
    };
    QString target = base;
    for (int n = 2; taken(target); ++n)
        target = base + QChar('-') + QString::number(n);

    // The companions go first: a -wal left beside a new, empty file would be read into it.
    QStringList moved;
    const auto undo = [&] {
        for (const QString& companion : moved)
            QFile::rename(target + companion, path_ + companion);
    };
    for (const QString& companion : companions) {
        if (!QFileInfo::exists(path_ + companion))
            continue;
        if (!QFile::rename(path_ + companion, target + companion)) {
            undo();
            result.ok = false;
            result.reason = texts::moveAsideFailed(path_ + companion, target + companion);
            return result;
        }
        moved.append(companion);
    }
    if (!QFile::rename(path_, target)) {
        undo();
        result.ok = false;
        result.reason = texts::moveAsideFailed(path_, target);
        return result;
    }
    result.value = target;
    return result;
}

} // namespace tormela::people
