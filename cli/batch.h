// Drawing every person of a CSV file into a folder, on all cores, reporting in row order.
#pragma once

#include "gui/figure_export.h"

#include <QString>

#include <cstdio>

namespace tormela::cli {

struct BatchOptions {
    QString csvPath;
    QString outputDir;
    gui::OutputFormat format = gui::OutputFormat::Png;
    int jobs = 0; // 0: all cores
};

// The output base name of a row: the CSV's own name, or the row number zero-padded.
// Returns an empty name and the reason when a name from the CSV would leave the folder.
QString outputBaseName(const QString& fileColumn, int rowNumber, int rowCount, QString* refusal);

// Returns the exit status: 0 when every row was drawn, 1 when a row or the file failed.
int runBatch(const BatchOptions& options, const gui::RasterSurface::Colors& colors, std::FILE* err);

} // namespace tormela::cli
