// The register's CSV files written and read back: cells guarded against being taken for
// formulas, the register's own column titles read in any case, unknown columns named, and
// every text and note read back exactly from both forms.
#include "csv/people_csv.h"
#include "csv/people_csv_writer.h"
#include "tests/support/qt_test_main.h"

#include <QCoreApplication>
#include <QTest>

using namespace tormela::csv;

// Three table-driven tests pin the CSV writer and reader to each other, from single cells up to
// whole files. QtTest runs a slot once for each row that the slot of the same name with _data
// adds, and QFETCH finds a value by column name and type, so both must match addColumn. The first
// test checks guardedCell and unguardedCell as a pair, the second gives hand-built bytes to
// readPeopleCsv alone, and the third sends records through peopleCsv and back. CsvForm is declared
// a metatype so that it can be a column of such a table.
Q_DECLARE_METATYPE(tormela::csv::CsvForm)

namespace {

// The texts of a read row, joined so that a difference shows.
QString joined(const PersonRow& row) {
    return QStringList{row.person.surname, row.person.name, row.person.patronymic, row.person.date,
                       row.note}
        .join(QStringLiteral(" | "));
}

// Same field order as the overload for PersonRow, or the two strings could not be compared. The
// record's two times are left out.
QString joined(const PersonRecord& record) {
    return QStringList{record.person.surname, record.person.name, record.person.patronymic,
                       record.person.date, record.note}
        .join(QStringLiteral(" | "));
}

} // namespace

class RegisterCsvTest : public QObject {
    Q_OBJECT

private slots:
    // The rows fix one rule: skip the leading apostrophes, and if the next character is =, +, -,
    // @, tab or carriage return, put one more apostrophe in front. Anything else stays as it is.
    void guardedCells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("guarded");
        QTest::newRow("equals sign") << "=HYPERLINK(\"http://x\")"
                                     << "'=HYPERLINK(\"http://x\")";
        QTest::newRow("plus") << "+7 900"
                              << "'+7 900";
        QTest::newRow("minus") << "-5"
                               << "'-5";
        QTest::newRow("at sign") << "@SUM(A1)"
                                 << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1"
                             << "'\t=1";
        QTest::newRow("carriage return") << "\r=1"
                                         << "'\r=1";
        // A text that looks guarded already keeps its own apostrophes.
        QTest::newRow("apostrophe, then a formula") << "'=1"
                                                    << "''=1";
        QTest::newRow("two apostrophes, then a formula") << "''-1"
                                                         << "'''-1";
        // No formula character follows the apostrophe, so neither direction may touch it.
        // Unguarding that dropped every leading apostrophe would lose one the user typed.
        QTest::newRow("apostrophe, then a letter") << "'Иван"
                                                   << "'Иван";
        QTest::newRow("only an apostrophe") << "'"
                                            << "'";
        QTest::newRow("a letter first") << "Иван=Пётр"
                                        << "Иван=Пётр";
        // The blank is not skipped as an apostrophe is, so the = behind it does not count.
        QTest::newRow("blank first") << " =1"
                                     << " =1";
        QTest::newRow("empty") << ""
                               << "";
    }

    void guardedCells() {
        QFETCH(QString, text);
        QFETCH(QString, guarded);
        QCOMPARE(guardedCell(text), guarded);
        // The way back must be exact: ''=1 loses one apostrophe and gives '=1, not =1.
        QCOMPARE(unguardedCell(guarded), text);
    }

    // The register's titles as spreadsheets and people write them, in any case.
    void readsTheRegistersTitles_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("the register's titles, Примечание")
            << QByteArray("Фамилия;Имя;Отчество;Дата рождения;Примечание") << QStringList{};
        QTest::newRow("other cases, Заметка")
            << QByteArray("ФАМИЛИЯ;имя;ОтчествО;дата РОЖДЕНИЯ;заметка") << QStringList{};
        QTest::newRow("blanks around, Дата")
            << QByteArray(" Фамилия ; Имя;Отчество ;Дата;Заметка ") << QStringList{};
        QTest::newRow("English names")
            << QByteArray("surname,name,patronymic,date,note") << QStringList{};
        QTest::newRow("the times are known, with or without ё")
            << QByteArray("Фамилия;Имя;Отчество;Дата рождения;Заметка;Добавлен;Изменен")
            << QStringList{};
        // Unknown titles are expected in file order and in their own spelling. The empty title
        // between the two semicolons counts as a column too.
        QTest::newRow("unknown columns named, an empty one too")
            << QByteArray("Телефон;Фамилия;Имя;Отчество;Дата рождения;Заметка;;Город")
            << QStringList{"Телефон", "", "Город"};
    }

    void readsTheRegistersTitles() {
        QFETCH(QByteArray, header);
        QFETCH(QStringList, unknown);
        // Only the header with English names has no semicolon, so it alone tests comma-separated
        // input.
        const char separator = header.contains(';') ? ';' : ',';
        QList<QByteArray> cells;
        for (const QByteArray& name : header.split(separator)) {
            const QString title = QString::fromUtf8(name).trimmed().toLower();
            // Stays for unknown columns and for the two times. The row must still read without an
            // error, so an x under Добавлен may not spoil it.
            QByteArray cell = "x";
            if (title == u"фамилия" || title == u"surname")
                cell = "Иванова";
            else if (title == u"имя" || title == u"name")
                cell = "Анна";
            else if (title == u"отчество" || title == u"patronymic")
                cell = "Петровна";
            else if (title.startsWith(u"дата") || title == u"date")
                cell = "01.02.1990";
            else if (title == u"заметка" || title == u"примечание" || title == u"note")
                cell = "\"звонить, вторник\"";
            cells << cell;
        }
        const QByteArray row = cells.join(separator);
        const PeopleTable table = readPeopleCsv(header + "\r\n" + row + "\r\n");
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        QCOMPARE(table.unknownColumns, unknown);
        // A failed QCOMPARE leaves the test, so rows[0] is read only when the row exists.
        QCOMPARE(table.rows.size(), std::size_t(1));
        QVERIFY2(table.rows[0].error.isEmpty(), qPrintable(table.rows[0].error));
        QCOMPARE(joined(table.rows[0]),
                 QStringLiteral("Иванова | Анна | Петровна | 01.02.1990 | звонить, вторник"));
    }

    // Both forms give back every text and note exactly: what the register keeps, whatever a
    // user typed or pasted into the boxes.
    void readBackExactly_data() {
        QTest::addColumn<CsvForm>("form");
        QTest::newRow("for spreadsheets") << CsvForm::Spreadsheet;
        QTest::newRow("plain") << CsvForm::Plain;
    }

    void readBackExactly() {
        QFETCH(CsvForm, form);
        const QDateTime time(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);
        // Each person is given as date, name, patronymic, surname. The records cover formula
        // starts, existing apostrophes, separators, quotes and line breaks inside cells,
        // surrogates without their partner, which plain UTF-8 cannot encode, missing times, and a
        // person with every text empty.
        const QList<PersonRecord> records = {
            {{"01.02.1990", "Анна", "Петровна", "Иванова"}, "звонить после 18:00", time, time},
            {{"=1+1", "+7", "-Ян", "@Ли"}, "=HYPERLINK(\"http://x\",\"y\")", time, time},
            {{"\t01.02.1990", "\rИван", "'=1", "'Иванов"}, "'", time, time},
            {{" 01.02.1990 ", "Анна; Мария", "\"Петровна\"", "Иванова,\r\nПетрова"},
             "две\nстроки; «кавычки» \"и\" запятые,",
             time,
             time},
            {{QString(QChar(0xd800)) + "1", QStringLiteral("И") + QChar(0xdc00),
              QString(QChar(0xdbff)), QStringLiteral("\uffff\ufeff")},
             QString(QChar(0xdfff)),
             time,
             time},
            {{"01.02.1990", "𝔄𝔫𝔫𝔞", "🙂", "Ёлкина"}, "", {}, {}},
            {{"", "", "", ""}, "", time, time},
        };
        const QByteArray bytes = peopleCsv(records, form);
        // Comparing two booleans checks both forms: the UTF-8 byte order mark must open the
        // spreadsheet file and must be absent from the plain one.
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), form == CsvForm::Spreadsheet);
        // The reader gets only the bytes and is not told which form wrote them.
        const PeopleTable table = readPeopleCsv(bytes);
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        QCOMPARE(table.unknownColumns, QStringList{});
        // Fails if a line break inside a quoted cell starts a new row, or if the record with empty
        // texts is dropped. The loop below relies on equal counts to pair rows with records.
        QCOMPARE(table.rows.size(), std::size_t(records.size()));
        for (qsizetype i = 0; i < records.size(); ++i) {
            const PersonRow& row = table.rows[std::size_t(i)];
            QVERIFY2(row.error.isEmpty(), qPrintable(row.error));
            QCOMPARE(row.person, records[i].person);
            QCOMPARE(row.note, records[i].note);
            QCOMPARE(joined(row), joined(records[i]));
        }
    }
};

TORMELA_QT_TEST_MAIN(QCoreApplication, RegisterCsvTest)

#include "register_csv_test.moc"
