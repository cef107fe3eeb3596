#pragma once

#include "session/apply/ApplyCall.h"
#include "session/net/SeatContext.h"

#include "foundation/HookList.h"

#include <QString>

#include <functional>

namespace tavik::session::net {

class VersionGate;

// The client's side of its seat: the host's answer to its seat request (the seat, or a refusal
// with its reason, which may ask for another resolution), the alert of a banned host, and what
// the client knows of its own seats while joining.
class SeatReplies {
public:
    struct Hooks {
        // Called when a seat reply arrived (the seat, or -1 with the reason).
        std::function<void(int seat, const QString& reason)> onSeatReply;

        void listHooks(foundation::HookList& list) const { list.required("onSeatReply", onSeatReply); }
    };

    SeatReplies(SeatContext& context, const VersionGate& gate) : ctx_(context), gate_(gate) {}

    Hooks hooks;
    // The seats the host gave: -3 none yet, -1 refused.
    int playerSeatReply = -3;
    int spectatorSeatReply = -3;
    // A refusal for the resolution asks to connect again at the host's width.
    bool reconnectPending = false;
    // AlertedServer: this client told its host that the host's version is banned.
    bool alertedServer = false;
    // From the granted seat this client waited for while connecting to the end of the host's
    // join batch that follows it.
    bool joinBatch = false;

    // A new connection to a host: no reply and no alert yet.
    void restart();
    // GOTPLAYERINDEX / GOTSPECTATORINDEX from the host.
    apply::ApplyResult reply(apply::ApplyCall& call, bool spectator);
    // Tells the program of a seat reply, or of the end of the wait for one (-1 and the reason).
    void report(int seat, const QString& reason);
    // While alerted, a banned version from the host gives up the own seat.
    void giveUpSeatForBannedServer();
    // With feature 6: the own avatar to the host once a seat is granted.
    void sendOwnAvatar();

private:
    // Tells the host its version is banned; the own seat is unloaded once the reply is handled.
    void reportBannedServer(const proto::MessageFields& f, bool spectator);
    // A refusal: a table-log line, and for the resolution the host's width for a reconnection.
    void refused(const QString& reason, bool spectator);

    SeatContext& ctx_;
    const VersionGate& gate_;
};

static_assert(sizeof(SeatReplies::Hooks) == foundation::hookStructSize(1), "a new hook is listed in listHooks");

} // namespace tavik::session::net
