// A whole batch over any CSV bytes, in a scratch folder: nothing is written outside the
// output folder, no temporary file is left, and the files written are the rows drawn.
#include "cli/batch.h"
#include "fuzz/fuzz_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "batch_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static std::FILE* quiet = std::fopen("/dev/null", "w");

    // On a memory file system where there is one: every figure is synced to its disk.
    QTemporaryDir scratch(QDir("/dev/shm").exists()
                              ? "/dev/shm/tormela-batch-fuzz-XXXXXX"
                              : QDir::tempPath() + "/tormela-batch-fuzz-XXXXXX");
    FUZZ_CHECK(scratch.isValid());
    const QDir inside(scratch.filePath("inside"));
    FUZZ_CHECK(QDir().mkpath(inside.path()));
    QFile csv(inside.filePath("people.csv"));
    FUZZ_CHECK(csv.open(QIODevice::WriteOnly));
    csv.write(reinterpret_cast<const char*>(data), qint64(size));
    csv.close();

    tormela::cli::BatchOptions options;
    options.csvPath = csv.fileName();
    options.outputDir = inside.filePath("out");
    options.format = tormela::gui::OutputFormat::Svg;
    options.jobs = 2;
    options.read.maxRecordBytes = 2048;
    tormela::cli::BatchSummary summary;
    const int status = tormela::cli::runBatch(options, {Qt::white, Qt::black}, quiet, &summary);
    FUZZ_CHECK(status == (summary.failed > 0 || summary.fileFailed ? 1 : 0));
    FUZZ_CHECK(summary.rows == summary.drawn + summary.failed);

    QStringList everything;
    QDirIterator walk(scratch.path(),
                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        everything << QDir(scratch.path()).relativeFilePath(walk.next());
    int figures = 0;
    for (const QString& entry : everything) {
        if (entry == u"inside" || entry == u"inside/people.csv" || entry == u"inside/out")
            continue;
        FUZZ_CHECK(entry.startsWith(u"inside/out/") && entry.count(u'/') == 2);
        FUZZ_CHECK(entry.endsWith(u".svg")); // a temporary file would end otherwise
        ++figures;
    }
    FUZZ_CHECK(figures == summary.drawn);
    return 0;
}
