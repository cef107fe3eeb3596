#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace tavik::chat {

// The complete lines of one received chunk. The lines point into the two buffers held here (the
// chunk itself, and the line that a previous chunk began), so no line is copied on its own.
struct FramedLines {
    QByteArray first; // a line begun in an earlier chunk and ended in this one
    QByteArray bytes; // the chunk
    QList<QByteArrayView> lines;

    qsizetype size() const { return lines.size(); }
    QByteArrayView at(qsizetype i) const { return lines.at(i); }
};

// Cuts received bytes into lines. A line ends at CR LF, LF or CR; empty lines are skipped; an
// unfinished line is held for the next chunk. No line, complete or not, may be longer than
// kMaxLine bytes: a longer one is dropped whole (counted once) and reading goes on after its end.
class LineFramer {
public:
    static constexpr qsizetype kMaxLine = 64 * 1024;

    FramedLines feed(const QByteArray& chunk);
    qsizetype pending() const { return m_pending.size(); }
    // Over-long lines dropped since the last call (one log line each), then reset.
    int takeDroppedLines();
    void clear();

private:
    QByteArray m_pending;
    int m_droppedLines = 0;
    bool m_discarding = false; // inside an over-long line: drop until its end
};

} // namespace tavik::chat
