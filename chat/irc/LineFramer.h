#pragma once

#include <QByteArray>
#include <QList>

namespace tavik::chat {

// Cuts received bytes into lines. A line ends at CR LF, LF or CR; empty lines are skipped; an
// unfinished line is held for the next chunk, up to kMaxPending bytes. Beyond that the held
// bytes are dropped (and counted) and the line is read again from its next end.
class LineFramer {
public:
    static constexpr qsizetype kMaxPending = 64 * 1024;

    // The complete lines of pending bytes + chunk, without their ends.
    QList<QByteArray> feed(const QByteArray& chunk);
    qsizetype pending() const { return m_pending.size(); }
    // Bytes thrown away since the last call (for a log line), then reset.
    qsizetype takeDropped();
    void clear();

private:
    QByteArray m_pending;
    qsizetype m_dropped = 0;
    bool m_discarding = false; // inside an over-long line: drop until its end
};

} // namespace tavik::chat
