// The export for spreadsheets opened by a real spreadsheet program: LibreOffice Calc reads it
// headless, as a ';'-separated UTF-8 file, and saves it as .xlsx, whose sheet is read back
// here. Every column lands in a cell of its own, and a text that looks like a formula stays
// text. Exit status 77 (skipped) where LibreOffice is not installed.
#include "csv/people_csv_writer.h"
#include "tests/support/qt_test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

using namespace tormela::csv;

namespace {

QString libreOffice() {
    return QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
}

// One part of a zip file, through Python's zipfile: Qt has no public zip reader.
QByteArray zipPart(const QString& zip, const QString& part) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile; "
                                 "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys."
                                 "argv[2]))"),
                  zip, part});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    return python.readAllStandardOutput();
}

struct Cell {
    QString text;         // the shared or inline string, or the value
    QString type;         // the cell's t attribute: "s" for a shared string, "n" a number...
    bool formula = false; // an <f> element: the spreadsheet took it for a formula
};

// The sheet's cells by their reference ("A1"), with the texts of shared strings resolved.
QMap<QString, Cell> readSheet(const QByteArray& sheet, const QByteArray& sharedStrings) {
    QStringList strings;
    {
        QXmlStreamReader xml(sharedStrings);
        QString current;
        bool inItem = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si") {
                inItem = true;
                current.clear();
            } else if (xml.isStartElement() && xml.name() == u"t" && inItem) {
                current += xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == u"si") {
                strings << current;
                inItem = false;
            }
        }
    }
    QMap<QString, Cell> cells;
    QXmlStreamReader xml(sheet);
    QString reference;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c") {
            reference = xml.attributes().value(QStringLiteral("r")).toString();
            cells[reference].type = xml.attributes().value(QStringLiteral("t")).toString();
        } else if (xml.isStartElement() && xml.name() == u"f") {
            cells[reference].formula = true;
        } else if (xml.isStartElement() && (xml.name() == u"v" || xml.name() == u"t")) {
            const QString value = xml.readElementText();
            Cell& cell = cells[reference];
            cell.text = cell.type == u"s" ? strings.value(value.toInt()) : value;
        }
    }
    return cells;
}

} // namespace

class SpreadsheetExportTest : public QObject {
    Q_OBJECT

private slots:
    void calcReadsEachColumnAsText() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDateTime time(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);
        const QList<PersonRecord> records = {
            {{"01.02.1990", "Анна", "Петровна", "Иванова"}, "звонить; после 18:00", time, time},
            {{"03.04.1985", "=HYPERLINK(\"http://example.com\";\"x\")", "+7", "=1+1"},
             "@SUM(A1)",
             time,
             time},
            {{"05.06.2000", "-5", "\tИван", "Сидоров, \"Пётр\""}, "две\nстроки", time, time},
        };
        const QString csv = dir.filePath(QStringLiteral("картотека.csv"));
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray bytes = peopleCsv(records, CsvForm::Spreadsheet);
            QCOMPARE(file.write(bytes), bytes.size());
        }

        // Separator ';' (59), text in double quotes (34), UTF-8 (76), from the first line.
        QProcess calc;
        calc.setProcessChannelMode(QProcess::MergedChannels);
        calc.start(libreOffice(),
                   {QStringLiteral("-env:UserInstallation=") +
                        QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76,1"),
                    QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                    QStringLiteral("--outdir"), dir.path(), csv});
        QVERIFY(calc.waitForFinished(120000));
        const QString xlsx = dir.filePath(QStringLiteral("картотека.xlsx"));
        QVERIFY2(QFile::exists(xlsx), calc.readAll().constData());

        const QMap<QString, Cell> cells =
            readSheet(zipPart(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")),
                      zipPart(xlsx, QStringLiteral("xl/sharedStrings.xml")));
        QVERIFY(!cells.isEmpty());
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            QVERIFY2(!it->formula, qPrintable(it.key() + QStringLiteral(": ") + it->text));

        const QStringList titles = {"Фамилия", "Имя",      "Отчество", "Дата рождения",
                                    "Заметка", "Добавлен", "Изменён"};
        const QString columns = QStringLiteral("ABCDEFG");
        for (int c = 0; c < titles.size(); ++c)
            QCOMPARE(cells.value(columns[c] + QStringLiteral("1")).text, titles[c]);
        QVERIFY(!cells.contains(QStringLiteral("H1")));
        for (int r = 0; r < records.size(); ++r) {
            const PersonRecord& record = records[r];
            const QString row = QString::number(r + 2);
            const QStringList texts = {record.person.surname, record.person.name,
                                       record.person.patronymic};
            // The texts, each in its own cell, as text: a formula-looking one with the
            // apostrophe that keeps it so.
            for (int c = 0; c < texts.size(); ++c) {
                const Cell cell = cells.value(columns[c] + row);
                QCOMPARE(cell.type, QStringLiteral("s"));
                QCOMPARE(cell.text, guardedCell(texts[c]));
            }
            QVERIFY(
                cells.contains(QStringLiteral("D") + row)); // a date, as the user's locale reads it
            QCOMPARE(cells.value(QStringLiteral("E") + row).text, guardedCell(record.note));
            QVERIFY(cells.contains(QStringLiteral("G") + row));
            QVERIFY(!cells.contains(QStringLiteral("H") + row));
        }
    }
};

int main(int argc, char* argv[]) {
    if (libreOffice().isEmpty()) {
        std::fputs("LibreOffice is not installed: skipped\n", stderr);
        return 77;
    }
    return tormela::test::runQtTest<QCoreApplication, SpreadsheetExportTest>(argc, argv);
}

#include "spreadsheet_export_test.moc"
