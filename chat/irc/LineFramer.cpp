#include "chat/irc/LineFramer.h"

namespace tavik::chat {

QList<QByteArray> LineFramer::feed(const QByteArray& chunk)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        QByteArray line;
        if (m_discarding) {
            m_dropped += end - start;
            m_discarding = false;
        } else {
            line = m_pending + chunk.mid(start, end - start);
        }
        m_pending.clear();
        if (!line.isEmpty())
            lines.append(line);
    };
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const char c = chunk.at(i);
        if (c != '\r' && c != '\n')
            continue;
        take(i);
        start = i + 1;
    }
    const qsizetype rest = chunk.size() - start;
    if (m_discarding) {
        m_dropped += rest;
    } else if (m_pending.size() + rest > kMaxPending) {
        m_dropped += m_pending.size() + rest;
        m_pending.clear();
        m_discarding = true;
    } else {
        m_pending.append(chunk.constData() + start, rest);
    }
    return lines;
}

qsizetype LineFramer::takeDropped()
{
    const qsizetype n = m_dropped;
    m_dropped = 0;
    return n;
}

void LineFramer::clear()
{
    m_pending.clear();
    m_discarding = false;
}

} // namespace tavik::chat
