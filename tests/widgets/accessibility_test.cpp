// Accessible names and the canvas's description, and the window worked by keyboard alone.
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/canvas.h"
#include "widgets/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using tormela::test::ScriptedMessageBoxes;
using Shown = ScriptedMessageBoxes::Shown;

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind) : QStringLiteral("(no interface)");
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_window.reset(); }
    void controlsHaveAccessibleNames_data();
    void controlsHaveAccessibleNames();
    void canvasDescribesTheFigure_data();
    void canvasDescribesTheFigure();
    void canvasSaysWhenItIsCleared();
    void keyboardAloneBuildsAndSaves();

private:
    QWidget* control(const QString& name) const { return m_window->findChild<QWidget*>(name); }

    QTemporaryDir m_folder;
    ScriptedMessageBoxes m_boxes;
    std::unique_ptr<tormela::widgets::MainWindow> m_window;
};

void AccessibilityTest::init() {
    m_boxes = {};
    m_window =
        std::make_unique<tormela::widgets::MainWindow>(m_boxes, m_folder.filePath("111.bmp"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void AccessibilityTest::controlsHaveAccessibleNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("DateRoj") << "DateRoj"
                             << "Дата рождения в формате ДД.ММ.ГГГГ через точку";
    QTest::newRow("Name_1") << "Name_1"
                            << "Имя - вводить без пробелов большими буквами";
    QTest::newRow("Otch") << "Otch"
                          << "Отчество";
    QTest::newRow("Fam") << "Fam"
                         << "Фамилия";
    QTest::newRow("GetTormela") << "GetTormela"
                                << "Построить нумерологическую тормелу";
    QTest::newRow("SavePic") << "SavePic"
                             << "Сохранить Тормелу в картинку и выйти из программы";
    QTest::newRow("Picture1") << "Picture1"
                              << "Тормела";
}

void AccessibilityTest::controlsHaveAccessibleNames() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QCOMPARE(accessibleText(this->control(control), QAccessible::Name), name);
    if (auto* box = qobject_cast<QLineEdit*>(this->control(control))) {
        const auto labels = m_window->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [&](QLabel* l) { return l->buddy() == box; }));
    }
}

void AccessibilityTest::canvasDescribesTheFigure_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("description");
    QTest::newRow("joins and a loop")
        << QStringList{"25.12.2015", "А", "Б", "В"}
        << "Тормела: кольца 1–9; штрих 2–5, штрих 5–1, штрих 1–2, петля у 2, штрих 2–3";
    QTest::newRow("empty date") << QStringList{"", "А", "Б", "В"} << "Тормела: только кольца 1–9";
    QTest::newRow("nothing but zeros")
        << QStringList{"0.0.0", "", "Б", "В"} << "Тормела: только кольца 1–9";
}

void AccessibilityTest::canvasDescribesTheFigure() {
    QFETCH(QStringList, texts);
    QFETCH(QString, description);
    const char* boxes[] = {"DateRoj", "Name_1", "Otch", "Fam"};
    for (int i = 0; i < 4; ++i)
        static_cast<QLineEdit*>(control(boxes[i]))->setText(texts[i]);
    QTest::mouseClick(control("GetTormela"), Qt::LeftButton);
    QCOMPARE(accessibleText(control("Picture1"), QAccessible::Description), description);
}

void AccessibilityTest::canvasSaysWhenItIsCleared() {
    QCOMPARE(accessibleText(control("Picture1"), QAccessible::Description),
             QStringLiteral("Холст пуст"));
    QTest::mouseClick(control("GetTormela"), Qt::LeftButton);
    QVERIFY(accessibleText(control("Picture1"), QAccessible::Description)
                .startsWith("Тормела: кольца"));
    QTest::mouseClick(control("SavePic"), Qt::LeftButton); // answered No: cleared
    QCOMPARE(accessibleText(control("Picture1"), QAccessible::Description),
             QStringLiteral("Холст пуст"));
}

void AccessibilityTest::keyboardAloneBuildsAndSaves() {
    auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    QCOMPARE(QApplication::focusWidget(), control("Name_1"));
    press(Qt::Key_End);
    tormela::test::typeText(QApplication::focusWidget(), QStringLiteral("Я"));
    press(Qt::Key_Tab); // DateRoj
    press(Qt::Key_End);
    press(Qt::Key_Backspace);
    tormela::test::typeText(QApplication::focusWidget(), QStringLiteral("6"));
    press(Qt::Key_Tab); // Otch
    press(Qt::Key_Tab); // Fam
    press(Qt::Key_Tab); // GetTormela
    QCOMPARE(QApplication::focusWidget(), control("GetTormela"));
    press(Qt::Key_Space);
    QCOMPARE(static_cast<QLabel*>(control("Label5"))->text(), QStringLiteral("25 15 2016"));
    QVERIFY(static_cast<QLabel*>(control("Label7"))->text().startsWith(QStringLiteral("13166 ")));
    press(Qt::Key_Tab); // Picture1
    press(Qt::Key_Tab); // SavePic
    QCOMPARE(QApplication::focusWidget(), control("SavePic"));
    press(Qt::Key_Space);
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown[0].kind, Shown::Ask);
}

TORMELA_QT_TEST_MAIN(QApplication, AccessibilityTest)

#include "accessibility_test.moc"
