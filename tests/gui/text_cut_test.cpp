// Cutting a long text for a cell, a menu line, a caption or a file name: never half a character.
#include "gui/text_cut.h"

#include "tests/support/qt_test_main.h"

#include <QGuiApplication>
#include <QTest>

// Checks two ways of cutting a text to a number of UTF-16 units: cutToUnits gives the bare cut,
// and shortenedToUnits the same cut with an ellipsis when something was left out. A data row holds
// a text, a limit and both expected results, and the one test method runs both functions on it.
// The ellipsis comes on top of the limit, so АБВГ cut to 3 gives four units.
class TextCutTest : public QObject {
    Q_OBJECT

private slots:
    void cutKeepsSurrogatePairsWhole_data();
    void cutKeepsSurrogatePairsWhole();
};

void TextCutTest::cutKeepsSurrogatePairsWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("units");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("shortened");
    const QString clef = QStringLiteral("\U0001D11E"); // two units: D834 DD1E
    const QChar high(0xD834), low(0xDD1E);
    QTest::newRow("empty") << QString() << qsizetype(3) << QString() << QString();
    QTest::newRow("shorter") << "АБ" << qsizetype(3) << "АБ"
                             << "АБ";
    QTest::newRow("exactly the limit") << "АБВ" << qsizetype(3) << "АБВ"
                                       << "АБВ";
    QTest::newRow("one longer") << "АБВГ" << qsizetype(3) << "АБВ"
                                << "АБВ…";
    // The clef fills units 2 and 3, and a limit of 3 would keep only its first half, so the whole
    // pair goes and two units remain.
    QTest::newRow("a pair straddling the limit") << "АБ" + clef + "Г" << qsizetype(3) << "АБ"
                                                 << "АБ…";
    QTest::newRow("a pair ending at the limit")
        << "А" + clef + "Г" << qsizetype(3) << "А" + clef << "А" + clef + "…";
    QTest::newRow("a pair ending the text at the limit")
        << "АБ" + clef << qsizetype(4) << "АБ" + clef << "АБ" + clef;
    QTest::newRow("a pair at the start, limit 1") << clef + "А" << qsizetype(1) << QString() << "…";
    // A high half just before the cut is dropped though Г follows it, while the row where it ends
    // an uncut text keeps it.
    QTest::newRow("a lone high surrogate at the limit")
        << "АБ" + QString(high) + "ГД" << qsizetype(3) << "АБ"
        << "АБ…";
    QTest::newRow("a lone low surrogate at the limit")
        << "АБ" + QString(low) + "ГД" << qsizetype(3) << "АБ" + QString(low)
        << "АБ" + QString(low) + "…";
    QTest::newRow("a lone high surrogate ending the text")
        << "АБ" + QString(high) << qsizetype(3) << "АБ" + QString(high) << "АБ" + QString(high);
    QTest::newRow("limit 0") << "АБ" << qsizetype(0) << QString() << "…";
    QTest::newRow("a limit below 0") << "АБ" << qsizetype(-1) << QString() << "…";
}

void TextCutTest::cutKeepsSurrogatePairsWhole() {
    QFETCH(QString, text);
    QFETCH(qsizetype, units);
    QFETCH(QString, cut);
    QFETCH(QString, shortened);
    QCOMPARE(tormela::gui::cutToUnits(text, units), cut);
    QCOMPARE(tormela::gui::shortenedToUnits(text, units), shortened);
}

TORMELA_QT_TEST_MAIN(QGuiApplication, TextCutTest)

#include "text_cut_test.moc"
