#pragma once

#include "session/net/SeatContext.h"
#include "session/proto/MessageFields.h"

#include "foundation/Expected.h"
#include "foundation/HookList.h"

#include <QString>

#include <functional>

namespace tavik::session::net {

// The versions a table lets in: the version list's ban (or the feature table's), and on the host
// the gates of a seat request (a banned client, a dealer or a table size the version lacks).
class VersionGate {
public:
    struct Hooks {
        // The version list's verdict on a version; unset: the feature table's.
        std::function<bool(const QString& version)> isBannedVersion;

        void listHooks(foundation::HookList& list) const { list.optional("isBannedVersion", isBannedVersion); }
    };

    explicit VersionGate(const SeatContext& context) : ctx_(context) {}

    Hooks hooks;

    // Whether a version is banned (an empty one never is).
    bool banned(const QString& version) const;
    // The version list's own verdict; false while it is unset.
    bool listBans(const QString& version) const { return hooks.isBannedVersion && hooks.isBannedVersion(version); }
    // The request's VER, or the version in force when it is empty.
    QString requestVersion(const proto::MessageFields& f) const;
    // The version gates of a seat request, the reason sent to the refused peer as the error.
    foundation::Expected<void> check(const proto::MessageFields& f, bool spectator) const;

private:
    const SeatContext& ctx_;
};

static_assert(sizeof(VersionGate::Hooks) == foundation::hookStructSize(1), "a new hook is listed in listHooks");

} // namespace tavik::session::net
