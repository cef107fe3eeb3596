/*
 * Keeps player and spectator seats in two vectors of owning pointers, whose length sets the
 * highest seat index and whose entries may be null. Lookups answer null for an index outside the
 * vector and for an empty entry alike, so callers need one check. Loading, unloading or shrinking
 * destroys the record held before, so a seat pointer must not be kept across those calls. The free
 * functions at the end search the same tables the other way, from connection to seat.
 */
#include "session/model/TableState.h"

#include "session/model/ShuffleOptions.h"

#include <algorithm>

namespace tavik::session::model {

namespace {

template <typename Seat>
Seat* seatAt(const std::vector<std::unique_ptr<Seat>>& table, qint64 seat)
{
    // Both comparisons run in 64 bits before the cast, so a negative or huge index cannot wrap
    // into range: with six entries 5 passes, while 6 and -2 give null.
    if (seat < 0 || seat >= static_cast<qint64>(table.size()))
        return nullptr;
    return table[static_cast<std::size_t>(seat)].get();
}

} // namespace

TableState::TableState(const foundation::ScreenScale& screen, const CardInfoProvider& records, Rng& rng,
                       qint16 maxPlayerIndex, qint16 maxSpectatorIndex)
    : screen_(screen)
    , records_(records)
    , rng_(rng)
{
    SetMaxPlayerIndex(maxPlayerIndex);
    SetMaxSpectatorIndex(maxSpectatorIndex);
}

void TableState::SetMaxPlayerIndex(qint64 value)
{
    // Clamping comes before the size cast: 0 becomes 1 and leaves two entries, 20 becomes 9 and
    // leaves ten. Added entries stay null until LoadPlayer fills them.
    const qint64 bound = std::clamp<qint64>(value, kMinPlayerIndex, kMaxPlayerIndexLimit);
    players_.resize(static_cast<std::size_t>(bound + 1));
}

void TableState::SetMaxSpectatorIndex(qint64 value)
{
    const qint64 bound = std::clamp<qint64>(value, 0, kMaxSpectatorIndexLimit);
    spectators_.resize(static_cast<std::size_t>(bound + 1));
}

PlayerSeat* TableState::Player(qint64 seat)
{
    return seatAt(players_, seat);
}

const PlayerSeat* TableState::Player(qint64 seat) const
{
    return seatAt(players_, seat);
}

SpectatorSeat* TableState::Spectator(qint64 seat)
{
    return seatAt(spectators_, seat);
}

const SpectatorSeat* TableState::Spectator(qint64 seat) const
{
    return seatAt(spectators_, seat);
}

PlayerSeat* TableState::LoadPlayer(qint64 seat, qint32 w, qint32 h)
{
    if (seat < 0 || seat >= static_cast<qint64>(players_.size()))
        return nullptr;
    auto record = std::make_unique<PlayerSeat>();
    record->Init(static_cast<qint16>(seat), w, h, screen_);
    players_[static_cast<std::size_t>(seat)] = std::move(record);
    return players_[static_cast<std::size_t>(seat)].get();
}

SpectatorSeat* TableState::LoadSpectator(qint64 seat, qint32 w, qint32 h)
{
    if (seat < 0 || seat >= static_cast<qint64>(spectators_.size()))
        return nullptr;
    auto record = std::make_unique<SpectatorSeat>();
    record->Init(static_cast<qint16>(seat), w, h);
    spectators_[static_cast<std::size_t>(seat)] = std::move(record);
    return spectators_[static_cast<std::size_t>(seat)].get();
}

void TableState::UnloadPlayer(qint64 seat)
{
    if (seat >= 0 && seat < static_cast<qint64>(players_.size()))
        players_[static_cast<std::size_t>(seat)].reset();
}

void TableState::UnloadSpectator(qint64 seat)
{
    if (seat >= 0 && seat < static_cast<qint64>(spectators_.size()))
        spectators_[static_cast<std::size_t>(seat)].reset();
}

void TableState::ClearPlayer(qint64 seat)
{
    if (PlayerSeat* p = Player(seat))
        p->Clear(screen_);
}

bool TableState::AddEndOfTurn(qint16 eot)
{
    // Summing in 32 bits keeps an overflow visible: 32767 + 1 gives 32768 and is refused before
    // the narrowing cast. A negative eot lowers the value, as 3 + -1 = 2.
    const qint32 sum = qint32(EndOfTurnFlags) + qint32(eot);
    if (sum < -32768 || sum > 32767)
        return false;
    EndOfTurnFlags = static_cast<qint16>(sum);
    return true;
}

void TableState::ShuffleZone(Zone& zone, const ShuffleOptions& options)
{
    zone.Shuffle(options, rng_, records_);
}

qint16 playerSeatOf(const TableState& table, int connection)
{
    // Goes from the lowest seat up and skips empty entries. Connection 0 matches the first loaded
    // seat still holding the default tcpClient.
    for (qint16 s = 0; s <= table.MaxPlayerIndex(); ++s) {
        const PlayerSeat* p = table.Player(s);
        if (p && p->tcpClient == connection)
            return s;
    }
    return -1;
}

qint16 spectatorSeatOf(const TableState& table, int connection)
{
    for (qint16 s = 0; s <= table.MaxSpectatorIndex(); ++s) {
        const SpectatorSeat* p = table.Spectator(s);
        if (p && p->tcpClient == connection)
            return s;
    }
    return -1;
}

} // namespace tavik::session::model
