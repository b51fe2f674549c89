// Drawing every person of a CSV file into a folder, on all cores, reporting in file order.
#pragma once

#include "core/input_slips.h"
#include "csv/people_csv.h"
#include "gui/figure_export.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdio>

namespace tormela::cli {

// --jobs takes 1 to MaxJobs; the default is one thread per core.
inline constexpr int MaxJobs = 256;
int defaultJobs();

struct BatchOptions {
    QString csvPath;
    QString outputDir;
    gui::OutputFormat format = gui::OutputFormat::Png;
    int jobs = 1;
    csv::ReadOptions read;
    bool strict = false; // a row with a slip fails instead of being drawn with a warning
};

struct BatchSummary {
    csv::LineNumber rows = 0, drawn = 0, warned = 0, failed = 0;
    csv::LineNumber rowsWithSlips = 0;
    std::array<qint64, SlipKindCount> slips{}; // how many of each kind, over all rows
    bool fileFailed = false;                   // the CSV or the folder could not be used at all
};

// The output base name of a row: the CSV's own name, or the row's ordinal zero-padded to
// the width of rowCount (at least 4 digits). Returns an empty name and the reason when a
// name from the CSV would leave the folder or cannot be written as the same bytes.
QString outputBaseName(const QString& fileColumn, csv::LineNumber rowNumber,
                       csv::LineNumber rowCount, QString* refusal);

// What the renderer says of a person's slips, a line each: warnings, or under strict errors
// followed by the refusal when there is a slip.
QStringList slipReport(const gui::Person& person, const InputSlips& slips, bool strict);

// Returns the exit status: 0 when every row was drawn, 1 when a row or the file failed.
// On a terminal, progress is one line redrawn in place; otherwise a line per 1,000 rows.
// The share of the file read is against its size when the reading began.
int runBatch(const BatchOptions& options, const gui::RasterSurface::Colors& colors, std::FILE* err,
             BatchSummary* summary = nullptr);

} // namespace tormela::cli
