// Reading people from CSV as spreadsheets save it, and the names of the files a batch writes.
#include "csv/people_csv.h"

#include "cli/batch.h"
#include "cli/cli_texts.h"
#include "cli/progress.h"
#include "csv/csv_texts.h"
#include "gui/exact_text.h"
#include "tests/support/qt_test_main.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <limits>

using tormela::csv::Delimiter;
using tormela::csv::Encoding;
using tormela::csv::LineNumber;
using tormela::csv::PeopleTable;
using tormela::csv::ReadOptions;
using tormela::csv::readPeopleCsv;

// Lets the two enums travel through QTest's columns, which keep their values by meta-type. The
// macro specialises a Qt template, so it has to stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(tormela::csv::Delimiter)
Q_DECLARE_METATYPE(tormela::csv::Encoding)

namespace {

// One row per record: the line it begins on, then its error or the four texts and the file
// name joined by "|".
QStringList summarize(const PeopleTable& table) {
    // The line number is put in by itself and the five texts in one call, which replaces them in a
    // single pass: a "%2" inside a field is not taken for a placeholder. The error's wording is
    // left out, so tests that care about it look at row.error.
    QStringList rows;
    for (const auto& row : table.rows) {
        const auto& p = row.person;
        rows << (row.error.isEmpty()
                     ? QStringLiteral("%1:%2|%3|%4|%5|%6")
                           .arg(row.line)
                           .arg(p.date, p.name, p.patronymic, p.surname, row.fileName)
                     : QStringLiteral("%1:error").arg(row.line));
    }
    return rows;
}

// The encoding is chosen by name because QStringConverter's enumeration has no entry for
// Windows-1251.
QByteArray encoded(const char* encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    return encoder(text);
}

// Writes a byte-order mark and then each 16-bit unit by hand. An encoder would replace a lone
// surrogate, while here it reaches the reader as it is, which refusesRecordsThatAreNotText relies
// on. U+0410 becomes 04 10 in big-endian and 10 04 in little-endian.
QByteArray utf16(const QString& text, bool bigEndian) {
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a twin named with "_data" runs once for
// each row the twin adds, and QFETCH takes the values by column name and exact type, so both must
// change together. Most cases compare the summarize() form of a table with the expected lines;
// faults of the whole file are in table.error and those of one record in row.error.
class PeopleCsvTest : public QObject {
    Q_OBJECT

private slots:
    void readsRows_data();
    void readsRows();
    void readsSpreadsheetFiles_data();
    void readsSpreadsheetFiles();
    void refusesTheFile_data();
    void refusesTheFile();
    void stopsWhereTheRestCannotBeRead_data();
    void stopsWhereTheRestCannotBeRead();
    void readsInChunksAsAWhole();
    void judgesEachRecordsEncoding_data();
    void judgesEachRecordsEncoding();
    void refusesRecordsThatAreNotText_data();
    void refusesRecordsThatAreNotText();
    void longFieldsReadAsQtDecodesThem_data();
    void longFieldsReadAsQtDecodesThem();
    void aLongLinesFieldIsTheTextLibcsvGives_data();
    void aLongLinesFieldIsTheTextLibcsvGives();
    void countsLinesPast32Bits();
    void boundsTheRecordsByTheirLines_data();
    void boundsTheRecordsByTheirLines();
    void aGrowingFileIsReadAgainstItsFirstSize();
    void outputNamesStayInTheFolder_data();
    void outputNamesStayInTheFolder();
};

// Line numbers are the file's: the header is line 1, a record spanning lines is named by
// its first, blank lines count.
void PeopleCsvTest::readsRows_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("rows");
    // The expected text is in summarize()'s order, not the file's. The "|" at its end is followed
    // by an empty file name, as there is no such column.
    QTest::newRow("columns in any order, file optional")
        << QByteArray("surname,date,name,patronymic\nВ,25.12.2015,А,Б\n")
        << QStringList{"2:25.12.2015|А|Б|В|"};
    // Blanks are data: the one before the date and the patronymic made of a single blank both
    // survive, and a doubled quote inside quotes stands for one.
    QTest::newRow("file column, quoting, blanks kept")
        << QByteArray("date,name,patronymic,surname,file\n\" 1.2.3\",\"А, Б\",\"\"\"Г\"\"\", ,x\n")
        << QStringList{"2: 1.2.3|А, Б|\"Г\"| |x"};
    // The literal is split after the mark because "d" and "a" are hexadecimal digits and would be
    // taken into the \xBF escape.
    QTest::newRow("byte-order mark and CRLF")
        << QByteArray("\xEF\xBB\xBF"
                      "date,name,patronymic,surname\r\n1.1.1,А,Б,В\r\n2.2.2,Г,Д,Е\r\n")
        << QStringList{"2:1.1.1|А|Б|В|", "3:2.2.2|Г|Д|Е|"};
    QTest::newRow("line break inside quotes: the record's first line")
        << QByteArray("date,name,patronymic,surname\n1.1.1,\"А\nБ\",В,Г\n2.2.2,А,\"Б\r\n\r\nВ\",Г\n"
                      "3.3.3,А,Б,В\n")
        << QStringList{"2:1.1.1|А\nБ|В|Г|", "4:2.2.2|А|Б\r\n\r\nВ|Г|", "7:3.3.3|А|Б|В|"};
    QTest::newRow("blank lines count")
        << QByteArray("date,name,patronymic,surname\n\n1.1.1,А,Б,В\r\n\r\n\n2.2.2,А,Б,В\n")
        << QStringList{"3:1.1.1|А|Б|В|", "6:2.2.2|А|Б|В|"};
    // A wrong number of fields costs only its own record; the reading goes on with the next line.
    QTest::newRow("missing field, extra field")
        << QByteArray("date,name,patronymic,surname\n1.1.1,А,Б\n1.1.1,А,Б,В,Г\n2.2.2,А,Б,В\n")
        << QStringList{"2:error", "3:error", "4:2.2.2|А|Б|В|"};
    QTest::newRow("quote in the middle of a field")
        << QByteArray("date,name,patronymic,surname\n1.1.1,А\"Б,В,Г\n2.2.2,А,Б,В\n")
        << QStringList{"2:error", "3:2.2.2|А|Б|В|"};
    QTest::newRow("unterminated quote at the end")
        << QByteArray("date,name,patronymic,surname\n1.1.1,А,Б,В\n2.2.2,\"А,Б,В\n3.3.3,А,Б,В\n")
        << QStringList{"2:1.1.1|А|Б|В|", "3:error"};
    QTest::newRow("last line without line end")
        << QByteArray("date,name,patronymic,surname\n1.1.1,А,Б,В") << QStringList{"2:1.1.1|А|Б|В|"};
    // No records is a valid result once there is a header, unlike the empty files in
    // refusesTheFile_data.
    QTest::newRow("header alone") << QByteArray("date,name,patronymic,surname\n") << QStringList{};
    QTest::newRow("a lone CR ends a line, as in old Mac files")
        << QByteArray(
               "date,name,patronymic,surname\r1.1.1,А,Б,В\r\r2.2.2,\"А\rБ\",В,Г\r3.3.3,А,Б,В")
        << QStringList{"2:1.1.1|А|Б|В|", "4:2.2.2|А\rБ|В|Г|", "6:3.3.3|А|Б|В|"};
    // Only a mark at the very start of the file is dropped. This one opens the second line, so it
    // stays in the date, and U+FFFE is likewise kept as a character.
    QTest::newRow("a leading U+FEFF in a field is a letter")
        << QByteArray("date,name,patronymic,surname\n\xEF\xBB\xBF"
                      "1.1.1,\xEF\xBF\xBE,Б,В\n")
        << QStringList{QStringLiteral("2:\uFEFF1.1.1|\uFFFE|Б|В|")};
}

void PeopleCsvTest::readsRows() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, rows);
    const PeopleTable table = readPeopleCsv(csv);
    QCOMPARE(table.error, QString());
    QCOMPARE(summarize(table), rows);
}

void PeopleCsvTest::readsSpreadsheetFiles_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<Delimiter>("delimiter");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QStringList>("rows");
    // The third line has a comma in a bare field and a semicolon in a quoted one: splitting by
    // commas, or ignoring the quotes, would give the wrong fields.
    const QString russian = QStringLiteral("Дата;Имя;Отчество;Фамилия\r\n"
                                           "25.12.2015;ИВАН;ПЕТРОВИЧ;СИДОРОВ\r\n"
                                           "1.1.1;Ё,Ж;\"Щ;Ъ\";Я\r\n");
    const QStringList russianRows = {"2:25.12.2015|ИВАН|ПЕТРОВИЧ|СИДОРОВ|", "3:1.1.1|Ё,Ж|Щ;Ъ|Я|"};
    QTest::newRow("Windows-1251, semicolons, Russian header")
        << encoded("windows-1251", russian) << Delimiter::Detect << Encoding::Detect << russianRows;
    QTest::newRow("UTF-8 with a byte-order mark, semicolons")
        << "\xEF\xBB\xBF" + russian.toUtf8() << Delimiter::Detect << Encoding::Detect
        << russianRows;
    // The replacement works on a copy and also changes the semicolon inside the quotes, which is
    // why a tab is expected between Щ and Ъ.
    QTest::newRow("UTF-16 little-endian, tabs")
        << utf16(QString(russian).replace(u';', u'\t'), false) << Delimiter::Detect
        << Encoding::Detect
        << QStringList{"2:25.12.2015|ИВАН|ПЕТРОВИЧ|СИДОРОВ|", "3:1.1.1|Ё,Ж|Щ\tЪ|Я|"};
    // utf16() puts its own mark first, so the U+FEFF in the text is a second one and belongs to
    // the date.
    QTest::newRow("UTF-16 big-endian, a U+FEFF after the mark kept")
        << utf16(QStringLiteral("date,name,patronymic,surname\n\uFEFF1.1.1,А,Б,В\n"), true)
        << Delimiter::Detect << Encoding::Detect
        << QStringList{QStringLiteral("2:\uFEFF1.1.1|А|Б|В|")};
    // Names are matched without regard to case or to the blanks and tabs around them, and Russian
    // and English names may be mixed in one header.
    QTest::newRow("header names in any case, blanks around them")
        << QByteArray(" ДАТА ,\tName, ОтЧеСтВо ,SURNAME , Файл \n1.1.1,А,Б,В,x\n")
        << Delimiter::Detect << Encoding::Detect << QStringList{"2:1.1.1|А|Б|В|x"};
    QTest::newRow("Windows-1251 judged by the whole file, not its start")
        << QByteArray("date,name,patronymic,surname\n") +
               QByteArray("1.1.1,A,B,C\n").repeated(200000) +
               encoded("windows-1251", QStringLiteral("2.2.2,ИВАН,Б,В\n"))
        << Delimiter::Detect << Encoding::Detect << QStringList{"200002:2.2.2|ИВАН|Б|В|"};
    // Taken for Windows-1251 it would give every name other letters of the table, silently.
    QTest::newRow("UTF-8 with one broken byte: that row fails, the rest stay UTF-8")
        << QByteArray("date,name,patronymic,surname\n25.12.2015,ИВАН,ПЕТРОВИЧ,СИДОРОВ\n"
                      "1.1.1,СИ\xD0ДОРОВ,Б,В\n2.2.2,ЁЖ,Б,В\n")
        << Delimiter::Detect << Encoding::Detect
        << QStringList{"2:25.12.2015|ИВАН|ПЕТРОВИЧ|СИДОРОВ|", "3:error", "4:2.2.2|ЁЖ|Б|В|"};
    // The header holds four semicolons and four commas, so counting them settles nothing. Its
    // fifth column has an unknown name and is passed over together with the "x" beneath it.
    QTest::newRow("forced separator where the header would mislead")
        << QByteArray("date;name;patronymic;surname;a,b,c,d,e\n1.1.1;А,Б;В;Г;x\n")
        << Delimiter::Semicolon << Encoding::Detect << QStringList{"2:1.1.1|А,Б|В|Г|"};
    // C3 begins a two-byte letter, but 28 is an ordinary "(" and cannot continue it. With the
    // encoding forced there is no second attempt in Windows-1251.
    QTest::newRow("forced UTF-8: a bad row fails alone, by its line")
        << QByteArray("date,name,patronymic,surname\n1.1.1,\xC3\x28,Б,В\n2.2.2,А,Б,В\n")
        << Delimiter::Detect << Encoding::Utf8 << QStringList{"2:error", "3:2.2.2|А|Б|В|"};
    QTest::newRow("forced Windows-1251 on a file without a mark")
        << encoded("windows-1251", QStringLiteral("date,name,patronymic,surname\n1.1.1,Ё,Б,В\n"))
        << Delimiter::Detect << Encoding::Windows1251 << QStringList{"2:1.1.1|Ё|Б|В|"};
}

void PeopleCsvTest::readsSpreadsheetFiles() {
    QFETCH(QByteArray, csv);
    QFETCH(Delimiter, delimiter);
    QFETCH(Encoding, encoding);
    QFETCH(QStringList, rows);
    ReadOptions options;
    options.delimiter = delimiter;
    options.encoding = encoding;
    // Not const, because the long table is cut down to its last row before it is compared.
    PeopleTable table = readPeopleCsv(csv, options);
    QCOMPARE(table.error, QString());
    // The long file's 200,000 Latin rows are alike; only the last one matters.
    if (table.rows.size() > 10)
        table.rows.erase(table.rows.begin(), table.rows.end() - 1);
    QCOMPARE(summarize(table), rows);
}

void PeopleCsvTest::refusesTheFile_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("reason"); // a part of the message
    QTest::newRow("empty file") << QByteArray() << "файл пуст";
    QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << "файл пуст";
    QTest::newRow("blank lines alone") << QByteArray("\n\r\n\n") << "файл пуст";
    QTest::newRow("no surname column")
        << QByteArray("date,name,patronymic\n1.1.1,А,Б\n") << "«surname» («фамилия»)";
    // The same fault in a later record costs only that row and the rest; in the header it leaves
    // no columns to read by, so the whole file is refused.
    QTest::newRow("unterminated quote in the header")
        << QByteArray("date,\"name\n") << "кавычка, открытая в строке 1";
    // The message counts the columns from 1 and gives both places.
    QTest::newRow("a column named twice")
        << QByteArray("date,name,patronymic,surname,name\n1.1.1,А,Б,В,Г\n")
        << "столбец «name» указан в заголовке дважды: 2-м и 5-м";
    // "Имя" and " NAME " mean the same column. The message quotes the second as the file spells
    // it, without the blanks around it.
    QTest::newRow("a column named twice in two languages")
        << QByteArray("date,Имя,patronymic,surname, NAME \n1.1.1,А,Б,В,Г\n") << "«NAME»";
}

void PeopleCsvTest::refusesTheFile() {
    QFETCH(QByteArray, csv);
    QFETCH(QString, reason);
    const PeopleTable table = readPeopleCsv(csv);
    QVERIFY2(table.error.contains(reason), qPrintable(table.error));
    QVERIFY(!table.error.isEmpty());
    // A refusal must not come with rows that a caller could go on to use.
    QVERIFY(table.rows.empty());
}

// An error that leaves the rest of the file unreadable names the line of its record and
// says so; what came before it is read.
void PeopleCsvTest::stopsWhereTheRestCannotBeRead_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("a quote opened in a later line of the record")
        << QByteArray("date,name,patronymic,surname\n1.1.1,А,Б,В\n2.2.2,\"А\nБ\",В,\"Г\n4,4\n")
        << QStringList{"2:1.1.1|А|Б|В|", "3:error"}
        << "кавычка, открытая в строке 4, не закрыта до конца файла; остаток файла не прочитан";
    // The bound is the 2048 set in the test below. Past it the reader does not look for the end of
    // the record, so the good row that follows is not read either.
    QTest::newRow("a record longer than the bound")
        << QByteArray("date,name,patronymic,surname\n1.1.1,А,Б,В\n1.1.1," + QByteArray(3000, 'A') +
                      ",Б,В\n2.2.2,А,Б,В\n")
        << QStringList{"2:1.1.1|А|Б|В|", "3:error"}
        << "запись длиннее 2048 байт; остаток файла не прочитан";
    // The 2000 short lines make 4000 bytes within one pair of quotes: the bound holds for the
    // record, not for each of its lines.
    QTest::newRow("a record of many lines longer than the bound")
        << QByteArray("date,name,patronymic,surname\n1.1.1,\"" + QByteArray("A\n").repeated(2000) +
                      "\",Б,В\n")
        << QStringList{"2:error"} << "запись длиннее 2048 байт";
    // With no line end in sight the header itself must run into the bound. There is no row to
    // carry the message, so it goes into table.error.
    QTest::newRow("a header longer than the bound, without a line end")
        << QByteArray(5000, '\0') << QStringList{}
        << "заголовок не читается: запись длиннее 2048 байт";
}

void PeopleCsvTest::stopsWhereTheRestCannotBeRead() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    ReadOptions options;
    options.maxRecordBytes = 2048;
    const PeopleTable table = readPeopleCsv(csv, options);
    QCOMPARE(summarize(table), rows);
    // The expected rows tell where to look: none means that the header failed, otherwise the last
    // row holds the error.
    const QString error = rows.isEmpty() ? table.error : table.rows.back().error;
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // stopsReading sets such a row apart from one that is wrong by itself, after which the reading
    // goes on.
    QVERIFY(rows.isEmpty() || table.rows.back().stopsReading);
}

// The reader yields the records chunk by chunk, the same as reading the whole file.
void PeopleCsvTest::readsInChunksAsAWhole() {
    // QBuffer works on this array through a pointer, so the array has to outlive the buffer and
    // stay unchanged while it is read.
    QByteArray csv = "date;name;patronymic;surname\n";
    for (int i = 1; i <= 10; ++i)
        csv += QByteArray::number(i) + ".1.1;А;\"Б\n\";В\n";
    QBuffer buffer(&csv);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    tormela::csv::PeopleCsvReader reader(buffer);
    QVERIFY(reader.readHeader());
    QCOMPARE(reader.delimiter(), ';');
    QCOMPARE(reader.encoding(), Encoding::Utf8);
    QCOMPARE(reader.size(), csv.size());
    QList<int> chunkSizes, lines;
    // An empty chunk is the end of the reading, so a short one must still be handled.
    for (auto rows = reader.readRows(4); !rows.empty(); rows = reader.readRows(4)) {
        chunkSizes << int(rows.size());
        for (const auto& row : rows)
            lines << row.line;
    }
    QVERIFY(reader.atEnd());
    QCOMPARE(chunkSizes, (QList<int>{4, 4, 2}));
    QCOMPARE(lines, (QList<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
    QCOMPARE(reader.bytesRead(), csv.size());
}

// Files joined from files saved in either encoding: every row is read in its own, whatever
// the others hold, and none is garbled.
void PeopleCsvTest::judgesEachRecordsEncoding_data() {
    // A row per letter: u in UTF-8, w and s in Windows-1251.
    QTest::addColumn<QString>("pattern");
    // Each length is tried with the odd row last and then first, so neither the rows before a
    // record nor those after it may decide its encoding.
    for (const int n : {1, 8, 9}) {
        const QString utf8Rows(n, u'u');
        QTest::newRow(qPrintable(QStringLiteral("%1 UTF-8, then one Windows-1251").arg(n)))
            << utf8Rows + u'w';
        QTest::newRow(qPrintable(QStringLiteral("one Windows-1251, then %1 UTF-8").arg(n)))
            << u'w' + utf8Rows;
    }
    QTest::newRow("half and half") << "uuuuwwww";
    QTest::newRow("alternating") << "wuwuwu";
    QTest::newRow("Windows-1251 alone") << "www";
    QTest::newRow("Windows-1251 with «СЁ» and «РЁ», UTF-8 letters by chance") << "usu";
    QTest::newRow("those alone") << "s";
}

void PeopleCsvTest::judgesEachRecordsEncoding() {
    QFETCH(QString, pattern);
    // «ВЁ» is C2 A8 in Windows-1251, valid UTF-8 by chance: its record tells otherwise.
    const QString utf8Row = QStringLiteral("25.12.2015,ИВАН,ПЕТРОВИЧ,СИДОРОВ");
    // The name decides it: ПЁТР ends in D2 D0, and D0 cannot continue a UTF-8 letter.
    const QString windowsRow = QStringLiteral("1.1.1990,ПЁТР,ВЁ,ЩУКИН");
    // «СЁ» is D1 A8 and «РЁ» D0 A8 in Windows-1251: each a UTF-8 Cyrillic letter by chance.
    const QString secondWindowsRow = QStringLiteral("2.2.1980,АРТЁМ,ПЕТРЁВИЧ,СЁМИН");
    QByteArray csv = "date,name,patronymic,surname\n";
    QStringList expected;
    for (const QChar kind : pattern) {
        const QString& row = kind == u'u' ? utf8Row : kind == u'w' ? windowsRow : secondWindowsRow;
        csv += kind == u'u' ? row.toUtf8() : encoded("windows-1251", row);
        csv += '\n';
        expected << QStringLiteral("%1:%2|")
                        .arg(expected.size() + 2)
                        .arg(QString(row).replace(u',', u'|'));
    }
    const PeopleTable table = readPeopleCsv(csv);
    QCOMPARE(table.error, QString());
    QCOMPARE(summarize(table), expected);
}

// A record whose bytes are not text in its encoding is refused by its line with the same
// reason, never read with a character replaced or dropped; the rows around it are read.
void PeopleCsvTest::refusesRecordsThatAreNotText_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QStringList>("rows");
    const QString header = QStringLiteral("date,name,patronymic,surname\n");
    const QString good = QStringLiteral("1.1.1,А,Б,В\n");
    // "%1" is where each case puts its offending character, inside the name.
    const QString lone = QStringLiteral("2.2.2,А%1Б,В,Г\n");
    const QStringList middle = {"2:1.1.1|А|Б|В|", "3:error", "4:1.1.1|А|Б|В|"};
    QTest::newRow("UTF-16, a lone high surrogate")
        << utf16(header + good + lone.arg(QChar(0xD83D)) + good, false) << Encoding::Detect
        << middle;
    QTest::newRow("UTF-16, a lone low surrogate")
        << utf16(header + good + lone.arg(QChar(0xDE00)) + good, true) << Encoding::Detect
        << middle;
    // The same high surrogate as above, now followed by its low half: D83D DE00 together are
    // U+1F600, and the record is read.
    QTest::newRow("UTF-16, a surrogate pair is one letter")
        << utf16(header + lone.arg(QStringLiteral("\U0001F600")), false) << Encoding::Detect
        << QStringList{QStringLiteral("2:2.2.2|А\U0001F600Б|В|Г|")};
    QTest::newRow("UTF-16, a high surrogate ends the file")
        << utf16(header + good + QStringLiteral("2.2.2,А,Б,В") + QChar(0xD800), false)
        << Encoding::Detect << QStringList{"2:1.1.1|А|Б|В|", "3:error"};
    QTest::newRow("UTF-16, an odd byte left at the end")
        << utf16(header + good, false) + 'x' << Encoding::Detect
        << QStringList{"2:1.1.1|А|Б|В|", "3:error"};
    QTest::newRow("UTF-16, an odd byte in the last line")
        << utf16(header + QStringLiteral("1.1.1,А,Б,В"), false) + 'x' << Encoding::Detect
        << QStringList{"2:error"};
    const QByteArray windows = encoded("windows-1251", header + good) + "2.2.2,\x98\xC0,B,C\n" +
                               encoded("windows-1251", good);
    QTest::newRow("Windows-1251 judged, the byte 0x98 that it lacks")
        << windows << Encoding::Detect << middle;
    QTest::newRow("Windows-1251 forced, the byte 0x98 that it lacks")
        << windows << Encoding::Windows1251 << middle;
    // D0 90 is А in UTF-8, while C0 cannot occur there. In Windows-1251 all three bytes are
    // letters, so reading the record that way would give a wrong name without any error.
    QTest::newRow("UTF-8 letters beside a byte that is not UTF-8")
        << (header + good).toUtf8() + "2.2.2,\xD0\x90\xC0,B,C\n" + good.toUtf8() << Encoding::Detect
        << middle;
    // А, Ж and Б are C0 C6 C1 in Windows-1251, which is not UTF-8. A forced encoding is kept to,
    // so the row is refused and not judged again.
    QTest::newRow("UTF-8 forced, a row in Windows-1251")
        << (header + good).toUtf8() + encoded("windows-1251", lone.arg(u'Ж')) + good.toUtf8()
        << Encoding::Utf8 << middle;
}

void PeopleCsvTest::refusesRecordsThatAreNotText() {
    QFETCH(QByteArray, csv);
    QFETCH(Encoding, encoding);
    QFETCH(QStringList, rows);
    ReadOptions options;
    options.encoding = encoding;
    const PeopleTable table = readPeopleCsv(csv, options);
    // A record that is not text is the record's own error; the table as a whole has none.
    QCOMPARE(table.error, QString());
    QCOMPARE(summarize(table), rows);
    for (const auto& row : table.rows)
        QVERIFY(row.error.isEmpty() || row.error == tormela::csv::texts::badEncoding());
}

// A long field has a quicker decoder of its own: it reads what the short fields' decoder
// reads (Qt's, then the exact one for a lone surrogate written as its code point), and
// refuses what it refuses.
void PeopleCsvTest::longFieldsReadAsQtDecodesThem_data() {
    QTest::addColumn<QByteArray>("name");
    // Six letters of two bytes, repeated 1000 times, make 12,000 bytes. Most of the cases below
    // put their odd bytes after them, where the decoding is already under way.
    const QByteArray cyrillic = QStringLiteral("ЁЖИКОВ").toUtf8().repeated(1000);
    QTest::newRow("Cyrillic") << cyrillic;
    QTest::newRow("ASCII") << QByteArray(5000, 'x');
    // DF BF is U+07FF, the last character that UTF-8 writes in two bytes; the next case needs
    // three.
    QTest::newRow("Cyrillic and ASCII, a U+07FF") << cyrillic + "ab\xDF\xBF";
    QTest::newRow("a three-byte letter at the end") << cyrillic + "\xE2\x84\x96";
    QTest::newRow("a byte-order mark first") << "\xEF\xBB\xBF" + cyrillic;
    QTest::newRow("a lead byte cut off at the end") << cyrillic + "\xD0";
    QTest::newRow("a lead byte before ASCII") << cyrillic + "\xD0x";
    // C1 81 carries the bits of 0x41, "A", in two bytes. UTF-8 forbids this longer form, so it
    // must be refused, not read as a letter.
    QTest::newRow("an overlong A") << cyrillic + "\xC1\x81";
    QTest::newRow("a continuation byte alone") << "\x90" + cyrillic;
    // ED A0 80 carries D800, a surrogate that UTF-8 does not allow. Qt reports an error here, so
    // decodedExactly gives the expected answer.
    QTest::newRow("a lone surrogate as its code point") << cyrillic + "\xED\xA0\x80";
    QTest::newRow("a surrogate pair as two code points") << cyrillic + "\xED\xA0\xBD\xED\xB8\x80";
}

void PeopleCsvTest::longFieldsReadAsQtDecodesThem() {
    QFETCH(QByteArray, name);
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a further
    // call. ConvertInitialBom keeps a leading U+FEFF as a character, since in the middle of the
    // file it is part of the name.
    QStringDecoder oracle(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                    QStringDecoder::Flag::ConvertInitialBom);
    QString expected = oracle(name);
    // The decoding takes place as the result is turned into a QString above, so the error can only
    // be asked for after that.
    bool valid = !oracle.hasError();
    // decodedExactly sets valid anew: a text that Qt rejects may still be one that the reader has
    // to accept.
    if (!valid)
        expected = tormela::gui::decodedExactly(name, QStringConverter::Utf8, &valid);
    ReadOptions options;
    options.encoding = Encoding::Utf8;
    const PeopleTable table =
        readPeopleCsv("date,name,patronymic,surname\n1.1.1," + name + ",Б,В\n", options);
    QCOMPARE(table.rows.size(), std::size_t(1));
    const auto& row = table.rows.front();
    if (!valid) {
        QCOMPARE(row.error, tormela::csv::texts::badEncoding());
    } else {
        QCOMPARE(row.error, QString());
        QCOMPARE(row.person.name, expected);
    }
}

// A field that fills most of a line longer than the read-ahead keeps (a long name) is decoded
// where it was read, over its own bytes: the same rows as libcsv gives, the fields after it
// and the lines after it whole. Over its bytes or not, by the ASCII before it and in it, the
// encoding it leaves to its record, the end of the file, UTF-16.
void PeopleCsvTest::aLongLinesFieldIsTheTextLibcsvGives_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("name"); // of the first record, null where it is refused
    const QString capitals =
        QStringLiteral("ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ").repeated(1 << 15); // 2.1 MB
    const QByteArray header = "date,name,patronymic,surname\n";
    const QByteArray next = "\n2.2.2,Г,Д,Е\r\n\n3.3.3,Ж,З,И\n";
    // Puts the 11 bytes of "25.12.2015," before the name and leaves off the line end, so that a
    // case can also end the file there.
    const auto line = [&](const QString& name, const QByteArray& rest = ",Б,В") {
        return "25.12.2015," + name.toUtf8() + rest;
    };
    QTest::newRow("capitals, lines after it") << header + line(capitals) + next << capitals;
    QTest::newRow("the last line, no line end") << header + line(capitals) << capitals;
    // A Cyrillic letter takes two bytes in UTF-8 and in UTF-16 alike, but an ASCII one grows from
    // one byte to two. The four here need 4 bytes more, and the 11 before the name leave room for
    // them.
    QTest::newRow("ASCII in it, less than what lies before it")
        << header + line("ab" + capitals + "c1") + next << "ab" + capitals + "c1";
    // 64 ASCII letters need 64 bytes more, which the 11 before the name cannot give.
    const QString manyAscii = QString(64, u'x') + capitals;
    QTest::newRow("ASCII in it, more than what lies before it")
        << header + line(manyAscii) + next << manyAscii;
    QTest::newRow("the first field, nothing before it")
        << "name,date,patronymic,surname\n" + capitals.toUtf8() + ",25.12.2015,Б,В" + next
        << capitals;
    // é is C3 A9, valid UTF-8 but not Cyrillic; in Windows-1251 the same bytes are "Г©". The name
    // alone cannot settle the encoding.
    const QString latin = QStringLiteral("é").repeated(1 << 20);
    QTest::newRow("no Cyrillic: its bytes wait for the record")
        << header + line(latin) + next << latin;
    QStringDecoder windows1251("windows-1251");
    // C1 and C2 are Б and В in Windows-1251 and not UTF-8. They decide for the whole record, so
    // the long name before them must be read in Windows-1251 too.
    QTest::newRow("... which is in Windows-1251")
        << header + line(latin, ",\xC1,\xC2") + next << QString(windows1251(latin.toUtf8()));
    // The name holds Cyrillic letters in UTF-8, so the same two bytes now mean damage instead of
    // another encoding, and the record is refused.
    QTest::newRow("a field after it not UTF-8: a damaged record")
        << header + line(capitals, ",\xC1,\xC2") + next << QString();
    // mid(1) drops the "2" of the date and C0 takes its place, so the lengths stay the same and
    // the fault comes before the name.
    QTest::newRow("a field before it not UTF-8: a damaged record")
        << header + "\xC0" + line(capitals).mid(1) + next << QString();
    QTest::newRow("a three-byte letter at its end")
        << header + line(capitals + QStringLiteral("№")) + next << capitals + QStringLiteral("№");
    QTest::newRow("UTF-16") << utf16(QString::fromUtf8(header + line(capitals) + next), false)
                            << capitals;
}

void PeopleCsvTest::aLongLinesFieldIsTheTextLibcsvGives() {
    QFETCH(QByteArray, csv);
    QFETCH(QString, name);
    const PeopleTable table = readPeopleCsv(csv);
    ReadOptions byLibcsv;
    // Sends every line through libcsv, so the second table can serve as the measure for the first.
    byLibcsv.splitPlainLines = false;
    const PeopleTable expected = readPeopleCsv(csv, byLibcsv);
    QCOMPARE(table.error, QString());
    QCOMPARE(summarize(table), summarize(expected));
    QVERIFY(!table.rows.empty());
    // Checked against the case's own text as well, or a mistake common to both ways would pass.
    // For a refused record the expected string is null, which QCOMPARE treats as equal to an empty
    // one.
    QCOMPARE(table.rows.front().person.name, name);
}

// A pipe can carry more than 2^31 lines: the counters and every message that names a line
// or a row number hold it whole.
void PeopleCsvTest::countsLinesPast32Bits() {
    // digits leaves out the sign bit, so a signed 64-bit type has 63. The checks below hold every
    // field to this type, as a plain int would compile and cut the number off silently.
    static_assert(std::numeric_limits<LineNumber>::digits >= 63);
    static_assert(std::is_same_v<decltype(tormela::csv::PersonRow::line), LineNumber>);
    static_assert(std::is_same_v<decltype(tormela::csv::PersonRow::ordinal), LineNumber>);
    static_assert(std::is_same_v<decltype(tormela::cli::BatchSummary::rows), LineNumber>);
    static_assert(std::is_same_v<decltype(tormela::cli::BatchSummary::failed), LineNumber>);
    static_assert(
        std::is_same_v<decltype(std::declval<tormela::csv::PeopleCsvReader&>().recordCountBound()),
                       LineNumber>);
    // 2^31 + 4 is 2147483652, which a 32-bit int cannot hold. The conversion comes before the
    // shift, since 1 << 31 would be worked out in int.
    const LineNumber past = (LineNumber(1) << 31) + 4;
    QCOMPARE(tormela::cli::texts::rowPrefix(past), QStringLiteral("строка 2147483652: "));
    QVERIFY(tormela::cli::texts::fileTakenByRow("x", past).contains("2147483652"));
    QVERIFY(tormela::csv::texts::unclosedQuote(past).contains("2147483652"));
    QVERIFY(tormela::cli::texts::summary(past, past, 0, 0).contains("2147483652"));
    QString refusal;
    // With no name in the file column the number becomes the name. It already has ten digits, so
    // nothing is padded.
    QCOMPARE(tormela::cli::outputBaseName({}, past, past, &refusal), QStringLiteral("2147483652"));
}

// The number the numbered files are padded to: every line that begins after a line end, as
// a plain walk over the bytes counts them, across the blocks the file is read in.
void PeopleCsvTest::boundsTheRecordsByTheirLines_data() {
    QTest::addColumn<QByteArray>("csv");
    const QByteArray header = "date,name,patronymic,surname";
    QTest::newRow("LF") << header + "\n1,А,Б,В\n2,А,Б,В\n";
    QTest::newRow("CRLF, blank lines, no last line end") << header + "\r\n\r\n1,А,Б,В\r\n\n2,А,Б,В";
    // Three lines begin after a line end, "1,", "2," and the one inside the quotes, though there
    // are only two records: the count is an upper bound, not the number of records.
    QTest::newRow("lone CRs") << header + "\r1,А,Б,В\r\r2,\"А\rБ\",В,Г\r";
    QByteArray across = header + '\n';
    while (across.size() < (4 << 20) - 1) // a line end as the last byte of the first 4 MiB
        across += "1,А,Б,В\n";
    // The cut may leave the last row short of fields; it still counts as a line. The "\n" added
    // next then falls on the last byte of the 4 MiB.
    across.truncate((4 << 20) - 1);
    across += "\n3,А,Б,В\r\n\n4,А,Б,В\r";
    QTest::newRow("line ends across the blocks it is read in") << across;
    // A CR as the last byte of a 64 KiB block and its LF as the first of the next: one line
    // end, however the file is cut into blocks.
    QByteArray split = header + '\n';
    while (split.size() < (64 << 10) - 1)
        split += "1,А,Б,В\n";
    split.truncate((64 << 10) - 1);
    // Counting this CR and LF as two line ends would do no harm to the bound by itself, but the LF
    // must not be taken for the start of a line.
    split += "\r\n2,А,Б,В\r";
    QTest::newRow("CRLF cut between two blocks") << split;
}

void PeopleCsvTest::boundsTheRecordsByTheirLines() {
    QFETCH(QByteArray, csv);
    LineNumber expected = 0;
    // Starts as false, so the header is not counted. A line is counted at its first byte that is
    // not a line end, so blank lines and the LF of a CRLF add nothing.
    bool afterLineEnd = false;
    for (const char c : csv) {
        const bool lineEnd = c == '\n' || c == '\r';
        expected += afterLineEnd && !lineEnd;
        afterLineEnd = lineEnd;
    }
    QBuffer buffer(&csv);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    tormela::csv::PeopleCsvReader reader(buffer);
    QVERIFY(reader.readHeader());
    QCOMPARE(reader.recordCountBound(), expected);
    // A file, counted before it is read from its start again: the rows are all there.
    QTemporaryFile file;
    // seek(0) comes after the write, because the reader takes the device from where it stands.
    QVERIFY(file.open() && file.write(csv) == csv.size() && file.seek(0));
    tormela::csv::PeopleCsvReader fromFile(file);
    QVERIFY(fromFile.readHeader());
    // The limit is above the number of rows in each case, so one call brings them all.
    std::vector<tormela::csv::PersonRow> rows = fromFile.readRows(1000000);
    QCOMPARE(rows.size(), readPeopleCsv(csv).rows.size());
    // Asked for after the rows this time: the reading must not have changed the count.
    QCOMPARE(fromFile.recordCountBound(), expected);
}

// The share of the file read is against its size when the reading began: a file that grows
// while it is read is said to grow, never read past 100 %.
void PeopleCsvTest::aGrowingFileIsReadAgainstItsFirstSize() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile writer(folder.filePath("people.csv"));
    QVERIFY(writer.open(QIODevice::WriteOnly));
    const QByteArray row = "1.1.1,А,Б,В\n";
    QVERIFY(writer.write("date,name,patronymic,surname\n" + row.repeated(100)) > 0);
    // The reader opens the file through a second QFile and sees only what has left this one's
    // buffer.
    QVERIFY(writer.flush());
    const qint64 firstSize = writer.size();

    QFile file(writer.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    tormela::csv::PeopleCsvReader reader(file);
    QVERIFY(reader.readHeader());
    QCOMPARE(reader.readRows(10).size(), std::size_t(10));
    // The percentage is cut to a whole number, not rounded.
    QCOMPARE(tormela::cli::readShare(reader.bytesRead(), reader.size()),
             int(100 * reader.bytesRead() / firstSize));
    // Rows of 15 bytes, so about 10.5 MB are added to a file of which the reader has so far
    // returned ten rows.
    QVERIFY(writer.write(row.repeated(700000)) > 0); // more than the reader has taken in
    QVERIFY(writer.flush());
    // Starts at the ten rows already read, so that the total is the 100 first rows and the 700,000
    // added.
    std::size_t rows = 10;
    for (auto chunk = reader.readRows(4096); !chunk.empty(); chunk = reader.readRows(4096))
        rows += chunk.size();
    QCOMPARE(rows, std::size_t(700100));
    // The new rows are read, but the size stays the one taken at the beginning, so bytesRead goes
    // past it. That excess is how the growth is noticed.
    QCOMPARE(reader.size(), firstSize);
    QVERIFY(reader.bytesRead() > firstSize);

    const int share = tormela::cli::readShare(reader.bytesRead(), reader.size());
    // A mark takes the place of a percentage, and both texts below must then say that the file
    // grows and show no "%".
    QCOMPARE(share, int(tormela::cli::Growing));
    for (const QString& shown :
         {tormela::cli::texts::progress(700100, share),
          tormela::cli::ProgressBar::text(700100, reader.bytesRead(), reader.size(), 2.0)}) {
        QVERIFY2(shown.contains(QStringLiteral("файл растёт")), qPrintable(shown));
        QVERIFY2(!shown.contains(u'%'), qPrintable(shown));
    }
    // Without a size there is nothing to divide by, so the share is unknown. Having read exactly
    // the size, on the next line, is still 100 and not growth.
    QCOMPARE(tormela::cli::readShare(0, 0), int(tormela::cli::Unknown));
    QCOMPARE(tormela::cli::readShare(firstSize, firstSize), 100);
}

void PeopleCsvTest::outputNamesStayInTheFolder_data() {
    QTest::addColumn<QString>("fileColumn");
    QTest::addColumn<int>("rowNumber");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("expected"); // empty: refused
    // At least four digits: the row count 12 needs only two, yet 7 becomes 0007. In the next case
    // the six digits of 123456 set the width.
    QTest::newRow("row number padded") << "" << 7 << 12 << "0007";
    QTest::newRow("padding follows the row count") << "" << 7 << 123456 << "000007";
    // A count of 0 stands for unknown. The row number then gives the width itself, five digits
    // here, and is not cut to four.
    QTest::newRow("padding follows the row when the count is unknown")
        << "" << 12345 << 0 << "12345";
    QTest::newRow("own name") << "ivanov" << 1 << 1 << "ivanov";
    QTest::newRow("Cyrillic name") << "Иванов И.И" << 1 << 1 << "Иванов И.И";
    // A refused name is not repaired: from here on the expected result is empty, and the reason
    // comes through refusal.
    QTest::newRow("parent folder") << ".." << 1 << 1 << "";
    QTest::newRow("climbing out") << "../evil" << 1 << 1 << "";
    QTest::newRow("slash") << "a/b" << 1 << 1 << "";
    QTest::newRow("absolute") << "/etc/passwd" << 1 << 1 << "";
    QTest::newRow("backslash") << "a\\b" << 1 << 1 << "";
    QTest::newRow("current folder") << "." << 1 << 1 << "";
    QTest::newRow("a line break in the name") << "x\ny" << 1 << 1 << "";
    QTest::newRow("an escape character in the name") << "x\x1b[2Jy" << 1 << 1 << "";
    // A lone surrogate has no form in UTF-8, so no file name could be written from it as it
    // stands.
    QTest::newRow("a lone surrogate has no bytes of its own")
        << QStringLiteral("ab") + QChar(0xD800) << 1 << 1 << "";
}

void PeopleCsvTest::outputNamesStayInTheFolder() {
    QFETCH(QString, fileColumn);
    QFETCH(int, rowNumber);
    QFETCH(int, rowCount);
    QFETCH(QString, expected);
    QString refusal;
    QCOMPARE(tormela::cli::outputBaseName(fileColumn, rowNumber, rowCount, &refusal), expected);
    // Exactly one of the two is filled: a name without a refusal, or a refusal without a name.
    QCOMPARE(refusal.isEmpty(), !expected.isEmpty());
}

// Q_OBJECT in a .cpp file has its code generated into the .moc included next, which needs the full
// class and so has to come after it.
TORMELA_QT_TEST_MAIN(QCoreApplication, PeopleCsvTest)
#include "people_csv_test.moc"
