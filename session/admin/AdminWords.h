#pragma once

#include <QString>

#include <optional>

namespace tavik::session::admin {

// The administration command words. All but CONNECT travel as the digest of the upper-case word.
enum class Word {
    Admin,
    KickAll,
    Kick,
    BanIp,
    Down,
    ListUsers,
    ShowBanList,
    UnbanIp,
    Disconnect,
    Restart,
    Load,
    Save,
    SetPassword,
    Connect, // known to the sender only
};

// The upper-case word ("BANIP").
QString wordText(Word word);
// The word a typed (already upper-cased) text names; none for others.
std::optional<Word> wordOfText(const QString& upper);
// D(WORD): the digest of the upper-case word.
QString wordDigest(Word word);
// The travelling word whose digest this is (compared exactly); none for CONNECT's and others.
std::optional<Word> wordOfDigest(const QString& digest);

// The VALUE of a received SRVCOMMAND split at ":": field 0 the digest, field 1 the argument
// (empty when there is none).
struct ReceivedCommand {
    QString digest;
    QString argument;
    std::optional<Word> word;
};
ReceivedCommand parseReceived(const QString& value);

} // namespace tavik::session::admin
