#pragma once

#include "session/model/CardsByNumber.h"
#include "session/model/Seats.h"

#include <memory>
#include <vector>

namespace tavik::foundation {
struct ScreenScale;
}

namespace tavik::session::model {

class CardInfoProvider;
class Rng;
struct ShuffleOptions;

// Bounds of the seat tables.
inline constexpr qint16 kMinPlayerIndex = 1;
inline constexpr qint16 kMaxPlayerIndexLimit = 9;
inline constexpr qint16 kMaxSpectatorIndexLimit = 32;
inline constexpr qint16 kDefaultMaxPlayerIndex = 5;
inline constexpr qint16 kDefaultMaxSpectatorIndex = 15;
inline constexpr qint16 kNoLocalSeat = -1;
inline constexpr qint16 kNoLocalSpectatorSeat = -2;

// End-of-turn flag bits.
inline constexpr qint16 kEotEndOfTurn = 1;
inline constexpr qint16 kEotAnotherTurn = 2;

// The whole table of one machine: seat tables, cards by number and the turn counters. One
// object per program context; nothing here is global. The services (screen scale, card records,
// random numbers) belong to the program context and must outlive the table.
//
// Seat indexes from anywhere (peers, files, LocalSeat after a resize) go through the checked
// accessors, which give null for an index outside the table or an empty entry.
class TableState {
public:
    TableState(const foundation::ScreenScale& screen, const CardInfoProvider& records, Rng& rng,
               qint16 maxPlayerIndex = kDefaultMaxPlayerIndex, qint16 maxSpectatorIndex = kDefaultMaxSpectatorIndex);
    TableState(const TableState&) = delete;
    TableState& operator=(const TableState&) = delete;

    // Seat tables --------------------------------------------------------------------------
    qint16 MaxPlayerIndex() const { return static_cast<qint16>(players_.size() - 1); }
    qint16 MaxSpectatorIndex() const { return static_cast<qint16>(spectators_.size() - 1); }
    // Clamp to 1..9 and 0..32 and resize; seats below the new bound stay, those above go.
    void SetMaxPlayerIndex(qint64 value);
    void SetMaxSpectatorIndex(qint64 value);

    PlayerSeat* Player(qint64 seat);
    const PlayerSeat* Player(qint64 seat) const;
    SpectatorSeat* Spectator(qint64 seat);
    const SpectatorSeat* Spectator(qint64 seat) const;

    // A fresh seat record (Init'ed with the index and size) in an entry of the table, replacing
    // what was there; null when the index is outside the table.
    PlayerSeat* LoadPlayer(qint64 seat, qint32 w = 0, qint32 h = 0);
    SpectatorSeat* LoadSpectator(qint64 seat, qint32 w = 0, qint32 h = 0);
    void UnloadPlayer(qint64 seat);
    void UnloadSpectator(qint64 seat);
    // Empties the seat's zones and restores its zone names, visibility and control.
    void ClearPlayer(qint64 seat);

    qint16 LocalSeat = kNoLocalSeat;
    qint16 LocalSpectatorSeat = kNoLocalSpectatorSeat;
    PlayerSeat* LocalPlayer() { return Player(LocalSeat); }
    SpectatorSeat* LocalSpectator() { return Spectator(LocalSpectatorSeat); }

    // Cards --------------------------------------------------------------------------------
    CardsByNumber Cards;
    std::shared_ptr<Card> GetCardByNumber(qint32 number) const { return Cards.GetCardByNumber(number); }
    void RemoveCardByNumber(qint32 number) { Cards.RemoveCardByNumber(number); }

    qint32 LastCardNumber = 0; // the last card number handed out or received
    qint32 LastPlayedCard = 0; // the last card put into play under the local user's control; 0 none
    qint16 LastCardState = 0;  // state of the card that last left the play area

    // Turn ---------------------------------------------------------------------------------
    qint16 TurnNumber = 0;
    qint16 EndOfTurnFlags = 0;
    qint16 ActivePlayer = 0;
    qint16 PhaseIndex = 0;
    qint16 CombatIndex = 0;

    // Set while a client applies its join batch or a host loads a saved game: turn commands only
    // restore the state they describe and start nothing.
    bool replaying = false;
    // Set while this machine connects to a host or starts hosting.
    bool Connecting = false;
    // Set when this machine's player seat was taken back after a lost connection (RECONNECTED);
    // the deck chosen before joining is then not loaded into it.
    bool ClientReconnected = false;

    void SetTurnNumber(qint16 nb) { TurnNumber = nb; }
    // EndOfTurnFlags + eot; a sum outside 16 bits leaves the flags unchanged and returns false.
    bool AddEndOfTurn(qint16 eot);

    // Services -----------------------------------------------------------------------------
    const foundation::ScreenScale& Screen() const { return screen_; }
    const CardInfoProvider& CardRecords() const { return records_; }
    Rng& Random() { return rng_; }
    // Shuffles a zone with this table's generator and card records.
    void ShuffleZone(Zone& zone, const ShuffleOptions& options);

private:
    const foundation::ScreenScale& screen_;
    const CardInfoProvider& records_;
    Rng& rng_;
    std::vector<std::unique_ptr<PlayerSeat>> players_;
    std::vector<std::unique_ptr<SpectatorSeat>> spectators_;
};

// The player seat bound to a connection on the host (first match), else -1.
qint16 playerSeatOf(const TableState& table, int connection);
// The spectator seat bound to a connection, else -1.
qint16 spectatorSeatOf(const TableState& table, int connection);

} // namespace tavik::session::model
