/*
 * Joins arriving bytes with the kept tail and cuts at each NUL: "ab", NUL, "cd" yields "ab" and
 * keeps "cd", and a following "e", NUL yields "cde".
 */
#include "session/proto/Framer.h"

namespace tavik::session::proto {

Framer::Result Framer::feed(const QByteArray& data)
{
    Result result;
    if (overflowed_) {
        result.overflow = true;
        return result;
    }
    qsizetype start = 0;
    while (true) {
        const qsizetype nul = data.indexOf('\0', start);
        if (nul < 0)
            break;
        // Counts the tail but not the NUL. With a cap of 4 and 3 bytes kept, one more byte passes
        // and two overflow.
        const qsizetype length = tail_.size() + (nul - start);
        if (length > cap_) {
            overflowed_ = true;
            tail_.clear();
            result.overflow = true;
            return result;
        }
        QByteArray message = std::move(tail_);
        tail_ = QByteArray();
        message.append(data.constData() + start, nul - start);
        result.messages.append(std::move(message));
        start = nul + 1;
    }
    const qsizetype rest = data.size() - start;
    // Tested before appending, so the tail does not grow past the cap.
    if (tail_.size() + rest > cap_) {
        overflowed_ = true;
        tail_.clear();
        result.overflow = true;
        return result;
    }
    tail_.append(data.constData() + start, rest);
    return result;
}

void Framer::reset()
{
    tail_.clear();
    overflowed_ = false;
}

} // namespace tavik::session::proto
