#pragma once

#include "session/proto/Origin.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::session::saved {

// Who saves: a file loads only where the same program version, program folder and player name
// made it.
struct SaveOwner {
    QString version;     // "major.minor.revision"
    QString dataFolder;  // absolute path of the program folder
    QString playerName;  // the local player's name

    // Digest of the version's numbers, the folder without a trailing separator and the name,
    // joined without separators.
    QString digest() const;
};

struct SaveOptions {
    // The "COMMENT=Remote Save Game - <date and time>" line: remote and automatic saves only.
    std::optional<QString> commentTime;
    // MALE in the seat lines (feature 1).
    bool maleField = true;
    // Card ids of the card records to list (those whose colour code is not "X"), in cache order.
    QList<qint32> recordIds;
};

// What a load replays: the lines between the ownership digest and the content digest.
struct LoadedGame {
    QStringList lines;
    bool hasLocal = false; // a "LOCAL" line: the saving user held a player seat
};

// The saved-game file: a list of protocol messages framed by two digests, UTF-16LE with a BOM,
// CR LF line ends; card ids and numbers in scrambled lists.
namespace SavedGame {

inline constexpr const char* kExtension = ".sav";
inline const QString kCommentPrefix = QStringLiteral("COMMENT=");
inline const QString kRemoteComment = QStringLiteral("Remote Save Game - ");

// The whole file text (without the BOM), the content digest as its last line; every line ends
// with CR LF.
QString compose(const apply::TableCore& core, const SaveOwner& owner, const SaveOptions& options);

// The card ids of the table whose records the file lists: every card's id once, in card-number
// order, whose cached record has a colour code other than "X" (ids without a record are left
// out: the loader could not show them either).
QList<qint32> recordIdsOf(const apply::TableCore& core);

// A name from a remote request made bare: everything up to the last "/" or "\" and a drive part
// go; a name that is then empty, only dots or holds a control character gives none.
std::optional<QString> bareName(const QString& name);
// The file a save dialog's answer names: a relative name lies in the folder, and a name without
// an extension gets ".sav"; empty for an empty answer.
QString chosenFile(const QString& folder, const QString& answer);
// "AutoSave-" + the dotted address with "-" for "." + "-" + the port.
QString autoSaveName(const QString& address, quint16 port);

// Checks both digests of a file's text; none when the text is empty, the ownership line
// differs or the content digest does not match.
std::optional<LoadedGame> check(const QString& text, const QString& ownerDigest);

// The replay of a checked file, as the host runs it.
struct ReplayHooks {
    std::function<bool()> holdsPlayerSeat;               // the local user holds a player seat
    std::function<void()> switchToPlayerSeat;            // the local user takes a player seat
    std::function<void(qint16)> setLocalSeat;            // LocalSeat becomes this seat
    std::function<bool(qint64, const QString&)> seatHas; // seat exists and holds this name
    std::function<void(const QString&, proto::Origin)> execute;
};
// Replays the lines in order (origin -5); the LOADPLAYER line of a seat whose player is present
// under the same name, and a DISCONNECTED line right after it, are skipped; the COMMENT line and
// lines whose scrambled lists do not decode are skipped. Returns the number of lines executed.
int replay(const LoadedGame& game, const ReplayHooks& hooks);

} // namespace SavedGame

} // namespace tavik::session::saved
