// The figure in memory and its file name: what the window's Copy and Save as build on.
#include "gui/figure_export.h"

#include "tests/support/qt_test_main.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using tormela::gui::Person;

class FigureExportTest : public QObject {
    Q_OBJECT

private slots:
    void fileNameHoldsOnlyWhatFileNamesCan_data();
    void fileNameHoldsOnlyWhatFileNamesCan();
    void figureInMemoryIsTheFileRenderPersonWrites();
};

void FigureExportTest::fileNameHoldsOnlyWhatFileNamesCan_data() {
    QTest::addColumn<Person>("person");
    QTest::addColumn<QString>("name");
    QTest::newRow("surname first") << Person{"25.15.2015", "ИВАН", "ПЕТРОВИЧ", "СИДОРОВ"}
                                   << "СИДОРОВ ИВАН ПЕТРОВИЧ 25.15.2015.png";
    QTest::newRow("separators and Windows' reserved signs")
        << Person{"1/2/3", "А\\Б", "В:Г", "Д*?\"<>|Е"} << "Д______Е А_Б В_Г 1_2_3.png";
    QTest::newRow("control characters and runs of blanks")
        << Person{"1.1.1", "А\tБ", "В\nГ", "Д   Е"} << "Д Е А_Б В_Г 1.1.1.png";
    QTest::newRow("a leading full stop would hide the file") << Person{"..", "", "", ""} << "_.png";
    QTest::newRow("nothing left") << Person{"", " ", "", ""} << "tormela.png";
    QTest::newRow("long names are cut") << Person{"1.1.1", QString(300, u'А'), "Б", "В"}
                                        << "В " + QString(40, u'А') + " Б 1.1.1.png";
}

void FigureExportTest::fileNameHoldsOnlyWhatFileNamesCan() {
    QFETCH(Person, person);
    QFETCH(QString, name);
    QCOMPARE(tormela::gui::figureFileName(person, "png"), name);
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
    QCOMPARE(tormela::gui::figureImage(person, colors),
             QImage(folder.filePath("a.png")).convertToFormat(QImage::Format_RGB32));
    QFile svg(folder.filePath("a.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QCOMPARE(tormela::gui::figureSvg(person, colors), svg.readAll());
    // A Build stopped at the date has no figure.
    const Person stopped{"25122015", "А", "Б", "В"};
    QVERIFY(tormela::gui::figureImage(stopped, colors).isNull());
    QVERIFY(tormela::gui::figureSvg(stopped, colors).isEmpty());
}

TORMELA_QT_TEST_MAIN(QGuiApplication, FigureExportTest)

#include "figure_export_test.moc"
