#pragma once

#include <QString>
#include <QStringList>

namespace tavik::chat {

// Long messages cut to the protocol's line limit: a server relays a line with the sender's
// prefix (":nick!user@host ") in front, and the whole line, CR LF included, may hold 512 bytes.
namespace IrcSplit {

constexpr int kLineBytes = 512;
// The longest host a server shows (when the own host is not known yet).
constexpr int kHostBytes = 63;

// Bytes of the prefix a server adds to the own lines: ":" nick "!" user "@" host " ". An empty
// host counts as kHostBytes; the user name counts with the "~" a server may put in front.
int prefixBytes(const QString& nick, const QString& user, const QString& host);

// A PRIVMSG or NOTICE line ("CMD target :text") as lines that each stay within kLineBytes with
// prefixBytes in front: cut at the last blank that fits (the blank opens the later part, as
// servers trim blanks at a line's end), else
// at a character boundary, never inside a UTF-8 sequence or between an IRC colour code and its
// digits. A CTCP text ("\x01WORD text\x01") is cut inside its frame, each part framed with the same
// word. Any other line, or one that fits, comes back alone.
QStringList splitMessage(const QString& line, int prefixBytes);

} // namespace IrcSplit
} // namespace tavik::chat
