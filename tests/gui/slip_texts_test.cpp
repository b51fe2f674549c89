// Every kind of slip the check can report has its own words: its line and its name in counts.
#include "gui/gui_texts.h"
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

TORMELA_QT_TEST_MAIN(QGuiApplication, SlipTextsTest)

#include "slip_texts_test.moc"
