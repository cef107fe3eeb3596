#pragma once

#include <QHash>
#include <QString>

#include <tuple>

namespace tavik::directory {

// The buffers of long messages arriving as CONTINUE chunks, keyed by network, sender and id, so
// two senders that split in the same second stay apart. A buffer goes at its DONE; one message
// holds at most kMaxMessageChars (beyond, it is dropped and its later chunks and DONE are
// swallowed), a network at most kMaxOpenPerNetwork open buffers (the oldest is dropped).
class Reassembler {
public:
    static constexpr qsizetype kMaxMessageChars = 64 * 1024;
    static constexpr int kMaxOpenPerNetwork = 64;

    enum class Outcome {
        Pass,     // not a CONTINUE line: handle the text as it is
        Consumed, // a chunk was kept (or dropped); nothing more to do
        Complete, // a DONE: handle text, the joined message (empty when none was kept)
    };
    struct Result {
        Outcome outcome = Outcome::Pass;
        QString text;
    };

    // ctcpText: the CTCP text without its markers.
    Result feed(int network, const QString& nick, const QString& ctcpText);
    // The network's connection closed.
    void dropNetwork(int network);
    int openCount(int network) const;

private:
    struct Key {
        int network;
        QString nick; // folded to lower case
        QString id;
        bool operator==(const Key& o) const { return std::tie(network, nick, id) == std::tie(o.network, o.nick, o.id); }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.network, k.nick, k.id); }
    struct Buffer {
        QString text;
        quint64 serial = 0; // arrival order of the buffer's first chunk
        bool overflow = false;
    };

    void makeRoom(int network);

    QHash<Key, Buffer> m_buffers;
    quint64 m_serial = 0;
};

} // namespace tavik::directory
