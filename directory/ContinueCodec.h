#pragma once

#include "foundation/Expected.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace tavik::directory {

// The wire form of a reply too long for one IRC line: NOTICE lines carrying
// "\x01CONTINUE <id> <chunk>\x01", then "\x01CONTINUE <id> DONE\x01". Chunks are measured in the
// bytes the wire encoder gives, so every line stays within the network's message length whatever
// the characters, and no cut falls inside one character's encoding.
struct ContinueCodec {
    // One line's bytes as they leave (without CR LF).
    using WireEncoder = std::function<QByteArray(const QString&)>;
    // No line of any server may pass this (512 with CR LF).
    static constexpr int kMaxLineBytes = 510;

    struct Split {
        QString lines; // joined with CR LF, for one SendData
        qint64 id = 0; // 0 when the payload went as one NOTICE
    };

    // The lines for payload (the reply text without markers; line ends, NULs and markers in it are
    // left out) to targetNick. The id is nowSeconds, or one more than lastId when nowSeconds is not
    // past it, so ids of one program never repeat.
    // Fails when the nick leaves no room for a chunk.
    static foundation::Expected<Split> split(const QString& targetNick, const QString& payload, int messageLen,
                                             qint64 nowSeconds, qint64 lastId, const WireEncoder& wireEncoder);
};

} // namespace tavik::directory
