#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavik::foundation {
class Texts;
}

namespace tavik::session::proto {

// What the fields with a parse-time meaning (MAXPLAYER, MAXSPECTATOR, VER) and the target
// texts need from the program. The dispatcher binds it to the program context; tests fake it.
class ParseContext {
public:
    virtual ~ParseContext() = default;

    // This machine hosts a table.
    virtual bool isHosting() const = 0;
    // The seat tables that MAXPLAYER and MAXSPECTATOR resize.
    virtual void setMaxPlayerIndex(qint32 index) = 0;
    virtual void setMaxSpectatorIndex(qint32 index) = 0;
    // Texts of the target-position words.
    virtual const foundation::Texts& texts() const = 0;

    // The feature table's version negotiation.
    virtual void applyLowestVersion(const QString& version, bool sendNow, std::optional<int> connection) = 0;
    // Not const: looking a version up may add it to the version list.
    virtual bool isBannedVersion(const QString& version) = 0;
    // Name of the version in force while a client is connected; empty when none.
    virtual QString activeVersionName() const = 0;

    // The user has been told that the host runs a banned version.
    virtual bool alertedServer() const = 0;
    // Gives up the local user's own seat on a host that runs a banned version.
    virtual void giveUpSeatForBannedServer() = 0;
};

} // namespace tavik::session::proto
