#pragma once

#include "session/apply/ApplyCall.h"

#include "foundation/TableServices.h"

#include <QString>

#include <functional>

namespace tavik::foundation {
class Features;
class FeatureFlags;
class SecretMask;
class Security;
} // namespace tavik::foundation
namespace tavik::session::links {
class MessageExecutor;
}
namespace tavik::session::apply {
class TableCore;
struct SeatSpace;
} // namespace tavik::session::apply

namespace tavik::session::net {

class ClientLink;
class HostServer;
class NetLinks;

// What a host checks seat requests against.
struct HostSettings {
    QString localIp;        // LocalIP: listen address; empty for any IPv4 address
    QString password;       // the game password in force
    QString downloadAddress = QStringLiteral("https://tavik.example.org/download");
};

// The own record sent with every seat request.
struct OwnRecord {
    QString name;
    QString id;             // the player id of this run
    qint32 color = 0;
    QString password;
    bool spectator = false; // SpectatorMode
    bool male = true;
};

// A seat word's handling ends with its own duty (nothing forwarded); stop ends the connection's
// block as well.
apply::ApplyResult handledHere(bool stop = false);

// The start of a host's refusal for the resolution; the width the host asks for follows it.
inline const QString kResolutionReason = QStringLiteral("Must have resize resolution set to ");

// What the connections and the seat duties of one session share. SessionNet owns every part
// named here and lends this one context to each duty, so a setting changed on SessionNet (or a
// stack bound to it) is what every duty sees next.
struct SeatContext {
    HostServer& host;
    ClientLink& client;
    NetLinks& links;
    apply::SeatSpace& space;
    const HostSettings& hostSettings;
    const OwnRecord& own;
    // The own version "major.minor.revision".
    const QString& ownVersion;
    // The virtual resolution width of this session, and who is told when it changes.
    qint32& virtualWidth;
    const std::function<void(qint32 width)>& onVirtualWidth;
    const foundation::Security& security;
    const foundation::SecretMask& mask;
    const foundation::LogLine& log;

    // The table stack, lent by SessionNet::bind; none before.
    links::MessageExecutor* dispatcher = nullptr;
    apply::TableCore* core = nullptr;
    foundation::Features* features = nullptr;
    const foundation::FeatureFlags* flags = nullptr;

    bool feature(int id) const;
    // A line for the program log, its secrets masked.
    void logLine(const QString& line) const;
    // The view adopts a virtual width (the session's own width is the caller's to set).
    void showVirtualWidth(qint32 width) const;
};

} // namespace tavik::session::net
