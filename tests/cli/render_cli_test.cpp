// The real tormela-render executable: captions, exit status, SVG elements, pixels that
// match the window's canvas, and a CSV batch.
#include "core/build_command.h"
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
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using tormela::test::RecordingSurface;

namespace {

using Run = tormela::test::RenderRun;
using tormela::test::runRenderer;

QStringList personArguments(const QStringList& texts) {
    return {"--date",       texts[0], "--name",    texts[1],
            "--patronymic", texts[2], "--surname", texts[3]};
}

// The SVG's drawing elements as "circle x y r" / "line x1 y1 x2 y2", after the background.
QStringList svgElements(const QString& path, QString* title, QString* desc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"cannot open"};
    QXmlStreamReader xml(&file);
    QStringList elements;
    while (!xml.atEnd()) {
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
    if (xml.hasError())
        elements << QStringLiteral("XML error: %1").arg(xml.errorString());
    return elements;
}

// The same description from the core's Build on a recording surface.
QStringList expectedElements(const QStringList& texts) {
    tormela::test::FakeForm form;
    form.date = texts[0].toStdU16String();
    form.firstName = texts[1].toStdU16String();
    form.patronymic = texts[2].toStdU16String();
    form.surname = texts[3].toStdU16String();
    RecordingSurface surface;
    tormela::FigureState state;
    tormela::Build(form, surface, state);
    QStringList elements = {"svg 601 601 0 0 9015 9015", "rect"};
    for (const auto& op : surface.Drawings()) {
        if (const auto* c = std::get_if<tormela::test::CircleOp>(&op))
            elements << QStringLiteral("circle %1 %2 %3").arg(c->x).arg(c->y).arg(c->radius);
        else if (const auto* l = std::get_if<tormela::test::LineOp>(&op))
            elements
                << QStringLiteral("line %1 %2 %3 %4").arg(l->x1).arg(l->y1).arg(l->x2).arg(l->y2);
    }
    return elements;
}

QImage windowCanvas(const QStringList& texts) {
    tormela::test::ScriptedMessageBoxes boxes;
    tormela::widgets::MainWindow window(boxes, QString());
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
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void onePerson_data();
    void onePerson();
    void svgHoldsOneElementPerDrawing_data();
    void svgHoldsOneElementPerDrawing();
    void rasterMatchesTheWindowCanvas_data();
    void rasterMatchesTheWindowCanvas();
    void usageErrors_data();
    void usageErrors();
    void unwritableOutputFailsWithoutAFile();
    void batchDrawsGoodRowsAndReportsBadOnes();
    void batchOnManyThreadsEqualsOneThread();
    void hostileArgumentsFollowTheRules();
    void hostileCsvFieldsFollowTheRules();
    void badCsvRowsAreReportedAndTheOthersDrawn();
    void unreadableCsvFiles_data();
    void unreadableCsvFiles();
    void hundredThousandRows();

private:
    QString path(const QString& name) const { return m_folder->filePath(name); }
    // Writes people.csv into the test's folder and returns its path; empty on failure.
    QString writeCsv(const QByteArray& bytes) const {
        QFile file(path("people.csv"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }
    QStringList folderEntries() const {
        return QDir(m_folder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    std::unique_ptr<QTemporaryDir> m_folder;
};

void RenderCliTest::onePerson_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("complete") << QStringList{"25.12.2015", "А", "Б", "В"} << 0
                              << "25 12 2015\n1 2 3\n"
                              << "";
    QTest::newRow("incomplete names")
        << QStringList{"25.15.2015", "ИВАН", "", "СИДОРОВ"} << 0 << "25 15 2015\n\n"
        << tormela::gui::buildMessageText(tormela::BuildMessage::IncompleteNames) + "\n";
    QTest::newRow("empty date") << QStringList{"", "А", "Б", "В"} << 1 << ""
                                << tormela::gui::buildMessageText(
                                       tormela::BuildMessage::EmptyDate) +
                                       "\n";
    QTest::newRow("date without full stops")
        << QStringList{"25122015", "А", "Б", "В"} << 1 << ""
        << tormela::gui::buildMessageText(tormela::BuildMessage::DateFormat) + "\n";
    QTest::newRow("blanks kept") << QStringList{" 1.2.3 ", " ", " ", " "} << 0
                                 << " 1 12 123 \n789 789 789\n"
                                 << "";
}

void RenderCliTest::onePerson() {
    QFETCH(QStringList, texts);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString output = path(QStringLiteral("%1.svg").arg(QTest::currentDataTag()));
    for (const QStringList& extra : {QStringList{}, QStringList{"--output", output}}) {
        const Run run = runRenderer(personArguments(texts) + extra);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
    }
    QCOMPARE(QFile::exists(output), exitCode == 0);
}

void RenderCliTest::svgHoldsOneElementPerDrawing_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("joins and a loop") << QStringList{"25.12.2015", "А", "Б", "В"};
    QTest::newRow("repeated pairs") << QStringList{"11.11.1111", "АААБ", "БА", "ЯЯ"};
    QTest::newRow("incomplete names") << QStringList{"25.15.2015", "", "Б", "В"};
    QTest::newRow("markup in the names") << QStringList{"1.2.3", "<А&Б>", "\"В\"", "Г\x01"};
}

void RenderCliTest::svgHoldsOneElementPerDrawing() {
    QFETCH(QStringList, texts);
    const QString output = path("figure.svg");
    const Run run = runRenderer(personArguments(texts) + QStringList{"--output", output});
    QCOMPARE(run.exitCode, 0);
    QString title, desc;
    QCOMPARE(svgElements(output, &title, &desc), expectedElements(texts));
    for (const QString& text : texts) {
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
    QTest::newRow("loops everywhere") << QStringList{"11.22.3333", "ДДЕЕ", "ЁЁЖЖ", "ЗЗИИ"} << "png";
}

void RenderCliTest::rasterMatchesTheWindowCanvas() {
    QFETCH(QStringList, texts);
    QFETCH(QString, format);
    const QString output = path("figure." + format);
    QCOMPARE(runRenderer(personArguments(texts) + QStringList{"--output", output}).exitCode, 0);
    const QImage rendered = QImage(output).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(rendered.size(), QSize(601, 601));
    QCOMPARE(rendered, windowCanvas(texts));
}

void RenderCliTest::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown extension") << QStringList{"--date", "1.1.1", "--output", "x.jpg"};
    QTest::newRow("no extension") << QStringList{"--date", "1.1.1", "--output", "x"};
    QTest::newRow("unknown option") << QStringList{"--colour", "red"};
    QTest::newRow("stray argument") << QStringList{"file.svg"};
    QTest::newRow("csv without folder") << QStringList{"--csv", "people.csv"};
    QTest::newRow("csv with a person")
        << QStringList{"--csv", "p.csv", "--output-dir", "d", "--date", "1.1.1"};
    QTest::newRow("bad format") << QStringList{"--csv", "p.csv",    "--output-dir",
                                               "d",     "--format", "gif"};
    QTest::newRow("bad jobs") << QStringList{"--csv", "p.csv",  "--output-dir",
                                             "d",     "--jobs", "many"};
    QTest::newRow("folder without csv") << QStringList{"--output-dir", "d"};
}

void RenderCliTest::usageErrors() {
    QFETCH(QStringList, arguments);
    const Run run = runRenderer(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!run.err.isEmpty());
    QCOMPARE(folderEntries(), QStringList());
}

void RenderCliTest::unwritableOutputFailsWithoutAFile() {
    QFile blocker(path("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const QString& output : {path("blocker/x.png"), path("missing/x.svg")}) {
        const Run run = runRenderer(personArguments({"1.1.1", "А", "Б", "В"}) +
                                    QStringList{"--output", output});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(output), qPrintable(run.err));
        QVERIFY(!QFile::exists(output));
    }
    QCOMPARE(folderEntries(), QStringList{"blocker"});
}

void RenderCliTest::batchDrawsGoodRowsAndReportsBadOnes() {
    const QString csvPath = writeCsv("name,surname,patronymic,date,file\n"
                                     "ИВАН,СИДОРОВ,ПЕТРОВИЧ,25.12.2015,ivan\n"
                                     "МАРИЯ,,ИВАНОВНА,1.2.1990,\n"
                                     "ЗЛОЙ,ЗЛОЙ,ЗЛОЙ,1.1.1,../evil\n"
                                     "ПУСТАЯ,ДАТА,НЕТ,,empty\n"
                                     "ИВАН,СИДОРОВ,ПЕТРОВИЧ,25.12.2015,ivan\n");
    QVERIFY(!csvPath.isEmpty());
    for (const QString& format : QStringList{"svg", "png"}) {
        const QString out = path("out-" + format);
        const Run run = runRenderer({"--csv", csvPath, "--output-dir", out, "--format", format});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
                 (QStringList{"0002." + format, "ivan." + format}));
        const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[0].startsWith(
            "строка 2: " + tormela::gui::buildMessageText(tormela::BuildMessage::IncompleteNames)));
        QVERIFY(lines[1].startsWith("строка 3: имя файла «../evil» отклонено"));
        QVERIFY(lines[2].startsWith(
            "строка 4: " + tormela::gui::buildMessageText(tormela::BuildMessage::EmptyDate)));
        QVERIFY(lines[3].startsWith("строка 5: файл «ivan." + format + "» уже занят строкой 1"));
        QVERIFY2(lines[4].contains("нарисовано: 2 (из них с предупреждением: 1); с ошибкой: 3"),
                 qPrintable(lines[4]));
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
    const QStringList letters =
        QString("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ").split(QString(), Qt::SkipEmptyParts);
    for (int row = 1; row <= 40; ++row) {
        QString name;
        for (int i = 0; i < 5; ++i)
            name += letters[(row * 7 + i * 5) % letters.size()];
        const QString date =
            row % 9 == 0
                ? QString()
                : QStringLiteral("%1.%2.19%3").arg(row % 28 + 1).arg(row % 12 + 1).arg(row + 40);
        const QString surname = row % 5 == 0 ? QString() : name;
        csv += QStringLiteral("%1,%2,%2,%3\n").arg(date, name, surname).toUtf8();
    }
    const QString csvPath = writeCsv(csv);
    QVERIFY(!csvPath.isEmpty());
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
    QCOMPARE(outputs[0].size(), 36);
    QCOMPARE(outputs[1], outputs[0]);
    QCOMPARE(messages[1], messages[0]);
    QVERIFY(messages[0].indexOf("строка 5:") < messages[0].indexOf("строка 9:"));
}

void RenderCliTest::hostileArgumentsFollowTheRules() {
    const Run run =
        runRenderer(personArguments({"\u200F1\t.2.3", "А\u0301\x1b", "AБ\u202E", "В\uFEFF"}));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString("\u200F1\t \t2 1\t23\n1 2 3\n"));
}

void RenderCliTest::hostileCsvFieldsFollowTheRules() {
    QByteArray csv = "date,name,patronymic,surname,file\n";
    csv += "1.1.1,\"" + QString(1000000, u'А').toUtf8() + "\",Б,В,million\n";
    csv += "1.1.1,\"А" + QByteArray(1, '\0') + "Б\",\"\x01\x02\",В,nul\n";
    csv += "1.1.1,\"\xD0\x90\xCC\x81\",\"\xE2\x80\x8F\xD0\x91\",E,marks\n";
    const QString csvPath = writeCsv(csv);
    QVERIFY(!csvPath.isEmpty());
    const Run run = runRenderer({"--csv", csvPath, "--output-dir", path("out"), "--format", "png"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QDir(path("out")).entryList(QDir::Files),
             (QStringList{"marks.png", "million.png", "nul.png"}));
    // The million letters draw the loop "11" and the strokes 1-2 and 2-3 over the rings.
    QCOMPARE(QImage(path("out/million.png")).convertToFormat(QImage::Format_RGB32),
             windowCanvas({"1.1.1", QString(1000000, u'А'), "Б", "В"}));
    QCOMPARE(QImage(path("out/nul.png")).convertToFormat(QImage::Format_RGB32),
             windowCanvas({"1.1.1", QString("А") + QChar(0) + "Б", "\x01\x02", "В"}));
}

void RenderCliTest::badCsvRowsAreReportedAndTheOthersDrawn() {
    const QString csvPath = writeCsv("\xEF\xBB\xBF"
                                     "date,name,patronymic,surname\r\n"
                                     "1.1.1,А,Б,В\r\n"        // 1: drawn
                                     "1.1.1,А,Б\r\n"          // 2: a field missing
                                     "1.1.1,\xC3\x28,Б,В\r\n" // 3: invalid UTF-8
                                     "1.1.1,А\"Б,В,Г\r\n"     // 4: a quote inside a field
                                     "2.2.2,Г,Д,Е\r\n"        // 5: drawn
                                     "3.3.3,\"Ж,З,И\r\n");    // 6: the quote never ends
    QVERIFY(!csvPath.isEmpty());
    const Run run = runRenderer({"--csv", csvPath, "--output-dir", path("out"), "--format", "svg"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QDir(path("out")).entryList(QDir::Files), (QStringList{"0001.svg", "0005.svg"}));
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(lines[i].startsWith(QStringLiteral("строка %1: ").arg(QList{2, 3, 4, 6}[i])),
                 qPrintable(lines[i]));
    QVERIFY(lines[4].contains("нарисовано: 2 (из них с предупреждением: 0); с ошибкой: 4"));
}

void RenderCliTest::unreadableCsvFiles_data() {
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
    QVERIFY2(run.err.contains(csvPath), qPrintable(run.err));
    const Run missing = runRenderer({"--csv", path("absent.csv"), "--output-dir", path("out")});
    QCOMPARE(missing.exitCode, 1);
    QCOMPARE(
        missing.err.trimmed(),
        QString("Не удалось открыть «%1»: нет такого файла или папки").arg(path("absent.csv")));
}

// Every thousandth row is drawn; the others lack a field, and a few have no date.
void RenderCliTest::hundredThousandRows() {
    QByteArray csv = "date,name,patronymic,surname,file\n";
    int failing = 0;
    for (int row = 1; row <= 100000; ++row) {
        if (row % 1000 == 0) {
            csv += "1.2.1990,ИВАН,ПЕТРОВИЧ,СИДОРОВ,good" + QByteArray::number(row) + "\n";
        } else if (row % 9973 == 0) {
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
    QCOMPARE(run.err.count(QStringLiteral("строка ")), failing);
    QCOMPARE(run.err.count(QStringLiteral("обработано строк: ")), 100);
    QVERIFY(run.err.contains(
        QStringLiteral(
            "Итого строк: 100000; нарисовано: 100 (из них с предупреждением: 0); с ошибкой: %1")
            .arg(failing)));
}

TORMELA_QT_TEST_MAIN(QApplication, RenderCliTest)

#include "render_cli_test.moc"
