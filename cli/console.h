// Writing lines of text to the terminal, as UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace tormela::cli {

// Returns false when the stream did not take the whole line.
inline bool printLine(std::FILE* stream, const QString& line) {
    const QByteArray bytes = (line + u'\n').toUtf8();
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) ==
           std::size_t(bytes.size());
}

// A message of the renderer's own: on stderr, after the program's name, as command-line
// programs write them.
inline bool printMessage(std::FILE* stream, const QString& line) {
    return printLine(stream, QStringLiteral("tormela-render: ") + line);
}

// Set by main when the program started with its standard output closed: the captions then
// have nowhere to go, and saying so is the only honest answer.
inline bool& standardOutputClosed() {
    static bool closed = false;
    return closed;
}

} // namespace tormela::cli
