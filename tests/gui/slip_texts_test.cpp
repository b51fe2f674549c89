// Every kind of slip the check can report has its own words: its line and its name in counts.
#include "gui/gui_texts.h"
#include "gui/input_slips_text.h"
#include "tests/support/qt_test_main.h"

#include <QGuiApplication>
#include <QSet>
#include <QTest>

using tormela::SlipKind;
using tormela::SlipKindCount;

class SlipTextsTest : public QObject {
    Q_OBJECT

private slots:
    void everyKindHasItsOwnWords();
    void longInputsOfManySlipsKeepTheirWords_data();
    void longInputsOfManySlipsKeepTheirWords();
};

// A kind added to the check without its words would give an empty name in the renderer's
// counts and the typed text alone as its line.
void SlipTextsTest::everyKindHasItsOwnWords() {
    const QString shown = QStringLiteral("\uE001"), other = QStringLiteral("\uE002");
    QSet<QString> names, lines;
    for (std::size_t i = 0; i < SlipKindCount; ++i) {
        const auto kind = SlipKind(i);
        const QString name = tormela::gui::slipKindName(kind);
        QVERIFY2(!name.isEmpty(), qPrintable(QString::number(i)));
        names.insert(name);
        for (const qsizetype count : {1, 2}) {
            const QString line = tormela::gui::slipLine(kind, shown, other, 3, count);
            QVERIFY2(line != shown && !line.trimmed().isEmpty(), qPrintable(QString::number(i)));
            if (count == 1)
                lines.insert(line);
        }
    }
    QCOMPARE(names.size(), qsizetype(SlipKindCount));
    QCOMPARE(lines.size(), qsizetype(SlipKindCount));
}

// Inputs of many blanks and many slips: a dozen lines a field and a count of the rest, each
// line as it reads for a short input.
void SlipTextsTest::longInputsOfManySlipsKeepTheirWords_data() {
    QTest::addColumn<tormela::gui::Person>("person");
    QTest::addColumn<QStringList>("lines");
    const QString blanks = QString(" \t").repeated(200000);
    QTest::newRow("a date and blanks after it")
        << tormela::gui::Person{"01.02.1990" + blanks, "ИВАН", "ИВАНОВИЧ", "ИВАНОВ"}
        << QStringList{"дата: лишние пробелы (11-й знак)"};
    QTest::newRow("blanks before and inside a date")
        << tormela::gui::Person{blanks + "01" + blanks + ".02.1990", "ИВАН", "ИВАНОВИЧ", "ИВАНОВ"}
        << QStringList{"дата: лишние пробелы (1-й знак)", "дата: лишние пробелы (400003-й знак)"};
    QTest::newRow("a surname of blanks alone")
        << tormela::gui::Person{"01.02.1990", "ИВАН", "ИВАНОВИЧ", QString(" \t").repeated(30000)}
        << QStringList{"фамилия: только пробелы"};
    QStringList name = {"имя: пробелы в начале", "имя: строчные буквы", "имя: пробелы внутри"};
    for (const int place : {2004, 2008, 2012, 2016})
        name << QString("имя: «7» не из таблицы букв (%1-я буква)").arg(place)
             << QString("имя: невидимый знак U+200B (%1-я буква)").arg(place + 1);
    name << "имя: «7» не из таблицы букв (2020-я буква)"
         << "имя: … и ещё: 99992"
         << "отчество: Й набрана двумя знаками (1-я буква)"
         << "фамилия: Ё набрана двумя знаками (7-я буква)"
         << "фамилия: пробелы внутри";
    for (int place = 10; place <= 37; place += 3)
        name << QString("фамилия: Ё набрана двумя знаками (%1-я буква)").arg(place);
    name << "фамилия: … и ещё: 29989";
    QTest::newRow("names of many slips")
        << tormela::gui::Person{"01.02.1990",
                                QString(" \t").repeated(1000) + "И" +
                                    QString("ж 7\u200B").repeated(50000) +
                                    QString("\t ").repeated(1000),
                                "И \t\u0306ВАНОВИЧ",
                                "ИВАНОВ" + QString("Е\u0308 ").repeated(30000) + "А"}
        << name;
}

void SlipTextsTest::longInputsOfManySlipsKeepTheirWords() {
    QFETCH(tormela::gui::Person, person);
    QFETCH(QStringList, lines);
    QCOMPARE(tormela::gui::personSlipLines(person, tormela::gui::checkPerson(person)), lines);
}

TORMELA_QT_TEST_MAIN(QGuiApplication, SlipTextsTest)

#include "slip_texts_test.moc"
