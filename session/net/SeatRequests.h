#pragma once

#include "session/apply/ApplyCall.h"
#include "session/apply/SeatLoading.h"
#include "session/net/SeatContext.h"

#include "foundation/Expected.h"
#include "foundation/HookList.h"

#include <QString>

#include <functional>

namespace tavik::session::net {

class JoinState;
class VersionGate;

// The host's side of a seat request: its checks, the free seat it grants and loads (or the
// refusal and the close of the connection), the unique name of the new seat and the batch of the
// table for the newcomer.
class SeatRequests {
public:
    struct Hooks {
        // Loads the seat a host grants to a seat or switch request; unset: the table's seat loading.
        // False when the seat could not be loaded (the request is then refused).
        std::function<bool(const apply::SeatLoad& load, bool spectator, const QString& version)> loadGrantedSeat;

        void listHooks(foundation::HookList& list) const { list.optional("loadGrantedSeat", loadGrantedSeat); }
    };

    SeatRequests(SeatContext& context, const VersionGate& gate, JoinState& joinState)
        : ctx_(context)
        , gate_(gate)
        , joinState_(joinState)
    {
    }

    Hooks hooks;

    // GETPLAYERINDEX / GETSPECTATORINDEX from a connection.
    apply::ApplyResult request(apply::ApplyCall& call, bool spectator);
    // The seat request's checks in their order (handshake, version, password, resolution); the
    // error is the reason the refused peer is sent.
    foundation::Expected<void> check(const proto::MessageFields& f, int connection) const;
    QString uniquePlayerName(qint64 seat, const QString& name) const;
    QString uniqueSpectatorName(qint64 seat, const QString& name) const;

    // What a seat switch grants alike: the lowest free player (or spectator) seat, -1 when every
    // one is taken; the seat a request asks for (its NAME, COLOR, sizes and MALE) for the
    // connection it came from (a local request has no address); and the loading of a granted
    // seat, false with a log line when the seat is not there afterwards.
    qint64 freeSeat(bool spectator) const;
    apply::SeatLoad requestedSeat(const proto::MessageFields& f, qint64 seat, int connection, bool local) const;
    bool loadGranted(const apply::SeatLoad& load, bool spectator, const QString& version, int connection);

private:
    apply::ApplyResult refuse(int connection, bool spectator, const QString& reason);
    // The seat reply to the newcomer, after the new seat's area is sized and placed.
    QString grantReply(qint64 seat, bool spectator);
    // A name another seat has already becomes unique, on every machine.
    void makeNameUnique(qint64 seat, bool spectator, const QString& name);

    SeatContext& ctx_;
    const VersionGate& gate_;
    JoinState& joinState_;
};

static_assert(sizeof(SeatRequests::Hooks) == foundation::hookStructSize(1), "a new hook is listed in listHooks");

} // namespace tavik::session::net
