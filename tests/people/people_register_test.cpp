// The client register on real SQLite files: creation and its modes, exact texts, one row per
// four texts, search, notes, deleting, CSV export, the migration from the first schema,
// damaged and read-only files, two processes writing at once, and a full disk.
#include "people/people_register.h"

#include "core/input_slips.h"
#include "csv/people_csv.h"
#include "csv/people_csv_writer.h"
#include "gui/text_conversion.h"
#include "people/people_search.h"
#include "people/people_texts.h"
#include "people/register_schema.h"
#include "tests/support/qt_test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace tormela::people;

// Drives PeopleRegister on real files in a fresh temporary folder per test and compares what it
// reports with what the file holds afterwards. A Fixture owns the register under test and the
// clock it reads; reopening it drops the old connection, so the next listing comes from disk. Raw
// SQL, byte reads and file modes go round the register, to set up foreign files and to show that
// refused ones stay unchanged. Cleanup lifts mounts and read-only modes before the folder goes.
// Started with --add-people, the same binary is instead one of two writing processes.
Q_DECLARE_METATYPE(tormela::people::Person)
Q_DECLARE_METATYPE(tormela::csv::CsvForm)

namespace tormela::people {

// Lets QCOMPARE show the four texts of a person that differs.
char* toString(const Person& person) {
    // QCOMPARE frees the returned text with delete[], so it must come from QTest::toString, which
    // allocates it that way. Standing in the namespace of Person is what lets Qt Test find this
    // function by argument-dependent lookup.
    return QTest::toString(
        QStringList{person.date, person.name, person.patronymic, person.surname}.join(
            QStringLiteral(" | ")));
}

} // namespace tormela::people

namespace {

// Shared by twoProcessesAddAtOnce, which passes it to this binary, and by main, which compares it
// with the first argument. A child that did not recognise it would run the whole test suite
// instead.
const QString AddPeopleCommand = QStringLiteral("--add-people");

// The surname comes first because the tests tell people apart by it, although it is the last text
// of Person. Two calls with the same arguments give the same four texts, which the register must
// take for one person.
Person person(const QString& surname, const QString& name = QStringLiteral("Иван"),
              const QString& date = QStringLiteral("01.02.1990")) {
    return {date, name, QStringLiteral("Петрович"), surname};
}

// UTC keeps the comparisons independent of the machine's time zone. The 250 ms are there so that a
// time stored in whole seconds would not compare equal when it is read back.
QDateTime at(int hour, int minute = 0) {
    return QDateTime(QDate(2026, 3, 14), QTime(hour, minute, 0, 250), Qt::UTC);
}

// Masking with 07777 leaves the permission bits without the file type, so a regular file of mode
// 0600 gives 0600 and not 0100600. A path that stat cannot read gives -1, which equals no mode.
int modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// An unreadable file gives a marker text instead of an empty array, so that it does not compare
// equal to a file that is there but empty.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The checks return from this helper only: after a failure the calling test runs on, with the
// failure recorded. The file is closed when the helper returns, so the caller can read it or open
// a register on it at once.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Looks at the folder's direct entries without descending. Hidden and system entries are included,
// so that a leftover journal or temporary file shows up whatever it is called.
QStringList listing(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Strips the folder and its slash: with /tmp/x, six characters long, the name starts at
    // position 7. The folder must therefore be given without a slash at its end.
    while (it.hasNext())
        entries << it.next().mid(folder.size() + 1);
    // The iterator promises no order, and the tests compare whole lists.
    entries.sort();
    return entries;
}

// Sorted so that a comparison tells who is there and not in which order the register lists them.
// Duplicates stay in, so a person kept twice makes the lists differ.
QStringList surnames(const QList<Entry>& entries) {
    QStringList names;
    for (const Entry& entry : entries)
        names << entry.person.surname;
    names.sort();
    return names;
}

// Runs raw SQL on a file through a connection of its own, as another program would.
bool runSql(const QString& path, const QStringList& statements) {
    // Qt keeps connections by name, and adding one under a name in use replaces the earlier one,
    // so each call counts up to a name of its own.
    static int connections = 0;
    const QString name = QStringLiteral("raw %1").arg(++connections);
    bool ok = true;
    {
        // The database and query objects live in this inner block because removeDatabase must find
        // no object still using the connection. Without the block they would outlive it, and Qt
        // would warn that the connection is in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        // The first failure, a failed open included, stops the rest. Statements that ran before it
        // stay in the file, since nothing here wraps them in a transaction.
        for (const QString& sql : statements) {
            if (!ok)
                break;
            ok = query.exec(sql);
            if (!ok)
                qWarning() << sql << query.lastError().text();
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// An empty register in the given encoding, as another program could make it.
bool makeEmptyRegister(const QString& path, const QString& encoding) {
    return runSql(path,
                  QStringList{QStringLiteral("PRAGMA encoding = '%1'").arg(encoding)} +
                      createSchemaStatements() +
                      QStringList{QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion),
                                  QStringLiteral("PRAGMA journal_mode=WAL")});
}

// The first schema, as the program's first register version wrote it.
const QStringList FirstVersionSchema = {
    QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, date TEXT NOT NULL,"
                   " name TEXT NOT NULL, patronymic TEXT NOT NULL, surname TEXT NOT NULL,"
                   " added TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
    QStringLiteral("PRAGMA user_version = 1"),
};

// Root passes the permission checks that the read-only tests depend on, while mounting a small
// disk needs root. The two groups of tests therefore skip in opposite runs, and it takes both runs
// to cover them.
bool runningAsRoot() {
    return ::geteuid() == 0;
}

// SQLite's own check of a file, through a connection of its own.
bool intact(const QString& path) {
    static int connections = 0;
    const QString name = QStringLiteral("check %1").arg(++connections);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Read-only, so that a missing file fails to open here instead of being created empty and
        // then reported as intact.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            // SQLite answers with a single row saying ok, or with rows that name problems, so the
            // first row is enough to decide.
            ok = query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next() &&
                 query.value(0).toString() == QStringLiteral("ok");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The page cache of the open register's own connection to the file.
QString cacheSizeOf(const QString& path) {
    // The register's connection is found among all that Qt knows, by the file it is open on.
    // Passing false keeps database() from opening a closed connection as a side effect.
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery query(db);
        // The connection's database name is a file URI, possibly with parameters after a question
        // mark. The path is encoded the same way before comparing, and a question mark inside the
        // path becomes %3F, so cutting at the first plain one removes only the parameters.
        const QString file = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        if (db.isOpen() && db.databaseName().section(u'?', 0, 0) == file &&
            query.exec(QStringLiteral("PRAGMA cache_size")) && query.next())
            return query.value(0).toString();
    }
    return QStringLiteral("(no connection)");
}

// Runs a command as a user at a shell would, in another process.
bool shell(const QString& command) {
    // A shell that cannot start or that crashes gives a negative value from execute, so it counts
    // as a failed command too.
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}) == 0;
}

// A register whose clock the test sets.
struct Fixture {
    // The clock captures this, so a Fixture has to stay where it was built: moved elsewhere, its
    // register would go on reading the old object's time. The register is not opened here, which
    // leaves the outcome of open for each test to judge.
    explicit Fixture(const QString& path) : reg(std::make_unique<PeopleRegister>(path)) {
        reg->setClock([this] { return now; });
    }
    void reopen() {
        // The assignment destroys the old register and with it the old connection before the new
        // one opens the file. What is listed afterwards has therefore been read from disk, not
        // remembered.
        const QString path = reg->path();
        reg = std::make_unique<PeopleRegister>(path);
        // The clock belongs to the register object, so the new one has to be given it again.
        reg->setClock([this] { return now; });
        QVERIFY2(reg->open(), qPrintable(reg->stateReason()));
    }
    QList<Entry> entries() {
        const auto listed = reg->list();
        // The caller receives only the list, so the warning is what tells a refused listing from a
        // register without people.
        if (!listed)
            qWarning() << listed.reason;
        return listed.value;
    }

    // Declared before reg, so it is built first and destroyed last, and the clock can read it as
    // long as the register lives. Tests move it between steps; a stored time then tells which step
    // wrote it.
    QDateTime now = at(10);
    std::unique_ptr<PeopleRegister> reg;
};

// What a child process does for the concurrency test: add people one by one, reading between.
int addPeopleChild(const QString& path, const QString& prefix, int count) {
    // The exit code names the step that failed: 2 for open, 3 for adding, 4 for listing, and 0
    // when all people are in. The details go to stderr, which the parent forwards to its own
    // output.
    PeopleRegister reg(path);
    if (!reg.open()) {
        std::fprintf(stderr, "open: %s\n", qPrintable(reg.stateReason()));
        return 2;
    }
    for (int i = 0; i < count; ++i) {
        // Started anew for each person and covering the retries, so the message tells how long
        // that one add was held up in all.
        QElapsedTimer timer;
        timer.start();
        auto added = reg.add(person(QStringLiteral("%1-%2").arg(prefix).arg(i)));
        // On a loaded machine the other process may hold the register past the busy timeout.
        // That refusal says so and keeps nothing; trying again, as the message asks, must add
        // the person exactly once.
        for (int attempt = 0; !added && added.reason.contains(texts::busy()) && attempt < 20;
             ++attempt)
            added = reg.add(person(QStringLiteral("%1-%2").arg(prefix).arg(i)));
        // A person who is not new after a retry would mean that an attempt reported as refused had
        // been stored after all, which is a failure just like a refusal that lasts.
        if (!added || !added.value.isNew) {
            std::fprintf(stderr, "add %d, after %lld ms: %s\n", i, timer.elapsed(),
                         qPrintable(added.reason));
            return 3;
        }
        // With 500 people this lists at 0, 50 and so on up to 450, ten times in all, so that
        // reading also happens while the other process writes.
        if (i % 50 == 0 && !reg.list()) {
            std::fprintf(stderr, "list at %d failed\n", i);
            return 4;
        }
    }
    return 0;
}

} // namespace

// Qt Test runs init and cleanup around each row of a data-driven test, not just around each
// method. Rows can therefore all use people.sqlite without meeting one another's files.
class PeopleRegisterTest : public QObject {
    Q_OBJECT

private:
    // The row's query, in a register of these people, finds the row's surnames.
    void searchFindsTheRowsSurnames(const QList<Person>& people) {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        Fixture fixture(pathIn(QStringLiteral("people.sqlite")));
        QVERIFY(fixture.reg->open());
        QVERIFY(fixture.reg->addMany(people));
        const auto result = fixture.reg->search(query);
        QVERIFY(result);
        // The expected names are sorted by code unit like those of surnames(). Ё is U+0401 and so
        // comes before А, U+0410, which is not where the data rows write it.
        found.sort();
        QCOMPARE(surnames(result.value), found);
    }

    std::unique_ptr<QTemporaryDir> dir;
    // Empty means that nothing is mounted. Cleanup unmounts whatever this names, so it has to be
    // cleared again when a mount fails.
    QString mountPoint;

    // Joins names only and creates nothing, so tests can name files and folders that the register
    // is expected to make itself.
    QString pathIn(const QString& relative) const { return dir->filePath(relative); }

    // A 1 MiB tmpfs at mountPoint. Returns why the test is skipped where none can be had.
    QString mountSmallDisk() {
        // An empty result means the disk is mounted. The reason is returned instead of skipping
        // here, because QSKIP leaves only the function it stands in and the test would run on
        // without its disk.
        if (!runningAsRoot())
            return QStringLiteral("mounting a small tmpfs needs root; the run as root checks this");
        mountPoint = pathIn(QStringLiteral("small"));
        QDir().mkdir(mountPoint);
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {"-t", "tmpfs", "-o", "size=1m,mode=0700", "tmpfs", mountPoint});
        // Waiting also fails for a process that never started, so a machine without the mount
        // command skips the test. Clearing the mount point keeps cleanup from unmounting what is a
        // plain folder.
        if (!mount.waitForFinished(20000) || mount.exitStatus() != QProcess::NormalExit ||
            mount.exitCode() != 0) {
            mountPoint.clear();
            return QStringLiteral("mount -t tmpfs is not permitted here");
        }
        return {};
    }

    // Fills the small disk to its last block; returns the file that does it.
    QString fillDisk() const {
        QFile filler(mountPoint + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return {};
        // Each block is flushed, because QFile would otherwise take blocks into its own buffer and
        // report them as written when the disk has no room. The first write or flush that fails
        // ends the loop.
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // The file is closed but stays, holding the space until a test removes or shrinks it. An
        // empty name means it could not be created.
        return filler.fileName();
    }

    // A register of the given number of people, closed again.
    QString makeRegister(const QString& relative, int people) {
        // The Fixture is local, so the register is closed by the time the caller has the path and
        // can copy, cut or protect the file. An empty path reports a failure.
        const QString path = pathIn(relative);
        Fixture fixture(path);
        if (!fixture.reg->open())
            return {};
        // Numbers run from 0, and both surname and name carry them. fileChangedUnderAnOpenRegister
        // relies on this when it imports Фамилия-1 with Имя 1 to meet a person of the backup.
        QList<Person> many;
        for (int i = 0; i < people; ++i)
            many << person(QStringLiteral("Фамилия-%1").arg(i), QStringLiteral("Имя %1").arg(i));
        if (!fixture.reg->addMany(many))
            return {};
        return path;
    }

private slots:
    void init() {
        // A new folder for each test means that no register, journal or file mode is carried over
        // from the one before.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void cleanup() {
        // Runs after failed and skipped tests as well, so it cannot count on a test having undone
        // anything. The mount has to go before the folder that contains it, and -l detaches it
        // even if a file on it is still open.
        if (!mountPoint.isEmpty()) {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint});
            mountPoint.clear();
        }
        // Undo read-only modes so that the folder can go.
        QDirIterator it(dir->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        // The iterator lists what is inside the folder but not the folder itself, which cannotOpen
        // makes read-only, so its mode is set separately. Without write permission on a folder its
        // entries could not be deleted.
        QFile(dir->path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        while (it.hasNext())
            QFile(it.next()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Destroying the QTemporaryDir deletes the folder with all it holds, which needs the modes
        // restored above.
        dir.reset();
    }

    void createsFolderAndFileForTheOwnerOnly() {
        // Neither data nor data/tormela exists yet, so open has to create both levels, and the
        // modes of both are checked below.
        const QString path = pathIn(QStringLiteral("data/tormela/people.sqlite"));
        Fixture fixture(path);
        const Outcome opened = fixture.reg->open();
        QVERIFY2(opened, qPrintable(opened.reason));
        QCOMPARE(fixture.reg->state(), OpenState::ReadWrite);
        // With a change written, the journal and its index lie beside the register, and their
        // modes can be checked too. They hold the same people's texts, so they must be as private
        // as the file itself.
        QVERIFY(fixture.reg->add(person(QStringLiteral("Иванов"))));

        QCOMPARE(modeOf(pathIn(QStringLiteral("data"))), 0700);
        QCOMPARE(modeOf(pathIn(QStringLiteral("data/tormela"))), 0700);
        QCOMPARE(modeOf(path), 0600);
        QVERIFY(QFileInfo::exists(path + "-wal"));
        QCOMPARE(modeOf(path + "-wal"), 0600);
        QCOMPARE(modeOf(path + "-shm"), 0600);

        // Closed, the header says WAL (bytes 18 and 19) and schema version 2 (bytes 60..63).
        fixture.reg.reset();
        // Read only after closing: the last connection to close moves the journal into the file,
        // and before that the header on disk may be behind.
        const QByteArray header = readBytes(path).left(100);
        QVERIFY(header.startsWith("SQLite format 3"));
        QCOMPARE(int(header[18]), 2);
        QCOMPARE(int(header[19]), 2);
        // SQLite stores the number with its highest byte first, so version 2 is 00 00 00 02. The
        // length is given because the literal begins with a zero byte, where a plain C string
        // would end.
        QCOMPARE(header.mid(60, 4), QByteArray("\0\0\0\2", 4));
    }

    // The file is opened by a URI, where these would mean something else.
    void unusualFolderNames_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("Cyrillic and blanks") << "Мария Иванова/Картотека ";
        // Left unencoded, # would end the path after the first letter and %20 would turn into a
        // blank, so the register would be made somewhere other than the folder named here.
        QTest::newRow("URI characters") << "a#b?c=d&e%20f;g";
        QTest::newRow("quotes and colon") << "'x' \"y\" file:z";
    }

    void unusualFolderNames() {
        QFETCH(QString, folder);
        const QString path = pathIn(folder + QStringLiteral("/people.sqlite"));
        Fixture fixture(path);
        const Outcome opened = fixture.reg->open();
        QVERIFY2(opened, qPrintable(opened.reason));
        QVERIFY(fixture.reg->add(person(QStringLiteral("Иванов"))));
        // Opening a second time shows that the encoded name leads to the same file and not to
        // another new one.
        fixture.reopen();
        QCOMPARE(fixture.entries().size(), 1);
        fixture.reg.reset();
        // Once closed, the folder holds one file: no journal or index stays behind, and none under
        // a name cut short at a special character.
        QCOMPARE(listing(pathIn(folder)), QStringList{"people.sqlite"});
    }

    void sameFourTextsKeepOneRow() {
        Fixture fixture(pathIn(QStringLiteral("people.sqlite")));
        QVERIFY(fixture.reg->open());
        const auto first = fixture.reg->add(person(QStringLiteral("Иванов")));
        QVERIFY2(first, qPrintable(first.reason));
        QVERIFY(first.value.isNew);

        // Moving the clock makes the second add visible in the row: added must stay at 10:00 while
        // changed goes to 12:30.
        fixture.now = at(12, 30);
        const auto again = fixture.reg->add(person(QStringLiteral("Иванов")));
        QVERIFY(again);
        QVERIFY(!again.value.isNew);
        QCOMPARE(again.value.id, first.value.id);

        // One blank more is another person.
        const auto other = fixture.reg->add(person(QStringLiteral("Иванов ")));
        QVERIFY(other.value.isNew);

        fixture.reopen();
        const QList<Entry> entries = fixture.entries();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].id, first.value.id);
        QCOMPARE(entries[0].added, at(10));
        QCOMPARE(entries[0].changed, at(12, 30));
        QCOMPARE(entries[0].note, QString());

        // Иванов is in the file already, the first Сидоров is new, and the second meets the row
        // that this same batch has just added. That makes one added, two updated and three rows
        // with the surname ending in a blank.
        const auto counts = fixture.reg->addMany({person(QStringLiteral("Иванов")),
                                                  person(QStringLiteral("Сидоров")),
                                                  person(QStringLiteral("Сидоров"))});
        QVERIFY(counts);
        QCOMPARE(counts.value.added, 1);
        QCOMPARE(counts.value.updated, 2);
        QCOMPARE(fixture.entries().size(), 3);
    }

    // The lookup for the same person compares all four texts: one differing, whichever it is,
    // makes another person, by one add and in an import alike.
    void oneDifferingTextIsAnotherPerson_data() {
        QTest::addColumn<Person>("other");
        QTest::addColumn<bool>("isNew");
        const Person kept{"01.02.1990", "Иван", "Петрович", "Иванов"};
        QTest::newRow("all four the same") << kept << false;
        QTest::newRow("the date differs")
            << Person{"01.02.1991", kept.name, kept.patronymic, kept.surname} << true;
        QTest::newRow("the name differs")
            << Person{kept.date, "Иона", kept.patronymic, kept.surname} << true;
        QTest::newRow("the patronymic differs")
            << Person{kept.date, kept.name, "Павлович", kept.surname} << true;
        QTest::newRow("the surname differs")
            << Person{kept.date, kept.name, kept.patronymic, "Иванова"} << true;
    }

    void oneDifferingTextIsAnotherPerson() {
        QFETCH(Person, other);
        QFETCH(bool, isNew);
        const Person kept{"01.02.1990", "Иван", "Петрович", "Иванов"};
        // The single add and the import each get a file of their own; in a shared one the second
        // would find the person whom the first had stored.
        for (const bool many : {false, true}) {
            Fixture fixture(
                pathIn(many ? QStringLiteral("many.sqlite") : QStringLiteral("one.sqlite")));
            QVERIFY(fixture.reg->open());
            QVERIFY(fixture.reg->add(kept));
            if (many) {
                const auto counts = fixture.reg->addMany({other});
                QVERIFY(counts);
                // In a batch of one, the person is counted either as added or as updated, so the
                // two counts are each other's opposite.
                QCOMPARE(counts.value.added, isNew ? 1 : 0);
                QCOMPARE(counts.value.updated, isNew ? 0 : 1);
            } else {
                const auto added = fixture.reg->add(other);
                QVERIFY(added);
                QCOMPARE(added.value.isNew, isNew);
            }
            fixture.reopen();
            QList<Person> stored;
            for (const Entry& entry : fixture.entries())
                stored << entry.person;
            // Entries are listed in the order they were added here, so the person kept first
            // leads. When all four texts agree, the second add leaves no second row.
            const QList<Person> expected = isNew ? QList<Person>{kept, other} : QList<Person>{kept};
            QCOMPARE(stored, expected);
        }
    }

    // A batch as the import adds them: new people, people already there with notes, and
    // people the batch holds twice.
    void aLargeBatchAddsAndJoinsAsOneByOne() {
        Fixture fixture(pathIn(QStringLiteral("people.sqlite")));
        QVERIFY(fixture.reg->open());
        QList<Person> kept;
        for (int i = 0; i < 100; ++i)
            kept << person(QStringLiteral("Был%1").arg(i));
        // These hundred get the first ids, so entries 0 to 99 are Был0 to Был99 and the new people
        // start at index 100.
        QVERIFY(fixture.reg->addMany(kept, QStringList(100, QStringLiteral("старая"))));
        // The kept ones, 2,500 new people, then 400 of those again; every other one with a note.
        QList<Person> batch;
        QStringList notes;
        for (int i = 0; i < 3000; ++i) {
            // Three ranges: below 100 the people already kept, 100 to 2599 new ones, and from 2600
            // the numbers 600 to 999 a second time, so index 2601 is Новый601 again.
            batch << (i < 100    ? kept[i]
                      : i < 2600 ? person(QStringLiteral("Новый%1").arg(i))
                                 : person(QStringLiteral("Новый%1").arg(i - 2000)));
            notes << (i % 2 ? QStringLiteral("новая") : QString());
        }
        const auto counts = fixture.reg->addMany(batch, notes);
        QVERIFY2(counts, qPrintable(counts.reason));
        // The 2,500 of the middle range are added; the 100 kept ones and the 400 repeated ones are
        // updated, 500 together.
        QCOMPARE(counts.value.added, 2500);
        QCOMPARE(counts.value.updated, 500);
        // Only the odd-numbered half of the hundred kept people bring a note that differs from the
        // one they have. The repeated 400 are shifted by an even 2,000, so each brings exactly
        // what its row already holds, a note or none, and nothing is joined.
        QCOMPARE(counts.value.notesJoined, 50);
        fixture.reopen();
        const QList<Entry> entries = fixture.entries();
        QCOMPARE(entries.size(), 2600);
        QCOMPARE(entries[0].note, QStringLiteral("старая"));
        QCOMPARE(entries[1].note, QStringLiteral("старая\nновая"));
        QCOMPARE(entries[100].person, person(QStringLiteral("Новый100")));
        QCOMPARE(entries[100].note, QString());
        QCOMPARE(entries[101].note, QStringLiteral("новая"));
        QCOMPARE(entries[601].note, QStringLiteral("новая")); // given twice, kept once
    }

    void keepsTextsExactly_data() {
        QTest::addColumn<Person>("given");
        const QString e = QStringLiteral("е\u0308"); // е with a combining diaeresis, not ё
        QTest::newRow("blanks around")
            << Person{QStringLiteral(" 01.02.1990 "), QStringLiteral("  Иван"),
                      QStringLiteral("Петрович\t"), QStringLiteral(" Иванов ")};
        QTest::newRow("only blanks") << Person{QStringLiteral(" "), QStringLiteral("\t"),
                                               QStringLiteral("  "), QStringLiteral("\u00a0")};
        // Qt compares a null string and an empty one as equal. The row asks that both are accepted
        // as a text and found again, not that the difference survives.
        QTest::newRow("null and empty")
            << Person{QString(), QStringLiteral(""), QString(), QString()};
        QTest::newRow("line breaks, quotes, commas")
            << Person{QStringLiteral("01.02.1990\r\n"), QStringLiteral("Анна\nМария"),
                      QStringLiteral("\"Петровна\""), QStringLiteral("Иванова, урожд. Петрова")};
        QTest::newRow("ё and е kept apart")
            << Person{QStringLiteral("01.02.1990"), QStringLiteral("Пётр"),
                      e + QStringLiteral("лкин"), QStringLiteral("ЁЛКИН")};
        // U+FEFF at the start of a text is what a decoder may take for a byte-order mark and drop,
        // and U+FFFE is that mark with its bytes swapped. Here they belong to the text and have to
        // come back.
        QTest::newRow("byte-order marks")
            << Person{QStringLiteral("\ufeff01.02.1990"), QStringLiteral("\ufffeИван"),
                      QStringLiteral("Пе\ufeffтрович"), QStringLiteral("Z")};
        // A lone half has no valid UTF-8 form, and an ordinary conversion puts a replacement
        // character in its place. Different people could then end up with the same stored texts.
        QTest::newRow("lone surrogates")
            << Person{QString(QChar(0xd800)) + "1", QStringLiteral("И") + QChar(0xdc00),
                      QString(QChar(0xdbff)), QStringLiteral("\uffff")};
        QTest::newRow("outside the BMP")
            << Person{QStringLiteral("01.02.1990"), QStringLiteral("𝔄𝔫𝔫𝔞"), QStringLiteral("🙂"),
                      QStringLiteral("Ω")};
        // In UTF-8 these 20,000 letters take 40,000 bytes, far more than a default SQLite page of
        // 4,096, so the text continues over further pages.
        QTest::newRow("long") << Person{QStringLiteral("01.02.1990"), QString(20000, QChar(0x0416)),
                                        QStringLiteral("П"), QStringLiteral("И")};
    }

    // In the program's own files, and in files another program made in UTF-16.
    void keepsTextsExactly() {
        QFETCH(Person, given);
        // The empty encoding leaves it to the register to create the file. For the two others open
        // meets an existing, empty register whose texts are stored as UTF-16.
        for (const QString encoding : {"", "UTF-16le", "UTF-16be"}) {
            const QString path = pathIn(QStringLiteral("people%1.sqlite").arg(encoding));
            if (!encoding.isEmpty())
                QVERIFY(makeEmptyRegister(path, encoding));
            Fixture fixture(path);
            QVERIFY(fixture.reg->open());
            const auto added = fixture.reg->add(given);
            QVERIFY2(added, qPrintable(added.reason));
            fixture.reopen();
            const QList<Entry> entries = fixture.entries();
            QCOMPARE(entries.size(), 1);
            // The texts are compared one by one, so that a failure shows which of the four was
            // changed.
            QCOMPARE(entries[0].person.date, given.date);
            QCOMPARE(entries[0].person.name, given.name);
            QCOMPARE(entries[0].person.patronymic, given.patronymic);
            QCOMPARE(entries[0].person.surname, given.surname);
            // Adding the same person again goes through the lookup: had a text been altered on its
            // way into the file, the original would not match its own row and would count as new.
            QVERIFY(!fixture.reg->add(given).value.isNew);
            // The name serves as the note too, which puts the same difficult characters through
            // the note's path.
            QVERIFY(fixture.reg->setNote(entries[0].id, given.name));
            QCOMPARE(fixture.entries()[0].note, given.name);
        }
    }

    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        const QStringList all = {QStringLiteral("Горбунков"), QStringLiteral("Иванова"),
                                 QStringLiteral("Чайковский"), QStringLiteral("Ёлкина")};
        QTest::newRow("part of a surname, lower case") << "чайк" << QStringList{"Чайковский"};
        QTest::newRow("capitals") << "ЧАЙКОВСКИЙ" << QStringList{"Чайковский"};
        // The match is on the name Пётр and not on the surname: a query is looked for in all four
        // texts, with ё and е folded to one letter on both sides.
        QTest::newRow("е finds ё") << "петр" << QStringList{"Чайковский"};
        QTest::newRow("Ё finds ё") << "ПЁТР" << QStringList{"Чайковский"};
        QTest::newRow("е finds Ё") << "елкин" << QStringList{"Ёлкина"};
        QTest::newRow("ё finds е") << "ёлена" << QStringList{"Иванова"};
        // Алёна folds to алена, which holds лена but not елена, so Ёлкина is not found.
        QTest::newRow("е does not find other letters") << "елена" << QStringList{"Иванова"};
        QTest::newRow("combining diaeresis")
            << QStringLiteral("е\u0308лкин") << QStringList{"Ёлкина"};
        QTest::newRow("year") << "1990" << QStringList{"Горбунков", "Чайковский"};
        QTest::newRow("part of a date") << ".12." << QStringList{"Ёлкина"};
        QTest::newRow("patronymic") << "семёнович" << QStringList{"Горбунков"};
        // The word occurs in the patronymic Ивановна and in the surname Иванова of the same
        // person, who is listed once all the same.
        QTest::newRow("name and patronymic of one person") << "иван" << QStringList{"Иванова"};
        // Blanks only separate words. Each word has to occur somewhere in the person's texts, and
        // here one is in the name and the other in the surname.
        QTest::newRow("words from two texts") << "  семен   горб " << QStringList{"Горбунков"};
        // Each word matches someone, but no person has both, so nobody is found.
        QTest::newRow("words from two people") << "семен чайк" << QStringList{};
        QTest::newRow("nothing") << "нет такого" << QStringList{};
        // A query without words sets no condition, so everybody is listed; the row with only
        // blanks comes to the same.
        QTest::newRow("empty") << "" << all;
        QTest::newRow("blanks") << "   " << all;
        // In an SQL LIKE pattern the percent sign would match everybody. As plain text it occurs
        // in nobody's data.
        QTest::newRow("SQL wildcards are plain text") << "%" << QStringList{};
    }

    void search() {
        searchFindsTheRowsSurnames({
            {"01.02.1990", "Пётр", "Ильич", "Чайковский"},
            {"15.12.1985", "Алёна", "Сергеевна", "Ёлкина"},
            {"07.07.2001", "Елена", "Ивановна", "Иванова"},
            {"31.01.1990", "Семён", "Семёнович", "Горбунков"},
        });
    }

    // A name typed with Latin look-alikes is found by its Cyrillic spelling, and a query
    // typed so finds the Cyrillic name; Е and Ё still fold alike, and other letters stay apart.
    void searchFoldsLookAlikes_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // The stored ИBAHOBA is a Cyrillic И followed by Latin capitals that look like the rest of
        // the name, so by code units it has little in common with the query.
        QTest::newRow("Cyrillic finds look-alikes")
            << "ИВАНОВА" << QStringList{"ИBAHOBA", "Иванова"};
        QTest::newRow("look-alikes find Cyrillic")
            << "иBaHoBa" << QStringList{"ИBAHOBA", "Иванова"};
        // Only letters that look alike are folded, and that happens before the case is: capital
        // Latin M passes for Cyrillic М, small m does not pass for м. So this query finds nobody,
        // while the same word in capitals, in the next row, does.
        QTest::newRow("a Latin name keeps its other letters") << "mapия" << QStringList{};
        QTest::newRow("Latin M and P") << "MAPИЯ" << QStringList{"ИBAHOBA"};
        QTest::newRow("ё with look-alikes") << "пeтp" << QStringList{"Чайковский"};
        // Й is a letter of its own, unlike ё, so и does not find СЕРГЕЙ. Followed by the combining
        // breve, as in the next row, it composes to й and does.
        QTest::newRow("Й is not И") << "сергеи" << QStringList{};
        QTest::newRow("Й split in two") << "сергеи\u0306" << QStringList{"ИBAHOBA"};
    }

    void searchFoldsLookAlikes() {
        searchFindsTheRowsSurnames({
            {"01.02.1990", "Пётр", "Ильич", "Чайковский"},
            {"15.03.1985", "MAPИЯ", "СЕРГЕЙ", "ИBAHOBA"},
            {"07.07.2001", "Елена", "Ивановна", "Иванова"},
        });
    }

    // The folding takes a shortcut for the letters names are written in; every unit, alone,
    // between letters and before combining marks, folds as composing, reading look-alikes as
    // Cyrillic and case-folding it does.
    void searchFoldingMatchesComposingAndCaseFolding() {
        // The plain definition that the shortcut is measured against. The order matters: composing
        // first turns е with a diaeresis into ё, case folding then turns Ё into ё, and only after
        // both does one replacement by е catch every spelling.
        const auto full = [](const QString& text) {
            const QString composed = text.normalized(QString::NormalizationForm_C);
            QString folded = tormela::gui::toQString(
                                 tormela::LookAlikeFolded(tormela::gui::toU16String(composed)))
                                 .toCaseFolded();
            return folded.replace(QChar(0x0451), QChar(0x0435));
        };
        int differing = 0;
        // Goes through the 63,488 units of the basic plane that are not surrogates, since a
        // shortcut for common letters could be wrong for any of the others.
        for (char32_t unit = 0; unit < 0x10000; ++unit) {
            if (QChar::isSurrogate(unit))
                continue;
            const QString alone = QChar(char16_t(unit));
            // The surroundings matter because composing joins a letter with the mark behind it: И
            // with U+0306 becomes Й, and Е with U+0308 becomes Ё. A shortcut that looked at single
            // units would miss that.
            const QString texts[] = {alone, QStringLiteral("Аб") + alone + QStringLiteral("вГ"),
                                     alone + QChar(0x0306),
                                     alone + QChar(0x0308) + QStringLiteral("Ж")};
            for (const QString& text : texts) {
                // All differences are counted, but only the first four are named, so that a broken
                // table does not fill the log with thousands of lines.
                if (searchFolded(text) != full(text) && ++differing < 5)
                    qWarning("U+%04X folds differently", unsigned(unit));
            }
        }
        QCOMPARE(differing, 0);

        // The four texts folded at once fold as each alone, marks at their edges included.
        const Person marks = {QStringLiteral("1.2.3\u0301"), QStringLiteral("\u0308Е"),
                              QStringLiteral("И\u0306"), QStringLiteral("ß\u0308Ё")};
        // The name begins with a combining mark. In the joined text a line feed stands before it,
        // which keeps the mark from composing with the end of the date.
        QCOMPARE(searchText(marks),
                 QStringList({searchFolded(marks.date), searchFolded(marks.name),
                              searchFolded(marks.patronymic), searchFolded(marks.surname)})
                     .join(u'\n'));
    }

    void notes() {
        Fixture fixture(pathIn(QStringLiteral("people.sqlite")));
        QVERIFY(fixture.reg->open());
        const qint64 id = fixture.reg->add(person(QStringLiteral("Иванов"))).value.id;

        // Three steps at three times: added at 10:00, noted at 11:00 and given again at 12:00.
        // Afterwards added must say 10:00 and changed 12:00.
        fixture.now = at(11);
        const Outcome noted =
            fixture.reg->setNote(id, QStringLiteral(" звонить после 18:00\nвторник "));
        QVERIFY2(noted, qPrintable(noted.reason));
        // The same four texts again keep the note.
        fixture.now = at(12);
        QVERIFY(fixture.reg->add(person(QStringLiteral("Иванов"))));

        fixture.reopen();
        const QList<Entry> entries = fixture.entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].note, QStringLiteral(" звонить после 18:00\nвторник "));
        QCOMPARE(entries[0].added, at(10));
        QCOMPARE(entries[0].changed, at(12));

        // A null text removes the note and reads back as an empty one.
        QVERIFY(fixture.reg->setNote(id, QString()));
        QCOMPARE(fixture.entries()[0].note, QString());

        // An id that nobody has is refused with a reason, unlike in remove, which passes over it.
        const Outcome missing = fixture.reg->setNote(id + 100, QStringLiteral("x"));
        QVERIFY(!missing);
        QVERIFY(missing.reason.contains(QStringLiteral("нет")));
    }

    void removes() {
        Fixture fixture(pathIn(QStringLiteral("people.sqlite")));
        QVERIFY(fixture.reg->open());
        const qint64 a = fixture.reg->add(person(QStringLiteral("Аров"))).value.id;
        const qint64 b = fixture.reg->add(person(QStringLiteral("Бебов"))).value.id;
        fixture.reg->add(person(QStringLiteral("Вевов")));

        // A second register on the same file in the same process, as a second window has,
        // sees the change at once.
        PeopleRegister other(fixture.reg->path());
        // The other register lists once before the deletion, so anything it might keep from that
        // listing would show as stale in the next one.
        QVERIFY(other.open());
        QCOMPARE(other.list().value.size(), 3);
        // The last id belongs to nobody, and the call still succeeds: people who are already gone
        // are no obstacle to removing the others.
        const Outcome removed = fixture.reg->remove({a, b, b + 1000});
        QVERIFY2(removed, qPrintable(removed.reason));
        QCOMPARE(surnames(other.list().value), QStringList{QStringLiteral("Вевов")});
        fixture.reopen();
        QCOMPARE(surnames(fixture.entries()), QStringList{QStringLiteral("Вевов")});

        // Nothing of a removed person stays behind to be matched, so the same four texts count as
        // new.
        const auto back = fixture.reg->add(person(QStringLiteral("Аров")));
        QVERIFY(back.value.isNew);
        QCOMPARE(fixture.entries().size(), 2);
    }

    // What happened between removing and bringing back: nothing, an old id handed to someone
    // else, the same four texts added again (with or without a note of their own).
    void restoreBringsBackNotesAndTimes_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("arovKeepsId");
        // In the rows where Бебов is added again, the empty table gives him the first id, which
        // was Аров's. Bringing him back joins that row, so he has Аров's old id and not his own,
        // and Аров needs a new one.
        QTest::addColumn<bool>("bebovKeepsId");
        QTest::addColumn<QString>("note"); // Бебов's note afterwards
        QTest::newRow("nothing") << "" << true << true << "старая заметка";
        // With the table empty, SQLite hands out the first id again.
        QTest::newRow("an id reused") << "reuse id" << false << true << "старая заметка";
        QTest::newRow("added again") << "add again" << false << false << "старая заметка";
        // A note written since the removal wins over the removed one; without a new note the old
        // one returns, as the row before expects.
        QTest::newRow("added again with a note") << "add again, note" << false << false << "новая";
    }

    void restoreBringsBackNotesAndTimes() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, arovKeepsId);
        QFETCH(bool, bebovKeepsId);
        QFETCH(QString, note);
        Fixture fixture(pathIn(QStringLiteral("people.sqlite")));
        QVERIFY(fixture.reg->open());
        const qint64 a = fixture.reg->add(person(QStringLiteral("Аров"))).value.id;
        const qint64 b = fixture.reg->add(person(QStringLiteral("Бебов"))).value.id;
        fixture.now = at(11);
        QVERIFY(fixture.reg->setNote(b, QStringLiteral("старая заметка")));
        QVERIFY(fixture.reg->setNote(a, QStringLiteral("про Арова\nвторая строка")));
        const QList<Entry> before = fixture.entries();

        fixture.now = at(12);
        // Asked in the reverse of the file's order, so that a result simply sorted by id would not
        // pass.
        const auto removed = fixture.reg->remove({b, a, b + 1000});
        QVERIFY2(removed, qPrintable(removed.reason));
        // As they were in the file, in the order asked, the missing id left out.
        QCOMPARE(removed.value, (QList<Entry>{before[1], before[0]}));
        QVERIFY(fixture.entries().isEmpty());

        fixture.now = at(13);
        // The first id is free again since the table is empty, so Вевов gets the number that the
        // removed Аров still carries in removed.value. Restoring must neither overwrite him nor
        // fail.
        if (meanwhile == "reuse id") {
            QCOMPARE(fixture.reg->add(person(QStringLiteral("Вевов"))).value.id, a);
        } else if (meanwhile.startsWith("add again")) {
            const qint64 again = fixture.reg->add(person(QStringLiteral("Бебов"))).value.id;
            QCOMPARE(again, a);
            if (meanwhile.endsWith("note"))
                QVERIFY(fixture.reg->setNote(again, QStringLiteral("новая")));
        }

        const auto restored = fixture.reg->restore(removed.value);
        QVERIFY2(restored, qPrintable(restored.reason));
        QCOMPARE(restored.value.size(), 2);
        // The ids returned follow the order of the entries handed in, Бебов first. Comparing the
        // two truth values checks both directions: an id kept where it was free and given up where
        // it was taken.
        QCOMPARE(restored.value[0] == b, bebovKeepsId);
        QCOMPARE(restored.value[1] == a, arovKeepsId);
        fixture.reopen();
        const QList<Entry> after = fixture.entries();
        // A person who is not found gives an empty Entry, so a loss shows as a failed comparison
        // below.
        const auto find = [&](const QString& surname) {
            for (const Entry& entry : after)
                if (entry.person.surname == surname)
                    return entry;
            return Entry{};
        };
        Entry arov = find(QStringLiteral("Аров"));
        QCOMPARE(arov.id, restored.value[1]);
        // The id may rightly differ, so it is checked on its own first and then set back, which
        // lets one comparison cover all the other fields.
        arov.id = a;
        QCOMPARE(arov, before[0]); // all but the id as it was
        const Entry bebov = find(QStringLiteral("Бебов"));
        QCOMPARE(bebov.id, restored.value[0]);
        QCOMPARE(bebov.person, before[1].person);
        QCOMPARE(bebov.note, note);
        QCOMPARE(bebov.added, at(10)); // the earlier of the two
        // Bringing back does not count as a change. The clock stands at 13:00 during the restore,
        // yet an untouched Бебов keeps 11:00 from his note; 13:00 appears only where he was added
        // again by hand.
        QCOMPARE(bebov.changed, meanwhile.startsWith("add again") ? at(13) : at(11));
        QCOMPARE(after.size(), meanwhile == "reuse id" ? 3 : 2);
        // Bringing back twice makes nobody twice.
        QVERIFY(fixture.reg->restore(removed.value));
        // The second restore meets people who are all there, joins them to their rows and leaves
        // the number as it was.
        QCOMPARE(fixture.entries().size(), after.size());
    }

    void csvFields_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Иван"
                               << "Иван";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("inner blank") << "Анна Мария"
                                     << "Анна Мария";
        // A comma would otherwise split the field in two, so the field is wrapped in quotes.
        // Commas, quotes, line breaks and blanks at either end call for this; a blank inside does
        // not.
        QTest::newRow("comma") << "Иванова, урожд. Петрова"
                               << "\"Иванова, урожд. Петрова\"";
        QTest::newRow("quotes doubled") << "«Петя» \"Пётр\""
                                        << "\"«Петя» \"\"Пётр\"\"\"";
        // One quote becomes four: it is doubled, and the field is wrapped in a pair.
        QTest::newRow("only a quote") << "\""
                                      << "\"\"\"\"";
        // A reader that trims unquoted fields would lose blanks at the ends. The quotes mark them
        // as part of the text, which the register keeps exactly.
        QTest::newRow("leading blank") << " Иван"
                                       << "\" Иван\"";
        QTest::newRow("trailing blank") << "Иван "
                                        << "\"Иван \"";
        QTest::newRow("trailing tab") << "Иван\t"
                                      << "\"Иван\t\"";
        QTest::newRow("only blanks") << "   "
                                     << "\"   \"";
        // Outside quotes a line break would end the row. Inside them it is written as it is and
        // not changed to the CRLF that ends the rows.
        QTest::newRow("line feed") << "Анна\nМария"
                                   << "\"Анна\nМария\"";
        QTest::newRow("carriage return") << "Анна\rМария"
                                         << "\"Анна\rМария\"";
        QTest::newRow("CRLF at the end") << "1990\r\n"
                                         << "\"1990\r\n\"";
    }

    void csvFields() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(tormela::csv::csvField(text), field);
    }

    void exportsSelectedOrAll() {
        Fixture fixture(pathIn(QStringLiteral("people.sqlite")));
        QVERIFY(fixture.reg->open());
        // Between them the three people bring a leading blank, a comma, quotes, an empty text and
        // a line feed at the end, so the expected rows show each kind of quoting next to plain
        // fields.
        const qint64 a =
            fixture.reg->add({" 01.02.1990", "Анна, Мария", "\"Ивановна\"", "Петрова"}).value.id;
        const qint64 b = fixture.reg->add({"03.04.1985", "Пётр", "", "Сидоров\n"}).value.id;
        const qint64 c = fixture.reg->add({"05.06.2000", "Ян", "Янович", "Ли"}).value.id;
        fixture.now = at(11, 30);
        QVERIFY(fixture.reg->setNote(b, QStringLiteral("звонить, после 18:00")));
        // Every column: the note, and the times added and changed, in local time.
        const QByteArray added = at(10).toLocalTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
        // The expected times go through the local zone as the export does, so the test holds on a
        // machine in any zone. The format has no milliseconds, so the 250 of at() do not appear.
        const QByteArray noted = at(11, 30).toLocalTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
        const QByteArray header = "date,name,patronymic,surname,note,added,changed\r\n";
        // The quotes around Ивановна are part of the text: each is doubled and the field wrapped,
        // which makes three on either side. The empty note leaves two commas in a row.
        const QByteArray rowA = "\" 01.02.1990\",\"Анна, Мария\",\"\"\"Ивановна\"\"\",Петрова,," +
                                added + "," + added + "\r\n";
        const QByteArray rowB = "03.04.1985,Пётр,,\"Сидоров\n\",\"звонить, после 18:00\"," + added +
                                "," + noted + "\r\n";
        const QByteArray rowC = "05.06.2000,Ян,Янович,Ли,," + added + "," + added + "\r\n";

        const auto all = fixture.reg->exportCsv();
        QVERIFY(all);
        QCOMPARE(all.value.csv, header + rowA + rowB + rowC);
        QCOMPARE(all.value.missing, QList<qint64>{});
        // The rows come in the order asked, c before a, and an id that nobody has is reported in
        // missing without failing the export.
        const auto selected = fixture.reg->exportCsv({c, a, c + 50});
        QVERIFY(selected);
        QCOMPARE(selected.value.csv, header + rowC + rowA);
        QCOMPARE(selected.value.missing, QList<qint64>{c + 50});
        // An empty list means nobody and gives the header alone, whereas leaving the list out
        // exports everybody. A caller with an empty selection must not confuse the two.
        QCOMPARE(fixture.reg->exportCsv(QList<qint64>{}).value.csv, header);

        // The spreadsheet form: the register's own titles, ';', a byte-order mark.
        const auto spreadsheet = fixture.reg->exportCsv({b}, tormela::csv::CsvForm::Spreadsheet);
        // With a semicolon as separator the comma in the note needs no quotes, while the line feed
        // in the surname still does. The columns also come in another order than in the plain
        // form, the surname first.
        QVERIFY(spreadsheet);
        QCOMPARE(spreadsheet.value.csv,
                 "\xEF\xBB\xBFФамилия;Имя;Отчество;Дата рождения;Заметка;Добавлен;Изменён\r\n"
                 "\"Сидоров\n\";Пётр;;03.04.1985;звонить, после 18:00;" +
                     added + ";" + noted + "\r\n");
    }

    // The renderer reads the export as it stands: each exported row draws the same figure,
    // title and texts included, as the same person given on its command line.
    void exportReadByTheRenderer_data() {
        QTest::addColumn<tormela::csv::CsvForm>("form");
        QTest::newRow("plain") << tormela::csv::CsvForm::Plain;
        QTest::newRow("for spreadsheets") << tormela::csv::CsvForm::Spreadsheet;
    }

    void exportReadByTheRenderer() {
        // The renderer is a program of its own that the environment has to name; where it does
        // not, the rows are skipped and not failed.
        const QString renderer = qEnvironmentVariable("TORMELA_RENDER");
        if (renderer.isEmpty())
            QSKIP("TORMELA_RENDER does not name the renderer");
        QFETCH(tormela::csv::CsvForm, form);
        // Texts that are easily spoilt between two programs: blanks at the ends, a name of blanks
        // only, a line break inside a row, separators, quotes, and beginnings such as = and @ that
        // a spreadsheet takes for formulas.
        const QList<Person> people = {
            {" 01.02.1990", "Анна, Мария", "\"Ивановна\"", "Петрова "},
            {"03.04.1985", "Пётр", "", "Си\nдоров"},
            {"05.06.2000", "  ", "Ян,", "\"Ли\""},
            {"07.08.1995", "=HYPERLINK(\"http://x\")", "-Ян", "@Ли"},
        };
        Fixture fixture(pathIn(QStringLiteral("people.sqlite")));
        QVERIFY(fixture.reg->open());
        // The columns the renderer does not use are there, and full.
        QVERIFY(fixture.reg->addMany(people, {"заметка, с запятой", "", "=1+1", "две\nстроки"}));
        const auto exported = fixture.reg->exportCsv(form);
        QVERIFY(exported);
        writeBytes(pathIn(QStringLiteral("people.csv")), exported.value.csv);

        QDir().mkpath(pathIn(QStringLiteral("batch")));
        QProcess batch;
        batch.start(renderer, {"--csv", pathIn(QStringLiteral("people.csv")), "--output-dir",
                               pathIn(QStringLiteral("batch")), "--format", "svg"});
        QVERIFY(batch.waitForFinished(60000));
        QVERIFY2(batch.exitCode() == 0, batch.readAllStandardError().constData());
        // Sorted by name, because the loop below pairs file i with person i. This holds as long as
        // the renderer's file names sort in the order of the rows.
        const QStringList drawn =
            QDir(pathIn(QStringLiteral("batch"))).entryList(QDir::Files, QDir::Name);
        QCOMPARE(drawn.size(), people.size());

        for (int i = 0; i < people.size(); ++i) {
            const QString single = pathIn(QStringLiteral("single-%1.svg").arg(i));
            QProcess one;
            // The texts are handed over as separate arguments without a shell, so quotes, blanks
            // and line breaks reach the renderer unchanged.
            one.start(renderer,
                      {"--date", people[i].date, "--name", people[i].name, "--patronymic",
                       people[i].patronymic, "--surname", people[i].surname, "--output", single});
            QVERIFY(one.waitForFinished(60000));
            QVERIFY2(one.exitCode() == 0, one.readAllStandardError().constData());
            // Compared byte for byte: any difference in what the CSV reader made of a text would
            // show in the drawing.
            QCOMPARE(readBytes(pathIn(QStringLiteral("batch/") + drawn[i])), readBytes(single));
        }
    }

    // A backup and its restore: export, then import into an empty register, gives the same
    // people with the same notes, exactly; importing it again adds nobody twice.
    void exportThenImportGivesTheSamePeople_data() {
        QTest::addColumn<tormela::csv::CsvForm>("form");
        QTest::newRow("for spreadsheets") << tormela::csv::CsvForm::Spreadsheet;
        QTest::newRow("plain") << tormela::csv::CsvForm::Plain;
    }

    void exportThenImportGivesTheSamePeople() {
        QFETCH(tormela::csv::CsvForm, form);
        // One ordinary person and three difficult ones: texts that a spreadsheet takes for
        // formulas, texts with both separators, quotes and a line break, and texts of lone
        // surrogates or a byte-order mark.
        const QList<Person> people = {
            {"01.02.1990", "Анна", "Петровна", "Иванова"},
            {"=1+1", "@Ян", "-", "+7"},
            {" 03.04.1985", "Анна; Мария", "\"Ё\"", "Петрова,\r\nСидорова"},
            {QString(QChar(0xd800)) + "1", QStringLiteral("И") + QChar(0xdc00), "\ufeff", "\uffff"},
        };
        const QStringList notes = {"звонить после 18:00", "=HYPERLINK(\"x\")", "две\nстроки; «и»",
                                   QString(QChar(0xdbff))};
        Fixture source(pathIn(QStringLiteral("source.sqlite")));
        QVERIFY(source.reg->open());
        QVERIFY(source.reg->addMany(people, notes));
        const auto exported = source.reg->exportCsv(form);
        QVERIFY(exported);

        // Rows with an error are printed but still collected, so a misread row shows up below as a
        // wrong text and not merely as a message.
        const auto read = [&] {
            const tormela::csv::PeopleTable table = tormela::csv::readPeopleCsv(exported.value.csv);
            QList<Person> readPeople;
            QStringList readNotes;
            for (const auto& row : table.rows) {
                if (!row.error.isEmpty())
                    qWarning() << row.line << row.error;
                readPeople << row.person;
                readNotes << row.note;
            }
            return std::pair{readPeople, readNotes};
        };
        const auto [readPeople, readNotes] = read();
        Fixture target(pathIn(QStringLiteral("target.sqlite")));
        QVERIFY(target.reg->open());
        const auto imported = target.reg->addMany(readPeople, readNotes);
        QVERIFY2(imported, qPrintable(imported.reason));
        // All four must be new in the empty target. Two of them read back as the same texts would
        // give a smaller count.
        QCOMPARE(imported.value.added, int(people.size()));
        target.reopen();
        // The export runs in the order of ids and the import adds in the order of rows, so the
        // same index means the same person in both registers.
        const QList<Entry> before = source.entries(), after = target.entries();
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i].person, before[i].person);
            QCOMPARE(after[i].note, before[i].note);
        }

        // Again: counted as there, nothing added, no note doubled.
        const auto again = target.reg->addMany(readPeople, readNotes);
        QVERIFY(again);
        QCOMPARE(again.value.added, 0);
        QCOMPARE(again.value.updated, int(people.size()));
        // The note in the file equals the one in the register, and what is there already is not
        // appended. Importing a backup twice therefore leaves the notes as they are.
        QCOMPARE(again.value.notesJoined, 0);
        QCOMPARE(target.entries().size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            QCOMPARE(target.entries()[i].note, before[i].note);
    }

    // A note from a file meets a person already kept: no note is lost.
    void importedNotesJoinTheRegistersNotes_data() {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("result");
        // Counts only notes appended to a different one. A note that fills an empty place, or that
        // the kept one already holds, counts 0.
        QTest::addColumn<int>("joined");
        QTest::newRow("none kept") << ""
                                   << "новая"
                                   << "новая" << 0;
        QTest::newRow("none given") << "старая"
                                    << ""
                                    << "старая" << 0;
        QTest::newRow("the same") << "старая"
                                  << "старая"
                                  << "старая" << 0;
        // The given note is already a line of the kept one. Comparing the whole notes would find
        // them different and append it a second time.
        QTest::newRow("part of the kept one") << "старая\nновая"
                                              << "новая"
                                              << "старая\nновая" << 0;
        // The kept note stays first and the given one follows on a line of its own.
        QTest::newRow("another") << "старая"
                                 << "новая"
                                 << "старая\nновая" << 1;
    }

    void importedNotesJoinTheRegistersNotes() {
        QFETCH(QString, kept);
        QFETCH(QString, given);
        QFETCH(QString, result);
        QFETCH(int, joined);
        Fixture fixture(pathIn(QStringLiteral("people.sqlite")));
        QVERIFY(fixture.reg->open());
        const qint64 id = fixture.reg->add(person(QStringLiteral("Иванов"))).value.id;
        QVERIFY(fixture.reg->setNote(id, kept));
        // The person is there already, so this counts as updated whether or not the note changes
        // anything.
        const auto counts = fixture.reg->addMany({person(QStringLiteral("Иванов"))}, {given});
        QVERIFY(counts);
        QCOMPARE(counts.value.added, 0);
        QCOMPARE(counts.value.updated, 1);
        QCOMPARE(counts.value.notesJoined, joined);
        fixture.reopen();
        QCOMPARE(fixture.entries().size(), 1);
        QCOMPARE(fixture.entries()[0].note, result);
    }

    void migratesTheFirstVersion() {
        const QString path = pathIn(QStringLiteral("people.sqlite"));
        // Rows 3, 8 and 9 are the same person and row 5 is another. Of the three times the latest
        // is in row 8 and not in the last row, so a migration that took the time of the highest id
        // would be caught.
        QVERIFY(runSql(
            path, FirstVersionSchema +
                      QStringList{
                          "INSERT INTO people (id, date, name, patronymic, surname, added) VALUES"
                          " (3, '01.02.1990', 'Иван', 'Петрович', 'Иванов', '2024-05-01 08:00:00')",
                          "INSERT INTO people (id, date, name, patronymic, surname, added) VALUES"
                          " (5, ' 03.04.1985', 'Анна ', '', 'Петрова', '2024-05-02 09:30:00')",
                          // The first version kept the same four texts again as another row.
                          "INSERT INTO people (id, date, name, patronymic, surname, added) VALUES"
                          " (8, '01.02.1990', 'Иван', 'Петрович', 'Иванов', '2025-01-15 12:00:00')",
                          "INSERT INTO people (id, date, name, patronymic, surname, added) VALUES"
                          " (9, '01.02.1990', 'Иван', 'Петрович', 'Иванов', '2024-12-31 23:59:59')",
                      }));

        Fixture fixture(path);
        const Outcome opened = fixture.reg->open();
        QVERIFY2(opened, qPrintable(opened.reason));
        QCOMPARE(fixture.reg->state(), OpenState::ReadWrite);
        const QList<Entry> entries = fixture.entries();
        QCOMPARE(entries.size(), 2);
        // CURRENT_TIMESTAMP writes UTC without saying so. The Z makes Qt read the expected time as
        // UTC too; without it the comparison would shift with the local zone.
        const auto utc = [](const char* text) {
            return QDateTime::fromString(QString::fromLatin1(text) + "Z", Qt::ISODate);
        };
        // The merged person keeps the lowest id, with the earliest time as added and the latest as
        // changed.
        QCOMPARE(entries[0].id, 3);
        QCOMPARE(entries[0].person, person(QStringLiteral("Иванов")));
        QCOMPARE(entries[0].added, utc("2024-05-01T08:00:00"));
        QCOMPARE(entries[0].changed, utc("2025-01-15T12:00:00"));
        QCOMPARE(entries[1].id, 5);
        QCOMPARE(entries[1].person, (Person{" 03.04.1985", "Анна ", "", "Петрова"}));
        QCOMPARE(entries[1].added, utc("2024-05-02T09:30:00"));
        // The first schema had no time of change, so a person kept only once starts with the time
        // they were added.
        QCOMPARE(entries[1].changed, entries[1].added);
        QCOMPARE(entries[1].note, QString());

        // The migrated file behaves as a new one: notes, and one row per four texts.
        QVERIFY(fixture.reg->setNote(5, QStringLiteral("после переноса")));
        // The person merged from three rows has to be found by the lookup as any other, or the
        // next add would bring the duplicate back.
        QVERIFY(!fixture.reg->add(person(QStringLiteral("Иванов"))).value.isNew);
        fixture.reopen();
        QCOMPARE(fixture.entries().size(), 2);
        QCOMPARE(fixture.entries()[1].note, QStringLiteral("после переноса"));
        fixture.reg.reset();
        // Read after closing, when the journal is in the file: the version must have been raised
        // along with the tables, or the next start would take them for the old ones.
        QCOMPARE(readBytes(path).mid(60, 4), QByteArray("\0\0\0\2", 4));
    }

    // Rows another program wrote: bytes that are no text in the file's encoding, and times
    // kept as texts or real numbers, are read as they always were.
    void readsWhatAnotherProgramWrote_data() {
        QTest::addColumn<QString>("encoding");
        // Given in hex and put into the SQL as a blob literal, so the bytes reach the file without
        // passing through a conversion that would repair them.
        QTest::addColumn<QString>("nameBytes"); // hex
        QTest::addColumn<QString>("expected");
        // Pasted into the statement as it stands, so the quotes decide what is stored: 1500 is a
        // number and '2500' a text.
        QTest::addColumn<QString>("added"); // SQL
        QTest::addColumn<qint64>("addedMs");
        const QString bad(QChar::ReplacementCharacter);
        QTest::newRow("Cyrillic") << "UTF-8"
                                  << "D098D0B2D0B0D0BD"
                                  << "Иван"
                                  << "1500" << 1500LL;
        QTest::newRow("a lone lead byte") << "UTF-8"
                                          << "D0" << bad << "1500" << 1500LL;
        // Taken bit by bit, C1 81 would give 41 hex, the letter A, in two bytes. UTF-8 forbids a
        // longer form than needed, so neither byte is accepted and each becomes a replacement
        // character.
        QTest::newRow("an overlong A") << "UTF-8"
                                       << "C181" << bad + bad << "1500" << 1500LL;
        // D0 98 is И; E2 84 begins a three-byte letter whose last byte is missing. Each of the two
        // stray bytes gives a replacement of its own, not one for both.
        QTest::newRow("a three-byte letter cut off") << "UTF-8"
                                                     << "D098E284"
                                                     << "И" + bad + bad << "1500" << 1500LL;
        // F4 90 80 80 works out to 110000 hex, one past the highest code point. All four bytes are
        // replaced singly, and the A before them stays.
        QTest::newRow("beyond U+10FFFF") << "UTF-8"
                                         << "41F4908080"
                                         << "A" + bad + bad + bad + bad << "1500" << 1500LL;
        QTest::newRow("a byte that begins nothing") << "UTF-8"
                                                    << "F8" << bad << "1500" << 1500LL;
        // ED A0 80 works out to D800 hex, half of a surrogate pair. It is read back as that half,
        // where the other malformed bytes give replacement characters.
        QTest::newRow("a lone surrogate as its code point")
            << "UTF-8"
            << "EDA080D098" << QString(QChar(0xd800)) + "И"
            << "1500" << 1500LL;
        QTest::newRow("outside the BMP")
            << "UTF-8"
            << "F09F9982" << QStringLiteral("🙂") << "1500" << 1500LL;
        // The low byte comes first, so 18 04 is U+0418, И, and 32 04 is U+0432, в. The UTF-16be
        // row holds the same letters with the bytes swapped.
        QTest::newRow("UTF-16le") << "UTF-16le"
                                  << "18043204"
                                  << "Ив"
                                  << "1500" << 1500LL;
        // The last byte has no partner to make a unit, so it is dropped and gives no replacement
        // character.
        QTest::newRow("UTF-16le, an odd byte at the end") << "UTF-16le"
                                                          << "180432"
                                                          << "И"
                                                          << "1500" << 1500LL;
        QTest::newRow("UTF-16be") << "UTF-16be"
                                  << "04180432"
                                  << "Ив"
                                  << "1500" << 1500LL;
        QTest::newRow("the time as a text") << "UTF-8"
                                            << "41"
                                            << "A"
                                            << "'2500'" << 2500LL;
        // A text counts as a time only if the whole of it is a number: 12abc gives 0 and not the
        // 12 it begins with.
        QTest::newRow("the time as a text with letters") << "UTF-8"
                                                         << "41"
                                                         << "A"
                                                         << "'12abc'" << 0LL;
        QTest::newRow("the time as a real number") << "UTF-8"
                                                   << "41"
                                                   << "A"
                                                   << "3500.0" << 3500LL;
    }

    void readsWhatAnotherProgramWrote() {
        QFETCH(QString, encoding);
        QFETCH(QString, nameBytes);
        QFETCH(QString, expected);
        QFETCH(QString, added);
        QFETCH(qint64, addedMs);
        const QString path = pathIn(QStringLiteral("people.sqlite"));
        QVERIFY(makeEmptyRegister(path, encoding));
        Fixture fixture(path);
        QVERIFY(fixture.reg->open());
        QVERIFY(fixture.reg->add(person(QStringLiteral("Первый"))));
        // Closing the register first gives the raw connection the file to itself, and reopening
        // then reads the row as one found on disk.
        fixture.reg->close();
        // The cast relabels the bytes as text without converting them. The time goes in twice, as
        // added and as changed, so both columns are read from the same kind of value.
        QVERIFY(runSql(path, {QStringLiteral("INSERT INTO people (id, date, name, patronymic,"
                                             " surname, note, added, changed) VALUES (7, '1.1.1',"
                                             " CAST(X'%1' AS TEXT), '', 'Б', 'заметка', %2, %2)")
                                  .arg(nameBytes, added)}));
        fixture.reopen();
        const QList<Entry> entries = fixture.entries();
        QCOMPARE(entries.size(), 2);
        // The register's own person has to come through unharmed next to the foreign row.
        QCOMPARE(entries[0].person, person(QStringLiteral("Первый")));
        QCOMPARE(entries[1].id, 7);
        QCOMPARE(entries[1].person.name, expected);
        QCOMPARE(entries[1].person.surname, QStringLiteral("Б"));
        QCOMPARE(entries[1].note, QStringLiteral("заметка"));
        QCOMPARE(entries[1].added.toMSecsSinceEpoch(), addedMs);
        QCOMPARE(entries[1].changed.toMSecsSinceEpoch(), addedMs);
    }

    void refusesAnotherProgramsDatabase() {
        const QString path = pathIn(QStringLiteral("people.sqlite"));
        // A sound SQLite file that lacks the people table. The register must neither add its
        // tables to it nor take it for an empty register.
        QVERIFY(runSql(path, {"CREATE TABLE accounts (id INTEGER PRIMARY KEY, owner TEXT)",
                              "INSERT INTO accounts (owner) VALUES ('кто-то')"}));
        const QByteArray before = readBytes(path);
        PeopleRegister reg(path);
        QVERIFY(!reg.open());
        QCOMPARE(reg.state(), OpenState::Damaged);
        QVERIFY2(reg.stateReason().contains(QStringLiteral("не картотека")),
                 qPrintable(reg.stateReason()));
        QVERIFY(!reg.add(person(QStringLiteral("Иванов"))));
        // The same bytes as before show that neither the failed open nor the refused add wrote to
        // the other program's file.
        QCOMPARE(readBytes(path), before);
    }

    // A register another program made with the same columns, untyped and without the key of
    // the four texts, holding a number, a real number, a NULL and a blob where texts belong.
    // It lists and imports as one made here: the same four texts again update their row,
    // someone new is added.
    void importsIntoARegisterWithoutTheKeyOfFourTexts() {
        const QString path = pathIn(QStringLiteral("people.sqlite"));
        // Columns without a type convert nothing, so 12 stays a whole number, 1.5 a real one and
        // the blob a blob. A lookup comparing such values with texts must not stumble over them.
        QVERIFY(runSql(path, {QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, date,"
                                             " name, patronymic, surname, note DEFAULT '',"
                                             " added, changed)"),
                              QStringLiteral("INSERT INTO people VALUES (3, '01.02.1990', 12,"
                                             " 1.5, X'D090', NULL, 1000, 2000)"),
                              QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)}));
        Fixture fixture(path);
        QVERIFY2(fixture.reg->open(), qPrintable(fixture.reg->stateReason()));
        const QList<Entry> read = fixture.entries();
        QCOMPARE(read.size(), 1);
        // All of them are read as texts; the blob D0 90 is the UTF-8 form of А.
        QCOMPARE(read[0].person, (Person{"01.02.1990", "12", "1.5", "А"}));
        QCOMPARE(read[0].note, QString());
        QCOMPARE(read[0].changed.toMSecsSinceEpoch(), 2000);
        QVERIFY(fixture.reg->add(person(QStringLiteral("Аров"))));

        QList<Person> many;
        // Even numbers are new people and odd ones are Аров, who was added just before, so 600 are
        // added and 600 updated. With the two rows already there that makes 602.
        for (int i = 0; i < 1200; ++i) // a large batch as well
            many << person(i % 2 ? QStringLiteral("Аров") : QStringLiteral("Новый-%1").arg(i));
        fixture.now = at(11);
        const auto added = fixture.reg->addMany(many);
        QVERIFY2(added, qPrintable(added.reason));
        QCOMPARE(added.value.added, 600);
        QCOMPARE(added.value.updated, 600);
        const QList<Entry> entries = fixture.entries();
        QCOMPARE(entries.size(), 602);
        QCOMPARE(entries[1].person, person(QStringLiteral("Аров")));
        // The time moves on the existing row, so the repeats found it without the help of a unique
        // key.
        QCOMPARE(entries[1].changed, at(11));
    }

    // The file is removed, or a backup restored over it, by another program while the register
    // is open. Whatever the next change is, it is refused with the reason or kept, never
    // reported as saved and lost, and the restored file keeps exactly what the backup held.
    void fileChangedUnderAnOpenRegister_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("listedFirst"); // the window lists the people before the change
        // Three ways, three changes and with or without a listing make 18 rows. They are generated
        // so that no combination is left out.
        for (const char* how : {"removed", "replaced by mv", "overwritten by cp"})
            for (const char* change : {"add", "note", "import"})
                for (const bool listed : {false, true})
                    QTest::addRow("%s, %s%s", how, change, listed ? ", listed first" : "")
                        << QString::fromLatin1(how) << QString::fromLatin1(change) << listed;
    }

    void fileChangedUnderAnOpenRegister() {
        QFETCH(QString, how);
        QFETCH(QString, change);
        QFETCH(bool, listedFirst);
        const QString backup = makeRegister(QStringLiteral("backup.sqlite"), 3);
        QVERIFY(!backup.isEmpty());
        QList<Entry> restored;
        {
            // The block closes the backup before it is copied, so the note is in the file itself
            // and not in a journal that cp would leave behind.
            Fixture saved(backup);
            QVERIFY(saved.reg->open());
            QVERIFY(saved.reg->setNote(saved.entries()[1].id, QStringLiteral("из копии")));
            restored = saved.entries();
        }
        const QString path = pathIn(QStringLiteral("people.sqlite"));
        Fixture fixture(path);
        QVERIFY(fixture.reg->open());
        QVERIFY(fixture.reg->addMany({person("Живой-1"), person("Живой-2")}));
        // The id of a person who is in the open register but not in the file put in its place; the
        // note case uses it when nothing was listed in between.
        const qint64 living = fixture.entries()[0].id;

        const QString quoted = QStringLiteral("'%1'").arg(path);
        // The two replacements differ underneath: mv puts a new file under the name while the
        // register still holds the old one, and cp writes into the very file the register has
        // open. A suffix after the closing quote joins the quoted path to one word.
        if (how == "removed")
            QVERIFY(shell(QStringLiteral("rm -f %1 %1-wal %1-shm").arg(quoted)));
        else if (how == "replaced by mv")
            QVERIFY(shell(QStringLiteral("cp '%1' %2.new && mv %2.new %2").arg(backup, quoted)));
        else
            QVERIFY(shell(QStringLiteral("cp '%1' %2").arg(backup, quoted)));
        const QList<Entry> expected = how == "removed" ? QList<Entry>{} : restored;
        // Listed, the register reads the file as it is now, and the window then knows its ids.
        qint64 noted = living;
        if (listedFirst) {
            QCOMPARE(fixture.entries(), expected);
            if (!expected.isEmpty())
                noted = expected[0].id;
        }

        fixture.now = at(11);
        // The three calls return different types, so each is turned into a plain Outcome and the
        // checks below serve them all.
        const auto make = [&]() -> Outcome {
            if (change == "add")
                return fixture.reg->add(person(QStringLiteral("Новый")));
            if (change == "note")
                return fixture.reg->setNote(noted, QStringLiteral("новая заметка"));
            // One person is new and the other is already in the backup, so the import both adds a
            // row and updates one.
            return fixture.reg->addMany({person("Новый"), person("Фамилия-1", "Имя 1")});
        };
        const Outcome made = make();
        QList<Entry> now = fixture.entries();
        // Having listed, the register knows the file that is there now, and the change must go
        // into it. The exception is a note after the file was removed: there is nobody left to
        // carry it, so it is refused as for any missing person. Without a listing the change was
        // meant for the old file and must be refused with the reason.
        if (listedFirst && !(how == "removed" && change == "note")) {
            // Kept, in the file that is there now.
            QVERIFY2(made, qPrintable(made.reason));
            QVERIFY(now != expected);
        } else if (listedFirst) {
            QVERIFY(!made);
            QCOMPARE(made.reason, texts::personMissing());
        } else {
            QVERIFY2(made.reason.contains(how == "removed" ? QStringLiteral("удалён")
                                                           : QStringLiteral("заменён")),
                     qPrintable(made.reason));
            QVERIFY2(made.reason.contains(QStringLiteral("не сохранено")), qPrintable(made.reason));
            QCOMPARE(now, expected);
            // The refusal concerns this one change: the register is on the present file again and
            // stays writable.
            QCOMPARE(fixture.reg->state(), OpenState::ReadWrite);
        }
        fixture.reg.reset();
        QVERIFY(intact(path));
        Fixture after(path);
        QVERIFY(after.reg->open());
        // A separate register reading from disk must see what the first one listed after the
        // change, whether that was kept or refused.
        QCOMPARE(after.entries(), now);
        if (how != "removed") {
            // Every person of the backup, and every note but the one changed after it.
            QHash<qint64, Entry> byId;
            for (const Entry& entry : after.entries())
                byId.insert(entry.id, entry);
            for (const Entry& entry : restored) {
                QCOMPARE(byId.value(entry.id).person, entry.person);
                // The one note that may differ is the one this test set itself, and only if
                // setting it succeeded.
                if (entry.id != noted || change != "note" || !made)
                    QCOMPARE(byId.value(entry.id).note, entry.note);
            }
        }
        // The register goes on with the file that is there now.
        QVERIFY(after.reg->add(person(QStringLiteral("Потом"))));
        after.reopen();
        // Whatever happened before, the file takes a further person and keeps it over another
        // opening.
        QCOMPARE(after.entries().size(), now.size() + 1);
    }

    // A version is migrated only when the file holds the tables of that version; any other
    // value is refused with the reason and the file left as it is.
    void refusesVersionsItDoesNotKnow_data() {
        QTest::addColumn<QStringList>("statements"); // run on a register of two people
        QTest::newRow("current tables marked 1") << QStringList{"PRAGMA user_version = 1"};
        QTest::newRow("current tables marked -1") << QStringList{"PRAGMA user_version = -1"};
        // Only the first statement of the old schema is taken, the one creating the table. The
        // second would set version 1, where this row needs another.
        QTest::newRow("first tables marked -1")
            << (FirstVersionSchema.mid(0, 1) + QStringList{"PRAGMA user_version = -1"});
        QTest::newRow("first tables marked 2")
            << (FirstVersionSchema.mid(0, 1) + QStringList{"PRAGMA user_version = 2"});
        // The number is right but the table does not fit it, so the number alone must not be
        // trusted.
        QTest::newRow("a column missing") << QStringList{"ALTER TABLE people DROP COLUMN note"};
    }

    void refusesVersionsItDoesNotKnow() {
        QFETCH(QStringList, statements);
        const QString path = pathIn(QStringLiteral("people.sqlite"));
        // Rows beginning with CREATE build an old file from nothing. The others change a register
        // made by the program, on which a second CREATE TABLE would fail.
        if (statements.first().startsWith("CREATE")) {
            QVERIFY(
                runSql(path, statements + QStringList{"INSERT INTO people (date, name, patronymic, "
                                                      "surname) VALUES ('1', 'А', 'Б', 'В')"}));
        } else {
            QCOMPARE(makeRegister(QStringLiteral("people.sqlite"), 2), path);
            QVERIFY(runSql(path, statements));
        }
        // Moves the journal into the main file and empties it, so the bytes read next are the
        // whole register and no later closing has anything left to write into it.
        QVERIFY(runSql(path, {"PRAGMA wal_checkpoint(TRUNCATE)"}));
        const QByteArray before = readBytes(path);
        Fixture fixture(path);
        const Outcome opened = fixture.reg->open();
        QVERIFY(!opened);
        // Unavailable, where a file that is no register gives Damaged: the data is whole, only its
        // version does not fit.
        QCOMPARE(fixture.reg->state(), OpenState::Unavailable);
        QVERIFY2(opened.reason.contains(QStringLiteral("версия")), qPrintable(opened.reason));
        QVERIFY(!fixture.reg->add(person(QStringLiteral("Иванов"))));
        fixture.reg.reset();
        // Compared after closing, since closing a connection can write to the file as well.
        QCOMPARE(readBytes(path), before);
    }

    void refusesANewerVersionForWriting() {
        const QString path = makeRegister(QStringLiteral("people.sqlite"), 2);
        // An additional column and a higher number are what a later version might leave. Reading
        // must work without knowing the column.
        QVERIFY(
            runSql(path, {"ALTER TABLE people ADD COLUMN phone TEXT", "PRAGMA user_version = 7"}));
        const QByteArray before = readBytes(path);
        Fixture fixture(path);
        const Outcome opened = fixture.reg->open();
        // Opening succeeds and still gives a reason: a read-only register counts as opened, and
        // the reason says why it cannot be changed.
        QVERIFY(opened);
        QCOMPARE(fixture.reg->state(), OpenState::ReadOnly);
        QVERIFY2(opened.reason.contains(QStringLiteral("более новой версией")),
                 qPrintable(opened.reason));
        QCOMPARE(fixture.entries().size(), 2);
        QVERIFY(!fixture.reg->add(person(QStringLiteral("Иванов"))));
        fixture.reg.reset();
        QCOMPARE(readBytes(path), before);
    }

    void damagedFiles_data() {
        QTest::addColumn<int>("cut");           // bytes kept, or 0 to keep all
        QTest::addColumn<QByteArray>("header"); // written over the start, when not empty
        QTest::addColumn<bool>("withWal");
        // 100 bytes are exactly SQLite's file header, so the file still looks like a database but
        // has not one complete page.
        QTest::newRow("truncated to 100 bytes") << 100 << QByteArray() << false;
        // The size is known only once the file exists, so -1 stands for half of it.
        QTest::newRow("truncated in the middle") << -1 << QByteArray() << false;
        QTest::newRow("garbage header")
            << 0 << QByteArray("garbage garbage garbage garbage!") << false;
        QTest::newRow("garbage header with a -wal")
            << 0 << QByteArray("\x01\x02\x03\x04 junk junk junk") << true;
        QTest::newRow("a text file") << 0 << QByteArray("date,name,patronymic,surname\n") << false;
    }

    void damagedFiles() {
        QFETCH(int, cut);
        QFETCH(QByteArray, header);
        QFETCH(bool, withWal);
        const QString path = makeRegister(QStringLiteral("people.sqlite"), 300);
        QVERIFY(!path.isEmpty());
        QByteArray bytes = readBytes(path);
        // The file has to span several pages, or cutting it in half would not remove whole ones.
        QVERIFY(bytes.size() > 8192);
        if (cut > 0)
            bytes.truncate(cut);
        else if (cut < 0)
            bytes.truncate(bytes.size() / 2);
        // As many bytes are overwritten as the header has, so the size stays and only the
        // beginning is spoilt.
        if (!header.isEmpty())
            bytes.replace(0, header.size(), header);
        writeBytes(path, bytes);
        const QByteArray wal = QByteArray("not really a write-ahead log").repeated(100);
        if (withWal)
            writeBytes(path + "-wal", wal);

        Fixture fixture(path);
        // The name given by moveAside carries the local time. Starting from 09:26:53 local and
        // converting to UTC makes the expected 092653 right in any zone.
        fixture.now = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)).toUTC(); // local time
        const Outcome opened = fixture.reg->open();
        QVERIFY(!opened);
        QCOMPARE(fixture.reg->state(), OpenState::Damaged);
        QVERIFY2(opened.reason.contains(QStringLiteral("повреждён")), qPrintable(opened.reason));
        QCOMPARE(opened.reason, fixture.reg->stateReason());
        QVERIFY(!fixture.reg->add(person(QStringLiteral("Иванов"))));
        QVERIFY(!fixture.reg->list());
        QCOMPARE(readBytes(path), bytes); // nothing written to it

        // Takes place only on request: up to here the damaged file has lain untouched under its
        // own name, as the comparison before this shows.
        const auto moved = fixture.reg->moveAside();
        QVERIFY2(moved, qPrintable(moved.reason));
        QCOMPARE(moved.value, path + QStringLiteral(".повреждён-20260314-092653"));
        QCOMPARE(readBytes(moved.value), bytes);
        QCOMPARE(modeOf(moved.value), 0600);
        QVERIFY(!QFileInfo::exists(path));
        // The journal moves along under the matching name. Left behind, it would lie beside the
        // new register, and SQLite would take it for that one's journal.
        if (withWal) {
            QCOMPARE(readBytes(moved.value + "-wal"), wal);
            QVERIFY(!QFileInfo::exists(path + "-wal"));
        }

        // Only now, when asked, a new register starts; a second damaged file the same second
        // gets a name of its own.
        QVERIFY(fixture.reg->open());
        QCOMPARE(fixture.entries().size(), 0);
        fixture.reg->close();
        // The clock has not moved, so the second damaged file would get the first one's name. The
        // suffix -2 keeps the earlier file from being overwritten.
        writeBytes(path, "garbage");
        QVERIFY(!fixture.reg->open());
        const auto second = fixture.reg->moveAside();
        QVERIFY(second);
        QCOMPARE(second.value, moved.value + "-2");
        QCOMPARE(readBytes(moved.value), bytes);
        QCOMPARE(readBytes(second.value), QByteArray("garbage"));
    }

    void readOnly_data() {
        QTest::addColumn<QString>("what"); // made read-only
        QTest::addColumn<bool>("firstVersion");
        QTest::addColumn<QString>("said");
        // The text names what stands in the way. With both protected, the row after next expects
        // the file to be named and not the folder.
        QTest::newRow("file") << "file" << false << "файл защищён";
        QTest::newRow("folder") << "folder" << false << "папка защищена";
        QTest::newRow("file and folder") << "both" << false << "файл защищён";
        QTest::newRow("first version in a read-only folder")
            << "folder" << true << "папка защищена";
    }

    // The register must open for reading, say why it cannot write, refuse each kind of change and
    // leave no trace. A first-version file is read in its old form, because it cannot be migrated
    // in place.
    void readOnly() {
        QFETCH(QString, what);
        QFETCH(bool, firstVersion);
        QFETCH(QString, said);
        if (runningAsRoot())
            QSKIP("root writes to read-only files; the unprivileged run checks this");
        const QString folder = pathIn(QStringLiteral("register"));
        const QString path = folder + QStringLiteral("/people.sqlite");
        if (firstVersion) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(runSql(path, FirstVersionSchema +
                                     QStringList{"INSERT INTO people (date, name, patronymic, "
                                                 "surname) VALUES ('1', 'А', 'Б', 'В')",
                                                 "INSERT INTO people (date, name, patronymic, "
                                                 "surname) VALUES ('2', 'Г', 'Д', 'Е')"}));
        } else {
            QCOMPARE(makeRegister(QStringLiteral("register/people.sqlite"), 2), path);
        }
        // Bytes and listing are taken before anything is protected and compared at the end.
        const QByteArray before = readBytes(path);
        const QStringList files = listing(folder);
        if (what != "folder")
            QVERIFY(QFile(path).setPermissions(QFile::ReadOwner));
        // Read and execute let the folder be listed and its files reached, but nothing new can be
        // created in it. SQLite then cannot make the journal index that a WAL file normally needs.
        if (what != "file")
            QVERIFY(QFile(folder).setPermissions(QFile::ReadOwner | QFile::ExeOwner));

        Fixture fixture(path);
        const Outcome opened = fixture.reg->open();
        QVERIFY2(opened, qPrintable(opened.reason));
        QCOMPARE(fixture.reg->state(), OpenState::ReadOnly);
        QVERIFY(!fixture.reg->isWritable());
        QVERIFY2(opened.reason.contains(QStringLiteral("только для чтения")) &&
                     opened.reason.contains(said),
                 qPrintable(opened.reason));
        QCOMPARE(fixture.entries().size(), 2);
        // Each query matches one of the two people: г occurs only in the second row of the
        // first-version file, and Фамилия-1 is the second person of makeRegister.
        QCOMPARE(fixture.reg->search(firstVersion ? "г" : "фамилия-1").value.size(), 1);

        // From here on each way of changing the register is tried, since each has to refuse by
        // itself. The export after them only reads and must work.
        const auto added = fixture.reg->add(person(QStringLiteral("Иванов")));
        QVERIFY(!added);
        QVERIFY2(added.reason.contains(QStringLiteral("только для чтения")),
                 qPrintable(added.reason));
        QVERIFY(!fixture.reg->addMany({person(QStringLiteral("Иванов"))}));
        QVERIFY(!fixture.reg->setNote(fixture.entries()[0].id, QStringLiteral("x")));
        QVERIFY(!fixture.reg->remove({fixture.entries()[0].id}));
        QVERIFY(!fixture.reg->restore({fixture.entries()[0]}));
        QVERIFY(fixture.reg->exportCsv());
        fixture.reg.reset();
        QCOMPARE(readBytes(path), before);
        // The listing is compared only where the folder is protected, which is where nothing may
        // have been created.
        if (what != "file")
            QCOMPARE(listing(folder), files);
    }

    // A journal left by a program that ended without closing the register holds changes a
    // read-only folder cannot replay: the register must not look as if they were lost.
    void readOnlyFolderWithAJournal() {
        if (runningAsRoot())
            QSKIP("root ignores permissions; the unprivileged run checks this");
        const QString folder = pathIn(QStringLiteral("register"));
        const QString path = makeRegister(QStringLiteral("register/people.sqlite"), 2);
        // The result is not checked, because a register that was closed properly has usually
        // removed this file itself.
        QFile::remove(path + QStringLiteral("-shm"));
        QFile journal(path + QStringLiteral("-wal"));
        // The content does not matter, only that a journal of some length is there: its changes
        // cannot be read in, and showing the file without them would hide a loss.
        QVERIFY(journal.open(QIODevice::WriteOnly));
        QVERIFY(journal.write(QByteArray(4096, '\x01')) == 4096);
        journal.close();
        const QStringList files = listing(folder);
        QVERIFY(QFile(folder).setPermissions(QFile::ReadOwner | QFile::ExeOwner));

        Fixture fixture(path);
        const Outcome opened = fixture.reg->open();
        QVERIFY(!opened);
        // Refused altogether, where readOnly gets a register it can read: without a journal the
        // file is complete, with one it may not be.
        QCOMPARE(fixture.reg->state(), OpenState::Unavailable);
        QVERIFY2(opened.reason.contains(QStringLiteral("журнал")), qPrintable(opened.reason));
        fixture.reg.reset();
        QCOMPARE(listing(folder), files);
    }

    void cannotOpen_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        QTest::newRow("no file in a read-only folder") << "missing"
                                                       << "папка защищена";
        QTest::newRow("unreadable file") << "unreadable"
                                         << "Не удалось открыть";
        QTest::newRow("a folder in the way") << "folder"
                                             << "не файл";
        QTest::newRow("a file where the folder should be") << "file as folder"
                                                           << "папку";
    }

    void cannotOpen() {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        // Only these two faults are made with permissions, so root still runs the other two.
        const bool needsPermissions = fault == "missing" || fault == "unreadable";
        if (needsPermissions && runningAsRoot())
            QSKIP("root ignores permissions; the unprivileged run checks this");
        QString path = pathIn(QStringLiteral("people.sqlite"));
        if (fault == "missing") {
            QVERIFY(QFile(dir->path()).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        } else if (fault == "unreadable") {
            QVERIFY(!makeRegister(QStringLiteral("people.sqlite"), 1).isEmpty());
            // An empty set of permissions gives mode 000, so even the owner cannot read the file.
            QVERIFY(QFile(path).setPermissions({}));
        } else if (fault == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else {
            // The register lies two levels below a name that is a plain file, so creating its
            // folder is what fails.
            writeBytes(pathIn(QStringLiteral("data")), "a file");
            path = pathIn(QStringLiteral("data/tormela/people.sqlite"));
        }
        // Taken after the fault is set up, so a difference at the end can only come from opening
        // or adding.
        const QStringList before = listing(dir->path());
        PeopleRegister reg(path);
        const Outcome opened = reg.open();
        QVERIFY(!opened);
        QCOMPARE(reg.state(), OpenState::Unavailable);
        QVERIFY2(opened.reason.contains(said), qPrintable(opened.reason));
        QVERIFY(!reg.add(person(QStringLiteral("Иванов"))));
        QCOMPARE(listing(dir->path()), before);
    }

    void twoProcessesAddAtOnce() {
        // Neither the folder nor the file exists, so the two processes also race to create both
        // before they compete in adding.
        const QString path = pathIn(QStringLiteral("shared/people.sqlite"));
        QProcess first, second;
        // The children's messages go straight to this test's stderr; otherwise a failure would
        // show as nothing more than an exit code.
        for (QProcess* process : {&first, &second})
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString self = QCoreApplication::applicationFilePath();
        // Starting does not wait, so both processes run side by side. The waiting begins only
        // after the second has been started.
        first.start(self, {AddPeopleCommand, path, "первый", "500"});
        second.start(self, {AddPeopleCommand, path, "второй", "500"});
        QVERIFY(first.waitForFinished(180000));
        QVERIFY(second.waitForFinished(180000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        Fixture fixture(path);
        QVERIFY(fixture.reg->open());
        // The prefixes keep the two sets of names apart, so 500 from each process must give 1,000
        // different surnames. A lost write would leave fewer.
        QSet<QString> names;
        for (const Entry& entry : fixture.entries())
            names.insert(entry.person.surname);
        QCOMPARE(names.size(), 1000);
        for (int i = 0; i < 500; ++i) {
            QVERIFY(names.contains(QStringLiteral("первый-%1").arg(i)));
            QVERIFY(names.contains(QStringLiteral("второй-%1").arg(i)));
        }
        // Whichever process lost the race to create the file left nothing behind.
        fixture.reg.reset();
        QCOMPARE(listing(QFileInfo(path).absolutePath()), QStringList{"people.sqlite"});
    }

    // A register opened when the disk is already full (0 bytes free) can still be read,
    // searched and exported, and leaves no journal or index behind; with room again it is
    // writable as before.
    void fullDiskBeforeOpening_data() {
        QTest::addColumn<int>("room"); // bytes left free
        QTest::newRow("nothing free") << 0;
        QTest::newRow("8 KiB free, less than SQLite's index takes") << 8192;
    }

    void fullDiskBeforeOpening() {
        QFETCH(int, room);
        // The skip has to stand in the test itself, because QSKIP only leaves the function it is
        // written in.
        if (const QString skip = mountSmallDisk(); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        const QString path = mountPoint + QStringLiteral("/people.sqlite");
        QList<Entry> kept;
        {
            Fixture fixture(path);
            QVERIFY(fixture.reg->open());
            QVERIFY(fixture.reg->addMany({person("Аров"), person("Бебов"), person("Вевов")},
                                         {"первая", "", "третья"}));
            kept = fixture.entries();
        }
        // The first register is closed and its journal gone, so opening again has to create one,
        // for which the disk will have no room.
        QCOMPARE(listing(mountPoint), QStringList{"people.sqlite"});
        const QString filler = fillDisk();
        // Shrinking the filler gives back exactly the bytes asked for: none, or 8,192. SQLite's
        // journal index starts at 32 KiB, so even the second is not enough.
        QVERIFY(QFile::resize(filler, QFileInfo(filler).size() - room));
        const QStringList files = listing(mountPoint);

        Fixture fixture(path);
        const Outcome opened = fixture.reg->open();
        QVERIFY2(opened, qPrintable(opened.reason));
        QCOMPARE(fixture.reg->state(), OpenState::ReadOnly);
        QVERIFY2(opened.reason.contains(QStringLiteral("на диске нет места")),
                 qPrintable(opened.reason));
        QCOMPARE(fixture.entries(), kept);
        QCOMPARE(surnames(fixture.reg->search(QStringLiteral("бебов")).value),
                 QStringList{QStringLiteral("Бебов")});
        const auto exported = fixture.reg->exportCsv(tormela::csv::CsvForm::Spreadsheet);
        QVERIFY(exported);
        // Reading the export back and counting three rows shows that it is complete and not cut
        // short by the full disk.
        QCOMPARE(tormela::csv::readPeopleCsv(exported.value.csv).rows.size(), std::size_t(3));
        const auto added = fixture.reg->add(person(QStringLiteral("Гегов")));
        QVERIFY(!added);
        QVERIFY2(added.reason.contains(QStringLiteral("на диске нет места")),
                 qPrintable(added.reason));
        // Neither the opening nor the refused add may leave a partly written journal or index,
        // which would also use up the last free bytes.
        QCOMPARE(listing(mountPoint), files);

        // With room again, the next change opens it for writing.
        QVERIFY(QFile::remove(filler));
        // The same register object is used without reopening: a change has to try again for write
        // access and not stay read-only because of how it was opened.
        const auto addedLater = fixture.reg->add(person(QStringLiteral("Гегов")));
        QVERIFY2(addedLater, qPrintable(addedLater.reason));
        QCOMPARE(fixture.reg->state(), OpenState::ReadWrite);
        QCOMPARE(fixture.entries().size(), 4);
        fixture.reg.reset();
        QCOMPARE(listing(mountPoint), QStringList{"people.sqlite"});

        Fixture roomy(path);
        // A new register on the same file shows that being writable comes from the file and not
        // only from the object that recovered.
        QVERIFY(roomy.reg->open());
        QCOMPARE(roomy.reg->state(), OpenState::ReadWrite);
        QVERIFY(roomy.reg->add(person(QStringLiteral("Дедов"))));
        QCOMPARE(roomy.entries().size(), 5);
    }

    // The disk fills up here while the register is open for writing, so it is the changes that
    // fail and not the opening.
    void fullDisk() {
        if (const QString skip = mountSmallDisk(); !skip.isEmpty())
            QSKIP(qPrintable(skip));

        const QString path = mountPoint + QStringLiteral("/people.sqlite");
        Fixture fixture(path);
        QVERIFY(fixture.reg->open());
        QVERIFY(fixture.reg->addMany({person("Аров"), person("Бебов"), person("Вевов")}));
        const qint64 noted = fixture.entries()[0].id;
        const QList<Entry> before = fixture.entries();

        // Holds only the name and is not opened; the file is removed by it once the refusals have
        // been checked.
        QFile filler(fillDisk());

        QList<Person> many;
        // Two hundred two-byte letters per name make some 120,000 bytes, far more than might still
        // fit into space the register already has.
        for (int i = 0; i < 300; ++i)
            many << person(QStringLiteral("Полный-%1").arg(i), QString(200, QChar(0x0416)));
        fixture.now = at(11);
        // A single person has to be refused as well. The long name alone takes about three
        // quarters of a 4 KiB page, so the change needs new room.
        const auto added = fixture.reg->add(person(QStringLiteral("Гегов"), QString(3000, 'x')));
        QVERIFY(!added);
        QVERIFY2(added.reason.contains(QStringLiteral("на диске нет места")),
                 qPrintable(added.reason));
        const auto addedMany = fixture.reg->addMany(many);
        QVERIFY(!addedMany);
        QVERIFY2(addedMany.reason.contains(QStringLiteral("на диске нет места")),
                 qPrintable(addedMany.reason));
        // A batch large enough to be given a larger cache fails as any other.
        QList<Person> large;
        for (int i = 0; i < 1500; ++i)
            large << person(QStringLiteral("Большой-%1").arg(i));
        // Noted beforehand, since the larger cache is meant for the one batch and has to be set
        // back even when the batch fails.
        const QString cacheSize = cacheSizeOf(path);
        const auto addedLarge = fixture.reg->addMany(large);
        QCOMPARE(cacheSizeOf(path), cacheSize);
        QVERIFY(!addedLarge);
        QVERIFY2(addedLarge.reason.contains(QStringLiteral("на диске нет места")),
                 qPrintable(addedLarge.reason));
        // A failed change does not turn an open register read-only, and all three refusals were
        // undone completely: the entries are the same as before, with no part of a batch among
        // them.
        QCOMPARE(fixture.reg->state(), OpenState::ReadWrite);
        QCOMPARE(fixture.entries(), before);

        // A new register cannot be made on the full disk either, and leaves nothing behind.
        QVERIFY(QDir().mkdir(mountPoint + QStringLiteral("/other")));
        // Its folder is made beforehand, so what fails is creating the register file, and the
        // empty listing shows that the attempt was cleaned up.
        PeopleRegister other(mountPoint + QStringLiteral("/other/people.sqlite"));
        const Outcome created = other.open();
        QVERIFY(!created);
        QVERIFY2(created.reason.contains(QStringLiteral("на диске нет места")),
                 qPrintable(created.reason));
        QCOMPARE(listing(mountPoint + QStringLiteral("/other")), QStringList{});

        // Once there is room again, the register goes on where it was.
        QVERIFY(QFile::remove(filler.fileName()));
        // The first changes after the refusals go through the register that failed, without
        // reopening it, so no half-finished transaction can have been left on its connection.
        QVERIFY(fixture.reg->setNote(noted, QStringLiteral("после")));
        QVERIFY(fixture.reg->add(person(QStringLiteral("Гегов"))));
        fixture.reopen();
        QCOMPARE(surnames(fixture.entries()), (QStringList{"Аров", "Бебов", "Вевов", "Гегов"}));
        QCOMPARE(fixture.entries()[0].note, QStringLiteral("после"));
        // The batch refused before now succeeds whole, and on this path too the cache must return
        // to its former size.
        const auto addedLater = fixture.reg->addMany(large);
        QVERIFY2(addedLater, qPrintable(addedLater.reason));
        QCOMPARE(addedLater.value.added, 1500);
        QCOMPARE(cacheSizeOf(path), cacheSize);
        QCOMPARE(fixture.entries().size(), 4 + 1500);
        // After all the interrupted writes the file passes SQLite's own check as well.
        QVERIFY(intact(path));
    }
};

// A child has exactly five arguments, the program's name included. Any other call goes to the
// tests, so Qt Test's own options keep working.
int main(int argc, char** argv) {
    // The same binary is the child that adds people in the two-process case.
    if (argc == 5 && QString::fromLocal8Bit(argv[1]) == AddPeopleCommand) {
        QCoreApplication app(argc, argv);
        tormela::gui::startApplication(tormela::gui::windowApplicationName());
        // Index 0 is the program and 1 the command, followed by the path, the prefix and the
        // number of people. A number that cannot be read becomes 0, and the child then adds
        // nobody.
        const QStringList arguments = app.arguments();
        return addPeopleChild(arguments[2], arguments[3], arguments[4].toInt());
    }
    // A core application is enough, as these tests show no window, and they can run without a
    // display.
    return tormela::test::runQtTest<QCoreApplication, PeopleRegisterTest>(argc, argv);
}

#include "people_register_test.moc"
