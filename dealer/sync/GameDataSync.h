#pragma once

#include "dealer/messages/DealerWords.h"

#include <QString>

#include <optional>

namespace tavik::dealer {

class DealerDecks;
class DealerScripts;
class DealerTable;
class GameLoader;

// The dealer state for joining machines: GAMEDATA written from this machine's state and applied
// onto another's, SENDDEALER, and the returning drafter a GAMEDATA puts back to work.
class GameDataSync {
public:
    GameDataSync(DealerTable& table, DealerDecks& decks, DealerScripts& scripts, GameLoader& loader)
        : t_(table)
        , decks_(decks)
        , scripts_(scripts)
        , loader_(loader)
    {
    }

    // GAMEDATA with this machine's whole dealer state for the machine of seat `receiver` (-1: one
    // without a player seat).
    QString gameDataMessage(qint32 receiver) const;
    // Without a connection: GAMEDATA with DI -1 to the host (the owner's answer to SENDDEALER).
    // With one: GAMEDATA to that connection, DI the player seat it holds (-1 for a spectator).
    void SendGameData(std::optional<int> connection);
    // A received dealer state, applied field by field in message order onto this machine's own;
    // the first field that cannot be applied ends it. Then the official test, a returning
    // drafter's picks and pack, and DEALERLOADED.
    void ApplyGameData(const session::proto::MessageFields& fields);

    // The words.
    void onSendDealer(const DealerMessage& m);
    void onGameData(const DealerMessage& m);

private:
    enum class GameDataStep { Applied, Stop, BadVersion };
    GameDataStep applyGameDataField(const QString& key, const QString& value);
    void restoreDrafter();

    DealerTable& t_;
    DealerDecks& decks_;
    DealerScripts& scripts_;
    GameLoader& loader_;
};

} // namespace tavik::dealer
