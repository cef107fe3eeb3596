#pragma once

#include "dealer/state/DealerPanelModel.h"
#include "dealer/state/OrderedMap.h"

#include "session/model/Zone.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace tavik::dealer {

// Everything the dealer knows: the loaded game's tables, the dealer's and the draft's decks,
// the per-seat arrays and the scalars, plus the panel it shows. One object per program
// context; every machine of a table keeps its own copy and changes it only by applying the same
// dealer messages in the same order.
//
// The per-seat arrays and the dealer decks span the seats 0 to MaxPlayerIndex of the table;
// every index from a message goes through the checked accessors, which give null or a
// fallback outside.
class DealerState {
public:
    DealerState();

    OrderedMap<QString> GameInfo;
    OrderedMap<QString> CardValues;
    OrderedMap<qint32> GameStates;
    OrderedMap<qint32> CardStates;
    OrderedMap<std::shared_ptr<session::model::Zone>> DraftDecks;

    std::vector<std::shared_ptr<session::model::Zone>> DealerDecks;
    QList<QString> PlayerStates; // a state number as text, or empty
    QList<qint32> PlayerValues;
    QList<qint32> DeckCounts;
    QList<qint32> SetCounts;
    QList<bool> DealerLoaded;

    qint32 DealerStateValue = -1; // the dealer's own state ("DealerState")
    qint32 GameState = -1;
    qint16 StartingIndex = -1;
    bool DealerActive = false;
    bool Drafting = false;
    bool Unofficial = false;
    bool CheckCards = false;
    qint32 InitialCardState = 0;
    bool LockDealer = false;
    bool HideStateMenu = false;
    bool DisableAutoKick = false;
    qint64 TimerStart = 0; // Unix seconds, 64-bit past 2038
    qint32 TimerInterval = 0;
    qint32 TimerEnabled = 0;
    qint32 LastTimerSeconds = 0;
    qint64 LastTimerValue = 0; // the whole R of the last numeric TIMER, for a take-over
    QString DBoosterPacks;
    QString DStarterPacks;
    // The booster list of this machine's last draft or sealed proposal, or of the sealed play
    // started (the draft and sealed deck editors read it).
    QString BoosterPacks;
    // The starter list of the last sealed proposal or of the sealed play started.
    QString starterDecks;
    qint16 DraftRound = 0;
    QString Checksum;
    QString GameName;

    DealerPanelModel panel;

    // Number of seats the arrays span (MaxPlayerIndex + 1).
    int seatCount() const { return static_cast<int>(DealerDecks.size()); }
    // Follows a new MaxPlayerIndex: entries below stay, new ones are fresh (a new deck as the
    // reset makes it), entries above go.
    void resize(int seats);
    // Re-creates every per-seat entry for the given number of seats (numbers 0, flags false,
    // states empty, decks as the reset makes them).
    void recreateSeatArrays(int seats);

    std::shared_ptr<session::model::Zone> dealerDeck(qint64 index) const;
    bool isDeckIndex(qint64 index) const { return index >= 0 && index < seatCount(); }
    bool isSeatIndex(qint64 index) const { return isDeckIndex(index); }
    // A deck as the reset creates it: empty name, seen and revealed by nobody.
    static std::shared_ptr<session::model::Zone> resetDeck();

    // The value of a GameInfo key, or empty.
    QString info(const QString& key) const { return GameInfo.value(key); }
};

} // namespace tavik::dealer
