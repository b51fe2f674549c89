// The progress of a batch on a terminal.
#include "cli/progress.h"

#include "cli/cli_texts.h"

namespace tormela::cli {

// Turns row and byte counts into a progress line and redraws it in place with a carriage return.
// The two negative results of readShare choose the wording in ProgressBar::text, so they must be
// tested before any share is computed.
int readShare(qint64 bytesRead, qint64 fileBytes) {
    if (fileBytes <= 0)
        return Unknown;
    if (bytesRead > fileBytes)
        return Growing;
    // Multiplying first keeps the integer division useful: 50 of 200 bytes gives 5000 / 200 = 25,
    // while 50 / 200 would give 0.
    return int(100 * bytesRead / fileBytes);
}

ProgressBar::ProgressBar(std::FILE* stream) : m_stream(stream) {
    m_started.start();
}

QString ProgressBar::text(qint64 rows, qint64 bytesRead, qint64 fileBytes, double seconds) {
    const double rate = seconds > 0 ? double(rows) / seconds : 0;
    const int percent = readShare(bytesRead, fileBytes);
    if (percent == Unknown)
        return texts::progressBar(rows, rate);
    if (percent == Growing)
        return texts::progressBarGrowing(rows, rate);
    const double share = double(bytesRead) / double(fileBytes);
    // Assumes the rest reads at the pace so far: a quarter read in 10 seconds leaves 10 * 0.75 /
    // 0.25 = 30.
    const double left = share > 0 ? seconds * (1 - share) / share : -1;
    return texts::progressBar(rows, rate, int(share * 100), left);
}

void ProgressBar::show(qint64 rows, qint64 bytesRead, qint64 fileBytes, bool force) {
    const qint64 now = m_started.elapsed();
    // m_lastDrawn starts at -1, which lets the first call draw at once.
    if (!force && m_lastDrawn >= 0 && now - m_lastDrawn < 100)
        return;
    m_lastDrawn = now;
    // Carriage return, the line, then erase whatever a longer earlier line left.
    const QByteArray line =
        "\r" + text(rows, bytesRead, fileBytes, double(now) / 1000).toUtf8() + "\x1b[K";
    std::fwrite(line.constData(), 1, std::size_t(line.size()), m_stream);
    std::fflush(m_stream);
    m_shown = true;
}

void ProgressBar::clear() {
    if (!m_shown)
        return;
    std::fputs("\r\x1b[K", m_stream);
    m_shown = false;
}

} // namespace tormela::cli
