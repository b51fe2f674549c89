// Writing lines of text to the terminal, as UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace tormela::cli {

inline void printLine(std::FILE* stream, const QString& line) {
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

} // namespace tormela::cli
