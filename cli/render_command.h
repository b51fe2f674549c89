// The tormela-render command: its options, one person or a CSV batch, and its exit status.
#pragma once

#include "cli/batch.h"
#include "gui/figure_export.h"
#include "gui/person.h"

#include <QStringList>

#include <optional>

namespace tormela::cli {

inline constexpr int UsageError = 2;

// What the arguments ask for.
struct RenderRequest {
    enum Kind { Usage, Help, Version, One, Batch } kind = Usage;
    QString usageError; // Usage: the message, without the program's name
    QString helpText;   // Usage and Help: the usage text
    gui::Person person; // One
    std::optional<gui::Output> output;
    BatchOptions batch;  // Batch
    bool strict = false; // a slip in the inputs is an error: no file, exit status 1
};

// arguments: the program's own, program name first. Reads them without doing anything.
RenderRequest parseRenderArguments(const QStringList& arguments);

// Returns the exit status: 0 when drawn, 1 when the Build stopped or a file failed (the
// captions included) or, with --strict, when the inputs hold a slip; 2 for a usage error.
// A slip is otherwise a warning on stderr.
int runRenderCommand(const QStringList& arguments);

} // namespace tormela::cli
