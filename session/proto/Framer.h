#pragma once

#include <QByteArray>
#include <QList>

namespace tavik::session::proto {

// Caps the connection code sets on a peer's unterminated data.
inline constexpr qsizetype kFrameCapBeforeAuth = 4 * 1024;
inline constexpr qsizetype kFrameCapAfterAuth = 1024 * 1024;
inline constexpr qsizetype kFrameCapFromHost = 64 * 1024 * 1024;

// Cuts a received byte stream into messages at each NUL. Pure: no socket, no decoding.
//
// feed() hands out every complete message (without its NUL) in arrival order, a lone NUL giving
// an empty message, and keeps the bytes after the last NUL for the next arrival. No message may
// be longer than the cap: when the kept tail, or a complete message, exceeds it, the messages in
// front of it are still handed out, the rest is dropped and the framer stays overflowed until
// reset(); its owner then closes the connection.
class Framer {
public:
    explicit Framer(qsizetype cap) : cap_(cap) {}

    struct Result {
        QList<QByteArray> messages;
        bool overflow = false; // this feed (or an earlier one) went over the cap
    };

    Result feed(const QByteArray& data);

    void setCap(qsizetype cap) { cap_ = cap; }
    qsizetype cap() const { return cap_; }
    qsizetype pendingSize() const { return tail_.size(); }
    bool overflowed() const { return overflowed_; }
    void reset();

private:
    QByteArray tail_;
    qsizetype cap_;
    bool overflowed_ = false;
};

} // namespace tavik::session::proto
