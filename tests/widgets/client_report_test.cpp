// The report for a client, from the canvas's menu and the explanation window, read back with
// poppler: the figure's page as vectors, the whole explanation as text, the register's note
// for a kept person; the printed pages the same as the file's; long inputs and a long note
// cut, and said so.
#include "gui/client_report.h"

#include "gui/gui_texts.h"
#include "people/people_register.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "widgets/canvas.h"
#include "widgets/explanation_window.h"
#include "widgets/figure_commands.h"
#include "widgets/main_window.h"
#include "widgets/register_commands.h"
#include "widgets/report_commands.h"
#include "widgets/widget_texts.h"
#include "widgets/window_commands.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using tormela::gui::Person;
using tormela::test::ScriptedFileDialogs;
using tormela::test::ScriptedMessageBoxes;
using Shown = ScriptedMessageBoxes::Shown;

namespace {

const Person Sidorov{"25.15.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"};
const QString Note = "Просила отчёт к пятнице.\nПовторная встреча в мае.";

// A note of words, the given length in UTF-16 units, ending in the given text.
QString noteOfLength(qsizetype length, const QString& end) {
    return QStringLiteral("запись ").repeated(length).left(length - end.size()) + end;
}

// A note of the given number of lines, the last one given.
QString noteOfLines(qsizetype lines, const QString& last) {
    return QStringLiteral("строка\n").repeated(lines - 1) + last;
}

} // namespace

class ClientReportTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandIsInTheMenuAndNeedsAFigure();
    void fileAndPrintAreTheSamePages_data();
    void fileAndPrintAreTheSamePages();
    void longInputsAreCutAndSaySo();
    void headingsAreCutBetweenCharacters_data();
    void headingsAreCutBetweenCharacters();
    void failureNamesTheFileAndTheReason();

private:
    void makeWindow();
    // The report written by Ctrl+Shift+R in the main window; printed to a file by Ctrl+P in
    // the explanation window.
    void saveFromTheCanvas(const QString& path);
    void printFromTheExplanation(const QString& path);
    QString path(const QString& name) const { return m_folder->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_folder;
    ScriptedMessageBoxes m_boxes;
    ScriptedFileDialogs m_dialogs;
    std::unique_ptr<tormela::widgets::MainWindow> m_window;
    std::unique_ptr<tormela::widgets::RegisterCommands> m_register;
    std::unique_ptr<tormela::widgets::ReportCommands> m_report;
};

void ClientReportTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_boxes = {};
    m_dialogs = {};
}

void ClientReportTest::makeWindow() {
    m_window = std::make_unique<tormela::widgets::MainWindow>(m_boxes, path("111.bmp"), m_dialogs);
    m_register = std::make_unique<tormela::widgets::RegisterCommands>(*m_window, m_boxes, m_dialogs,
                                                                      path("people.sqlite"));
    m_report = std::make_unique<tormela::widgets::ReportCommands>(
        *m_window, m_boxes, m_dialogs,
        [this](const Person& person) { return m_register->noteOf(person); });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void ClientReportTest::cleanup() {
    m_report.reset();
    m_register.reset();
    m_window.reset();
    m_folder.reset();
}

void ClientReportTest::saveFromTheCanvas(const QString& path) {
    m_dialogs.saveName = path;
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R,
                    Qt::ControlModifier | Qt::ShiftModifier);
}

void ClientReportTest::printFromTheExplanation(const QString& path) {
    m_window->commands()->explain();
    auto* explanation = m_window->commands()->explanationWindow();
    QVERIFY(explanation);
    QVERIFY(explanation->findChild<QPushButton*>("SaveReport"));
    QVERIFY(QTest::qWaitForWindowActive(explanation));
    m_dialogs.printToFile = path;
    explanation->browser()->setFocus();
    // A button's shortcut clicks it a moment later, as a click would show it pressed.
    const int asked = m_dialogs.printersAsked;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE(m_dialogs.printersAsked, asked + 1);
    m_dialogs.printToFile.clear();
}

void ClientReportTest::commandIsInTheMenuAndNeedsAFigure() {
    makeWindow();
    QAction* action = m_report->reportAction();
    QVERIFY(m_window->windowCommands()->actions().contains(action));
    QCOMPARE(action->text(), QStringLiteral("Отчёт для клиента…"));
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    QVERIFY(m_window->canvas()->toolTip().contains(action->text()));
    // No figure yet: said so, nothing asked.
    saveFromTheCanvas(path("report.pdf"));
    QCOMPARE(m_boxes.shown,
             (QList<Shown>{{Shown::Inform, tormela::widgets::texts::noFigureMessage(), {}}}));
    QVERIFY(m_dialogs.suggestedPaths.isEmpty());
    QVERIFY(!QFile::exists(path("report.pdf")));
}

void ClientReportTest::fileAndPrintAreTheSamePages_data() {
    using tormela::gui::cutText;
    using tormela::gui::ReportNoteCharacters;
    using tormela::gui::ReportNoteLines;
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("shown"); // in the text, its spaces and line breaks as one space
    QTest::addColumn<QString>("left");  // nowhere in the text
    // One character in two units; the report's fonts have no glyph for it, so the text read
    // back leaves it out, and shows a half of it as U+FFFD.
    const QString pair = QStringLiteral("\U0001F600");
    const QString half = QString(QChar(0xFFFD));
    const QString total = QStringLiteral("(всего");
    QTest::newRow("a person kept with a note")
        << true << Note << 3 << QStringLiteral("Повторная встреча в мае.") << total;
    QTest::newRow("a person not kept")
        << false << Note << 3 << QStringLiteral("Повторная встреча в мае.") << total;
    QTest::newRow("a note at the length limit, whole")
        << true << noteOfLength(ReportNoteCharacters, " КОНЕЦ") << 4 << QStringLiteral("КОНЕЦ")
        << total;
    QTest::newRow("a note over the length limit, cut")
        << true << noteOfLength(ReportNoteCharacters, " КОНЕЦ") + "ХВОСТ" << 4
        << cutText("КОНЕЦ", ReportNoteCharacters + 5) << QStringLiteral("ХВОСТ");
    QTest::newRow("a pair ending at the length limit, whole")
        << true << noteOfLength(ReportNoteCharacters, " КОНЕЦ" + pair) << 4
        << QStringLiteral("КОНЕЦ") << total;
    QTest::newRow("a pair across the length limit, left out whole")
        << true << noteOfLength(ReportNoteCharacters + 1, " КОНЕЦ" + pair) << 4
        << cutText("КОНЕЦ", ReportNoteCharacters + 1) << half;
    QTest::newRow("a note at the line limit, whole")
        << true << noteOfLines(ReportNoteLines, "КОНЕЦ") << 6 << QStringLiteral("строка КОНЕЦ")
        << total;
    QTest::newRow("a note at the line limit and a final line break, whole")
        << true << noteOfLines(ReportNoteLines, "КОНЕЦ\r\n") << 6 << QStringLiteral("строка КОНЕЦ")
        << total;
    QTest::newRow("a note at the length limit and a final line break, whole")
        << true << noteOfLength(ReportNoteCharacters, " КОНЕЦ") + "\n"
        << 4 << QStringLiteral("КОНЕЦ") << total;
    QTest::newRow("a note over the line limit, cut")
        << true << noteOfLines(ReportNoteLines + 1, "ХВОСТ") << 6
        << cutText("строка", ReportNoteLines * 7 + 5) << QStringLiteral("ХВОСТ");
}

void ClientReportTest::fileAndPrintAreTheSamePages() {
    QFETCH(bool, kept);
    QFETCH(QString, note);
    QFETCH(int, pages);
    QFETCH(QString, shown);
    QFETCH(QString, left);
    if (kept) {
        tormela::people::PeopleRegister people(path("people.sqlite"));
        QVERIFY(people.open());
        const auto added = people.add(Sidorov);
        QVERIFY(added);
        QVERIFY(people.setNote(added.value.id, note));
    }
    makeWindow();
    m_window->openPerson(Sidorov);
    saveFromTheCanvas(path("отчёт")); // the extension is added
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(m_boxes.shown.value(0).text));
    QCOMPARE(m_dialogs.suggestedPaths.size(), 1);
    QVERIFY2(m_dialogs.suggestedPaths[0].endsWith("/СИДОРОВ ИВАН ПЕТРОВИЧ 25.15.2015 отчёт.pdf"),
             qPrintable(m_dialogs.suggestedPaths[0]));
    const QString file = path("отчёт.pdf");
    printFromTheExplanation(path("printed.pdf"));
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(m_boxes.shown.value(0).text));
    QCOMPARE(m_dialogs.printedDocuments, QStringList{"СИДОРОВ ИВАН ПЕТРОВИЧ 25.15.2015 отчёт"});

    const auto info = tormela::test::pdfInfo(file);
    QCOMPARE(info.pages, pages); // the figure's page, two of the explanation, the note's
    QVERIFY(qAbs(info.pageSizePoints.width() - 595.28) < 1 &&
            qAbs(info.pageSizePoints.height() - 841.89) < 1);
    const QString text = tormela::test::pdfText(file);
    QCOMPARE(tormela::test::pdfText(path("printed.pdf")), text);
    QCOMPARE(tormela::test::pdfInfo(path("printed.pdf")).pages, info.pages);
    // clang-format off
    for (const QString& expected : {
             // The figure's page: the inputs and captions.
             QStringLiteral("ИВАН"), QStringLiteral("25 15 2015"),
             QStringLiteral("1316 86297317 1157973"),
             // Each character with its digit, the sequence, the pairs, the elements.
             QStringLiteral("«И» → 1"), QStringLiteral("«.» → разделитель даты"),
             QStringLiteral("«Ч» → 7"), QStringLiteral("251520151316862973171157973"),
             QStringLiteral("25 51 15 52 (20) (01) 15 51 13 31 16 68"),
             QStringLiteral("штрих 2–5 — пар: 2; дата «25»; дата «52»"),
             QStringLiteral("петля у 1 — пар: 1; фамилия «СИ»"),
         })
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
    // clang-format on
    QVERIFY(text.contains(tormela::gui::reportPageNumber(pages, pages)));
    QCOMPARE(text.contains("Заметка из картотеки"), kept);
    QVERIFY2(text.simplified().contains(shown) == kept, qPrintable(text.right(300)));
    QVERIFY(!text.contains(left));
    QVERIFY(!text.contains(tormela::gui::reportCutNote().left(20)));

    // The figure as vectors: no image in the file, strokes where the canvas has them.
    QCOMPARE(tormela::test::pdfImageCount(file), 0);
    constexpr int Dpi = 100;
    const QImage page = tormela::test::pdfPageImage(file, Dpi);
    const auto at = [&](qreal x, qreal y) { return tormela::test::pagePixelOfTwips({x, y}, Dpi); };
    QVERIFY(tormela::test::darkNear(page, at(4000, 2500)));  // 2–5
    QVERIFY(tormela::test::darkNear(page, at(2500, 2500)));  // 1–5
    QVERIFY(!tormela::test::darkNear(page, at(8500, 8500))); // nothing drawn there
}

void ClientReportTest::longInputsAreCutAndSaySo() {
    makeWindow();
    const QString longName = QString("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ").repeated(625); // 20,000
    m_window->openPerson({"25.12.2015", longName, "ПЕТРОВИЧ", "СИДОРОВ"});
    m_boxes.shown.clear();
    saveFromTheCanvas(path("long.pdf"));
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(m_boxes.shown.value(0).text));
    const int pages = tormela::test::pdfInfo(path("long.pdf")).pages;
    // Every character listed would take some 400 pages.
    QVERIFY2(pages >= 2 && pages <= 12, qPrintable(QString::number(pages)));
    const QString text = tormela::test::pdfText(path("long.pdf"));
    QVERIFY2(text.simplified().contains(tormela::gui::reportCutNote().simplified().left(40)),
             qPrintable(text.left(2000)));
    QVERIFY(text.contains(tormela::gui::moreCharactersLine(19900)));
    QVERIFY(text.simplified().contains(QStringLiteral("(всего 20023)")));
}

void ClientReportTest::headingsAreCutBetweenCharacters_data() {
    // The title and the headings show 200 units of each input; a character in two units is
    // kept or left out whole, never half of it (read back as U+FFFD).
    QTest::addColumn<QString>("surname");
    const QString pair = QStringLiteral("\U0001F600");
    QTest::newRow("a pair across the limit") << QString(199, u'С') + pair + QStringLiteral("ХВОСТ");
    QTest::newRow("a pair ending at the limit")
        << QString(198, u'С') + pair + QStringLiteral("ХВОСТ");
}

void ClientReportTest::headingsAreCutBetweenCharacters() {
    QFETCH(QString, surname);
    makeWindow();
    m_window->openPerson({"25.12.2015", "ИВАН", "ПЕТРОВИЧ", surname});
    m_boxes.shown.clear();
    saveFromTheCanvas(path("heading.pdf"));
    QVERIFY2(m_boxes.shown.isEmpty(), qPrintable(m_boxes.shown.value(0).text));
    const QString text = tormela::test::pdfText(path("heading.pdf")).simplified();
    const QString total = QStringLiteral("… (всего %1)").arg(surname.size());
    QVERIFY2(text.contains(QString(10, u'С')) && text.contains(total), qPrintable(text.left(2000)));
    const qsizetype half = text.indexOf(QChar(0xFFFD));
    QVERIFY2(half < 0, qPrintable(text.mid(half - 20, 40)));
    QVERIFY(!text.contains(QStringLiteral("ХВОСТ")));
}

void ClientReportTest::failureNamesTheFileAndTheReason() {
    makeWindow();
    m_window->openPerson(Sidorov);
    m_boxes.shown.clear();
    saveFromTheCanvas(path("нет папки/отчёт.pdf"));
    QCOMPARE(
        m_boxes.shown,
        (QList<Shown>{{Shown::Inform,
                       tormela::gui::writeFailureMessage(path("нет папки/отчёт.pdf"),
                                                         tormela::gui::systemErrorReason(ENOENT)),
                       {}}}));
}

TORMELA_QT_TEST_MAIN(QApplication, ClientReportTest)
#include "client_report_test.moc"
