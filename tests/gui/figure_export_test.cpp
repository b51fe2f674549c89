// The figure in memory and its file name: what the window's Copy and Save as build on.
#include "gui/figure_export.h"

#include "gui/file_names.h"
#include "gui/gui_texts.h"
#include "gui/image_files.h"
#include "tests/support/qt_gui_support.h"
#include "tests/support/qt_test_main.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>

using tormela::gui::Person;

// Besides the suggested names, the tests compare two routes to the same figure, in memory and
// through a file, and check what a refused write leaves behind. Files go into a QTemporaryDir of
// the test's own, which is removed when the function ends.
class FigureExportTest : public QObject {
    Q_OBJECT

private slots:
    void fileNameHoldsOnlyWhatFileNamesCan_data();
    void fileNameHoldsOnlyWhatFileNamesCan();
    void nameOfSeveralPeopleKeepsEachDate_data();
    void nameOfSeveralPeopleKeepsEachDate();
    void figureInMemoryIsTheFileRenderPersonWrites();
    void figureOutlivesThePersonItWasMadeFrom();
    void imageFileRefusesVectorFormats_data();
    void imageFileRefusesVectorFormats();
    void textsInPartsJoinToTheTexts_data();
    void textsInPartsJoinToTheTexts();
    void droppedCaptionsChangeNoFile_data();
    void droppedCaptionsChangeNoFile();
};

// Person takes date, name, patronymic and surname in that order, while the file name puts the
// surname first and the date last.
void FigureExportTest::fileNameHoldsOnlyWhatFileNamesCan_data() {
    QTest::addColumn<Person>("person");
    QTest::addColumn<QString>("name");
    QTest::newRow("surname first") << Person{"25.15.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"}
                                   << "СИДОРОВ ИВАН ПЕТРОВИЧ 25.15.2015.png";
    // One sign becomes one underscore, with no merging: the six signs between Д and Е give six
    // underscores.
    QTest::newRow("separators and Windows' reserved signs")
        << Person{"1/2/3", "А\\Б", "В:Г", "Д*?\"<>|Е"} << "Д______Е А_Б В_Г 1_2_3.png";
    // Control characters are replaced like reserved signs, but a run of spaces shrinks to one
    // space.
    QTest::newRow("control characters and runs of blanks")
        << Person{"1.1.1", "А\tБ", "В\nГ", "Д   Е"} << "Д Е А_Б В_Г 1.1.1.png";
    QTest::newRow("a leading full stop would hide the file") << Person{"..", "", "", ""} << "_.png";
    // A name of one blank counts as empty, so the fallback name is used instead of a bare
    // extension.
    QTest::newRow("nothing left") << Person{"", " ", "", ""} << "tormela.png";
    // A part is cut to 40 letters even when the whole name would fit a file system; the short
    // parts beside it are left alone.
    QTest::newRow("long names are cut") << Person{"1.1.1", QString(300, u'А'), "Б", "В"}
                                        << "В " + QString(40, u'А') + " Б 1.1.1.png";
    // The emoji takes UTF-16 units 40 and 41. A cut after unit 40 would leave half a pair, so the
    // part ends after 39 letters.
    QTest::newRow("a surrogate pair at the cut goes whole")
        << Person{"1.1.1", QString(39, u'А') + QStringLiteral("\U0001F600Б"), "Б", "В"}
        << "В " + QString(39, u'А') + " Б 1.1.1.png";
    // 40 Cyrillic letters a part would make 257 bytes: the parts are cut further, to the
    // 255 bytes a file system holds; the date stays whole.
    QTest::newRow("cut to 255 bytes, not letters")
        << Person{"25.12.2015", QString(60, u'Щ'), QString(60, u'Щ'), QString(60, u'Щ')}
        << QString(39, u'Щ') + " " + QString(39, u'Щ') + " " + QString(39, u'Щ') +
               " 25.12.2015.png";
    // U+202E, U+009B and U+200B each become an underscore instead of vanishing, so the letters on
    // either side do not run together.
    QTest::newRow("marks that hide or reverse text")
        << Person{"1.1.1", "А\u202EБ", "В\u009BГ", "Д\u200BЕ"} << "Д_Е А_Б В_Г 1.1.1.png";
}

void FigureExportTest::fileNameHoldsOnlyWhatFileNamesCan() {
    QFETCH(Person, person);
    QFETCH(QString, name);
    const QString fileName = tormela::gui::figureFileName(person, "png");
    QCOMPARE(fileName, name);
    // The limit is on encoded bytes, not letters. In UTF-8 the row with 39 letters a part comes to
    // 3 × 78 for the letters, 2 for the spaces between them, 11 for the date with its space and 4
    // for the extension: 251.
    QVERIFY(QFile::encodeName(fileName).size() <= 255);
}

void FigureExportTest::nameOfSeveralPeopleKeepsEachDate_data() {
    QTest::addColumn<QList<Person>>("people");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    const Person sidorov{"25.15.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"};
    const Person petrova{"12.06.2000", "МАРИЯ", "ИВАНОВНА", "ПЕТРОВА"};
    // An empty label adds nothing, not even a space before the extension.
    QTest::newRow("two people") << QList<Person>{sidorov, petrova} << QString()
                                << "СИДОРОВ ИВАН ПЕТРОВИЧ 25.15.2015 и ПЕТРОВА МАРИЯ ИВАНОВНА "
                                   "12.06.2000.pdf";
    QTest::newRow("a label after the date") << QList<Person>{sidorov} << "отчёт"
                                            << "СИДОРОВ ИВАН ПЕТРОВИЧ 25.15.2015 отчёт.pdf";
    // Two people of long names share the 255 bytes (18 letters a part); both dates stay whole.
    const Person longA{"01.01.1990", QString(60, u'Щ'), QString(60, u'Щ'), QString(60, u'Щ')};
    // Different letters for the two people show in the expected name whose parts were cut and
    // which date follows them.
    const Person longB{"02.02.1991", QString(60, u'Ж'), QString(60, u'Ж'), QString(60, u'Ж')};
    // In UTF-8, six parts of 18 letters take 216 bytes, the spaces and dates 26, the joining word
    // with its spaces 4 and the extension 4: 250. At 19 letters a part it would be 262, over the
    // limit.
    QTest::newRow("two long names in 255 bytes")
        << QList<Person>{longA, longB} << QString()
        << QString(18, u'Щ') + " " + QString(18, u'Щ') + " " + QString(18, u'Щ') +
               " 01.01.1990 и " + QString(18, u'Ж') + " " + QString(18, u'Ж') + " " +
               QString(18, u'Ж') + " 02.02.1991.pdf";
}

void FigureExportTest::nameOfSeveralPeopleKeepsEachDate() {
    QFETCH(QList<Person>, people);
    QFETCH(QString, label);
    QFETCH(QString, name);
    // The extension is passed without its full stop, and the label is given apart from the people
    // so that it can follow the last date.
    const QString fileName = tormela::gui::suggestedFileName(people, "pdf", label);
    QCOMPARE(fileName, name);
    QVERIFY(QFile::encodeName(fileName).size() <= 255);
}

void FigureExportTest::figureInMemoryIsTheFileRenderPersonWrites() {
    QTemporaryDir folder;
    const auto colors = tormela::gui::canvasColors();
    const Person person{"25.12.2015", "АННА", "ЯКОВЛЕВНА", "ЭЙХ"};
    using tormela::gui::OutputFormat;
    QVERIFY(
        tormela::gui::renderPerson(person, {{folder.filePath("a.png"), OutputFormat::Png}}, colors)
            .error.isEmpty());
    QVERIFY(
        tormela::gui::renderPerson(person, {{folder.filePath("a.svg"), OutputFormat::Svg}}, colors)
            .error.isEmpty());
    // QImage's comparison takes the pixel format into account, so the image read from the file is
    // first brought to RGB32, the format figureImage must return.
    QCOMPARE(tormela::gui::figureImage(person, colors),
             QImage(folder.filePath("a.png")).convertToFormat(QImage::Format_RGB32));
    QFile svg(folder.filePath("a.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    // The SVG is compared byte for byte, so it must not hold anything that changes from one call
    // to the next, such as a time.
    QCOMPARE(tormela::gui::figureSvg(person, colors), svg.readAll());
    // A Build stopped at the date has no figure.
    const Person stopped{"25122015", "А", "Б", "В"};
    // A null image and empty bytes are how these two functions report that there is no figure;
    // callers have to test for them.
    QVERIFY(tormela::gui::figureImage(stopped, colors).isNull());
    QVERIFY(tormela::gui::figureSvg(stopped, colors).isEmpty());
}

// makeFigure shares the person's texts rather than copying them: the figure must keep them
// whatever becomes of the person, a text that only borrowed its units included (the
// sanitizer build sees a view left dangling).
void FigureExportTest::figureOutlivesThePersonItWasMadeFrom() {
    const auto colors = tormela::gui::canvasColors();
    const Person expected{"25.12.2015", QString(5000, u'Ж'), "ПЕТРОВИЧ", "СИДОРОВ"};
    // The reference is drawn from a person that owns its texts, before the borrowed one exists, so
    // nothing done below can affect it.
    const QByteArray svg = tormela::gui::figureSvg(expected, colors);
    // The optional lets the figure be made inside the block, live on after the person is
    // destroyed, and then be destroyed itself on request.
    std::optional<tormela::Figure> figure;
    {
        std::u16string borrowed(5000, u'Ж');
        Person person{"25.12.2015",
                      QString::fromRawData(reinterpret_cast<const QChar*>(borrowed.data()),
                                           qsizetype(borrowed.size())),
                      "ПЕТРОВИЧ", QString("СИДОРОВ")};
        // At this point the name is a QString made with fromRawData, which points into borrowed
        // without copying. makeFigure must take its own copy of such a text.
        figure = tormela::gui::makeFigure(person);
        // The new text has the same length, so it overwrites the same memory: a figure still
        // pointing there would show Я instead of Ж. The end of the block then frees that memory.
        borrowed.assign(5000, u'Я');
        person.surname[0] = u'Ц'; // detaches from the figure's share
        person.date.clear();
    }
    // The copy is made before the first figure is destroyed, so a copied figure must not depend on
    // the one it came from either.
    const tormela::Figure copy = *figure;
    figure.reset();
    QCOMPARE(tormela::gui::personOf(copy), expected);
    QCOMPARE(tormela::gui::figureSvg(copy, colors), svg);
}

// An image asked for as SVG or PDF is a failure, in every build: no PNG under that name, and a
// file already there is left as it was.
void FigureExportTest::imageFileRefusesVectorFormats_data() {
    QTest::addColumn<tormela::gui::OutputFormat>("format");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("SVG") << tormela::gui::OutputFormat::Svg << "a.svg";
    QTest::newRow("PDF") << tormela::gui::OutputFormat::Pdf << "a.pdf";
}

void FigureExportTest::imageFileRefusesVectorFormats() {
    QFETCH(tormela::gui::OutputFormat, format);
    QFETCH(QString, fileName);
    QTemporaryDir folder;
    const QImage image = tormela::gui::figureImage({"25.12.2015", "АННА", "ЯКОВЛЕВНА", "ЭЙХ"},
                                                   tormela::gui::canvasColors());
    // With a real image in hand, the refusals below can be put down to the format and not to an
    // empty picture.
    QVERIFY(!image.isNull());
    const QString fresh = folder.filePath(fileName);
    const auto refused = tormela::gui::writeImageFile(image, fresh, format);
    QVERIFY(refused);
    // The message has to name the refused format in capitals, SVG or PDF. The check before this
    // one makes it valid to look inside the result.
    QVERIFY(refused->contains(tormela::gui::extensionOf(format).toUpper()));
    QVERIFY(!QFile::exists(fresh));

    const QString kept = folder.filePath("kept-" + fileName);
    {
        // The inner block closes the file before the second attempt, so its six bytes are on disk
        // by then.
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("before"), 6);
    }
    QVERIFY(tormela::gui::writeImageFile(image, kept, format));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("before"));
    // The listing shows that neither refusal left another visible file behind, such as a
    // half-written one under a different name.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept-" + fileName});
}

// The PNG's title and description are written from their parts: joined, they are the texts.
void FigureExportTest::textsInPartsJoinToTheTexts_data() {
    QTest::addColumn<QStringList>("values"); // date, name, patronymic, surname, digits
    QTest::newRow("a person") << QStringList{"25.12.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ", "123"};
    // Were the values put in one after another, a value such as "%2 %" would itself be filled by
    // the next one. Both forms must put them in at once and leave their percent signs alone.
    QTest::newRow("values that look like the pattern's numbers")
        << QStringList{"%1", "%2 %", "100%", "%9%4", "%"};
    QTest::newRow("empty values") << QStringList{"", "", "", "", ""};
}

void FigureExportTest::textsInPartsJoinToTheTexts() {
    QFETCH(QStringList, values);
    using namespace tormela::gui;
    // Joining with an empty string adds nothing, so the parts themselves must carry the pattern's
    // fixed text and separators.
    QCOMPARE(figureTitleParts(values[0], values[1], values[2], values[3]).join(QString()),
             figureTitle(values[0], values[1], values[2], values[3]));
    QCOMPARE(
        figureDetailsParts(values[0], values[1], values[2], values[3], values[4]).join(QString()),
        figureDetails(values[0], values[1], values[2], values[3], values[4]));
}

// The macro needs the class declaration above, not the function bodies, so two of the slots can be
// defined after it.
TORMELA_QT_TEST_MAIN(QGuiApplication, FigureExportTest)

// A batch reads no captions, so it lets them go before the file is written; the file is the
// same, the PDF page's captions included.
void FigureExportTest::droppedCaptionsChangeNoFile_data() {
    QTest::addColumn<Person>("person");
    QTest::addColumn<tormela::gui::OutputFormat>("format");
    using tormela::gui::OutputFormat;
    const Person people[] = {{"25.12.2015", "АННА", "ЯКОВЛЕВНА", "ЭЙХ"},
                             {"25.12.2015", "АННА", "", "ЭЙХ"}};
    // Two people by four formats give eight rows, with the person's kind and the extension
    // together making the row's name unique.
    for (const Person& person : people)
        for (const OutputFormat format :
             {OutputFormat::Png, OutputFormat::Svg, OutputFormat::Bmp, OutputFormat::Pdf})
            QTest::addRow("%s %s",
                          qPrintable(person.patronymic.isEmpty() ? "without names" : "whole"),
                          qPrintable(tormela::gui::extensionOf(format)))
                << person << format;
}

void FigureExportTest::droppedCaptionsChangeNoFile() {
    QFETCH(Person, person);
    QFETCH(tormela::gui::OutputFormat, format);
    using tormela::gui::RenderCaptions;
    QTemporaryDir folder;
    const auto colors = tormela::gui::canvasColors();
    const QString extension = "." + tormela::gui::extensionOf(format);
    const QString kept = folder.filePath("kept" + extension);
    const QString dropped = folder.filePath("dropped" + extension);
    const auto withCaptions = tormela::gui::renderPerson(person, {{kept, format}}, colors);
    const auto without =
        tormela::gui::renderPerson(person, {{dropped, format}}, colors, RenderCaptions::Dropped);
    QVERIFY(withCaptions.error.isEmpty());
    QVERIFY(without.error.isEmpty());
    // Without this check, the next one would prove nothing: a caption that is empty in both
    // results cannot show that it was dropped.
    QVERIFY(!withCaptions.dateCaption.isEmpty());
    QVERIFY(without.dateCaption.isEmpty() && without.namesCaption.isEmpty());
    QCOMPARE(without.outcome, withCaptions.outcome);
    QCOMPARE(without.messages, withCaptions.messages);
    // A PDF can carry its creation time, so two files with the same page may differ in bytes;
    // their text is compared instead. The caption from the first result must still be on the page,
    // although the second result no longer holds it.
    if (format == tormela::gui::OutputFormat::Pdf) {
        QCOMPARE(tormela::test::pdfText(dropped), tormela::test::pdfText(kept));
        QVERIFY(tormela::test::pdfText(dropped).contains(withCaptions.dateCaption));
        return;
    }
    QFile a(kept), b(dropped);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // PNG, SVG and BMP files are compared whole, so dropping the captions must not change a single
    // byte.
    QCOMPARE(b.readAll(), a.readAll());
}

#include "figure_export_test.moc"
