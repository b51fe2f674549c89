// The tormela-render command: its options, one person or a CSV batch, and its exit status.
#pragma once

#include <QStringList>

namespace tormela::cli {

inline constexpr int UsageError = 2;

// arguments: the program's own, program name first. Returns the exit status: 0 when drawn,
// 1 when the Build stopped or a file failed, 2 for a usage error.
int runRenderCommand(const QStringList& arguments);

} // namespace tormela::cli
