// Reading people from CSV files with libcsv, as a stream of lines.
#include "csv/people_csv.h"

#include "csv/csv_texts.h"
#include "gui/text_conversion.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>

#include <array>
#include <csv.h>
#include <deque>

namespace tormela::csv {
namespace {

constexpr qint64 BlockBytes = 256 * 1024;
constexpr qint64 SniffBytes = 1 << 20; // what a sequential device is judged by
// libcsv's parser states (csv_parser::pstate): between records, and inside a field.
constexpr int RowNotBegun = 0;
constexpr int FieldBegun = 2;

enum Column { DateColumn, NameColumn, PatronymicColumn, SurnameColumn, FileColumn, ColumnCount };
constexpr std::array<std::pair<const char16_t*, const char16_t*>, ColumnCount> ColumnNames = {{
    {u"date", u"дата"},
    {u"name", u"имя"},
    {u"patronymic", u"отчество"},
    {u"surname", u"фамилия"},
    {u"file", u"файл"},
}};

struct RawRecord {
    int line = 0;
    std::vector<QByteArray> fields;
    QString error;
    bool stopsReading = false;
};

int noSpace(unsigned char) {
    return 0;
}

// A field's text, unit for unit: a leading U+FEFF is a letter here, not a byte-order mark.
std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The separator most used in the header line outside quotes; a comma when there is none.
char detectDelimiter(QByteArrayView line) {
    int counts[3] = {0, 0, 0};
    const char candidates[3] = {',', ';', '\t'};
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        for (int i = 0; i < 3 && !quoted; ++i)
            counts[i] += c == candidates[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}

} // namespace

std::optional<Delimiter> delimiterFromName(const QString& name) {
    if (name == u",")
        return Delimiter::Comma;
    if (name == u";")
        return Delimiter::Semicolon;
    if (name == u"\t" || name.compare(u"tab", Qt::CaseInsensitive) == 0)
        return Delimiter::Tab;
    return std::nullopt;
}

std::optional<Encoding> encodingFromName(const QString& name) {
    const QString n = name.toLower();
    if (n == u"utf-8" || n == u"utf8")
        return Encoding::Utf8;
    if (n == u"utf-16" || n == u"utf16")
        return Encoding::Utf16;
    if (n == u"windows-1251" || n == u"cp1251")
        return Encoding::Windows1251;
    return std::nullopt;
}

struct PeopleCsvReader::State {
    QIODevice& device;
    ReadOptions options;
    Encoding encoding = Encoding::Utf8;
    char delimiter = ',';
    std::optional<QStringDecoder> decoder; // UTF-16 and Windows-1251 become UTF-8 first
    qint64 start = 0, size = 0;
    int recordBound = 0;

    QByteArray pending; // UTF-8 text read but not yet handed to the parser
    qsizetype pendingPos = 0;
    qsizetype scanFrom = 0; // pending holds no line end before here, from pendingPos on
    bool deviceDone = false;
    QString readFailure;
    qint64 rawRead = 0, textProduced = 0; // to tell how much of the file the parser has had

    csv_parser parser{};
    bool parserReady = false;
    int nextLine = 1;       // the line the next byte handed to the parser is on
    int recordLine = 1;     // where the record being parsed began
    int quoteLine = 1;      // where the quoted field being parsed began
    qint64 recordBytes = 0; // of the record being parsed, in earlier lines
    int fieldsThisLine = 0;
    std::vector<QByteArray> fields;
    std::deque<RawRecord> records;
    bool finished = false;

    QString error;
    std::array<int, ColumnCount> columns{};
    std::size_t headerFields = 0;
    int ordinal = 0;

    State(QIODevice& d, ReadOptions o) : device(d), options(o) {}
    ~State() {
        if (parserReady)
            csv_free(&parser);
    }

    static void onField(void* data, std::size_t length, void* self) {
        auto* s = static_cast<State*>(self);
        s->fields.emplace_back(static_cast<const char*>(data), qsizetype(length));
        ++s->fieldsThisLine;
    }
    static void onRowEnd(int, void* self) {
        auto* s = static_cast<State*>(self);
        s->records.push_back({s->recordLine, std::move(s->fields), {}, false});
        s->fields.clear();
        s->recordLine = s->nextLine;
    }

    void initParser() {
        csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL);
        csv_set_space_func(&parser, noSpace);
        csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
        parserReady = true;
    }

    void stop(int line, const QString& why) {
        records.push_back({line, {}, why, true});
        fields.clear();
        finished = true;
    }

    // Looks at the whole file (or a sequential device's first MiB): valid UTF-8 or not,
    // and how many lines could begin a record.
    bool looksLikeUtf8() {
        QStringDecoder utf8(QStringDecoder::Utf8);
        if (device.isSequential()) {
            const QString text = utf8(device.peek(SniffBytes));
            return !utf8.hasError();
        }
        bool valid = true, afterLineEnd = false;
        int lineStarts = 0;
        while (!device.atEnd()) {
            const QByteArray block = device.read(BlockBytes * 4);
            if (block.isEmpty())
                break;
            if (valid) {
                const QString text = utf8(block);
                valid = !utf8.hasError();
            }
            for (const char c : block) {
                const bool lineEnd = c == '\n' || c == '\r';
                lineStarts += afterLineEnd && !lineEnd;
                afterLineEnd = lineEnd;
            }
        }
        recordBound = lineStarts;
        device.seek(start);
        return valid;
    }

    bool chooseEncoding() {
        start = device.pos();
        size = device.isSequential() ? 0 : device.size();
        const QByteArray head = device.peek(3);
        Encoding chosen = options.encoding;
        qint64 bom = 0;
        bool bigEndian = false;
        if (head.startsWith("\xEF\xBB\xBF") &&
            (chosen == Encoding::Detect || chosen == Encoding::Utf8)) {
            chosen = Encoding::Utf8;
            bom = 3;
        } else if ((head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) &&
                   (chosen == Encoding::Detect || chosen == Encoding::Utf16)) {
            chosen = Encoding::Utf16;
            bigEndian = head.startsWith("\xFE\xFF");
            bom = 2;
        }
        if (chosen != Encoding::Utf16 && !device.isSequential() && chosen != Encoding::Detect) {
            looksLikeUtf8(); // for the record count only
        } else if (chosen == Encoding::Detect) {
            chosen = looksLikeUtf8() ? Encoding::Utf8 : Encoding::Windows1251;
        }
        encoding = chosen;
        if (bom > 0)
            device.read(bom);
        // The initial BOM was taken off above: what follows is text, kept unit for unit.
        const auto flags = QStringDecoder::Flag::ConvertInitialBom;
        if (chosen == Encoding::Utf16)
            decoder.emplace(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE, flags);
        else if (chosen == Encoding::Windows1251)
            decoder.emplace("windows-1251", flags);
        if (decoder && !decoder->isValid()) {
            error = texts::unknownEncoding();
            return false;
        }
        return true;
    }

    void readBlock() {
        if (pendingPos > 0) {
            pending.remove(0, pendingPos);
            scanFrom = std::max<qsizetype>(0, scanFrom - pendingPos);
            pendingPos = 0;
        }
        const QByteArray block = device.read(BlockBytes);
        if (block.isEmpty()) {
            if (!device.atEnd() && !device.errorString().isEmpty() && !device.isSequential())
                readFailure = device.errorString();
            deviceDone = true;
            return;
        }
        const qsizetype before = pending.size();
        if (decoder)
            pending += QString((*decoder)(block)).toUtf8();
        else
            pending += block;
        rawRead += block.size();
        textProduced += pending.size() - before;
    }

    // The bytes of the file the parser has had: what was read, less what waits in pending,
    // in the file's own bytes.
    qint64 consumedBytes() const {
        const qint64 waiting = pending.size() - pendingPos;
        if (textProduced == 0)
            return rawRead;
        return rawRead - qint64(double(waiting) * double(rawRead) / double(textProduced));
    }

    void feedLine(const char* data, std::size_t length) {
        if (parser.pstate == RowNotBegun)
            recordLine = nextLine;
        const bool wasQuoted = parser.pstate == FieldBegun && parser.quoted;
        fieldsThisLine = 0;
        const std::size_t used = csv_parse(&parser, data, length, onField, onRowEnd, this);
        if (used < length) {
            // Strict quoting failed inside this line: its record is refused, reading goes
            // on at the next line, so one bad record never hides the others.
            records.push_back({recordLine, {}, texts::quoteInsideField(), false});
            fields.clear();
            csv_free(&parser);
            initParser();
            recordBytes = 0;
            ++nextLine;
            return;
        }
        if (parser.pstate == FieldBegun && parser.quoted && (!wasQuoted || fieldsThisLine > 0))
            quoteLine = nextLine;
        ++nextLine;
        recordBytes = parser.pstate == RowNotBegun ? 0 : recordBytes + qint64(length);
    }

    void finish() {
        if (csv_fini(&parser, onField, onRowEnd, this) != 0)
            stop(recordLine, texts::unclosedQuote(quoteLine));
        finished = true;
    }

    // Where the line at pendingPos ends (its last byte), as editors count lines: at LF, at
    // CRLF, or at a CR alone; -1 while more bytes are needed to tell. What was looked at
    // without a line end is not looked at again, so a long line costs one pass.
    qsizetype findLineEnd() {
        const char* const data = pending.constData();
        for (qsizetype i = std::max(pendingPos, scanFrom); i < pending.size(); ++i) {
            if (data[i] == '\n')
                return i;
            if (data[i] == '\r') {
                if (i + 1 < pending.size())
                    return data[i + 1] == '\n' ? i + 1 : i;
                if (deviceDone)
                    return i;
                scanFrom = i;
                return -1;
            }
        }
        scanFrom = pending.size();
        return -1;
    }

    // Parses lines until a record is complete or the file ends.
    void parseMore() {
        while (records.empty() && !finished) {
            const qsizetype lineEnd = findLineEnd();
            if (lineEnd < 0) {
                if (recordBytes + pending.size() - pendingPos > options.maxRecordBytes) {
                    stop(parser.pstate == RowNotBegun ? nextLine : recordLine,
                         texts::recordTooLong(options.maxRecordBytes));
                    break;
                }
                if (!deviceDone) {
                    readBlock();
                    continue;
                }
                if (!readFailure.isEmpty()) {
                    stop(nextLine, texts::readError(readFailure));
                    break;
                }
                if (pendingPos < pending.size())
                    feedLine(pending.constData() + pendingPos,
                             std::size_t(pending.size() - pendingPos));
                pendingPos = pending.size();
                finish();
                break;
            }
            const qsizetype length = lineEnd + 1 - pendingPos;
            if (recordBytes + length > options.maxRecordBytes) {
                stop(parser.pstate == RowNotBegun ? nextLine : recordLine,
                     texts::recordTooLong(options.maxRecordBytes));
                break;
            }
            feedLine(pending.constData() + pendingPos, std::size_t(length));
            pendingPos = lineEnd + 1;
        }
    }

    PersonRow toRow(RawRecord&& raw) {
        PersonRow row;
        row.line = raw.line;
        row.ordinal = ++ordinal;
        row.stopsReading = raw.stopsReading;
        if (!raw.error.isEmpty()) {
            row.error = raw.error;
            return row;
        }
        if (raw.fields.size() != headerFields) {
            row.error = texts::fieldCount(qsizetype(raw.fields.size()), qsizetype(headerFields));
            return row;
        }
        std::array<QString, ColumnCount> values;
        for (int column = 0; column < ColumnCount; ++column) {
            if (columns[column] < 0)
                continue;
            const auto text = decodeUtf8(raw.fields[std::size_t(columns[column])]);
            if (!text) {
                row.error = texts::notUtf8(QString::fromUtf16(ColumnNames[column].first));
                return row;
            }
            values[column] = *text;
        }
        row.person = {values[DateColumn], values[NameColumn], values[PatronymicColumn],
                      values[SurnameColumn]};
        row.fileName = values[FileColumn];
        return row;
    }

    bool readHeader() {
        if (!chooseEncoding())
            return false;
        // The separator is judged by the first line, as far as the bound allows.
        while (!deviceDone && findLineEnd() < 0 && pending.size() <= options.maxRecordBytes)
            readBlock();
        if (options.delimiter == Delimiter::Detect) {
            const qsizetype lineEnd = findLineEnd();
            delimiter = detectDelimiter(QByteArrayView(pending).first(
                lineEnd < 0 ? std::min(pending.size(), qsizetype(options.maxRecordBytes))
                            : lineEnd));
        } else {
            delimiter = options.delimiter == Delimiter::Semicolon ? ';'
                        : options.delimiter == Delimiter::Tab     ? '\t'
                                                                  : ',';
        }
        initParser();
        parseMore();
        if (records.empty()) {
            error = texts::emptyFile();
            return false;
        }
        RawRecord header = std::move(records.front());
        records.pop_front();
        if (!header.error.isEmpty()) {
            error = texts::headerUnreadable(header.error);
            finished = true;
            records.clear();
            return false;
        }
        columns.fill(-1);
        headerFields = header.fields.size();
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            const QString written = QString::fromUtf8(header.fields[i]).trimmed();
            const QString name = written.toLower();
            for (int column = 0; column < ColumnCount; ++column) {
                if (name != ColumnNames[column].first && name != ColumnNames[column].second)
                    continue;
                if (columns[column] >= 0) {
                    error = texts::columnTwice(gui::visibleText(written), columns[column] + 1,
                                               int(i) + 1);
                    return false;
                }
                columns[column] = int(i);
            }
        }
        for (int column = 0; column < FileColumn; ++column) {
            if (columns[column] < 0) {
                error = texts::missingColumn(QString::fromUtf16(ColumnNames[column].first),
                                             QString::fromUtf16(ColumnNames[column].second));
                return false;
            }
        }
        return true;
    }
};

PeopleCsvReader::PeopleCsvReader(QIODevice& device, ReadOptions options)
    : m_state(std::make_unique<State>(device, options)) {}

PeopleCsvReader::~PeopleCsvReader() = default;

bool PeopleCsvReader::readHeader() {
    return m_state->readHeader();
}

const QString& PeopleCsvReader::error() const {
    return m_state->error;
}

std::vector<PersonRow> PeopleCsvReader::readRows(std::size_t maxRows) {
    std::vector<PersonRow> rows;
    if (!m_state->error.isEmpty() || !m_state->parserReady)
        return rows;
    while (rows.size() < maxRows) {
        m_state->parseMore();
        if (m_state->records.empty())
            break;
        rows.push_back(m_state->toRow(std::move(m_state->records.front())));
        m_state->records.pop_front();
    }
    return rows;
}

bool PeopleCsvReader::atEnd() const {
    return m_state->finished && m_state->records.empty();
}

Encoding PeopleCsvReader::encoding() const {
    return m_state->encoding;
}

char PeopleCsvReader::delimiter() const {
    return m_state->delimiter;
}

qint64 PeopleCsvReader::bytesRead() const {
    return m_state->consumedBytes();
}

qint64 PeopleCsvReader::size() const {
    return m_state->size > 0 ? m_state->size - m_state->start : 0;
}

int PeopleCsvReader::recordCountBound() const {
    return m_state->recordBound;
}

PeopleTable readPeopleCsv(const QByteArray& bytes, ReadOptions options) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    PeopleCsvReader reader(buffer, options);
    PeopleTable table;
    if (!reader.readHeader()) {
        table.error = reader.error();
        return table;
    }
    for (;;) {
        std::vector<PersonRow> rows = reader.readRows(4096);
        if (rows.empty())
            break;
        std::move(rows.begin(), rows.end(), std::back_inserter(table.rows));
    }
    return table;
}

} // namespace tormela::csv
