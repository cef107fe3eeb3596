/*
 * Turns received chunks into line views. feed() first settles what the previous chunk left open,
 * either an unfinished line in m_pending or an over-long line being discarded, and then cuts the
 * rest of the chunk in a loop. The views point into buffers carried by the returned FramedLines,
 * so they must not be used after it is gone.
 */
#include "chat/irc/LineFramer.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <utility>

namespace tavik::chat {

namespace {

// The first CR or LF at or after from, or size when there is none.
qsizetype lineEnd(const char* data, qsizetype from, qsizetype size)
{
#ifdef __SSE2__
    // Sixteen bytes at a time: a line of chat is a few of these.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    qsizetype i = from;
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        if (mask)
            return i + __builtin_ctz(mask);
    }
    // The last bytes, fewer than sixteen, go one by one, because a full load would read past size.
    for (; i < size; ++i)
        if (data[i] == '\r' || data[i] == '\n')
            return i;
    return size;
#else
    // CR is searched only up to the LF found, so the earlier of the two wins: in "a\rb\n" the LF
    // is at 3 and the result is 1.
    const void* lf = std::memchr(data + from, '\n', size_t(size - from));
    const qsizetype stop = lf ? static_cast<const char*>(lf) - data : size;
    const void* cr = std::memchr(data + from, '\r', size_t(stop - from));
    return cr ? static_cast<const char*>(cr) - data : stop;
#endif
}

} // namespace

FramedLines LineFramer::feed(const QByteArray& chunk)
{
    FramedLines out;
    out.bytes = chunk;
    out.lines.reserve(chunk.size() / 48 + 4); // chat lines are rarely shorter
    const char* data = out.bytes.constData();
    const qsizetype size = out.bytes.size();
    qsizetype pos = 0;

    // The end of a line that an earlier chunk began.
    if (!m_pending.isEmpty() || m_discarding) {
        const qsizetype end = lineEnd(data, 0, size);
        if (m_discarding) {
            if (end == size)
                return out;
            m_discarding = false;
        } else if (m_pending.size() + end > kMaxLine) {
            ++m_droppedLines;
            m_pending.clear();
            // The line is already counted here; its remaining bytes are dropped by the next calls
            // without counting again.
            if (end == size) {
                m_discarding = true;
                return out;
            }
        } else {
            m_pending.append(data, end);
            if (end == size)
                return out;
            out.first = std::exchange(m_pending, QByteArray());
            out.lines.append(QByteArrayView(out.first));
        }
        pos = end + 1;
    }

    while (pos < size) {
        const qsizetype end = lineEnd(data, pos, size);
        if (end == size) {
            if (size - pos > kMaxLine) {
                ++m_droppedLines;
                m_discarding = true;
            } else {
                m_pending = QByteArray(data + pos, size - pos);
            }
            break;
        }
        if (end - pos > kMaxLine)
            ++m_droppedLines;
        else if (end > pos)
            out.lines.append(QByteArrayView(data + pos, end - pos));
        // Steps over one byte only. The LF of a CR LF pair then gives a line of length zero, which
        // is skipped, even when it opens the next chunk.
        pos = end + 1;
    }
    return out;
}

int LineFramer::takeDroppedLines()
{
    return std::exchange(m_droppedLines, 0);
}

void LineFramer::clear()
{
    // The count of dropped lines stays, so takeDroppedLines() can still report it.
    m_pending.clear();
    m_discarding = false;
}

} // namespace tavik::chat
