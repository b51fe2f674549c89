// The real tormela-render executable: captions, exit status, SVG elements, pixels that
// match the window's canvas, and a CSV batch.
#include "cli/batch.h"
#include "core/build_command.h"
#include "core/input_slips.h"
#include "gui/figure_export.h"
#include "gui/gui_texts.h"
#include "tests/support/fake_form.h"
#include "tests/support/qt_test_main.h"
#include "tests/support/qt_test_support.h"
#include "tests/support/recording_surface.h"
#include "widgets/canvas.h"
#include "widgets/main_window.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <atomic>
#include <memory>
#include <thread>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using tormela::test::RecordingSurface;

namespace {

using Run = tormela::test::RenderRun;
using tormela::test::runRenderer;

// The renderer's stderr without the warnings on slips in the inputs and their summary, for
// the tests whose inputs hold slips that are not what they test.
QString withoutSlipWarnings(const QString& err) {
    // Splits and joins at the same character with empty pieces kept, so the final line break
    // survives and a test can compare the rest exactly.
    QStringList kept;
    for (const QString& line : err.split(u'\n')) {
        // The blank after the colon matters: a batch's summary says «предупреждением: 2», which
        // does not match, and so it is kept.
        if (!line.contains(QStringLiteral("предупреждение: ")) &&
            !line.contains(QStringLiteral("tormela-render: Опечатки в строках: ")))
            kept << line;
    }
    return kept.join(u'\n');
}

// The order of texts throughout these tests is date, name, patronymic, surname; all four have to
// be there, since they are taken by index.
QStringList personArguments(const QStringList& texts) {
    return {"--date",       texts[0], "--name",    texts[1],
            "--patronymic", texts[2], "--surname", texts[3]};
}

// The SVG's drawing elements as "circle x y r" / "line x1 y1 x2 y2", after the background.
QStringList svgElements(const QString& path, QString* title, QString* desc) {
    // Works as a flat list in document order, so that one comparison checks the elements, their
    // coordinates and their order together. A file that does not open gives a list that no
    // expected one equals, and the test fails with that text in view.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"cannot open"};
    QXmlStreamReader xml(&file);
    QStringList elements;
    while (!xml.atEnd()) {
        // Closing tags, text and white space are passed over; nesting is not recorded.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        const QString name = xml.name().toString();
        if (name == u"svg") {
            elements << QStringLiteral("svg %1 %2 %3")
                            .arg(a.value("width"), a.value("height"), a.value("viewBox"));
        } else if (name == u"title") {
            *title = xml.readElementText();
        } else if (name == u"desc") {
            *desc = xml.readElementText();
        } else if (name == u"rect") {
            elements << QStringLiteral("rect");
        } else if (name == u"circle") {
            elements << QStringLiteral("circle %1 %2 %3")
                            .arg(a.value("cx"), a.value("cy"), a.value("r"));
        } else if (name == u"line") {
            elements << QStringLiteral("line %1 %2 %3 %4")
                            .arg(a.value("x1"), a.value("y1"), a.value("x2"), a.value("y2"));
        }
    }
    // A parse error also ends the loop, with the elements read so far in the list. Without this
    // entry a file broken after its last element would compare as equal.
    if (xml.hasError())
        elements << QStringLiteral("XML error: %1").arg(xml.errorString());
    return elements;
}

// The same description from the core's Build on a recording surface: every drawing of the
// whole walk, each distinct one once where it is first drawn (a segment drawn the other way
// round is the same one).
QStringList expectedElements(const QStringList& texts) {
    tormela::test::FakeForm form;
    form.date = texts[0].toStdU16String();
    form.firstName = texts[1].toStdU16String();
    form.patronymic = texts[2].toStdU16String();
    form.surname = texts[3].toStdU16String();
    RecordingSurface surface;
    tormela::FigureState state;
    tormela::Build(form, surface, state);
    // The frame the renderer writes before the drawing: 601 pixels a side, and a viewBox of 9015 =
    // 601 × 15 units, so the coordinates of the surface can stand in the SVG unscaled.
    QStringList elements = {"svg 601 601 0 0 9015 9015", "rect"};
    QSet<QString> drawn;
    for (const auto& op : surface.Drawings()) {
        QString element, reversed;
        if (const auto* c = std::get_if<tormela::test::CircleOp>(&op)) {
            // A circle has no direction, so both descriptions are the same and the test below asks
            // the same question twice.
            element = reversed =
                QStringLiteral("circle %1 %2 %3").arg(c->x).arg(c->y).arg(c->radius);
        } else if (const auto* l = std::get_if<tormela::test::LineOp>(&op)) {
            element =
                QStringLiteral("line %1 %2 %3 %4").arg(l->x1).arg(l->y1).arg(l->x2).arg(l->y2);
            reversed =
                QStringLiteral("line %1 %2 %3 %4").arg(l->x2).arg(l->y2).arg(l->x1).arg(l->y1);
        }
        // The nine rings come first and are never met again: a loop lies at an anchor.
        if (drawn.contains(element) || drawn.contains(reversed))
            continue;
        // Only the direction first drawn is stored. A later 3 4 1 2 is still caught after 1 2 3 4,
        // because its reversed form is looked up too.
        drawn.insert(element);
        elements << element;
    }
    return elements;
}

// The renderer run by the shell, for what QProcess cannot set up: a closed stream, bytes
// that are not UTF-8, a terminal. The script sees the renderer as $R.
Run runShell(const QString& script) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The renderer's path goes in through the environment, not into the script's text, so a script
    // writes "$R" and a path with blanks needs no further quoting.
    environment.insert("R", qEnvironmentVariable("TORMELA_RENDER"));
    process.setProcessEnvironment(environment);
    process.start("sh", {"-c", script});
    Run run;
    // A shell that does not start, or is not done within a minute, gives a Run that nothing was
    // filled in.
    if (!process.waitForFinished(60000))
        return run;
    // After a crash exitCode() means nothing, so -1 stands for it: no test here expects that
    // status, and a crash cannot pass for an orderly failure with status 1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The reference for the pixel tests: the program's own window in this process, filled in and
// clicked as a user would. The box names are in the order of texts, and findChild looks them up by
// object name, so renaming a box in the window breaks this. The conversion gives both sides of a
// comparison one pixel format.
QImage windowCanvas(const QStringList& texts) {
    tormela::test::ScriptedMessageBoxes boxes;
    tormela::test::ScriptedFileDialogs dialogs;
    tormela::widgets::MainWindow window(boxes, QString(), dialogs);
    const char* boxNames[] = {"DateRoj", "Name_1", "Otch", "Fam"};
    for (int i = 0; i < 4; ++i)
        window.findChild<QLineEdit*>(boxNames[i])->setText(texts[i]);
    window.findChild<QPushButton*>("GetTormela")->click();
    return window.canvas()->image().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class RenderCliTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and before each row of its data, so every row starts with an empty
    // folder. Replacing the pointer destroys the earlier QTemporaryDir, which removes its folder
    // and what the last row left there.
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    // A slot ending in _data fills the table for the slot without that ending, which then runs
    // once per row and takes its values with QFETCH by column name.
    void onePerson_data();
    void onePerson();
    void svgHoldsEachDrawnElementOnce_data();
    void svgHoldsEachDrawnElementOnce();
    void rasterMatchesTheWindowCanvas_data();
    void rasterMatchesTheWindowCanvas();
    void pdfIsTheSaveAsPage();
    void usageErrors_data();
    void usageErrors();
    void repeatedOptionsAreUsageErrors_data();
    void repeatedOptionsAreUsageErrors();
    void unwritableOutputFailsWithoutAFile();
    void batchDrawsGoodRowsAndReportsBadOnes();
    void numberedAndNamedRowsNeverShareAFile();
    void batchOnManyThreadsEqualsOneThread();
    void hostileArgumentsFollowTheRules();
    void hostileCsvFieldsFollowTheRules();
    void badCsvRowsAreReportedAndTheOthersDrawn();
    void unreadableCsvFiles_data();
    void unreadableCsvFiles();
    void hundredThousandRows();
    void spreadsheetFiles_data();
    void spreadsheetFiles();
    void columnNamedTwiceRefusesTheFile();
    void endlessOrHugeRecordsAreRefusedByTheirLine();
    void argumentsAreTheProgramsOwn_data();
    void argumentsAreTheProgramsOwn();
    void noArgumentsPrintsTheUsage();
    void captionsThatCannotBeWrittenFail_data();
    void captionsThatCannotBeWrittenFail();
    void outputsThatAreNotFilesAreLeftAlone();
    void outputNamesThatCannotRoundTripAreRefused();
    void echoedNamesShowControlCharacters();
    void namesDifferingInCaseAreTwoFiles();
    void manyJobsOnFewRows();
    void threadsNeverOutnumberTheRows();
    void pngCompressionKeepsToTheJobs_data();
    void pngCompressionKeepsToTheJobs();
    void byteOrderMarksAtTheStartAreText_data();
    void byteOrderMarksAtTheStartAreText();
    void pngIsAPaletteImageWithTheInputs();
    void progressOnATerminalIsOneLine();
    void slipsWarnOrFailUnderStrict_data();
    void slipsWarnOrFailUnderStrict();
    void batchCountsSlipsByKind();
    void batchCountsEachLetterOfARunByItsKind();

private:
    // Only joins the names: nothing is made on disk, so a test can also name files that must not
    // exist.
    QString path(const QString& name) const { return m_folder->filePath(name); }
    // Writes people.csv into the test's folder and returns its path; empty on failure.
    QString writeCsv(const QByteArray& bytes) const {
        // The name is fixed and opening truncates, so a second call in one test replaces the first
        // file. The QFile closes on return, which puts the bytes on disk before the renderer
        // starts.
        QFile file(path("people.csv"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }
    // Hidden entries are not listed, nor are FIFOs and broken links, which need QDir::System; the
    // test that makes those lists the folder itself.
    QStringList folderEntries() const {
        return QDir(m_folder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    std::unique_ptr<QTemporaryDir> m_folder;
};

// The columns are what a caller of the program sees: the exit status, the captions on standard
// output and the messages on standard error, each compared whole.
void RenderCliTest::onePerson_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // The digits expected throughout are the letter's place in the 33-letter alphabet, with Ё
    // seventh, counted round in nines: А, Б, В give 1, 2, 3, and Н, the 15th, gives 15 - 9 = 6.
    QTest::newRow("complete") << QStringList{"25.12.2015", "А", "Б", "В"} << 0
                              << "25 12 2015\n1 2 3\n"
                              << "";
    // Incomplete names are a warning and not a failure: the status is 0 and the figure is drawn,
    // but the names' caption is an empty line. Month 15 is a slip that changes nothing in the
    // date's caption.
    QTest::newRow("incomplete names")
        << QStringList{"25.15.2015", "ИВАН", "", "СИДОРОВ"} << 0 << "25 15 2015\n\n"
        << "tormela-render: предупреждение: дата: месяц 15 — такого месяца нет\n"
           "tormela-render: " +
               tormela::gui::buildMessageText(tormela::BuildMessage::IncompleteNames) + "\n";
    // An empty date stops the Build: status 1, no captions at all, and no slip line, since nothing
    // was typed that could hold one.
    QTest::newRow("empty date")
        << QStringList{"", "А", "Б", "В"} << 1 << ""
        << "tormela-render: " + tormela::gui::buildMessageText(tormela::BuildMessage::EmptyDate) +
               "\n";
    // Here the slip is reported first and the Build's own message after it.
    QTest::newRow("date without full stops")
        << QStringList{"25122015", "А", "Б", "В"} << 1 << ""
        << "tormela-render: предупреждение: дата: «25122015» — не в виде ДД.ММ.ГГГГ\n"
           "tormela-render: " +
               tormela::gui::buildMessageText(tormela::BuildMessage::DateFormat) + "\n";
    // The month's caption is the last two characters typed up to there without the full stops, the
    // year's the last four: " 12" gives "12", and " 123 " gives "123 ". A blank in a name stands
    // for 789, so names of one blank each still count as filled in.
    QTest::newRow("blanks kept")
        << QStringList{" 1.2.3 ", " ", " ", " "} << 0 << " 1 12 123 \n789 789 789\n"
        << "tormela-render: предупреждение: дата: лишний пробел (1-й знак)\n"
           "tormela-render: предупреждение: дата: день 1 из одной цифры — нужно 01\n"
           "tormela-render: предупреждение: дата: месяц 2 из одной цифры — нужно 02\n"
           "tormela-render: предупреждение: дата: год 3 — нужны четыре цифры\n"
           "tormela-render: предупреждение: дата: лишний пробел (7-й знак)\n"
           "tormela-render: предупреждение: имя: только пробелы\n"
           "tormela-render: предупреждение: отчество: только пробелы\n"
           "tormela-render: предупреждение: фамилия: только пробелы\n";
}

void RenderCliTest::onePerson() {
    QFETCH(QStringList, texts);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString output = path(QStringLiteral("%1.svg").arg(QTest::currentDataTag()));
    // The same inputs run first for captions alone and then with a file: asking for a file must
    // change neither the texts nor the status.
    for (const QStringList& extra : {QStringList{}, QStringList{"--output", output}}) {
        const Run run = runRenderer(personArguments(texts) + extra);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
    }
    // A file is there exactly when the status is 0. It can come from the second run only, since
    // the first one was given no path.
    QCOMPARE(QFile::exists(output), exitCode == 0);
}

void RenderCliTest::svgHoldsEachDrawnElementOnce_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("joins and a loop") << QStringList{"25.12.2015", "А", "Б", "В"};
    // Repeated digits make the walk go over segments and loops it has drawn already, in both
    // directions, which is what the leaving out of duplicates has to handle.
    QTest::newRow("repeated pairs") << QStringList{"11.11.1111", "АААБ", "БА", "ЯЯ"};
    QTest::newRow("incomplete names") << QStringList{"25.15.2015", "", "Б", "В"};
    // Characters that XML has to escape, and U+0001, which XML 1.0 cannot hold even when escaped.
    QTest::newRow("markup in the names") << QStringList{"1.2.3", "<А&Б>", "\"В\"", "Г\x01"};
}

void RenderCliTest::svgHoldsEachDrawnElementOnce() {
    QFETCH(QStringList, texts);
    const QString output = path("figure.svg");
    const Run run = runRenderer(personArguments(texts) + QStringList{"--output", output});
    QCOMPARE(run.exitCode, 0);
    QString title, desc;
    // The order counts as well as the content: an element belongs where it is first drawn, after
    // the svg and rect entries.
    QCOMPARE(svgElements(output, &title, &desc), expectedElements(texts));
    for (const QString& text : texts) {
        // The description shows U+0001 as U+FFFD, so the typed text is changed in the same way
        // before the search. Markup characters are looked for as typed, because the XML reader has
        // undone their escaping.
        QString safe = text;
        safe.replace(QChar(1), QChar::ReplacementCharacter);
        QVERIFY2(desc.contains(safe), qPrintable(desc));
    }
    QVERIFY(title.contains(texts[1]));
}

void RenderCliTest::rasterMatchesTheWindowCanvas_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("format");
    QTest::newRow("png") << QStringList{"25.12.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"} << "png";
    QTest::newRow("bmp") << QStringList{"25.12.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"} << "bmp";
    // Doubled letters give doubled digits, so the names bring many loops into the picture.
    QTest::newRow("loops everywhere") << QStringList{"11.22.3333", "ДДЕЕ", "ЁЁЖЖ", "ЗЗИИ"} << "png";
}

void RenderCliTest::rasterMatchesTheWindowCanvas() {
    QFETCH(QStringList, texts);
    QFETCH(QString, format);
    const QString output = path("figure." + format);
    QCOMPARE(runRenderer(personArguments(texts) + QStringList{"--output", output}).exitCode, 0);
    // The PNG is read back as a palette image and the BMP as a 24-bit one. Both are brought to
    // RGB32, as windowCanvas does, so that the comparison is of colours and not of storage.
    const QImage rendered = QImage(output).convertToFormat(QImage::Format_RGB32);
    // The size is compared first, so that a wrong one is reported as such and not just as two
    // unequal images.
    QCOMPARE(rendered.size(), QSize(601, 601));
    QCOMPARE(rendered, windowCanvas(texts));
}

void RenderCliTest::pdfIsTheSaveAsPage() {
    // One person by --output, a batch by --format: both the page Save as writes.
    const QStringList texts = {"25.12.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"};
    const QString single = path("figure.pdf");
    QCOMPARE(runRenderer(personArguments(texts) + QStringList{"--output", single}).exitCode, 0);
    const QString csv =
        writeCsv("date,name,patronymic,surname\n25.12.2015,ИВАН,ПЕТРОВИЧ,СИДОРОВ\n");
    const QString folder = path("pages");
    // The format in capitals checks that its name is taken in either case, while the file still
    // gets the extension pdf in lower case.
    QCOMPARE(runRenderer({"--csv", csv, "--output-dir", folder, "--format", "PDF"}).exitCode, 0);
    const QString saved = path("saved.pdf");
    const tormela::gui::Person person{texts[0], texts[1], texts[2], texts[3]};
    // The reference page is made in this process by renderFigure, from the same four texts and the
    // canvas's colours.
    QVERIFY(tormela::gui::renderFigure(tormela::gui::makeFigure(person),
                                       {{saved, tormela::gui::OutputFormat::Pdf}},
                                       tormela::gui::canvasColors())
                .error.isEmpty());
    // The row names no file, so the batch calls it by its number in four digits: 0001.
    for (const QString& rendered : {single, folder + "/0001.pdf"}) {
        // The text and the rendered page are compared, not the bytes of the files.
        QCOMPARE(tormela::test::pdfText(rendered), tormela::test::pdfText(saved));
        QCOMPARE(tormela::test::pdfPageImage(rendered, 30), tormela::test::pdfPageImage(saved, 30));
    }
    // Comparing alone would also accept three pages without captions. The digits are ИВАН = 1316,
    // ПЕТРОВИЧ = 86297317 and СИДОРОВ = 1157973; Ч, the 25th letter, gives 25 - 18 = 7.
    QVERIFY(tormela::test::pdfText(saved).contains("1316 86297317 1157973"));
}

// Command lines that are wrong in themselves, whatever the files hold: unknown names, values out
// of range, and options that do not go together or lack their partner.
void RenderCliTest::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown extension") << QStringList{"--date", "1.1.1", "--output", "x.jpg"};
    QTest::newRow("no extension") << QStringList{"--date", "1.1.1", "--output", "x"};
    QTest::newRow("unknown option") << QStringList{"--colour", "red"};
    QTest::newRow("stray argument") << QStringList{"file.svg"};
    QTest::newRow("csv without folder") << QStringList{"--csv", "people.csv"};
    // A batch takes its people from the CSV, so an option of the one-person command beside it is
    // refused, not ignored.
    QTest::newRow("csv with a person")
        << QStringList{"--csv", "p.csv", "--output-dir", "d", "--date", "1.1.1"};
    QTest::newRow("bad format") << QStringList{"--csv", "p.csv",    "--output-dir",
                                               "d",     "--format", "gif"};
    QTest::newRow("bad jobs") << QStringList{"--csv", "p.csv",  "--output-dir",
                                             "d",     "--jobs", "many"};
    QTest::newRow("folder without csv") << QStringList{"--output-dir", "d"};
    QTest::newRow("no arguments at all") << QStringList{};
    QTest::newRow("help-all is not offered") << QStringList{"--help-all"};
    QTest::newRow("empty output folder") << QStringList{"--csv", "p.csv", "--output-dir", ""};
    QTest::newRow("bad separator")
        << QStringList{"--csv", "p.csv", "--output-dir", "d", "--delimiter", "|"};
    QTest::newRow("bad encoding") << QStringList{"--csv", "p.csv",      "--output-dir",
                                                 "d",     "--encoding", "koi8-r"};
    // The bounds of --jobs from outside: 0 and 257 lie next to the allowed 1 to 256, and 256
    // itself is run in manyJobsOnFewRows. The last value does not fit in 32 bits, so a conversion
    // that wrapped round would show here.
    for (const char* jobs : {"0", "-1", "257", "20000", "99999999999"})
        QTest::newRow(qPrintable(QStringLiteral("jobs %1").arg(jobs)))
            << QStringList{"--csv", "p.csv", "--output-dir", "d", "--jobs", jobs};
}

void RenderCliTest::usageErrors() {
    QFETCH(QStringList, arguments);
    const Run run = runRenderer(arguments);
    // Status 2 is for a command line that cannot be carried out as given; a failure while doing
    // the work gives 1. Standard output stays empty, so a script reading captions gets none.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith("tormela-render: "), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QCOMPARE(folderEntries(), QStringList());
}

// An option given twice would silently lose one of its values: it is refused by name, and
// nothing is written.
void RenderCliTest::repeatedOptionsAreUsageErrors_data() {
    // The table is filled before init() has made the row's folder, so its path is not known here:
    // an @ stands for it and is replaced in the test.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");
    const QStringList person = personArguments({"1.1.1990", "А", "Б", "В"});
    QTest::newRow("--output, two files")
        << person + QStringList{"--output", "@x.svg", "--output", "@y.png"} << "output";
    // Neither the other spelling with = nor an equal value excuses the repetition.
    QTest::newRow("--output, the same file twice, once with =")
        << person + QStringList{"--output=@x.svg", "--output", "@x.svg"} << "output";
    // The person's arguments hold each of these options once, so adding one more gives it twice.
    for (const char* option : {"date", "name", "patronymic", "surname"})
        QTest::newRow(qPrintable(QStringLiteral("--%1").arg(option)))
            << person + QStringList{QStringLiteral("--%1").arg(option), "Г"} << option;
    const QStringList batch = {"--csv", "@people.csv", "--output-dir", "@out"};
    const QList<QStringList> repeated = {{"--csv", "@q.csv"},  {"--output-dir", "@o2"},
                                         {"--format", "svg"},  {"--jobs", "2"},
                                         {"--delimiter", ";"}, {"--encoding", "utf-8"}};
    // The pair is added twice because the batch's own arguments hold only --csv and --output-dir;
    // for those two the option then stands three times. mid(2) drops the dashes to get the name
    // that the message is to give.
    for (const QStringList& twice : repeated)
        QTest::newRow(qPrintable(twice[0])) << batch + twice + twice << twice[0].mid(2);
}

void RenderCliTest::repeatedOptionsAreUsageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);
    // Replaces an @ at the start of an argument or right after --option=, and \1 puts that option
    // back: --output=@x.svg becomes --output= followed by the folder and x.svg. An @ elsewhere is
    // left alone.
    arguments.replaceInStrings(QRegularExpression("^(--[a-z]+=)?@"),
                               QStringLiteral("\\1") + m_folder->path() + u'/');
    // The batch rows need a readable file, so that the repetition is the one thing left to
    // complain about.
    QVERIFY(!writeCsv("date,name,patronymic,surname\n1.1.1990,А,Б,В\n").isEmpty());
    const Run run = runRenderer(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(
        run.err.startsWith(
            QStringLiteral("tormela-render: --%1: можно указать только один раз\n").arg(option)),
        qPrintable(run.err));
    QCOMPARE(run.out, QString());
    // Neither a figure nor the output folder was made: the refusal comes before the first write.
    QCOMPARE(folderEntries(), QStringList{"people.csv"});
}

void RenderCliTest::unwritableOutputFailsWithoutAFile() {
    // An ordinary file in the place of a folder makes the path below it impossible for every user,
    // even one whom permissions do not stop.
    QFile blocker(path("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Two reasons for the same result: a part of the path is a file, or the folder does not exist.
    // The second shows that --output makes no missing folders.
    for (const QString& output : {path("blocker/x.png"), path("missing/x.svg")}) {
        const Run run = runRenderer(personArguments({"1.1.1", "А", "Б", "В"}) +
                                    QStringList{"--output", output});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(output), qPrintable(run.err));
        QVERIFY(!QFile::exists(output));
    }
    // No folder was made on the way and no part-written file is left beside the target.
    QCOMPARE(folderEntries(), QStringList{"blocker"});
}

void RenderCliTest::numberedAndNamedRowsNeverShareAFile() {
    // A row without a name is named by its number; a name of digits may be that number.
    const QString csvPath = writeCsv("date,name,patronymic,surname,file\n"
                                     "1.1.1,А,Б,В,\n"
                                     "1.1.1,А,Б,В,0001\n"
                                     "1.1.1,А,Б,В,0004\n"
                                     "1.1.1,А,Б,В,\n");
    const Run run = runRenderer({"--csv", csvPath, "--output-dir", path("out"), "--format", "svg"});
    // Two rows were drawn, but one failed row is enough for status 1.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QDir(path("out")).entryList(QDir::Files, QDir::Name),
             (QStringList{"0001.svg", "0004.svg"}));
    QVERIFY2(run.err.contains("строка 3: файл «0001.svg» уже занят строкой 2"),
             qPrintable(run.err));
    QVERIFY2(run.err.contains("строка 5: файл «0004.svg» уже занят строкой 4"),
             qPrintable(run.err));
}

void RenderCliTest::batchDrawsGoodRowsAndReportsBadOnes() {
    // The columns stand in another order than elsewhere, so fields must be found by their heading.
    // The five rows are one good, one with incomplete names, one with a refused file name, one
    // without a date and one that repeats the first row's file.
    const QString csvPath = writeCsv("name,surname,patronymic,date,file\n"
                                     "ИВАН,СИДОРОВ,ПЕТРОВИЧ,25.12.2015,ivan\n"
                                     "МАРИЯ,,ИВАНОВНА,1.2.1990,\n"
                                     "ЗЛОЙ,ЗЛОЙ,ЗЛОЙ,1.1.1,../evil\n"
                                     "ПУСТАЯ,ДАТА,НЕТ,,empty\n"
                                     "ИВАН,СИДОРОВ,ПЕТРОВИЧ,25.12.2015,ivan\n");
    QVERIFY(!csvPath.isEmpty());
    // Both formats must give the same reports; only the extension in the names differs.
    for (const QString& format : QStringList{"svg", "png"}) {
        const QString out = path("out-" + format);
        const Run run = runRenderer({"--csv", csvPath, "--output-dir", out, "--format", format});
        QCOMPARE(run.exitCode, 1);
        // Incomplete names do not keep a row from being drawn: the second row becomes 0002, its
        // own number, although the first row has a name.
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
                 (QStringList{"0002." + format, "ivan." + format}));
        QVERIFY2(run.err.contains("tormela-render: строка 3: предупреждение: дата: день 1 из "
                                  "одной цифры — нужно 01\n"),
                 qPrintable(run.err));
        const QStringList lines = withoutSlipWarnings(run.err).split('\n', Qt::SkipEmptyParts);
        // Four rows with something to report and the summary. The first row has nothing to say and
        // gets no line.
        QCOMPARE(lines.size(), 5);
        for (const QString& line : lines)
            QVERIFY2(line.startsWith("tormela-render: "), qPrintable(line));
        // The reports come in the order of the rows, so each index stands for one line of the CSV.
        QVERIFY(lines[0].contains(": строка 3: " + tormela::gui::buildMessageText(
                                                       tormela::BuildMessage::IncompleteNames)));
        QVERIFY(lines[1].contains(": строка 4: имя файла «../evil» отклонено"));
        QVERIFY(lines[2].contains(
            ": строка 5: " + tormela::gui::buildMessageText(tormela::BuildMessage::EmptyDate)));
        QVERIFY(lines[3].contains(": строка 6: файл «ivan." + format + "» уже занят строкой 2"));
        QVERIFY2(lines[4].contains("нарисовано: 2 (из них с предупреждением: 1); с ошибкой: 3"),
                 qPrintable(lines[4]));
        // One step up from the output folder is the test's own folder, where ../evil would have
        // landed.
        QVERIFY(!QFile::exists(path("evil." + format)));
    }
    // The batch draws what the one-person command draws.
    const QString single = path("single.png");
    runRenderer(personArguments({"25.12.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"}) +
                QStringList{"--output", single});
    QCOMPARE(QImage(path("out-png/ivan.png")), QImage(single));
}

void RenderCliTest::batchOnManyThreadsEqualsOneThread() {
    QByteArray csv = "date,name,patronymic,surname\n";
    // Splitting at an empty string gives single characters, with an empty piece at each end that
    // the flag drops.
    const QStringList letters =
        QString("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ").split(QString(), Qt::SkipEmptyParts);
    for (int row = 1; row <= 40; ++row) {
        QString name;
        // Steps through the alphabet so that the rows differ: row 1 takes the indices 12, 17, 22,
        // 27 and 32 of 33.
        for (int i = 0; i < 5; ++i)
            name += letters[(row * 7 + i * 5) % letters.size()];
        // Rows 9, 18, 27 and 36 have no date and fail. The others get dates that exist, since the
        // day stays at 28 or below; row 1 is 2.2.1941.
        const QString date =
            row % 9 == 0
                ? QString()
                : QStringLiteral("%1.%2.19%3").arg(row % 28 + 1).arg(row % 12 + 1).arg(row + 40);
        // Every fifth row lacks a surname, which brings a warning but still a figure. So messages
        // of both kinds are spread among the threads.
        const QString surname = row % 5 == 0 ? QString() : name;
        csv += QStringLiteral("%1,%2,%2,%3\n").arg(date, name, surname).toUtf8();
    }
    const QString csvPath = writeCsv(csv);
    QVERIFY(!csvPath.isEmpty());
    // The whole content of each file by its name, so that comparing the maps checks the names,
    // their number and every byte.
    QMap<QString, QByteArray> outputs[2];
    QString messages[2];
    const QString jobs[2] = {"1", "4"};
    for (int run = 0; run < 2; ++run) {
        const QString out = path("out-" + jobs[run]);
        const Run result =
            runRenderer({"--csv", csvPath, "--output-dir", out, "--jobs", jobs[run]});
        QCOMPARE(result.exitCode, 1);
        messages[run] = result.err;
        for (const QString& name : QDir(out).entryList(QDir::Files)) {
            QFile file(QDir(out).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            outputs[run].insert(name, file.readAll());
        }
    }
    // 40 rows less the 4 without a date. Checked first, so that two empty folders cannot pass as
    // equal.
    QCOMPARE(outputs[0].size(), 36);
    QCOMPARE(outputs[1], outputs[0]);
    // Threads finish their rows in a changing order, yet the messages must come out as with one
    // thread.
    QCOMPARE(messages[1], messages[0]);
    QVERIFY(messages[0].indexOf("строка 6:") < messages[0].indexOf("строка 10:"));
}

// Invisible marks, a tab, an escape and a Latin A are kept or passed over, but not refused. In the
// names they add no digit, so 1, 2 and 3 remain. In the date they count as characters: the month
// is the last two of U+200F, 1, tab, 2, which gives the tab and 2.
void RenderCliTest::hostileArgumentsFollowTheRules() {
    const Run run =
        runRenderer(personArguments({"\u200F1\t.2.3", "А\u0301\x1b", "AБ\u202E", "В\uFEFF"}));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString("\u200F1\t \t2 1\t23\n1 2 3\n"));
}

void RenderCliTest::hostileCsvFieldsFollowTheRules() {
    QByteArray csv = "date,name,patronymic,surname,file\n";
    csv += "1.1.1,\"" + QString(1000000, u'А').toUtf8() + "\",Б,В,million\n";
    // The NUL is added as a byte array of one, because a string literal would end at it.
    csv += "1.1.1,\"А" + QByteArray(1, '\0') + "Б\",\"\x01\x02\",В,nul\n";
    csv += "1.1.1,\"\xD0\x90\xCC\x81\",\"\xE2\x80\x8F\xD0\x91\",E,marks\n";
    const QString csvPath = writeCsv(csv);
    QVERIFY(!csvPath.isEmpty());
    const Run run = runRenderer({"--csv", csvPath, "--output-dir", path("out"), "--format", "png"});
    // The third row's surname is a Latin E and the second row's patronymic has two control
    // characters. Neither gives a digit, and both rows are still drawn with status 0.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QDir(path("out")).entryList(QDir::Files),
             (QStringList{"marks.png", "million.png", "nul.png"}));
    // The million letters draw the loop "11" and the strokes 1-2 and 2-3 over the rings.
    QCOMPARE(QImage(path("out/million.png")).convertToFormat(QImage::Format_RGB32),
             windowCanvas({"1.1.1", QString(1000000, u'А'), "Б", "В"}));
    // The NUL between the letters must not cut the name short: the window's picture, drawn from
    // the whole string, has to match.
    QCOMPARE(QImage(path("out/nul.png")).convertToFormat(QImage::Format_RGB32),
             windowCanvas({"1.1.1", QString("А") + QChar(0) + "Б", "\x01\x02", "В"}));
    // A text chunk cannot hold a NUL: it shows as U+FFFD.
    QVERIFY(QImage(path("out/nul.png")).text("Title").contains(QStringLiteral("А\uFFFDБ")));
}

void RenderCliTest::badCsvRowsAreReportedAndTheOthersDrawn() {
    // The byte-order mark says UTF-8, so the bad bytes fail their row.
    const QString csvPath = writeCsv("\xEF\xBB\xBF"
                                     "date,name,patronymic,surname\r\n"
                                     "1.1.1,А,Б,В\r\n"        // line 2: drawn
                                     "1.1.1,А,Б\r\n"          // 3: a field missing
                                     "1.1.1,\xC3\x28,Б,В\r\n" // 4: invalid UTF-8
                                     "1.1.1,А\"Б,В,Г\r\n"     // 5: a quote inside a field
                                     "2.2.2,Г,Д,Е\r\n"        // 6: drawn
                                     "3.3.3,\"Ж,З,И\r\n"      // 7: the quote never ends
                                     "4.4.4,Ж,З,И\r\n");      // 8: not read
    QVERIFY(!csvPath.isEmpty());
    const Run run = runRenderer({"--csv", csvPath, "--output-dir", path("out"), "--format", "svg"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QDir(path("out")).entryList(QDir::Files), (QStringList{"0001.svg", "0005.svg"}));
    const QStringList lines = withoutSlipWarnings(run.err).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(lines[i].startsWith(
                     QStringLiteral("tormela-render: строка %1: ").arg(QList{3, 4, 5, 7}[i])),
                 qPrintable(lines[i]));
    QVERIFY2(lines[3].contains("кавычка, открытая в строке 7, не закрыта до конца файла; остаток "
                               "файла не прочитан"),
             qPrintable(lines[3]));
    QVERIFY(lines[4].contains("нарисовано: 2 (из них с предупреждением: 2); с ошибкой: 4"));
}

void RenderCliTest::unreadableCsvFiles_data() {
    // Files that are refused as a whole, before the first row: without a header, or without a
    // column that every figure needs.
    QTest::addColumn<QByteArray>("csv");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("no surname column") << QByteArray("date,name,patronymic\n1.1.1,А,Б\n");
}

void RenderCliTest::unreadableCsvFiles() {
    QFETCH(QByteArray, csv);
    const QString csvPath = writeCsv(csv);
    QVERIFY(!csvPath.isEmpty());
    const Run run = runRenderer({"--csv", csvPath, "--output-dir", path("out")});
    QCOMPARE(run.exitCode, 1);
    // With no row to point at, the message has to name the file.
    QVERIFY2(run.err.contains(csvPath), qPrintable(run.err));
    // A missing file must be told from an unreadable one by the system's reason, in the user's
    // language. trimmed() takes off the closing line break.
    const Run missing = runRenderer({"--csv", path("absent.csv"), "--output-dir", path("out")});
    QCOMPARE(missing.exitCode, 1);
    QCOMPARE(missing.err.trimmed(),
             QString("tormela-render: Не удалось открыть «%1»: нет такого файла или папки")
                 .arg(path("absent.csv")));
    // An output folder that cannot be made says why: here a file stands in the path.
    const QString people = writeCsv("date,name,patronymic,surname\n1.1.1,А,Б,В\n");
    const Run blocked = runRenderer({"--csv", people, "--output-dir", people + "/figures"});
    QCOMPARE(blocked.exitCode, 1);
    QCOMPARE(blocked.err.trimmed(),
             QString("tormela-render: Не удалось создать папку «%1/figures»: часть пути — не "
                     "папка, а файл")
                 .arg(people));
}

// Every thousandth row is drawn; the others lack a field, and a few have no date.
void RenderCliTest::hundredThousandRows() {
    QByteArray csv = "date,name,patronymic,surname,file\n";
    // Counted while the rows are made, so that the expected number cannot drift from the
    // conditions below.
    int failing = 0;
    for (int row = 1; row <= 100000; ++row) {
        if (row % 1000 == 0) {
            // 100 rows, from good1000 to good100000. Their one-digit day and month are slips, so
            // all of them are counted as drawn with a warning.
            csv += "1.2.1990,ИВАН,ПЕТРОВИЧ,СИДОРОВ,good" + QByteArray::number(row) + "\n";
        } else if (row % 9973 == 0) {
            // Has all its fields, and so passes the CSV reader and fails in the Build, unlike the
            // short rows below. 10 rows come here, 9973 to 99730; none of them is a multiple of
            // 1000.
            csv += ",А,Б,В,\n";
            ++failing;
        } else {
            csv += "1.2.1990,А,Б\n";
            ++failing;
        }
    }
    const QString csvPath = writeCsv(csv);
    QVERIFY(!csvPath.isEmpty());
    const Run run = runRenderer({"--csv", csvPath, "--output-dir", path("out"), "--format", "svg"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QDir(path("out")).entryList(QDir::Files).size(), 100);
    const QString err = withoutSlipWarnings(run.err);
    // One report per failing row: 100000 - 100 = 99900. The progress and summary lines say
    // «строк:», which this search does not match.
    QCOMPARE(err.count(QStringLiteral("строка ")), failing);
    // One progress line per thousand rows, so even a long batch stays readable in a log.
    QCOMPARE(err.count(QStringLiteral("обработано строк: ")), 100);
    QVERIFY(err.contains(
        QStringLiteral(
            "Итого строк: 100000; нарисовано: 100 (из них с предупреждением: 100); с ошибкой: %1")
            .arg(failing)));
}

void RenderCliTest::spreadsheetFiles_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("options");
    // Russian headings stand for the English ones, and a Cyrillic file name shows whether the
    // bytes were decoded rightly: a wrong encoding would give another name in the folder.
    const QString text = QStringLiteral("Дата;Имя;Отчество;Фамилия;Файл\r\n"
                                        "25.12.2015;ИВАН;ПЕТРОВИЧ;СИДОРОВ;ivan\r\n"
                                        "1.2.1990;МАРИЯ;ИВАНОВНА;ПЕТРОВА;Мария\r\n");
    QTest::newRow("Windows-1251 and semicolons, as a Russian spreadsheet saves it")
        << QByteArray(QStringEncoder("windows-1251")(text)) << QStringList{};
    // The byte-order mark gives the encoding away; the separator has to be found from the text.
    QTest::newRow("UTF-16 with tabs")
        << QByteArray(QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(
               QString(text).replace(u';', u'\t')))
        << QStringList{};
    // The options name what the file really holds, so this row checks that they are accepted with
    // a batch and lead to the same files.
    QTest::newRow("forced separator and encoding")
        << QByteArray(QStringEncoder("windows-1251")(QString(text).replace(u';', u'\t')))
        << QStringList{"--delimiter", "tab", "--encoding", "windows-1251"};
}

void RenderCliTest::spreadsheetFiles() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, options);
    const Run run =
        runRenderer(QStringList{"--csv", writeCsv(csv), "--output-dir", path("out")} + options);
    QCOMPARE(run.exitCode, 0);
    // No --format is given, so this also fixes PNG as what a batch writes by default.
    QCOMPARE(QDir(path("out")).entryList(QDir::Files), (QStringList{"ivan.png", "Мария.png"}));
    QCOMPARE(QImage(path("out/ivan.png")).convertToFormat(QImage::Format_RGB32),
             windowCanvas({"25.12.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"}));
}

void RenderCliTest::columnNamedTwiceRefusesTheFile() {
    // The row has as many fields as the header, so nothing but the repeated heading can be at
    // fault. Which of the two columns is the name cannot be told, so no row is drawn.
    const Run run =
        runRenderer({"--csv", writeCsv("date,name,patronymic,surname,name\n1,2,3,4,5\n"),
                     "--output-dir", path("out")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("столбец «name» указан в заголовке дважды"), qPrintable(run.err));
    QVERIFY(!QFile::exists(path("out/0001.png")));
}

// Memory does not follow the file: an endless device and a record over the bound are
// refused by their line with a message, not an abort.
void RenderCliTest::endlessOrHugeRecordsAreRefusedByTheirLine() {
    // A device that yields zeros for ever has no line break, so the header would never end: the
    // bound on a record has to stop the reading.
    const Run zero = runRenderer({"--csv", "/dev/zero", "--output-dir", path("zero")});
    QCOMPARE(zero.exitCode, 1);
    QVERIFY2(zero.err.contains("/dev/zero: заголовок не читается: запись длиннее 64 МиБ"),
             qPrintable(zero.err));

    QFile file(path("people.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("date,name,patronymic,surname\n1.1.1,А,Б,В\n2.2.2,\"");
    // 65 blocks of 1 MiB inside one quoted field go just past the bound of 64 MiB. Written block
    // by block, so that the test itself does not hold the whole file.
    const QByteArray block(1 << 20, 'A');
    for (int i = 0; i < 65; ++i)
        file.write(block);
    file.write("\",Б,В\n3.3.3,А,Б,В\n");
    file.close();
    const Run huge =
        runRenderer({"--csv", file.fileName(), "--output-dir", path("out"), "--format", "svg"});
    QCOMPARE(huge.exitCode, 1);
    // The record is named by the line it starts on. The test's own output is cut to 2000
    // characters, in case a failure echoes the field.
    QVERIFY2(huge.err.contains("tormela-render: строка 3: запись длиннее 64 МиБ; остаток файла не "
                               "прочитан"),
             qPrintable(huge.err.left(2000)));
    // The row before the huge record is drawn; the good one after it is not, since the rest of the
    // file is not read.
    QCOMPARE(QDir(path("out")).entryList(QDir::Files), QStringList{"0001.svg"});
}

void RenderCliTest::argumentsAreTheProgramsOwn_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    // Qt's application classes take options such as -style and -platform out of the arguments.
    // Were that to happen here, the name would be lost; Latin letters give no digits, so its group
    // in the caption is empty before the blank.
    QTest::newRow("-style as a name")
        << QStringList{"--date", "1.1.1", "--name", "-style", "--patronymic", "П", "--surname", "С"}
        << "1 11 111\n 8 1\n";
    // The empty patronymic stands between two blanks, so the names' caption has both: 1, blank,
    // blank, 1.
    QTest::newRow("-platform as a patronymic, joined")
        << QStringList{"--date", "1.1.1", "--name", "А", "--patronymic=-platform", "--surname", "С"}
        << "1 11 111\n1  1\n";
    QTest::newRow("Qt's options are nobody's")
        << QStringList{"--date",       "1.1.1",    "--name",    "А",
                       "--patronymic", "-reverse", "--surname", "-graphicssystem"}
        << "1 11 111\n1  \n";
    // A value that starts with a dash is still a value, both after = and as an argument of its
    // own, and the dash adds no digit.
    QTest::newRow("a Cyrillic value after a dash")
        << QStringList{"--date=1.1.1", "--name=-А", "--patronymic", "-Б", "--surname", "-В"}
        << "1 11 111\n1 2 3\n";
}

void RenderCliTest::argumentsAreTheProgramsOwn() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    const Run run = runRenderer(arguments);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.err.contains("Внимание"), qPrintable(run.err)); // every name arrived
}

void RenderCliTest::noArgumentsPrintsTheUsage() {
    const Run run = runRenderer({});
    // Without arguments the usage goes to standard error with status 2, because nothing was asked
    // for. The same help on request is an answer: standard output and status 0.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.startsWith("tormela-render: нет аргументов\n"));
    for (const char* option : {"--csv", "--output-dir", "--jobs", "--delimiter", "--encoding"})
        QVERIFY2(run.err.contains(option), option);
    QVERIFY(!run.err.contains("--help-all"));
    const Run help = runRenderer({"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("заголовок — строка 1"));
    QVERIFY(!help.out.contains("--help-all"));
}

void RenderCliTest::captionsThatCannotBeWrittenFail_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("failure"); // the message, from the renderer's name on
    const QString person = "\"$R\" --date 1.1.1 --name А --patronymic Б --surname В";
    // Each write to /dev/full fails for want of room. Output to it is buffered first, so the
    // failure may show only on flushing, and the program has to look for it there too.
    QTest::newRow("full device") << person + " > /dev/full"
                                 << "не удалось вывести подписи: диск заполнен";
    // >&- starts the program with no standard output at all.
    QTest::newRow("closed output") << person + " >&-"
                                   << "не удалось вывести подписи: стандартный вывод закрыт";
    // The answers to --help and --version are output too.
    QTest::newRow("help to a full device") << "\"$R\" --help > /dev/full"
                                           << "не удалось вывести ответ: диск заполнен";
    QTest::newRow("version to a closed output")
        << "\"$R\" --version >&-"
        << "не удалось вывести ответ: стандартный вывод закрыт";
}

void RenderCliTest::captionsThatCannotBeWrittenFail() {
#ifndef Q_OS_UNIX
    QSKIP("needs a POSIX shell, /dev/full and FIFOs");
#else
    QFETCH(QString, script);
    QFETCH(QString, failure);
    const Run run = runShell(script);
    QCOMPARE(run.exitCode, 1);
    // The date 1.1.1 brings slip warnings, which are taken out; after that the failure must be the
    // only line.
    QCOMPARE(withoutSlipWarnings(run.err), "tormela-render: " + failure + "\n");
#endif
}

void RenderCliTest::outputsThatAreNotFilesAreLeftAlone() {
#ifndef Q_OS_UNIX
    QSKIP("needs a POSIX shell, /dev/full and FIFOs");
#else
    // Opening a FIFO for writing would wait for a reader, and putting a finished file in its place
    // would destroy it. The renderer has to refuse before either.
    const QString fifo = path("figure.png");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = path("link.svg");
    // The link points to a file that does not exist, so following it would make elsewhere.svg, and
    // replacing it would lose the link.
    QVERIFY(QFile::link(path("elsewhere.svg"), link));
    for (const QString& output : {fifo, link}) {
        const Run run = runRenderer(personArguments({"1.1.1", "А", "Б", "В"}) +
                                    QStringList{"--output", output});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(withoutSlipWarnings(run.err).startsWith(
                     "tormela-render: Не удалось записать файл «" + output),
                 qPrintable(run.err));
    }
    // There, but neither a regular file nor a link: still the FIFO.
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile() && !QFileInfo(fifo).isSymLink());
    QVERIFY(QFileInfo(link).isSymLink());
    // QDir::System is needed to list a FIFO and a broken link. The exact list also shows that
    // elsewhere.svg was not made and nothing temporary was left.
    QCOMPARE(
        QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        (QStringList{"figure.png", "link.svg"}));
#endif
}

void RenderCliTest::outputNamesThatCannotRoundTripAreRefused() {
#ifndef Q_OS_UNIX
    QSKIP("needs a POSIX shell, /dev/full and FIFOs");
#else
    // Octal 377 is the byte 0xff, which occurs in no UTF-8 text. printf makes it in the shell,
    // since a QString could not carry it. The cd puts the relative name into the test's folder,
    // where a file made under some other name would be seen.
    const Run run = runShell(QStringLiteral("cd '%1' && \"$R\" --date 1.1.1 --output "
                                            "\"$(printf 'x\\377.svg')\"")
                                 .arg(m_folder->path()));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("«x\\xff.svg» не в кодировке системы"), qPrintable(run.err));
    QCOMPARE(folderEntries(), QStringList());
#endif
}

void RenderCliTest::echoedNamesShowControlCharacters() {
    // A refused file name is repeated in the message, which makes it a way for the CSV to reach
    // the terminal: \x1b[2J would clear the screen, and U+202E turns the text after it around.
    const Run run = runRenderer({"--csv",
                                 writeCsv("date,name,patronymic,surname,file\n"
                                          "1.1.1,А,Б,В,\"a/\x1b[2J\x07\xE2\x80\xAE\"\n"),
                                 "--output-dir", path("out")});
    QCOMPARE(run.exitCode, 1);
    // The codes are written out, so the user can still see which characters the name holds.
    QVERIFY2(run.err.contains("«a/\\u001b[2J\\u0007\\u202e»"), qPrintable(run.err));
    QVERIFY(!run.err.contains(u'\x1b') && !run.err.contains(u'\x07') &&
            !run.err.contains(u'\u202E'));
    // So do an unknown option and a path that cannot be written.
    for (const QStringList& arguments :
         {QStringList{"--\x1b[31mred"},
          personArguments({"1.1.1", "А", "Б", "В"}) +
              QStringList{"--output", path("missing/\x1b[31m.svg")}}) {
        const Run echoed = runRenderer(arguments);
        // The unknown option and the path that cannot be written fail with different statuses, so
        // only a failure as such is asked for.
        QVERIFY2(echoed.exitCode != 0, qPrintable(echoed.err));
        QVERIFY2(echoed.err.contains("\\u001b[31m") && !echoed.err.contains(u'\x1b'),
                 qPrintable(echoed.err));
    }
}

// The test folder is on a case-sensitive file system (Linux's own).
void RenderCliTest::namesDifferingInCaseAreTwoFiles() {
    // The third row repeats the first exactly and is refused, which shows that names are still
    // compared, only with their case.
    const Run run = runRenderer({"--csv",
                                 writeCsv("date,name,patronymic,surname,file\n"
                                          "1.1.1,А,Б,В,Ivan\n2.2.2,А,Б,В,ivan\n3.3.3,А,Б,В,Ivan\n"),
                                 "--output-dir", path("out"), "--format", "svg"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QDir(path("out")).entryList(QDir::Files), (QStringList{"Ivan.svg", "ivan.svg"}));
    QVERIFY2(run.err.contains("строка 4: файл «Ivan.svg» уже занят строкой 2"),
             qPrintable(run.err));
    // Hidden files are listed too, so that a file made to try out the file system's treatment of
    // case would be found if it stayed behind.
    QVERIFY(!QDir(path("out")).entryList(QDir::Hidden | QDir::Files).join("").contains("probe"));
}

// The most threads there may be, on three rows: no crash, the same files as one thread.
void RenderCliTest::manyJobsOnFewRows() {
    const QString csv = writeCsv("date,name,patronymic,surname\n1.1.1,А,Б,В\n2.2.2,Г,Д,Е\n"
                                 "3.3.3,Ж,З,И\n");
    const Run many = runRenderer({"--csv", csv, "--output-dir", path("many"), "--jobs", "256"});
    const Run one = runRenderer({"--csv", csv, "--output-dir", path("one"), "--jobs", "1"});
    QCOMPARE(many.exitCode, 0);
    QCOMPARE(one.exitCode, 0);
    // The names are compared here; that the bytes do not depend on the number of threads is
    // checked in batchOnManyThreadsEqualsOneThread.
    QCOMPARE(QDir(path("many")).entryList(QDir::Files), QDir(path("one")).entryList(QDir::Files));
    QCOMPARE(QDir(path("many")).entryList(QDir::Files).size(), 3);
}

#ifdef Q_OS_LINUX
// The most threads this process had while the batch of the options ran, less those before it
// and the sampler's own; the batch's status and summary through the pointers.
qsizetype threadsAddedBy(const tormela::cli::BatchOptions& options, int* status,
                         tormela::cli::BatchSummary* summary) {
    const auto threads = [] {
        // Linux keeps one folder in /proc/self/task for each thread of the process.
        return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    std::FILE* quiet = std::fopen("/dev/null", "w");
    // -1 cannot be a count, and both tests that call this have a lower bound that it fails.
    if (!quiet)
        return -1;
    // A long PNG's helpers end on their own once their texts are written: those of an earlier
    // batch may still be ending, and are let go before counting.
    qsizetype before = threads();
    // Waits until two readings 20 ms apart agree, for about two seconds at most. Too high a
    // starting count would make the batch's share look smaller than it is.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const qsizetype now = threads();
        if (now == before)
            break;
        before = now;
    }
    // Shared between this thread and the sampler, so both are atomic. Only the sampler writes
    // most, so its reading and storing need not be one step.
    std::atomic<bool> done = false;
    std::atomic<qsizetype> most = 0;
    // Looks about every 200 µs, which is why the callers use rows that take long: a thread that
    // comes and goes between two looks is not counted.
    std::thread sampler([&] {
        while (!done) {
            most = std::max<qsizetype>(most, threads());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    *status = tormela::cli::runBatch(options, {Qt::white, Qt::black}, quiet, summary);
    // The sampler is stopped and joined before most is read, so its last look is included and it
    // does not outlive the variables it refers to.
    done = true;
    sampler.join();
    std::fclose(quiet);
    // The last 1 is the sampler itself: with 5 threads before and 9 at most, the batch added 9 - 5
    // - 1 = 3.
    return most - before - 1;
}
#endif

// In this process, so that its threads can be counted while the batch runs: long names
// make each row last, and a sampler notes the most threads seen.
void RenderCliTest::threadsNeverOutnumberTheRows() {
#ifndef Q_OS_LINUX
    QSKIP("counts threads in /proc");
#else
    const QByteArray name = QString(300000, u'Ж').toUtf8();
    const QString csv = writeCsv("date,name,patronymic,surname\n1.1.1," + name + ",Б,В\n2.2.2," +
                                 name + ",Б,В\n3.3.3," + name + ",Б,В\n");
    tormela::cli::BatchOptions options;
    options.csvPath = csv;
    options.outputDir = path("out");
    options.format = tormela::gui::OutputFormat::Svg;
    // The most that may be asked for, so the three rows are what keeps the number down.
    options.jobs = tormela::cli::MaxJobs;
    int status = -1;
    tormela::cli::BatchSummary summary;
    const qsizetype added = threadsAddedBy(options, &status, &summary);
    QCOMPARE(status, 0);
    QCOMPARE(summary.drawn, 3);
    // The batch adds at most one thread per row.
    QVERIFY2(added <= 3, qPrintable(QString::number(added)));
    // At least one must have been seen, or the bound above would also hold for a sampler that saw
    // nothing.
    QVERIFY(added >= 1);
#endif
}

// A PNG's long texts are compressed in pieces on threads of their own: those are the batch's
// too, so that --jobs bounds them, and the files are the same on one thread as on three.
void RenderCliTest::pngCompressionKeepsToTheJobs_data() {
    // Both job counts lie below the three of the comparison run, so each row compares a bounded
    // run with a wider one.
    QTest::addColumn<int>("jobs");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
}

void RenderCliTest::pngCompressionKeepsToTheJobs() {
#ifndef Q_OS_LINUX
    QSKIP("counts threads in /proc");
#else
    QFETCH(int, jobs);
    // Letters that repeat nothing, so that each name is many pieces to compress.
    QByteArray rows = "date,name,patronymic,surname\n";
    // A fixed start, so each run of the test makes the same names.
    quint32 random = 3;
    for (int row = 1; row <= 3; ++row) {
        QString name;
        for (int i = 0; i < 300000; ++i) {
            // Unsigned arithmetic wraps at 2^32, which this generator relies on; a signed type
            // would overflow.
            random = random * 1664525u + 1013904223u;
            // The top five bits give 0 to 31, which are the letters А to Я as they stand in
            // Unicode, without Ё. The first step gives 1018897798, whose top bits are 7: the
            // letter З. The low bits of such a generator repeat soon and would compress too well.
            name += QChar(u'А' + (random >> 27));
        }
        rows += QByteArray::number(row) + ".1.1," + name.toUtf8() + ",Б,В\n";
    }
    tormela::cli::BatchOptions options;
    options.csvPath = writeCsv(rows);
    options.outputDir = path("out");
    options.format = tormela::gui::OutputFormat::Png;
    options.jobs = jobs;
    int status = -1;
    tormela::cli::BatchSummary summary;
    const qsizetype added = threadsAddedBy(options, &status, &summary);
    QCOMPARE(status, 0);
    QCOMPARE(summary.drawn, 3);
    // 0 is allowed, since a single job may do its work on the calling thread; below that the count
    // itself failed. The compression threads are within the same bound as the rows.
    QVERIFY2(added >= 0 && added <= jobs, qPrintable(QString::number(added)));
    // Into another folder, so the first run's files are still there to compare.
    options.outputDir = path("wide");
    options.jobs = 3;
    // The call first waits for threads of the first batch to end. Here the number is not checked,
    // only that it could be taken.
    QVERIFY(threadsAddedBy(options, &status, &summary) >= 0);
    QCOMPARE(status, 0);
    for (const QString& file : QDir(path("out")).entryList(QDir::Files)) {
        QFile narrow(path("out/" + file)), wide(path("wide/" + file));
        QVERIFY(narrow.open(QIODevice::ReadOnly) && wide.open(QIODevice::ReadOnly));
        // Byte for byte: where a text is cut for compression must not depend on how many threads
        // there are.
        QCOMPARE(narrow.readAll(), wide.readAll());
    }
    // The loop follows the files of the narrow run, so this makes sure the wide one has no more
    // than those.
    QCOMPARE(QDir(path("wide")).entryList(QDir::Files).size(), 3);
#endif
}

void RenderCliTest::byteOrderMarksAtTheStartAreText_data() {
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("inSvg"); // XML cannot carry U+FFFE
    QTest::newRow("U+FEFF") << QStringLiteral("\uFEFF") << QStringLiteral("\uFEFF");
    QTest::newRow("U+FFFE") << QStringLiteral("\uFFFE") << QStringLiteral("\uFFFD");
}

void RenderCliTest::byteOrderMarksAtTheStartAreText() {
    QFETCH(QString, mark);
    QFETCH(QString, inSvg);
    // At the very start of the arguments' texts a decoder could take the mark for a sign of the
    // encoding and drop it, or turn the bytes around.
    const QStringList texts = {mark + "25.12.2015", mark + "А", "Б", "В"};
    const Run run = runRenderer(personArguments(texts) + QStringList{"--output", path("f.svg")});
    QCOMPARE(run.exitCode, 0);
    // The mark stays in the day's part of the caption, while before the name's letter it adds no
    // digit.
    QCOMPARE(run.out, mark + "25 12 2015\n1 2 3\n");
    QString title, desc;
    svgElements(path("f.svg"), &title, &desc);
    QVERIFY2(desc.contains("Дата рождения: " + inSvg + "25.12.2015"), qPrintable(desc));
    QVERIFY(title.contains(inSvg + "А"));
    QCOMPARE(runRenderer(personArguments(texts) + QStringList{"--output", path("f.png")}).exitCode,
             0);
    // The PNG's text holds the mark itself, U+FFFE too: unlike XML, it does not rule that
    // character out.
    QVERIFY(QImage(path("f.png"))
                .text("Description")
                .contains("Дата рождения: " + mark + "25.12.2015"));
}

// A palette image of the canvas's colours, pixel for pixel the BMP's, and the inputs in
// its text chunks.
void RenderCliTest::pngIsAPaletteImageWithTheInputs() {
    // Angle brackets in the patronymic check that the PNG's texts are stored as typed, without the
    // escaping that the SVG needs.
    const QStringList texts = {"25.12.2015", "ИВАН", "<ПЕТРОВИЧ>", "СИДОРОВ"};
    for (const char* format : {"png", "bmp"})
        QCOMPARE(runRenderer(personArguments(texts) +
                             QStringList{"--output", path(QStringLiteral("f.%1").arg(format))})
                     .exitCode,
                 0);
    QFile file(path("f.png"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // 8 bytes of signature and 4 of length come before the chunk's type at 12. Its data start at
    // 16 with the width and height, 4 bytes each, then the bit depth at 24 and the colour type at
    // 25, so 26 bytes are enough.
    const QByteArray header = file.read(26);
    QCOMPARE(header.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(int(header[25]), 3); // colour type: palette
    const QImage png(path("f.png"));
    QVERIFY(png.colorCount() >= 2 && png.colorCount() <= 3);
    QFile bmpFile(path("f.bmp"));
    QVERIFY(bmpFile.open(QIODevice::ReadOnly));
    // The BMP's file header takes 14 bytes, and the bit count is 14 bytes into the header after
    // it: byte 28.
    QCOMPARE(int(bmpFile.read(30)[28]), 24); // bits per pixel
    const QImage bmp(path("f.bmp"));
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32), bmp.convertToFormat(QImage::Format_RGB32));
    // The two files being equal would not show that both are right, so one of them is held against
    // the window as well.
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32), windowCanvas(texts));
    QVERIFY2(png.text("Title").contains("ИВАН <ПЕТРОВИЧ> СИДОРОВ, 25.12.2015"),
             qPrintable(png.text("Title")));
    QVERIFY(png.text("Description").contains("Цифры: "));
}

// On a terminal: one line redrawn in place, no progress lines; the reports stay lines.
void RenderCliTest::progressOnATerminalIsOneLine() {
    if (QStandardPaths::findExecutable("script").isEmpty())
        QSKIP("needs script(1) from util-linux for a terminal");
    QByteArray csv = "date,name,patronymic,surname\n";
    for (int row = 1; row <= 3000; ++row)
        csv += row == 1500 ? "1.1.1,А,Б\n" : "1.1.1,А,Б,В\n";
    const QString csvPath = writeCsv(csv);
    const QString command = QStringLiteral("\"$R\" --csv '%1' --output-dir '%2' --format svg")
                                .arg(csvPath, path("out"));
    // script runs the command on a terminal of its own: -q leaves out its own notes, -e passes on
    // the command's status and -c gives the command. The command goes inside double quotes, so its
    // own have to be escaped. What the renderer writes to either stream arrives in the standard
    // output.
    const Run terminal = runShell(
        QStringLiteral("script -qec \"%1\" /dev/null").arg(QString(command).replace('"', "\\\"")));
    QCOMPARE(terminal.exitCode, 1);
    QVERIFY2(terminal.out.contains("\r"), qPrintable(terminal.out.right(500)));
    QVERIFY(terminal.out.contains("строк: 3000 · прочитано 100 % файла · "));
    QVERIFY(terminal.out.contains(" строк/с · осталось "));
    QVERIFY(terminal.out.contains("tormela-render: строка 1501: полей 3, а в заголовке 4"));
    QVERIFY(!terminal.out.contains("обработано строк"));
    // Back to the line's start and \x1b[K to erase it: otherwise the rest of a longer progress
    // line would stay behind the summary.
    QVERIFY(terminal.out.contains("\r\x1b[Ktormela-render: Итого строк: 3000"));

    // The same batch without a terminal, into a folder of its own: no redrawing, and a line per
    // 1000 rows, which for 3000 rows makes 3.
    const Run pipe =
        runRenderer({"--csv", csvPath, "--output-dir", path("out2"), "--format", "svg"});
    QVERIFY(!pipe.err.contains("\r"));
    QCOMPARE(pipe.err.count("обработано строк: "), 3);
    QVERIFY(pipe.err.contains("tormela-render: обработано строк: 3000 (прочитано 100 % файла)"));
}

void RenderCliTest::slipsWarnOrFailUnderStrict_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("captions"); // what is drawn is what was typed
    QTest::addColumn<QStringList>("slips");
    // The Latin M, A and P look right but give no digit, so МАРИЯ typed this way is 16, from И and
    // Я alone. The lower-case patronymic gives none, which leaves two blanks together, and the
    // blank after ИВАНОВА adds 789.
    QTest::newRow("look-alikes, lower case, a blank")
        << QStringList{"15.03.1985", "MAPИЯ", "петровна", "ИВАНОВА "}
        << "15 03 1985\n16  1316731789\n"
        << QStringList{"имя: латинская M вместо русской М (1-я буква)",
                       "имя: латинская A вместо русской А (2-я буква)",
                       "имя: латинская P вместо русской Р (3-я буква)", "отчество: строчные буквы",
                       "фамилия: пробел в конце"};
    // Without a full stop the Build stops whatever --strict says. The slips are still listed one
    // by one, in the order of the characters: the strokes are the 2nd and the 4th.
    QTest::newRow("a date of slips")
        << QStringList{"1/3/85", "МАРИЯ", "ПЕТРОВНА", "ИВАНОВА"} << "1/3/85\n"
        << QStringList{
               "дата: день 1 из одной цифры — нужно 01", "дата: «/» вместо точки (2-й знак)",
               "дата: месяц 3 из одной цифры — нужно 03", "дата: «/» вместо точки (4-й знак)",
               "дата: год 85 из двух цифр — какой век?"};
    // Well formed, and so drawn as typed; only the calendar objects.
    QTest::newRow("no such day") << QStringList{"31.02.1985", "ЁЖ", "ЪЬ", "РИМСКИЙ-КОРСАКОВ"}
                                 << "31 02 1985\n78 13 915131237911373\n"
                                 << QStringList{"дата: 31 февраля 1985 года — такого дня нет"};
    QTest::newRow("a byte-order mark before the day")
        << QStringList{QStringLiteral("\uFEFF15.03.1985"), "ЁЖ", "ЪЬ", "РИМСКИЙ-КОРСАКОВ"}
        << QStringLiteral("\uFEFF15 03 1985\n78 13 915131237911373\n")
        << QStringList{"дата: знак U+FEFF «15» — не в виде ДД.ММ.ГГГГ"};
    // What would act on the terminal, or cannot be shown, is named by its code.
    QTest::newRow("an escape, a mark that turns text around")
        << QStringList{"29.02.2000", "ЁЖ", QString("ЪЬ\x1b"), QString("Ж") + QChar(0x202E)}
        << "29 02 2000\n78 13 8\n"
        << QStringList{"отчество: невидимый знак U+001B (3-я буква)",
                       "фамилия: невидимый знак U+202E (2-я буква)"};
    // The control row: 2000 was a leap year, so the date exists, and a hyphen in a surname is no
    // slip. --strict must then change nothing.
    QTest::newRow("none") << QStringList{"29.02.2000", "ЁЖ", "ЪЬ", "РИМСКИЙ-КОРСАКОВ"}
                          << "29 02 2000\n78 13 915131237911373\n"
                          << QStringList{};
}

// Each slip is a line naming its field; the figure is still drawn as typed, unless --strict
// makes a slip an error: then nothing is written and the status is 1.
void RenderCliTest::slipsWarnOrFailUnderStrict() {
    QFETCH(QStringList, texts);
    QFETCH(QString, captions);
    QFETCH(QStringList, slips);
    const QString output = path("figure.svg");
    const Run run = runRenderer(personArguments(texts) + QStringList{"--output", output});
    // Taken from the row's own date: without a full stop the plain run fails as well, and the
    // expectations below follow from that.
    const bool stopped = !texts[0].contains(u'.');
    QCOMPARE(run.exitCode, stopped ? 1 : 0);
    QCOMPARE(run.out, stopped ? QString() : captions);
    QStringList expected;
    for (const QString& slip : slips)
        expected << "tormela-render: предупреждение: " + slip;
    if (stopped)
        expected << "tormela-render: " +
                        tormela::gui::buildMessageText(tormela::BuildMessage::DateFormat);
    // The list is exact, so an additional warning fails the test just as a missing one does.
    QCOMPARE(run.err.split(u'\n', Qt::SkipEmptyParts), expected);
    QCOMPARE(QFile::exists(output), !stopped);
    // Takes the first figure away, so that a file found after the strict run can only be its own.
    // A stopped run left nothing to remove.
    QVERIFY(QFile::remove(output) || stopped);

    const Run strict =
        runRenderer(personArguments(texts) + QStringList{"--strict", "--output", output});
    expected.clear();
    for (const QString& slip : slips)
        expected << "tormela-render: ошибка: " + slip;
    // One closing line says why there is no figure. It comes instead of the Build's message, which
    // the date without full stops would have brought.
    if (!slips.isEmpty())
        expected << "tormela-render: рисунок не сделан: во вводе опечатки (--strict)";
    QCOMPARE(strict.err.split(u'\n', Qt::SkipEmptyParts), expected);
    QCOMPARE(strict.exitCode, slips.isEmpty() ? 0 : 1);
    // Captions are held back with the figure, so a script does not take a refused run for a good
    // one.
    QCOMPARE(strict.out, slips.isEmpty() ? captions : QString());
    QCOMPARE(QFile::exists(output), slips.isEmpty());
}

void RenderCliTest::batchCountsSlipsByKind() {
    const QString csvPath = writeCsv("date,name,patronymic,surname,file\n"
                                     "15.03.1985,MAPИЯ,ПETPOBHA,ИВАНОВА,look-alike\n"
                                     "15.03.1985,мария,ПЕТРОВНА,ИВАНОВА ,lower\n"
                                     "15.03.1985,МАРИЯ,ПЕТРОВНА,ИВАНОВА,clean\n"
                                     "15/03/85,МАРИЯ,ПЕТРОВНА,ИВАНОВА,date\n");
    QVERIFY(!csvPath.isEmpty());
    // By hand from the rows: MAPИЯ has 3 Latin letters and ПETPOBHA 7, together 10; мария has 5
    // lower-case ones; one surname ends in a blank; 15/03/85 has two strokes and one short year.
    const QString kinds = "латинские буквы — 10, строчные буквы — 5, пробелы в конце — 1, "
                          "разделители даты не точки — 2, год из двух цифр — 1";
    const Run run = runRenderer({"--csv", csvPath, "--output-dir", path("out"), "--jobs", "3"});
    QCOMPARE(run.exitCode, 1); // 15/03/85 has no full stops: its Build stops
    QCOMPARE(QDir(path("out")).entryList(QDir::Files, QDir::Name),
             (QStringList{"clean.png", "look-alike.png", "lower.png"}));
    QVERIFY2(run.err.contains("tormela-render: строка 2: предупреждение: отчество: латинская T "
                              "вместо русской Т (3-я буква)\n"),
             qPrintable(run.err));
    QVERIFY2(!run.err.contains("строка 4:"), qPrintable(run.err));
    // Three rows hold slips, but only two are drawn with a warning: the third is the one that
    // stops and counts as an error.
    QVERIFY2(run.err.contains("нарисовано: 3 (из них с предупреждением: 2); с ошибкой: 1\n"
                              "tormela-render: Опечатки в строках: 3; по видам: " +
                              kinds + "\n"),
             qPrintable(run.err));

    // The same file under --strict: the three rows with slips become errors, while the counts by
    // kind stay as they were. Three jobs in both runs, so the counts are gathered from several
    // threads.
    const Run strict =
        runRenderer({"--csv", csvPath, "--output-dir", path("strict"), "--strict", "--jobs", "3"});
    QCOMPARE(strict.exitCode, 1);
    QCOMPARE(QDir(path("strict")).entryList(QDir::Files), QStringList{"clean.png"});
    QCOMPARE(strict.err.count("рисунок не сделан: во вводе опечатки (--strict)"), 3);
    QVERIFY2(strict.err.contains("строка 3: ошибка: имя: строчные буквы\n"),
             qPrintable(strict.err));
    QVERIFY2(strict.err.contains("нарисовано: 1 (из них с предупреждением: 0); с ошибкой: 3\n"
                                 "tormela-render: Опечатки в строках: 3; по видам: " +
                                 kinds + "\n"),
             qPrintable(strict.err));
}

// Past the slips a name keeps apart, lower-case letters and Latin look-alikes side by side
// join in one run: the summary still counts each letter by its own kind.
void RenderCliTest::batchCountsEachLetterOfARunByItsKind() {
    // With N for the limit, this gives 2N letters with slips, more than are kept apart, and N of
    // each kind. The a is Latin and lower-case at once but counts as Latin alone, or the second
    // number would be 2N.
    const QString name = QStringLiteral("aб").repeated(int(tormela::MaxSlipsApart));
    const QString csvPath =
        writeCsv(QStringLiteral("date,name,patronymic,surname\n15.03.1985,%1,ПЕТРОВНА,ИВАНОВА\n")
                     .arg(name)
                     .toUtf8());
    QVERIFY(!csvPath.isEmpty());
    const Run run = runRenderer({"--csv", csvPath, "--output-dir", path("out"), "--format", "svg"});
    QCOMPARE(run.exitCode, 0);
    // %1 stands twice in the text, and one arg() fills both places with the same number.
    const QString counts = QStringLiteral("латинские буквы — %1, строчные буквы — %1\n")
                               .arg(qint64(tormela::MaxSlipsApart));
    // The end is compared, since the counts are the last thing a batch writes; this also rules out
    // a third kind after the two.
    QVERIFY2(run.err.endsWith("tormela-render: Опечатки в строках: 1; по видам: " + counts),
             qPrintable(run.err.section(u'\n', -2)));
}

// A QApplication and not a lesser one, because windowCanvas makes the program's real window in
// this process.
TORMELA_QT_TEST_MAIN(QApplication, RenderCliTest)

#include "render_cli_test.moc"
