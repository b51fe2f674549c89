// Drawing every person of a CSV file into a folder, on all cores, reporting in file order.
#include "cli/batch.h"

#include "cli/cli_texts.h"
#include "cli/console.h"
#include "cli/progress.h"
#include "gui/atomic_file.h"
#include "gui/folders.h"
#include "gui/gui_texts.h"
#include "gui/input_slips_text.h"
#include "gui/text_conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tormela::cli {
namespace {

using csv::PersonRow;
using gui::Output;
using gui::RasterSurface;
using gui::RenderResult;

constexpr std::size_t ReportRows = 1000; // rows between two progress lines
constexpr std::size_t TerminalRows = 64; // rows between two redraws of the progress bar

struct RowJob {
    const PersonRow* row;
    std::optional<Output> output;
    QString refusal;
};

struct RowReport {
    QStringList lines;
    bool failed = false;
    bool warned = false;
    std::array<qint64, SlipKindCount> slips{};
};

// A run of letters counts each of its letters, by its own kind: a run joins lower-case
// letters and Latin look-alikes side by side, and is of its first letter's kind.
void countSlips(const gui::Person& person, const InputSlips& slips,
                std::array<qint64, SlipKindCount>& counts) {
    const QString* texts[] = {&person.date, &person.name, &person.patronymic, &person.surname};
    for (std::size_t part = 0; part < slips.Parts.size(); ++part) {
        for (const Slip& slip : slips.Parts[part]) {
            if (slip.Kind != SlipKind::LowerCase && slip.Kind != SlipKind::LatinLookAlike) {
                ++counts[std::size_t(slip.Kind)];
                continue;
            }
            const QStringView run =
                QStringView(*texts[part]).sliced(qsizetype(slip.Position), qsizetype(slip.Length));
            for (const QChar c : run)
                ++counts[std::size_t(CyrillicLookAlike(c.unicode()) ? SlipKind::LatinLookAlike
                                                                    : SlipKind::LowerCase)];
        }
    }
}

RowReport runRow(const RowJob& job, const RasterSurface::Colors& colors, bool strict) {
    RowReport report;
    const QString prefix = texts::rowPrefix(job.row->line);
    const QString refusal = !job.row->error.isEmpty() ? job.row->error : job.refusal;
    if (!refusal.isEmpty()) {
        report.failed = true;
        report.lines << prefix + refusal;
        return report;
    }
    const InputSlips slips = gui::checkPerson(job.row->person);
    countSlips(job.row->person, slips, report.slips);
    for (const QString& line : slipReport(job.row->person, slips, strict))
        report.lines << prefix + line;
    if (strict && slips.Any()) {
        report.failed = true;
        return report;
    }
    const RenderResult result =
        gui::renderPerson(job.row->person, job.output, colors, gui::RenderCaptions::Dropped);
    for (const QString& message : result.messages)
        report.lines << prefix + message;
    if (!result.error.isEmpty())
        report.lines << prefix + result.error;
    report.failed = result.failed();
    report.warned =
        !report.failed && (result.outcome == BuildOutcome::DrawnWithoutNames || slips.Any());
    return report;
}

// The rows' reports, in order. The rows run on the pool's threads, never more of them than
// rows or jobs; the pool's other threads, up to the jobs, are left to a long PNG text's
// pieces, which are compressed on whatever threads are free.
std::vector<RowReport> runRows(QThreadPool& pool, const std::vector<RowJob>& jobs,
                               const RasterSurface::Colors& colors, const BatchOptions& options) {
    std::vector<RowReport> reports(jobs.size());
    std::atomic<std::size_t> next = 0;
    QSemaphore done;
    std::mutex failing;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            for (std::size_t i; (i = next++) < jobs.size();)
                reports[i] = runRow(jobs[i], colors, options.strict);
        } catch (...) {
            const std::lock_guard lock(failing);
            if (!failure)
                failure = std::current_exception();
        }
        done.release();
    };
    const int workers = int(std::min<std::size_t>(jobs.size(), std::size_t(options.jobs)));
    for (int i = 0; i < workers; ++i)
        pool.start(work);
    done.acquire(workers);
    if (failure)
        std::rethrow_exception(failure);
    return reports;
}

// Whether two names differing only in case are two files in the folder: a file is made
// under a name with small letters and looked for under capitals.
bool folderIsCaseSensitive(const QDir& folder) {
    QTemporaryFile probe(folder.filePath(QStringLiteral(".tormela-case-probe-XXXXXX")));
    if (!probe.open())
        return true;
    const QString name = QFileInfo(probe.fileName()).fileName();
    return !QFileInfo::exists(folder.filePath(name.toUpper()));
}

} // namespace

QStringList slipReport(const gui::Person& person, const InputSlips& slips, bool strict) {
    QStringList lines;
    for (const QString& line : gui::personSlipLines(person, slips))
        lines << (strict ? texts::slipError(line) : texts::slipWarning(line));
    if (strict && slips.Any())
        lines << texts::strictRefused();
    return lines;
}

int defaultJobs() {
    return std::clamp(QThread::idealThreadCount(), 1, MaxJobs);
}

QString outputBaseName(const QString& fileColumn, csv::LineNumber rowNumber,
                       csv::LineNumber rowCount, QString* refusal) {
    if (fileColumn.isEmpty()) {
        const int width =
            std::max<int>(4, int(QString::number(std::max(rowCount, rowNumber)).size()));
        return QStringLiteral("%1").arg(rowNumber, width, 10, QLatin1Char('0'));
    }
    const bool leavesFolder = fileColumn.contains(u'/') || fileColumn.contains(u'\\') ||
                              fileColumn.contains(QLatin1String("..")) || fileColumn == u"." ||
                              fileColumn.contains(u':') ||
                              std::any_of(fileColumn.cbegin(), fileColumn.cend(), [](QChar c) {
                                  return gui::isInvisibleMark(c.unicode());
                              });
    if (leavesFolder) {
        *refusal = texts::fileNameRefused(gui::visibleText(fileColumn));
        return {};
    }
    // A name the file system's encoding cannot carry would be written under another name.
    if (QFile::decodeName(QFile::encodeName(fileColumn)) != fileColumn) {
        *refusal = texts::fileNameNotRepresentable(gui::visibleText(fileColumn));
        return {};
    }
    return fileColumn;
}

int runBatch(const BatchOptions& options, const RasterSurface::Colors& colors, std::FILE* err,
             BatchSummary* summaryOut) {
    BatchSummary local;
    BatchSummary& summary = summaryOut ? *summaryOut : local;
    const QString shownCsv = gui::visibleText(options.csvPath);
    QFile file(options.csvPath);
    errno = 0;
    if (QFileInfo(options.csvPath).isDir() || !file.open(QIODevice::ReadOnly)) {
        printMessage(err, texts::cannotOpen(shownCsv, QFileInfo(options.csvPath).isDir()
                                                          ? texts::isAFolder()
                                                          : gui::fileFailureReason(file, errno)));
        summary.fileFailed = true;
        return 1;
    }
    csv::PeopleCsvReader reader(file, options.read);
    if (!reader.readHeader()) {
        printMessage(err, texts::fileError(shownCsv, reader.error()));
        summary.fileFailed = true;
        return 1;
    }
    const QDir folder(options.outputDir);
    if (const auto reason = gui::makeFolder(folder.absolutePath())) {
        printMessage(err, texts::cannotCreateFolder(gui::visibleText(options.outputDir), *reason));
        summary.fileFailed = true;
        return 1;
    }
    const bool caseSensitive = folderIsCaseSensitive(folder);

#ifdef Q_OS_UNIX
    const bool terminal = ::isatty(fileno(err)) == 1;
#else
    const bool terminal = false;
#endif
    ProgressBar bar(err);
    // Only the names are kept from row to row, so that no two rows write one file: the names
    // from the file's "file" column, and for rows named by their number only that number's
    // line, so that a million numbered rows keep 4 MB rather than a million names.
    QHash<QString, csv::LineNumber> namedBy;
    std::vector<csv::LineNumber> lineOfNumbered;
    // The rows run on the global pool, where a PNG's long texts are compressed too: --jobs
    // bounds both, the texts' pieces taking the threads that rows leave free.
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int poolThreads = pool.maxThreadCount();
    const auto restorePool = qScopeGuard([&] { pool.setMaxThreadCount(poolThreads); });
    pool.setMaxThreadCount(options.jobs);
    const std::size_t chunkRows = terminal ? TerminalRows : ReportRows;
    std::size_t reportedAt = 0;
    for (;;) {
        const std::vector<PersonRow> rows = reader.readRows(chunkRows);
        if (rows.empty())
            break;
        std::vector<RowJob> jobs;
        jobs.reserve(rows.size());
        for (const PersonRow& row : rows) {
            RowJob job{&row, std::nullopt, {}};
            if (row.error.isEmpty()) {
                const QString base = outputBaseName(row.fileName, row.ordinal,
                                                    reader.recordCountBound(), &job.refusal);
                if (!base.isEmpty()) {
                    const QString name = base + u'.' + gui::extensionOf(options.format);
                    const QString key = caseSensitive ? name : name.toCaseFolded();
                    csv::LineNumber taken = namedBy.value(key);
                    if (row.fileName.isEmpty()) {
                        if (taken == 0) {
                            if (lineOfNumbered.size() <= std::size_t(row.ordinal))
                                lineOfNumbered.resize(std::size_t(row.ordinal) + 1, 0);
                            lineOfNumbered[std::size_t(row.ordinal)] = row.line;
                        }
                    } else {
                        // A name of digits may be the number another row is named by.
                        bool digits = false;
                        const qlonglong number = base.toLongLong(&digits);
                        if (taken == 0 && digits && number > 0 &&
                            std::size_t(number) < lineOfNumbered.size() &&
                            lineOfNumbered[std::size_t(number)] != 0 &&
                            outputBaseName({}, number, reader.recordCountBound(), nullptr) == base)
                            taken = lineOfNumbered[std::size_t(number)];
                        if (taken == 0)
                            namedBy.insert(key, row.line);
                    }
                    if (taken != 0)
                        job.refusal = texts::fileTakenByRow(gui::visibleText(name), taken);
                    job.output = Output{folder.filePath(name), options.format};
                }
            }
            jobs.push_back(std::move(job));
        }
        const std::vector<RowReport> reports = runRows(pool, jobs, colors, options);
        bool cleared = false;
        for (const RowReport& report : reports) {
            for (const QString& line : report.lines) {
                if (terminal && !cleared) {
                    bar.clear();
                    cleared = true;
                }
                printMessage(err, line);
            }
            summary.failed += report.failed;
            summary.warned += report.warned;
            summary.drawn += !report.failed;
            bool slipped = false;
            for (std::size_t kind = 0; kind < SlipKindCount; ++kind) {
                summary.slips[kind] += report.slips[kind];
                slipped = slipped || report.slips[kind] > 0;
            }
            summary.rowsWithSlips += slipped;
        }
        summary.rows += csv::LineNumber(rows.size());
        if (terminal) {
            bar.show(summary.rows, reader.bytesRead(), reader.size(), cleared);
        } else if (std::size_t(summary.rows) >= reportedAt + ReportRows) {
            reportedAt = std::size_t(summary.rows);
            printMessage(
                err, texts::progress(summary.rows, readShare(reader.bytesRead(), reader.size())));
        }
    }
    if (terminal) {
        bar.show(summary.rows, reader.bytesRead(), reader.size(), true);
        bar.clear();
    }
    printMessage(err, texts::summary(summary.rows, summary.drawn, summary.warned, summary.failed));
    if (summary.rowsWithSlips > 0) {
        QStringList kinds;
        for (std::size_t kind = 0; kind < SlipKindCount; ++kind)
            if (summary.slips[kind] > 0)
                kinds << texts::slipKindCount(gui::slipKindName(SlipKind(kind)),
                                              summary.slips[kind]);
        printMessage(err, texts::slipSummary(summary.rowsWithSlips, kinds));
    }
    return summary.failed > 0 ? 1 : 0;
}

} // namespace tormela::cli
