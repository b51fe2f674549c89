// The PNG writer: palette images of exactly the image's colours at the depth they need, the
// same pixels read back whatever the colours and width, texts in chunks, and a failing
// device reported.
#include "gui/png_writer.h"

#include "tests/support/qt_test_main.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryFile>
#include <QTest>
#include <QThreadPool>
#include <QtEndian>

#include <cstdio>
#include <optional>
#include <unistd.h>
#include <zlib.h>

namespace {

// Pixels x + y * width picked from the colours in a pattern with runs and single pixels.
QImage patterned(int width, int height, const QList<QRgb>& colours) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[((x / 3) * 7 + y * 5 + (x * y) % 11) % colours.size()]);
    return image;
}

// A device that takes the first bytes and then fails.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override {
        if (length > m_room) {
            setErrorString("no room");
            return -1;
        }
        m_room -= length;
        return length;
    }

private:
    qint64 m_room;
};

// Capitals that repeat nothing, from a seed: a text of many pieces, each compressed on its own.
QString randomCapitals(int count, quint32 seed) {
    QString capitals;
    capitals.reserve(count);
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        capitals += QChar(u'А' + (seed >> 27));
    }
    return capitals;
}

// The UTF-8 text of the iTXt chunk of that key, inflated by zlib itself when compressed: the
// whole stream, its Adler-32 checked, with nothing after it. Empty when anything is amiss.
QByteArray chunkText(const QByteArray& png, const QByteArray& key) {
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray data = png.mid(at + 8, length);
        if (png.mid(at + 4, 4) == "iTXt" && data.startsWith(key + '\0')) {
            const bool compressed = data[key.size() + 1] == 1;
            const QByteArray text = data.mid(key.size() + 5);
            if (!compressed)
                return text;
            QByteArray out(64 * 1024, '\0');
            QByteArray inflated;
            z_stream zlib{};
            if (inflateInit(&zlib) != Z_OK)
                return {};
            zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
            zlib.avail_in = uInt(text.size());
            int result = Z_OK;
            while (result == Z_OK) {
                zlib.next_out = reinterpret_cast<Bytef*>(out.data());
                zlib.avail_out = uInt(out.size());
                result = inflate(&zlib, Z_NO_FLUSH);
                inflated.append(out.constData(), out.size() - qsizetype(zlib.avail_out));
            }
            const bool whole = result == Z_STREAM_END && zlib.avail_in == 0;
            inflateEnd(&zlib);
            return whole ? inflated : QByteArray();
        }
        at += 12 + length;
    }
    return {};
}

} // namespace

class PngWriterTest : public QObject {
    Q_OBJECT

private slots:
    void readsBackTheSamePixels_data();
    void readsBackTheSamePixels();
    void textsReadBackWhateverTheirLength_data();
    void textsReadBackWhateverTheirLength();
    void longTextsAreTheSameWhateverTheThreads();
    void textsAlikeButForOneLetterReadBackEach();
    void textsInPartsReachTheTrueColourWriter();
    void preparedTextsAreWrittenOnceOrLetGo();
    void preparedTextsOutliveTheirListOrAreDropped();
    void failingDeviceIsReported();
};

void PngWriterTest::readsBackTheSamePixels_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QList<QRgb>>("likely");
    QTest::addColumn<int>("colourType"); // 3 palette, 2 truecolour
    QTest::addColumn<int>("bitDepth");
    const QList<QRgb> canvas = {0xFFEFEFEF, 0xFF000000, 0xFF000000};
    QTest::newRow("the canvas's two colours, 1 bit")
        << patterned(601, 601, {0xFFEFEFEF, 0xFF000000}) << canvas << 3 << 1;
    QTest::newRow("three colours of the test surfaces, 2 bits")
        << patterned(37, 5, {0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF})
        << QList<QRgb>{0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF} << 3 << 2;
    QTest::newRow("a colour the canvas does not have: the image's own palette")
        << patterned(9, 3, {0xFFEFEFEF, 0xFF000000, 0xFF123456}) << canvas << 3 << 2;
    QTest::newRow("no likely colours, five colours, 4 bits")
        << patterned(13, 7, {1, 2, 3, 4, 5}) << QList<QRgb>{} << 3 << 4;
    QList<QRgb> many;
    for (int i = 0; i < 200; ++i)
        many << qRgb(i, 255 - i, i / 2);
    QTest::newRow("200 colours, 8 bits") << patterned(50, 40, many) << QList<QRgb>{} << 3 << 8;
    for (int i = 200; i < 300; ++i)
        many << qRgb(i % 256, i / 3, 7);
    QTest::newRow("300 colours: 24 bits") << patterned(50, 40, many) << canvas << 2 << 8;
    // The palette's limit, each colour met at least once.
    const auto everyColour = [](int count) {
        QList<QRgb> colours;
        for (int i = 0; i < count; ++i)
            colours << qRgb(i % 256, (i * 7) % 256, i / 256);
        QImage image(count, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < count; ++x)
                image.setPixel(x, y, colours[(x + y) % count]);
        return image;
    };
    QTest::newRow("exactly 256 colours, 8 bits") << everyColour(256) << canvas << 3 << 8;
    QTest::newRow("257 colours: 24 bits") << everyColour(257) << canvas << 2 << 8;
    QTest::newRow("one pixel wide")
        << patterned(1, 17, {0xFF000000, 0xFFFFFFFF}) << canvas << 3 << 1;
}

void PngWriterTest::readsBackTheSamePixels() {
    QFETCH(QImage, image);
    QFETCH(QList<QRgb>, likely);
    QFETCH(int, colourType);
    QFETCH(int, bitDepth);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    const tormela::gui::PngDetails details{{{"Title", "Тормела: А\nБ"}, {"Description", "x"}},
                                           likely};
    QCOMPARE(tormela::gui::writePng(buffer, image, details), std::nullopt);
    QCOMPARE(int(bytes[24]), bitDepth);
    QCOMPARE(int(bytes[25]), colourType);
    const QImage read = QImage::fromData(bytes, "PNG");
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image);
    // A palette of exactly the image's colours: three bytes each in PLTE.
    if (colourType == 3) {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        const qsizetype chunk = bytes.indexOf("PLTE");
        QVERIFY(chunk >= 4);
        QCOMPARE(qFromBigEndian<quint32>(bytes.constData() + chunk - 4),
                 quint32(3 * colours.size()));
    }
    QCOMPARE(read.text("Title"), QString("Тормела: А\nБ"));
}

// A figure's usual texts are written as they are; a long one is compressed, so a name of a
// million letters does not put megabytes into the file. Either reads back the same.
void PngWriterTest::textsReadBackWhateverTheirLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("compressed");
    const QString letters = QStringLiteral("АБВГДЕЁЖЗИ");
    QTest::newRow("a usual text, as it is") << "Дата рождения: 1.1.1\nИмя: ИВАН"
                                            << "Дата рождения: 1.1.1\nИмя: ИВАН" << false;
    QTest::newRow("1,024 units, as they are")
        << letters.repeated(102) + "1234" << letters.repeated(102) + "1234" << false;
    QTest::newRow("1,025 units, compressed")
        << letters.repeated(102) + "12345" << letters.repeated(102) + "12345" << true;
    QTest::newRow("a million letters, compressed")
        << letters.repeated(100000) << letters.repeated(100000) << true;
    const QString nul = QStringLiteral("А") + QChar(0) + QStringLiteral("Б");
    const QString shownNul = QStringLiteral("А\uFFFDБ");
    QTest::newRow("a NUL in a short text") << nul << shownNul << false;
    QTest::newRow("a NUL in a long text")
        << letters.repeated(200) + nul << letters.repeated(200) + shownNul << true;
    // Split into parts at 16,384 units below: a pair across that bound stays whole.
    const QString pair = QString(16383, u'Я') + QStringLiteral("\U0001F600") + "Ю";
    QTest::newRow("a surrogate pair across a piece") << pair << pair << true;
    // A long text is compressed in pieces joined into one stream; a piece of one letter
    // repeated ends at 131,072 units.
    const QString acrossPieces = QString(131071, u'Я') + QStringLiteral("\U0001F600") + "Ю";
    QTest::newRow("a surrogate pair across a compressed piece")
        << acrossPieces << acrossPieces << true;
    QTest::newRow("one whole piece") << QString(131072, u'Ж') << QString(131072, u'Ж') << true;
    QTest::newRow("a piece and one unit")
        << QString(131072, u'Ж') + "1" << QString(131072, u'Ж') + "1" << true;
    QString pieces;
    for (int i = 0; i < 5 * 65536 + 77; ++i)
        pieces += QChar(u'А' + (i * 7 + i / 1000) % 32);
    QTest::newRow("several pieces of changing letters") << pieces << pieces << true;
    // Qt's UTF-8 writes a lone surrogate as "?", short text or long.
    const QChar high(0xD83D), low(0xDE00);
    QTest::newRow("a lone high surrogate in a short text")
        << QString("Я") + high + "Ю" << QString("Я?Ю") << false;
    QTest::newRow("a lone low surrogate at a long text's start")
        << low + letters.repeated(200) << "?" + letters.repeated(200) << true;
    QTest::newRow("a lone high surrogate at a long text's end")
        << letters.repeated(200) + high << letters.repeated(200) + "?" << true;
    QTest::newRow("a lone high surrogate where a compressed piece would end")
        << QString(131071, u'Я') + high + "Ю" << QString(131071, u'Я') + "?Ю" << true;
    QTest::newRow("a lone low surrogate starting a compressed piece")
        << QString(131072, u'Я') + low + "Ю" << QString(131072, u'Я') + "?Ю" << true;
    // Every kind of unit after every other, at each place of the four units the writer may
    // take at once: ASCII, two bytes, three, a pair, a NUL and lone surrogates. Read back as
    // Qt's own UTF-8 writes them, a NUL aside.
    const QString kinds[] = {
        "a",          "Я",    "€",   QStringLiteral("\U0001F600"), QString(QChar(0)), QString(high),
        QString(low), "1234", "ЖЖЖЖ"};
    const auto mixed = [&](int repeats) {
        QString text;
        for (int repeat = 0; repeat < repeats; ++repeat)
            for (const QString& first : kinds)
                for (const QString& second : kinds)
                    text += first + second + QString(repeat % 4, u'Б');
        return text;
    };
    const auto shown = [](const QString& text) {
        return QString::fromUtf8(text.toUtf8().replace('\0', QByteArrayView("\xEF\xBF\xBD")));
    };
    QTest::newRow("every kind of unit beside every other, short")
        << mixed(1) << shown(mixed(1)) << false;
    QTest::newRow("every kind of unit beside every other, long")
        << mixed(40) << shown(mixed(40)) << true;
    // Pieces of one length and the same first and last units, told apart by one letter
    // inside: more of them than are looked at for one such likeness, and one met twice.
    QString alike;
    for (int k = 0; k < 12; ++k) {
        QString piece(131072, u'Ж');
        piece[1000 + k % 7] = u'Я';
        alike += piece;
    }
    QTest::newRow("pieces alike but inside") << alike << alike << true;
}

void PngWriterTest::textsReadBackWhateverTheirLength() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, compressed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    const tormela::gui::PngDetails details{{{"Title", "Тормела"}, {"Description", text}},
                                           {0xFFEFEFEF, 0xFF000000}};
    const QImage image = patterned(61, 61, {0xFFEFEFEF, 0xFF000000});
    QCOMPARE(tormela::gui::writePng(buffer, image, details), std::nullopt);
    // The same text in parts, split between a surrogate pair's two units and with an empty
    // part, gives the same file.
    const qsizetype split = text.size() > 16384 ? 16384 : text.size() / 2;
    const QStringList parts = {text.left(split), QString(), text.mid(split)};
    QByteArray fromParts;
    QBuffer partsBuffer(&fromParts);
    QVERIFY(partsBuffer.open(QIODevice::WriteOnly));
    QCOMPARE(tormela::gui::writePng(
                 partsBuffer, image,
                 {{{"Title", "Тормела"}, {"Description", {}, parts}}, {0xFFEFEFEF, 0xFF000000}}),
             std::nullopt);
    QCOMPARE(fromParts, bytes);
    const QImage read = QImage::fromData(bytes, "PNG");
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image);
    QCOMPARE(read.text("Title"), QString("Тормела"));
    QCOMPARE(read.text("Description"), expected);
    QCOMPARE(chunkText(bytes, "Description"), expected.toUtf8());
    QCOMPARE(chunkText(bytes, "Title"), QString("Тормела").toUtf8());
    // iTXt: the key, a NUL, then the compression flag.
    const qsizetype key = bytes.indexOf(QByteArray("iTXtDescription\0", 16));
    QVERIFY(key > 0);
    QCOMPARE(bytes[key + 16] == 1, compressed);
    if (compressed)
        QVERIFY(bytes.size() < image.width() * image.height() / 8 + text.size() / 2);
    else
        QVERIFY(bytes.contains(QString(expected).toUtf8()));
}

// The pieces of a long text are compressed on the free threads: the file is the same on one
// thread as on many, and both long texts read back.
void PngWriterTest::longTextsAreTheSameWhateverTheThreads() {
    QString name;
    for (int i = 0; i < 400000; ++i)
        name += QChar(u'А' + (i * 13 + i / 7) % 32);
    const QString digits = QString("1234567890").repeated(70000);
    const tormela::gui::PngDetails details{{{"Title", {}, {"Тормела: ", name, " ПЕТРОВИЧ"}},
                                            {"Description", {}, {"Имя: ", name, "\n", digits}}},
                                           {0xFFEFEFEF, 0xFF000000}};
    const QImage image = patterned(61, 61, {0xFFEFEFEF, 0xFF000000});
    const auto write = [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return tormela::gui::writePng(buffer, image, details) ? QByteArray() : bytes;
    };
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    const QByteArray alone = write();
    QVERIFY(!alone.isEmpty());
    // Written again and again on more threads, in workspaces kept from the writes before and
    // in other memory each time: the bytes depend on the text alone.
    for (const int more : {8, 2, 16, 4, 8, 3}) {
        pool.setMaxThreadCount(std::max(threads, more));
        const QByteArray together = write();
        pool.setMaxThreadCount(threads);
        QCOMPARE(together, alone);
    }
    QCOMPARE(chunkText(alone, "Title"), ("Тормела: " + name + " ПЕТРОВИЧ").toUtf8());
    QCOMPARE(chunkText(alone, "Description"), ("Имя: " + name + "\n" + digits).toUtf8());
}

// A piece met in two texts is compressed once: two texts alike but for one letter inside a
// piece each read back as they are.
void PngWriterTest::textsAlikeButForOneLetterReadBackEach() {
    const QString name = randomCapitals(500000, 7);
    QString other = name;
    other[250000] = other[250000] == u'Ж' ? u'З' : u'Ж';
    const tormela::gui::PngDetails details{
        {{"Title", {}, {"Тормела: ", name, "!"}}, {"Description", {}, {"Имя: ", other, "!"}}},
        {0xFFEFEFEF, 0xFF000000}};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QCOMPARE(tormela::gui::writePng(buffer, patterned(61, 61, {0xFFEFEFEF, 0xFF000000}), details),
             std::nullopt);
    QCOMPARE(chunkText(bytes, "Title"), ("Тормела: " + name + "!").toUtf8());
    QCOMPARE(chunkText(bytes, "Description"), ("Имя: " + other + "!").toUtf8());
}

// An image of more colours than a palette holds goes to Qt's writer: it gets the texts given
// in parts too.
void PngWriterTest::textsInPartsReachTheTrueColourWriter() {
    QList<QRgb> many;
    for (int i = 0; i < 300; ++i)
        many << qRgb(i % 256, i / 3, 7);
    const QImage image = patterned(50, 40, many);
    for (const QString& name : {QString("ИВАН"), QString(3000, u'Ж')}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QCOMPARE(
            tormela::gui::writePng(
                buffer, image, {{{"Title", {}, {"Тормела: ", name}}, {"Description", "x"}}, {}}),
            std::nullopt);
        QCOMPARE(int(bytes[25]), 2);
        const QImage read = QImage::fromData(bytes, "PNG");
        QCOMPARE(read.text("Title"), "Тормела: " + name);
        QCOMPARE(read.text("Description"), QString("x"));
    }
}

// Texts made ready before the picture is drawn: made from a list that is gone when they are
// written, on one thread or many, they are the same bytes as texts given with the picture;
// dropped unwritten while helpers compress them, they wait for those helpers and give back
// the threads reserved for them.
void PngWriterTest::preparedTextsOutliveTheirListOrAreDropped() {
    const QString name = randomCapitals(600000, 3);
    // Copies of their own, so that nothing but the prepared texts holds their letters.
    const auto texts = [&] {
        return QList<tormela::gui::ImageText>{
            {"Title", {}, {"Тормела: ", QString(name.constData(), name.size())}},
            {"Description", {}, {"Имя: ", QString(name.constData(), name.size()), "\n1"}}};
    };
    const QList<QRgb> colours{0xFFEFEFEF, 0xFF000000};
    const QImage image = patterned(61, 61, colours);
    QByteArray given;
    QBuffer givenBuffer(&given);
    QVERIFY(givenBuffer.open(QIODevice::WriteOnly));
    QCOMPARE(tormela::gui::writePng(givenBuffer, image, {texts(), colours}), std::nullopt);
    QThreadPool& pool = *QThreadPool::globalInstance();
    const auto restore =
        qScopeGuard([&pool, threads = pool.maxThreadCount()] { pool.setMaxThreadCount(threads); });
    for (const int helpers : {1, 4, 16}) {
        pool.setMaxThreadCount(helpers);
        const int active = pool.activeThreadCount();
        for (int dropped = 0; dropped < 5; ++dropped)
            tormela::gui::PngTexts{texts()};
        QCOMPARE(pool.activeThreadCount(), active);
        std::optional<tormela::gui::PngTexts> prepared;
        {
            QList<tormela::gui::ImageText> list = texts();
            prepared.emplace(list);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        const auto reason = tormela::gui::writePng(buffer, image, std::move(*prepared), colours);
        prepared.reset();
        QCOMPARE(pool.activeThreadCount(), active);
        QCOMPARE(reason, std::nullopt);
        QCOMPARE(bytes, given);
    }
    QCOMPARE(chunkText(given, "Description"), ("Имя: " + name + "\n1").toUtf8());
}

void PngWriterTest::failingDeviceIsReported() {
    const QImage image = patterned(601, 601, {0xFFEFEFEF, 0xFF000000});
    // Also with a long text, the device failing inside its compressed pieces (random letters:
    // some 250 KB compressed).
    const QString name = randomCapitals(300000, 1);
    const tormela::gui::PngDetails withLongText{{{"Title", {}, {"Тормела: ", name}}},
                                                {0xFFEFEFEF, 0xFF000000}};
    for (const qint64 room : {0, 40, 2000, -3000, -100000}) {
        FailingDevice device(std::abs(room));
        const tormela::gui::PngDetails& details =
            room < 0 ? withLongText : tormela::gui::PngDetails{{}, {0xFFEFEFEF, 0xFF000000}};
        // libpng says nothing on its own: a message without the program's name would reach
        // the terminal.
        QTemporaryFile errors;
        QVERIFY(errors.open());
        std::fflush(stderr);
        const int saved = ::dup(2);
        ::dup2(errors.handle(), 2);
        const auto reason = tormela::gui::writePng(device, image, details);
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        QCOMPARE(reason, std::optional<QString>("no room"));
        QFile printed(errors.fileName());
        QVERIFY(printed.open(QIODevice::ReadOnly));
        QCOMPARE(printed.readAll(), QByteArray());
    }
}

// Texts handed over before the image is drawn: written once, the same file as when given
// with the image; asked for again, or moved from, a failure and nothing written; let go
// unwritten while their pieces are being compressed, gone without waiting for more.
void PngWriterTest::preparedTextsAreWrittenOnceOrLetGo() {
    QString name;
    for (int i = 0; i < 600000; ++i)
        name += QChar(u'А' + (i * 7 + i / 5) % 32);
    const QList<tormela::gui::ImageText> texts = {{"Title", {}, {"Тормела: ", name}},
                                                  {"Description", {}, {"Имя: ", name, "\n1"}}};
    const QList<QRgb> colours = {0xFFEFEFEF, 0xFF000000};
    const QImage image = patterned(61, 61, {0xFFEFEFEF, 0xFF000000});
    QByteArray given, prepared, again;
    QBuffer givenBuffer(&given), preparedBuffer(&prepared), againBuffer(&again);
    QVERIFY(givenBuffer.open(QIODevice::WriteOnly) && preparedBuffer.open(QIODevice::WriteOnly) &&
            againBuffer.open(QIODevice::WriteOnly));
    QCOMPARE(tormela::gui::writePng(givenBuffer, image, {texts, colours}), std::nullopt);
    tormela::gui::PngTexts ready(texts);
    QCOMPARE(tormela::gui::writePng(preparedBuffer, image, std::move(ready), colours),
             std::nullopt);
    QCOMPARE(prepared, given);
    QVERIFY(tormela::gui::writePng(againBuffer, image, std::move(ready), colours).has_value());
    QVERIFY(again.isEmpty());
    // Texts moved into others are no texts to write.
    tormela::gui::PngTexts first(texts);
    const tormela::gui::PngTexts second = std::move(first);
    QVERIFY(tormela::gui::writePng(againBuffer, image, std::move(first), colours).has_value());
    QVERIFY(again.isEmpty());
    for (int i = 0; i < 5; ++i)
        tormela::gui::PngTexts letGo(texts);
}

TORMELA_QT_TEST_MAIN(QGuiApplication, PngWriterTest)
#include "png_writer_test.moc"
