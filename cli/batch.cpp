// Drawing every person of a CSV file into a folder, on all cores, reporting in row order.
#include "cli/batch.h"

#include "cli/cli_texts.h"
#include "cli/console.h"
#include "csv/people_csv.h"
#include "gui/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <cerrno>

namespace tormela::cli {
namespace {

using csv::PersonRow;
using gui::Output;
using gui::RasterSurface;
using gui::RenderResult;

constexpr std::size_t ChunkRows = 1000; // rows drawn between two progress lines

struct RowJob {
    const PersonRow* row;
    std::optional<Output> output;
    QString refusal;
};

struct RowReport {
    QStringList lines;
    bool failed = false;
    bool warned = false;
};

RowReport runRow(const RowJob& job, const RasterSurface::Colors& colors) {
    RowReport report;
    const QString prefix = texts::rowPrefix(job.row->number);
    const QString refusal = !job.row->error.isEmpty() ? job.row->error : job.refusal;
    if (!refusal.isEmpty()) {
        report.failed = true;
        report.lines << prefix + refusal;
        return report;
    }
    const RenderResult result = gui::renderPerson(job.row->person, job.output, colors);
    for (const QString& message : result.messages)
        report.lines << prefix + message;
    if (!result.error.isEmpty())
        report.lines << prefix + result.error;
    report.failed = result.failed();
    report.warned = !report.failed && result.outcome == BuildOutcome::DrawnWithoutNames;
    return report;
}

} // namespace

QString outputBaseName(const QString& fileColumn, int rowNumber, int rowCount, QString* refusal) {
    if (fileColumn.isEmpty()) {
        const int width = std::max<int>(4, int(QString::number(rowCount).size()));
        return QStringLiteral("%1").arg(rowNumber, width, 10, QLatin1Char('0'));
    }
    const bool leavesFolder = fileColumn.contains(u'/') || fileColumn.contains(u'\\') ||
                              fileColumn.contains(QLatin1String("..")) || fileColumn == u"." ||
                              fileColumn.contains(u':') || fileColumn.contains(QChar(0));
    if (leavesFolder) {
        *refusal = texts::fileNameRefused(fileColumn);
        return {};
    }
    return fileColumn;
}

int runBatch(const BatchOptions& options, const RasterSurface::Colors& colors, std::FILE* err) {
    QFile file(options.csvPath);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        printLine(err, texts::cannotOpen(options.csvPath, gui::fileFailureReason(file, errno)));
        return 1;
    }
    const csv::PeopleTable table = csv::readPeopleCsv(file.readAll());
    if (!table.error.isEmpty()) {
        printLine(err, texts::fileError(options.csvPath, table.error));
        return 1;
    }
    const QDir folder(options.outputDir);
    if (!folder.mkpath(QStringLiteral("."))) {
        printLine(err, texts::cannotCreateFolder(options.outputDir));
        return 1;
    }

    // Names are settled before any drawing, so that no two rows write one file.
    const int rowCount = int(table.rows.size());
    std::vector<RowJob> jobs;
    jobs.reserve(table.rows.size());
    QHash<QString, int> takenBy;
    for (const PersonRow& row : table.rows) {
        RowJob job{&row, std::nullopt, {}};
        const QString base = outputBaseName(row.fileName, row.number, rowCount, &job.refusal);
        if (!base.isEmpty()) {
            const QString name = base + u'.' + gui::extensionOf(options.format);
            if (const auto taken = takenBy.constFind(name.toLower()); taken != takenBy.cend())
                job.refusal = texts::fileTakenByRow(name, *taken);
            else
                takenBy.insert(name.toLower(), row.number);
            job.output = Output{folder.filePath(name), options.format};
        }
        jobs.push_back(std::move(job));
    }

    QThreadPool pool;
    if (options.jobs > 0)
        pool.setMaxThreadCount(options.jobs);
    int drawn = 0, warned = 0, failed = 0;
    for (std::size_t start = 0; start < jobs.size(); start += ChunkRows) {
        const std::vector<RowJob> chunk(jobs.begin() + qsizetype(start),
                                        jobs.begin() +
                                            qsizetype(std::min(jobs.size(), start + ChunkRows)));
        const QList<RowReport> reports = QtConcurrent::blockingMapped<QList<RowReport>>(
            &pool, chunk, [&colors](const RowJob& job) { return runRow(job, colors); });
        for (const RowReport& report : reports) {
            for (const QString& line : report.lines)
                printLine(err, line);
            failed += report.failed;
            warned += report.warned;
            drawn += !report.failed;
        }
        if (jobs.size() > ChunkRows)
            printLine(err, texts::progress(qsizetype(std::min(jobs.size(), start + ChunkRows)),
                                           qsizetype(jobs.size())));
    }
    printLine(err, texts::summary(rowCount, drawn, warned, failed));
    return failed > 0 ? 1 : 0;
}

} // namespace tormela::cli
