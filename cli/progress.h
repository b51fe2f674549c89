// The progress of a batch on a terminal: one line on stderr, redrawn in place.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

namespace tormela::cli {

// How much of a file was read, in per cent, against its size when the reading began: 0 to
// 100; Unknown for a pipe (no size), Growing once more was read than the file then held.
enum ReadShare : int { Unknown = -1, Growing = -2 };
int readShare(qint64 bytesRead, qint64 fileBytes);

class ProgressBar {
public:
    explicit ProgressBar(std::FILE* stream);

    // Redraws the line, at most ten times a second unless forced. fileBytes is 0 when the
    // size of the input is unknown (a pipe): then the share and the time left are left out,
    // as they are once the file has grown past the size it had at the start.
    void show(qint64 rows, qint64 bytesRead, qint64 fileBytes, bool force = false);
    // Takes the line away, so that a message can be printed in its place.
    void clear();

    // The words of the line, for the given state; seconds since the start.
    static QString text(qint64 rows, qint64 bytesRead, qint64 fileBytes, double seconds);

private:
    std::FILE* m_stream;
    QElapsedTimer m_started;
    qint64 m_lastDrawn = -1;
    bool m_shown = false;
};

} // namespace tormela::cli
