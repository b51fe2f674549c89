// Reading people from CSV, and the names of the files a batch writes.
#include "csv/people_csv.h"

#include "cli/batch.h"
#include "tests/support/qt_test_main.h"

#include <QTest>

using tormela::csv::PeopleTable;
using tormela::csv::readPeopleCsv;

namespace {

// One row per data row: its error, or the four texts and the file name joined by "|".
QStringList summarize(const PeopleTable& table) {
    QStringList rows;
    for (const auto& row : table.rows) {
        const auto& p = row.person;
        rows << (row.error.isEmpty()
                     ? QStringLiteral("%1:%2|%3|%4|%5|%6")
                           .arg(row.number)
                           .arg(p.date, p.name, p.patronymic, p.surname, row.fileName)
                     : QStringLiteral("%1:error").arg(row.number));
    }
    return rows;
}

} // namespace

class PeopleCsvTest : public QObject {
    Q_OBJECT

private slots:
    void readsRows_data();
    void readsRows();
    void refusesTheFileWithoutItsColumns_data();
    void refusesTheFileWithoutItsColumns();
    void outputNamesStayInTheFolder_data();
    void outputNamesStayInTheFolder();
};

void PeopleCsvTest::readsRows_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("columns in any order, file optional")
        << QByteArray("surname,date,name,patronymic\nВ,25.12.2015,А,Б\n")
        << QStringList{"1:25.12.2015|А|Б|В|"};
    QTest::newRow("file column, quoting, blanks kept")
        << QByteArray("date,name,patronymic,surname,file\n\" 1.2.3\",\"А, Б\",\"\"\"Г\"\"\", ,x\n")
        << QStringList{"1: 1.2.3|А, Б|\"Г\"| |x"};
    QTest::newRow("byte-order mark and CRLF")
        << QByteArray("\xEF\xBB\xBF"
                      "date,name,patronymic,surname\r\n1.1.1,А,Б,В\r\n2.2.2,Г,Д,Е\r\n")
        << QStringList{"1:1.1.1|А|Б|В|", "2:2.2.2|Г|Д|Е|"};
    QTest::newRow("line break inside quotes")
        << QByteArray("date,name,patronymic,surname\n1.1.1,\"А\nБ\",В,Г\n")
        << QStringList{"1:1.1.1|А\nБ|В|Г|"};
    QTest::newRow("missing field, extra field")
        << QByteArray("date,name,patronymic,surname\n1.1.1,А,Б\n1.1.1,А,Б,В,Г\n2.2.2,А,Б,В\n")
        << QStringList{"1:error", "2:error", "3:2.2.2|А|Б|В|"};
    QTest::newRow("invalid UTF-8 fails its row only")
        << QByteArray("date,name,patronymic,surname\n1.1.1,\xC3\x28,Б,В\n2.2.2,А,Б,В\n")
        << QStringList{"1:error", "2:2.2.2|А|Б|В|"};
    QTest::newRow("quote in the middle of a field")
        << QByteArray("date,name,patronymic,surname\n1.1.1,А\"Б,В,Г\n2.2.2,А,Б,В\n")
        << QStringList{"1:error", "2:2.2.2|А|Б|В|"};
    QTest::newRow("unterminated quote at the end")
        << QByteArray("date,name,patronymic,surname\n1.1.1,А,Б,В\n2.2.2,\"А,Б,В\n3.3.3,А,Б,В\n")
        << QStringList{"1:1.1.1|А|Б|В|", "2:error"};
    QTest::newRow("last line without line end")
        << QByteArray("date,name,patronymic,surname\n1.1.1,А,Б,В") << QStringList{"1:1.1.1|А|Б|В|"};
    QTest::newRow("header alone") << QByteArray("date,name,patronymic,surname\n") << QStringList{};
}

void PeopleCsvTest::readsRows() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, rows);
    const PeopleTable table = readPeopleCsv(csv);
    QCOMPARE(table.error, QString());
    QCOMPARE(summarize(table), rows);
}

void PeopleCsvTest::refusesTheFileWithoutItsColumns_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("no surname column") << QByteArray("date,name,patronymic\n1.1.1,А,Б\n");
    QTest::newRow("unterminated quote in the header") << QByteArray("date,\"name\n");
}

void PeopleCsvTest::refusesTheFileWithoutItsColumns() {
    QFETCH(QByteArray, csv);
    const PeopleTable table = readPeopleCsv(csv);
    QVERIFY(!table.error.isEmpty());
    QVERIFY(table.rows.empty());
}

void PeopleCsvTest::outputNamesStayInTheFolder_data() {
    QTest::addColumn<QString>("fileColumn");
    QTest::addColumn<int>("rowNumber");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("expected"); // empty: refused
    QTest::newRow("row number padded") << "" << 7 << 12 << "0007";
    QTest::newRow("padding follows the row count") << "" << 7 << 123456 << "000007";
    QTest::newRow("own name") << "ivanov" << 1 << 1 << "ivanov";
    QTest::newRow("Cyrillic name") << "Иванов И.И" << 1 << 1 << "Иванов И.И";
    QTest::newRow("parent folder") << ".." << 1 << 1 << "";
    QTest::newRow("climbing out") << "../evil" << 1 << 1 << "";
    QTest::newRow("slash") << "a/b" << 1 << 1 << "";
    QTest::newRow("absolute") << "/etc/passwd" << 1 << 1 << "";
    QTest::newRow("backslash") << "a\\b" << 1 << 1 << "";
    QTest::newRow("current folder") << "." << 1 << 1 << "";
}

void PeopleCsvTest::outputNamesStayInTheFolder() {
    QFETCH(QString, fileColumn);
    QFETCH(int, rowNumber);
    QFETCH(int, rowCount);
    QFETCH(QString, expected);
    QString refusal;
    QCOMPARE(tormela::cli::outputBaseName(fileColumn, rowNumber, rowCount, &refusal), expected);
    QCOMPARE(refusal.isEmpty(), !expected.isEmpty());
}

TORMELA_QT_TEST_MAIN(QCoreApplication, PeopleCsvTest)
#include "people_csv_test.moc"
