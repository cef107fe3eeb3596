#pragma once

#include "dealer/game/GameChecksum.h"

#include "foundation/Expected.h"

#include <QString>

#include <optional>

namespace tavik::dealer {

class DealerState;

// What the loading of a game reaches beyond the dealer's state: the table's seats, the game
// texts and the count of the game's card sets.
class GameLoadHost {
public:
    virtual ~GameLoadHost() = default;
    // The name of the player in a seat; none for an empty seat.
    virtual std::optional<QString> playerName(int seat) const = 0;
    // Adds a game text unless the language texts hold the key (true when added); removes one.
    virtual bool addGameText(const QString& key, const QString& text) = 0;
    virtual void removeGameText(const QString& key) = 0;
    // Counts the cards of the CARDSET entries into SetCounts.
    virtual void countCardSets() = 0;
};

// What a game file is loaded into: the dealer's state (with its panel), the host, the version in
// force and the table window's size.
struct GameLoadTarget {
    DealerState& state;
    GameLoadHost& host;
    // The version the game's MINVERSION is compared with ("major.minor.revision").
    QString version;
    // The table window's inner size, where DEALERDECKS places the panel (virtual units).
    qint32 windowWidth = 0;
    qint32 windowHeight = 0;
};

// Why a game file did not load: an entry that cannot be read (the error's text says which), or
// a MINVERSION this program's version does not meet.
enum GameLoadError { kGameFileError = 1, kGameBadVersion = 2 };

// Reads the entries of a game file's text (already decoded) into the target, line by line, as
// far as the first failure. The official test and the defaults after the last line are
// finishGameLoad's.
foundation::Expected<void> readGameFile(const QString& text, GameLoadTarget& target);
// After a complete read: the official test against the checksum and the shared key, the
// default targets, the Deal item and every seat's starting state.
void finishGameLoad(GameLoadTarget& target, const QString& checksum, const QString& sharedKey);

// A GAMEINFO entry of a received dealer state (GAMEDATA), its name upper-cased: GameInfo takes
// it, then it has the effect on the state and panel a joiner needs. False when the target's
// version does not meet a MINVERSION entry.
bool applyReceivedGameInfo(GameLoadTarget& target, const QString& key, const QString& value);

// A game name from a message names a plain file of the games folder: not empty, no "/", "\",
// ":" or control character, not "." or "..".
bool isPlainGameName(const QString& name);
// The LOADGAME a games item sends for a game file: its name without ".game" in any case, its
// size and its checksum.
QString loadGameMessage(const QString& path, qint16 localSeat);

} // namespace tavik::dealer
