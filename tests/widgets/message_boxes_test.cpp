// The real message boxes, found while they are open: their Russian buttons, and a question
// that only its two buttons answer.
#include "widgets/message_boxes.h"

#include "tests/support/qt_test_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Sorted because the button box lays its buttons out in the platform's order, so the callers
// compare with a sorted list and not with the order in which the buttons were given. Hidden
// buttons are left out.
QStringList shownButtons(const QMessageBox* box) {
    QStringList texts;
    for (const QPushButton* button : box->findChildren<QPushButton*>())
        if (button->isVisible())
            texts << button->text();
    texts.sort();
    return texts;
}

// Returns nullptr when no visible button has the text. The callers click the result at once, so
// they first compare shownButtons with the texts they expect.
QPushButton* buttonWithText(const QMessageBox* box, const QString& text) {
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == text)
            return button;
    return nullptr;
}

// Runs the user's part once the box is open. A failed check leaves the part early: the box
// is then ended all the same, so that the test goes on instead of waiting for an answer.
void whileOpen(const std::function<void(QMessageBox*)>& user) {
    // The zero timer fires in the event loop that the open box runs, so whileOpen must come before
    // the call that opens the box and blocks. The function is copied into the timer, but what it
    // captures by reference has to outlive the box.
    QTimer::singleShot(0, [user] {
        // Polls, because the timer can fire before the box has become the active modal widget.
        // When the time runs out, it returns from this lambda alone and the user's part is not
        // run.
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        user(box);
        // The user's part has normally ended the box by now. Comparing the pointers first means
        // that a box no longer open is not touched.
        if (QApplication::activeModalWidget() == box)
            box->done(0);
    });
}

} // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void questionOnlyItsButtonsAnswer_data();
    void questionOnlyItsButtonsAnswer();
    void messageHasOneOkButton();
    void choiceAnswersWithTheButtonChosen_data();
    void choiceAnswersWithTheButtonChosen();
};

void MessageBoxesTest::questionOnlyItsButtonsAnswer_data() {
    QTest::addColumn<QString>("answer"); // a button's text, or "Enter" for the default
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("defaultButton");
    QTest::newRow("Да") << "Да" << true << "Да";
    QTest::newRow("Нет") << "Нет" << false << "Да";
    QTest::newRow("Enter answers Да") << "Enter" << true << "Да";
    // Where a Да loses something, as removing people does.
    QTest::newRow("Enter answers Нет where it is the default") << "Enter" << false << "Нет";
    QTest::newRow("Да where Нет is the default") << "Да" << true << "Нет";
}

void MessageBoxesTest::questionOnlyItsButtonsAnswer() {
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    QFETCH(QString, defaultButton);
    QWidget parent;
    parent.show();
    bool checked = false;
    whileOpen([&](QMessageBox* box) {
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QString("Моя прога"));
        QCOMPARE(box->text(), QString("Вопрос?"));
        QCOMPARE(shownButtons(box), QStringList({"Да", "Нет"}));
        QCOMPARE(box->defaultButton(), buttonWithText(box, defaultButton));
        QVERIFY(!(box->windowFlags() & Qt::WindowCloseButtonHint));

        // Neither Escape nor a close request (the title bar's button, Alt+F4) answers.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(box->isVisible());
        // A QCloseEvent starts out accepted, so finding it not accepted below shows that the box
        // itself refused it.
        QCloseEvent closeRequest;
        QApplication::sendEvent(box, &closeRequest);
        QVERIFY(!closeRequest.isAccepted());
        QVERIFY(!box->close());
        // Lets the event loop run, so that a close that was merely queued would show in the two
        // checks that follow.
        QTest::qWait(50);
        QVERIFY(box->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), box);

        // A failed check above returns from the lambda and not from the test. This flag tells the
        // test, once ask() has returned, that the checks were passed and the answer was about to
        // be given.
        checked = true;
        // Return goes to the box and not to a button, so it is the dialog that presses its default
        // button.
        if (answer == "Enter")
            QTest::keyClick(box, Qt::Key_Return);
        else
            buttonWithText(box, answer)->click();
    });
    tormela::widgets::QtMessageBoxes boxes;
    using Answer = tormela::widgets::MessageBoxes::Answer;
    QCOMPARE(boxes.ask(&parent, "Вопрос?", "Моя прога",
                       defaultButton == "Да" ? Answer::Yes : Answer::No),
             yes);
    QVERIFY(checked);
    QVERIFY(!QApplication::activeModalWidget());
}

void MessageBoxesTest::messageHasOneOkButton() {
    QWidget parent;
    parent.show();
    bool checked = false;
    whileOpen([&](QMessageBox* box) {
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QString("TORMELA")); // the application's name
        QCOMPARE(box->text(), QString("Дата рождения пуста!"));
        QCOMPARE(shownButtons(box), QStringList({"ОК"}));
        checked = true;
        buttonWithText(box, "ОК")->click();
    });
    tormela::widgets::QtMessageBoxes().inform(&parent, "Дата рождения пуста!");
    QVERIFY(checked);
}

void MessageBoxesTest::choiceAnswersWithTheButtonChosen_data() {
    QTest::addColumn<QString>("answer"); // a button's text, "Enter" or "Escape"
    QTest::addColumn<int>("chosen");
    QTest::newRow("the first") << "Исправить и добавить" << 0;
    QTest::newRow("the second") << "Добавить как есть" << 1;
    QTest::newRow("the last") << "Отмена" << 2;
    QTest::newRow("Enter: the first") << "Enter" << 0;
    QTest::newRow("Escape: the last") << "Escape" << 2;
}

void MessageBoxesTest::choiceAnswersWithTheButtonChosen() {
    QFETCH(QString, answer);
    QFETCH(int, chosen);
    const QStringList buttons{"Исправить и добавить", "Добавить как есть", "Отмена"};
    QWidget parent;
    parent.show();
    bool checked = false;
    whileOpen([&](QMessageBox* box) {
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QString("Картотека"));
        QCOMPARE(box->text(), QString("Опечатки?"));
        // A sorted copy, to match shownButtons. The list itself keeps its order, because the
        // answer is an index into it: "Отмена" is 2.
        QStringList sorted = buttons;
        sorted.sort();
        QCOMPARE(shownButtons(box), sorted);
        QCOMPARE(box->defaultButton(), buttonWithText(box, buttons.first()));
        checked = true;
        if (answer == "Enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            buttonWithText(box, answer)->click();
    });
    QCOMPARE(tormela::widgets::QtMessageBoxes().choose(&parent, "Опечатки?", "Картотека", buttons),
             chosen);
    QVERIFY(checked);
    QVERIFY(!QApplication::activeModalWidget());
}

TORMELA_QT_TEST_MAIN(QApplication, MessageBoxesTest)

#include "message_boxes_test.moc"
