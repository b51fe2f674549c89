// The marks in the input boxes: what each says after a Build, the one fix from the mark, the
// box's menu, the shortcut and the canvas's menu, and a Build that stays exactly as it was.
#include "widgets/input_slip_marks.h"

#include "core/build_command.h"
#include "gui/gui_texts.h"
#include "gui/startup.h"
#include "tests/support/fake_form.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "tests/support/recording_surface.h"
#include "widgets/canvas.h"
#include "widgets/figure_commands.h"
#include "widgets/main_window.h"
#include "widgets/window_commands.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

using tormela::InputPart;
using tormela::test::ScriptedMessageBoxes;
using tormela::widgets::MainWindow;

namespace {

constexpr const char* BoxNames[] = {"DateRoj", "Name_1", "Otch", "Fam"};

// The captions and messages of the core's Build of the same texts, as a form records them.
struct Built {
    QString dateCaption, namesCaption;
    QStringList messages;
};

Built coreBuild(const QStringList& texts) {
    tormela::test::FakeForm form;
    form.date = texts[0].toStdU16String();
    form.firstName = texts[1].toStdU16String();
    form.patronymic = texts[2].toStdU16String();
    form.surname = texts[3].toStdU16String();
    form.dateCaption = u"(none)";
    form.namesCaption = u"(none)";
    tormela::test::RecordingSurface surface;
    tormela::FigureState state;
    tormela::Build(form, surface, state);
    Built built{QString::fromStdU16String(form.dateCaption),
                QString::fromStdU16String(form.namesCaption),
                {}};
    for (const auto& event : form.events)
        if (event.kind == tormela::test::FakeForm::Event::Message)
            built.messages << tormela::gui::buildMessageText(event.message);
    return built;
}

QImage iconImage(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16)).toImage();
}

} // namespace

class InputSlipMarksTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sampleIsMarkedFromTheStart();
    void buildMarksEachBoxAndStaysTheSame_data();
    void buildMarksEachBoxAndStaysTheSame();
    void oneFixFromEveryPlace_data();
    void oneFixFromEveryPlace();
    void slipsWithoutAFixAreToldNotChanged();
    void aMarkFollowsItsBoxWhenEdited();
    void theWindowKeepsItsControls();
    void thePictureComesAfterTheFirstFrame();
    void laterMarksHaveThePictureAtOnce();

private:
    QLineEdit* box(int i) const { return m_window->findChild<QLineEdit*>(BoxNames[i]); }
    QAction* mark(int i) const { return m_window->slipMarks()->markOf(InputPart(i)); }
    QString label(const char* name) const { return m_window->findChild<QLabel*>(name)->text(); }
    void setTexts(const QStringList& texts) {
        for (int i = 0; i < 4; ++i)
            tormela::test::retype(box(i), texts[i]);
    }
    void build() {
        QTest::mouseClick(m_window->findChild<QPushButton*>("GetTormela"), Qt::LeftButton);
    }
    void pressFix() {
        m_window->activateWindow();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F,
                        Qt::ControlModifier | Qt::ShiftModifier);
    }
    QToolButton* markButton(int i) const {
        for (QToolButton* button : box(i)->findChildren<QToolButton*>())
            if (button->defaultAction() == mark(i))
                return button;
        return nullptr;
    }
    QMenu* boxMenu(int i) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                box(i)->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box(i), &event);
        return box(i)->findChild<QMenu*>();
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    ScriptedMessageBoxes m_boxes;
    tormela::test::ScriptedFileDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

void InputSlipMarksTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_boxes = {};
    m_window = std::make_unique<MainWindow>(m_boxes, m_folder->filePath("111.bmp"), m_dialogs);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void InputSlipMarksTest::cleanup() {
    m_window.reset();
    m_folder.reset();
}

// Month 15 does not exist: the sample says so quietly, before any Build and after it.
void InputSlipMarksTest::sampleIsMarkedFromTheStart() {
    QVERIFY(mark(0)->isVisible());
    QCOMPARE(box(0)->accessibleDescription(), QStringLiteral("месяц 15 — такого месяца нет"));
    QCOMPARE(mark(0)->toolTip(), box(0)->accessibleDescription());
    QVERIFY(markButton(0) && markButton(0)->isVisible());
    for (int i = 1; i < 4; ++i) {
        QVERIFY(!mark(i)->isVisible());
        QCOMPARE(box(i)->accessibleDescription(), QString());
    }
    QCOMPARE(label("Label5"), QString()); // nothing was built
    build();
    QCOMPARE(box(0)->accessibleDescription(), QStringLiteral("месяц 15 — такого месяца нет"));
    QVERIFY(m_boxes.shown.isEmpty());
}

void InputSlipMarksTest::buildMarksEachBoxAndStaysTheSame_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("look-alikes") << QStringList{"15.03.1985", "MAPИЯ", "ПETPOBHA", "ИBAHOBA"}
                                 << QStringList{"",
                                                "латинская M вместо русской М (1-я буква)\n"
                                                "латинская A вместо русской А (2-я буква)\n"
                                                "латинская P вместо русской Р (3-я буква)",
                                                "латинская E вместо русской Е (2-я буква)\n"
                                                "латинская T вместо русской Т (3-я буква)\n"
                                                "латинская P вместо русской Р (4-я буква)\n"
                                                "латинская O вместо русской О (5-я буква)\n"
                                                "латинская B вместо русской В (6-я буква)\n"
                                                "латинская H вместо русской Н (7-я буква)\n"
                                                "латинская A вместо русской А (8-я буква)",
                                                "латинская B вместо русской В (2-я буква)\n"
                                                "латинская A вместо русской А (3-я буква)\n"
                                                "латинская H вместо русской Н (4-я буква)\n"
                                                "латинская O вместо русской О (5-я буква)\n"
                                                "латинская B вместо русской В (6-я буква)\n"
                                                "латинская A вместо русской А (7-я буква)"};
    QTest::newRow("lower case and blanks")
        << QStringList{" 1.3.1985", "мария", "ПЕТРОВНА ", "ИВАНОВА  ПЕТРОВА"}
        << QStringList{"лишний пробел (1-й знак)\nдень 1 из одной цифры — нужно 01\n"
                       "месяц 3 из одной цифры — нужно 03",
                       "строчные буквы", "пробел в конце", "пробел внутри (8-я буква)"};
    QTest::newRow("separators and a date no calendar holds")
        << QStringList{"31/02/1985", "ЁЖ", "ЪЬ", "ЙОШКИНА-ОЛА"}
        << QStringList{"31 февраля 1985 года — такого дня нет\n«/» вместо точки (3-й знак)\n"
                       "«/» вместо точки (6-й знак)",
                       "", "", ""};
    QStringList digits;
    for (int i = 0; i < 12; ++i)
        digits << QStringLiteral("«%1» не из таблицы букв (%2-я буква)").arg(i % 10).arg(i + 2);
    QTest::newRow("a dozen lines, then how many more")
        << QStringList{"15.03.1985", "А01234567890123Б", "ЪЬ", "ВЕРА"}
        << QStringList{"", digits.join(u'\n') + "\n… и ещё: 2", "", ""};
    QTest::newRow("an empty date and an empty name: the Build's own messages")
        << QStringList{"", "АННА", "", "ИВАНОВА"} << QStringList{"", "", "", ""};
}

// Each box says its slips, the mark's tooltip is the box's description, and the captions and
// messages are those of the core's Build of the same texts.
void InputSlipMarksTest::buildMarksEachBoxAndStaysTheSame() {
    QFETCH(QStringList, texts);
    QFETCH(QStringList, descriptions);
    setTexts(texts);
    build();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(box(i)->accessibleDescription(), descriptions[i]);
        QCOMPARE(mark(i)->isVisible(), !descriptions[i].isEmpty());
        if (mark(i)->isVisible())
            QCOMPARE(mark(i)->toolTip(), descriptions[i]);
        QCOMPARE(box(i)->text(), texts[i]); // nothing changed behind the user's back
    }
    const Built built = coreBuild(texts);
    QStringList messages;
    for (const auto& shown : m_boxes.shown)
        messages << shown.text;
    QCOMPARE(messages, built.messages);
    if (built.dateCaption != u"(none)")
        QCOMPARE(label("Label5"), built.dateCaption);
    if (built.namesCaption != u"(none)")
        QCOMPARE(label("Label7"), built.namesCaption);
}

void InputSlipMarksTest::oneFixFromEveryPlace_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("a click on the mark") << "mark";
    QTest::newRow("the box's own menu") << "box menu";
    QTest::newRow("Ctrl+Shift+F") << "shortcut";
    QTest::newRow("the canvas's menu") << "canvas menu";
}

// The fix turns every box that has one into the intended text and builds again: the
// captions are then those of the intended person. Ctrl+Z in a box brings back what was typed.
void InputSlipMarksTest::oneFixFromEveryPlace() {
    QFETCH(QString, how);
    const QStringList typed{"1.3.1985 ", "MAPИЯ", "петровна", "ИBAHOBA "};
    const QStringList intended{"01.03.1985", "МАРИЯ", "ПЕТРОВНА", "ИВАНОВА"};
    setTexts(intended);
    build();
    const QString intendedDate = label("Label5"), intendedNames = label("Label7");
    setTexts(typed);
    build();
    QVERIFY(label("Label5") != intendedDate);
    QVERIFY(label("Label7") != intendedNames);
    m_boxes.shown.clear();

    if (how == "mark") {
        QToolButton* button = markButton(1);
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (how == "box menu") {
        QMenu* menu = boxMenu(2);
        QVERIFY(menu);
        QAction* fix = menu->findChild<QAction*>("fixInput");
        QVERIFY(fix && fix->isEnabled());
        QCOMPARE(fix->text(), QStringLiteral("Исправить ввод"));
        QCOMPARE(fix->shortcut(), tormela::widgets::fixInputShortcut());
        QVERIFY(menu->actions().size() > 2); // the box's own commands stay
        fix->trigger();
        menu->close();
    } else if (how == "shortcut") {
        pressFix();
    } else {
        QMenu* menu =
            m_window->windowCommands()->showMenu(m_window->canvas()->mapToGlobal(QPoint(9, 9)));
        QAction* fix = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Исправить ввод"))
                fix = action;
        QVERIFY(fix);
        QCOMPARE(fix->shortcut(), tormela::widgets::fixInputShortcut());
        fix->trigger();
        menu->close();
    }
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(box(i)->text(), intended[i]);
        QVERIFY(!mark(i)->isVisible());
        QCOMPARE(box(i)->accessibleDescription(), QString());
    }
    QCOMPARE(label("Label5"), intendedDate);
    QCOMPARE(label("Label7"), intendedNames);
    QVERIFY(m_boxes.shown.isEmpty());

    box(1)->setFocus();
    QTest::keyClick(box(1), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box(1)->text(), typed[1]);
}

// The sample's month 15 has no fix: the user is told which slips are theirs to mend, and
// neither the texts nor the figure change. With nothing at all, the same says so.
void InputSlipMarksTest::slipsWithoutAFixAreToldNotChanged() {
    pressFix();
    QCOMPARE(m_boxes.shown.size(), 1);
    QVERIFY2(m_boxes.shown[0].text.endsWith("\nдата: месяц 15 — такого месяца нет"),
             qPrintable(m_boxes.shown[0].text));
    QCOMPARE(box(0)->text(), QStringLiteral("25.15.2015"));
    QCOMPARE(label("Label5"), QString()); // no Build ran
    QMenu* menu = boxMenu(0);
    QVERIFY(!menu->findChild<QAction*>("fixInput")->isEnabled());
    menu->close();

    // A fixable slip beside one without a fix: the fix is made, the other stays marked.
    tormela::test::retype(box(0), "15.03.85");
    tormela::test::retype(box(1), "МАРИЯ ");
    m_boxes.shown.clear();
    pressFix();
    QVERIFY(m_boxes.shown.isEmpty());
    QCOMPARE(box(1)->text(), QStringLiteral("МАРИЯ"));
    QCOMPARE(box(0)->accessibleDescription(), QStringLiteral("год 85 из двух цифр — какой век?"));
    QCOMPARE(label("Label5"), QStringLiteral("15 03 0385"));

    tormela::test::retype(box(0), "15.03.1985");
    pressFix();
    QCOMPARE(m_boxes.shown.last().text, QStringLiteral("Во вводе нечего исправлять."));
}

// Mended by hand, a mark says what still stands or goes; a box gets no new mark before the
// next Build.
void InputSlipMarksTest::aMarkFollowsItsBoxWhenEdited() {
    setTexts({"15.03.1985", "MAPИЯ", "ПЕТРОВНА", "ИВАНОВА"});
    build();
    QVERIFY(mark(1)->isVisible());
    box(1)->setCursorPosition(1);
    QTest::keyClick(box(1), Qt::Key_Backspace);
    tormela::test::typeText(box(1), "М");
    QCOMPARE(box(1)->text(), QStringLiteral("МAPИЯ"));
    QCOMPARE(box(1)->accessibleDescription(),
             QStringLiteral("латинская A вместо русской А (2-я буква)\n"
                            "латинская P вместо русской Р (3-я буква)"));
    tormela::test::retype(box(1), "МАРИЯ");
    QVERIFY(!mark(1)->isVisible());
    QCOMPARE(box(1)->accessibleDescription(), QString());
    tormela::test::retype(box(2), "петровна");
    QVERIFY(!mark(2)->isVisible());
    build();
    QVERIFY(mark(2)->isVisible());
}

// The marks belong to the boxes and the menus to the box or the canvas: Form1 still has
// exactly its 23 controls with every mark shown and a box's menu open.
void InputSlipMarksTest::theWindowKeepsItsControls() {
    setTexts({"1.3.85", "мария", "ПETPOBHA", "ИВАНОВА "});
    build();
    for (int i = 0; i < 4; ++i)
        QVERIFY(markButton(i) && markButton(i)->isVisible());
    QMenu* menu = boxMenu(3);
    QVERIFY(menu && menu->isVisible());
    QCOMPARE(m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 23);
    menu->close();
}

// The sample's mark is in the first frame with its place, tooltip and description, and its
// picture, the style's warning icon, comes right after that frame, one for all the marks. The
// box's text stays where it was: only the mark's place changes.
void InputSlipMarksTest::thePictureComesAfterTheFirstFrame() {
    MainWindow window(m_boxes, m_folder->filePath("222.bmp"), m_dialogs);
    const auto markOf = [&](int i) { return window.slipMarks()->markOf(InputPart(i)); };
    QLineEdit* date = window.findChild<QLineEdit*>(BoxNames[0]);
    window.findChild<QLineEdit*>(BoxNames[1])->setFocus(); // no cursor blinking in the date
    QVERIFY(markOf(0)->isVisible());
    QCOMPARE(markOf(0)->toolTip(), QStringLiteral("месяц 15 — такого месяца нет"));
    QCOMPARE(date->accessibleDescription(), markOf(0)->toolTip());

    window.show();
    QVERIFY(window.windowHandle());
    bool pictureInFirstFrame = true;
    QImage firstFrame;
    // Watching the window after the marks, this runs right after its first exposure and
    // before what the marks asked for there.
    tormela::gui::callOnceShown(window.windowHandle(), [&] {
        pictureInFirstFrame = !markOf(0)->icon().isNull();
        firstFrame = date->grab().toImage();
    });
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!firstFrame.isNull());
    QVERIFY(!pictureInFirstFrame);
    QTRY_VERIFY(!markOf(0)->icon().isNull());

    const QIcon style = date->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, date);
    QCOMPARE(iconImage(markOf(0)->icon()), iconImage(style));
    for (int i = 1; i < 4; ++i)
        QCOMPARE(markOf(i)->icon().cacheKey(), markOf(0)->icon().cacheKey());

    QToolButton* button = nullptr;
    for (QToolButton* candidate : date->findChildren<QToolButton*>())
        if (candidate->defaultAction() == markOf(0))
            button = candidate;
    QVERIFY(button && button->isVisible());
    const QImage later = date->grab().toImage();
    QCOMPARE(later.size(), firstFrame.size());
    const qreal ratio = later.devicePixelRatio();
    const QRect place(button->geometry().topLeft() * ratio, button->geometry().size() * ratio);
    int changedInPlace = 0;
    for (int y = 0; y < later.height(); ++y)
        for (int x = 0; x < later.width(); ++x) {
            const bool same = later.pixel(x, y) == firstFrame.pixel(x, y);
            if (place.contains(x, y))
                changedInPlace += same ? 0 : 1;
            else
                QVERIFY2(same, qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    QVERIFY(changedInPlace > 0);
}

// Once the picture has come, a mark shown later has it as it appears, and so do the marks of
// boxes already on the screen.
void InputSlipMarksTest::laterMarksHaveThePictureAtOnce() {
    QTRY_VERIFY(!mark(0)->icon().isNull());
    setTexts({"15.03.1985", "мария", "ПЕТРОВНА", "ИВАНОВА"});
    build();
    QVERIFY(mark(1)->isVisible());
    QCOMPARE(mark(1)->icon().cacheKey(), mark(0)->icon().cacheKey());

    tormela::widgets::InputSlipMarks marks({box(0), box(1), box(2), box(3)}, nullptr);
    marks.markAll();
    QVERIFY(marks.markOf(InputPart::FirstName)->isVisible());
    QCOMPARE(iconImage(marks.markOf(InputPart::FirstName)->icon()), iconImage(mark(0)->icon()));
}

TORMELA_QT_TEST_MAIN(QApplication, InputSlipMarksTest)

#include "input_slip_marks_test.moc"
