// A text typed into the window reaches the captions unit for unit: a leading U+FEFF or
// U+FFFE is a character of the date, not a byte-order mark to drop or to swap by.
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TextUnitsTest : public QObject {
    Q_OBJECT

private slots:
    void leadingMarksReachTheCaptions_data();
    void leadingMarksReachTheCaptions();
};

void TextUnitsTest::leadingMarksReachTheCaptions_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("caption");
    QTest::newRow("U+FEFF") << QStringLiteral("\uFEFF25.12.2015")
                            << QStringLiteral("\uFEFF25 12 2015");
    QTest::newRow("U+FFFE") << QStringLiteral("\uFFFE25.12.2015")
                            << QStringLiteral("\uFFFE25 12 2015");
    QTest::newRow("both, and one inside") << QStringLiteral("\uFFFE\uFEFF1.2\uFEFF.3")
                                          << QStringLiteral("\uFFFE\uFEFF1 2\uFEFF 12\uFEFF3");
}

void TextUnitsTest::leadingMarksReachTheCaptions() {
    QFETCH(QString, date);
    QFETCH(QString, caption);
    tormela::test::ScriptedMessageBoxes boxes;
    tormela::test::ScriptedFileDialogs dialogs;
    tormela::widgets::MainWindow window(boxes, QString(), dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* dateBox = window.findChild<QLineEdit*>("DateRoj");
    // As pasted: the line edit takes no key event for a noncharacter such as U+FFFE.
    dateBox->setText(date);
    QCOMPARE(dateBox->text(), date);
    QTest::mouseClick(window.findChild<QPushButton*>("GetTormela"), Qt::LeftButton);
    QCOMPARE(window.findChild<QLabel*>("Label5")->text(), caption);
    QVERIFY(boxes.shown.isEmpty());
}

TORMELA_QT_TEST_MAIN(QApplication, TextUnitsTest)
#include "text_units_test.moc"
