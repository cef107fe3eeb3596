#include "session/dispatch/SenderRules.h"

#include "session/model/TableState.h"

#include <QSet>
#include <QStringList>

#include <string>
#include <unordered_map>
#include <vector>

namespace tavik::session::dispatch {

namespace {

bool isSeatRequest(const QString& w)
{
    return w == u"GETPLAYERINDEX" || w == u"GETSPECTATORINDEX" || w == u"GETPLAYERINDEXSWITCH"
        || w == u"GETSPECTATORINDEXSWITCH";
}

// The value of an acting-seat field as the applier reads it.
std::optional<qint64> actingValue(const proto::MessageFields& f, const QString& key)
{
    if (key == u"I")
        return f.I;
    if (key == u"B")
        return f.B;
    if (key == u"C")
        return f.C;
    if (!f.contains(key))
        return std::nullopt;
    return f.number(key);
}

// One item of an acting-seat list: the key and its mark ("?": may be missing, "^": the named
// seat's controller passes, "~": the sender's spectator seat).
struct ActingItem {
    QString key;
    bool missingPasses = false;
    bool controllerPasses = false;
    bool spectator = false;
};

// An acting-seat list, read once per list text.
const std::vector<ActingItem>& actingItems(const char* acting)
{
    static std::unordered_map<std::string, std::vector<ActingItem>> lists;
    auto it = lists.find(acting);
    if (it == lists.end()) {
        std::vector<ActingItem> items;
        for (QString key : QString::fromLatin1(acting).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            ActingItem item;
            item.missingPasses = key.endsWith(QLatin1Char('?'));
            item.controllerPasses = key.endsWith(QLatin1Char('^'));
            item.spectator = key.endsWith(QLatin1Char('~'));
            if (item.missingPasses || item.controllerPasses || item.spectator)
                key.chop(1);
            item.key = key;
            items.push_back(std::move(item));
        }
        it = lists.emplace(acting, std::move(items)).first;
    }
    return it->second;
}

} // namespace

bool changesPlayers(QStringView w)
{
    static const QSet<QStringView> words = {
        // cards and zones
        u"M", u"T", u"S", u"O", u"PLAY",
        u"C", u"A", u"HAND", u"LIBRARY",
        u"GRAVEYARD", u"REMOVED", u"TEMPSTACK", u"SIDEBOARD",
        u"LIBRARYSHUFFLED", u"DECKSHUFFLED", u"UNLOADDECK",
        u"PLAYCLEAR", u"PLAYRESET", u"SETCOUNTER",
        u"SETCARDTEXT", u"UNTAPALL", u"UNSTATEALL",
        u"GIVECARDCONTROLTO", u"GIVECARDTO", u"SETDECKNAME",
        // zone visibility and control
        u"VISIBLE", u"SETHANDVISIBLE", u"SETLIBRARYVISIBLE",
        u"SETTEMPSTACKVISIBLE", u"SETDECKVISIBLE", u"SETHANDCONTROL",
        u"SETCONTROL", u"REQUESTGIVECONTROLTO", u"GIVECONTROLTO",
        u"DENYGIVECONTROLTO", u"PLAYERALLOWCONTROL", u"HIDEREMOVED",
        u"SHOWREMOVED", u"SHOWTEMPSTACK", u"SHOWSIDEBOARD",
        u"MOVEPLAYER",
        // life and turn
        u"SETLIFE", u"TURN", u"EOT", u"SETACTIVEPLAYER",
        u"PHASE", u"COMBAT",
        // the dealer's cards, decks and state
        u"DEALER",
    };
    return words.contains(w);
}

std::optional<QString> spectatorViolation(const QString& upperWord, const model::TableState& table, int connection)
{
    if (model::playerSeatOf(table, connection) >= 0 || !changesPlayers(upperWord))
        return std::nullopt;
    const qint16 spectator = model::spectatorSeatOf(table, connection);
    if (spectator < 0)
        return std::nullopt;
    return upperWord + QStringLiteral(" from spectator seat ") + QString::number(spectator);
}

std::optional<QString> dealerSenderViolation(const proto::MessageFields& f, const model::TableState& table,
                                             int connection, qint16 ownerSeat)
{
    const QString dc = f.value(QStringLiteral("DC")).toUpper();
    if (dc == u"SETDEALEROWNER")
        return QStringLiteral("DEALER SETDEALEROWNER is sent by the host only");
    const qint16 sender = model::playerSeatOf(table, connection);
    // A whole dealer state replaces the host's own: only the owner's answer to SENDDEALER counts.
    if (dc == u"GAMEDATA" && (sender < 0 || sender != ownerSeat))
        return QStringLiteral("DEALER GAMEDATA from a connection that does not own the dealer");
    // Without a player seat a connection speaks for no seat: SP=-1 names the dealer.
    const qint64 sp = f.contains(u"SP") ? f.number(u"SP").value_or(0) : 0;
    if (sender >= 0 && (sp == sender || sender == ownerSeat))
        return std::nullopt;
    return QStringLiteral("SP=") + QString::number(sp) + QStringLiteral(" of DEALER ") + dc
        + QStringLiteral(" is not the sender's seat, and the sender does not own the dealer");
}

bool isBannedServerNotice(const QString& upperWord, const proto::MessageFields& f)
{
    return (upperWord == u"GOTPLAYERINDEX" || upperWord == u"GOTSPECTATORINDEX") && f.I == -1
        && f.value(QStringLiteral("REASON")).contains(QStringLiteral(" is a Banned Server"));
}

std::optional<QString> senderViolation(const Keyword& keyword, const QString& upperWord,
                                       const proto::MessageFields& f, const model::TableState& table, int connection)
{
    if (keyword.hostOnly)
        return upperWord + QStringLiteral(" is sent by the host only");
    if (f.contains(QStringLiteral("VER")) && !isSeatRequest(upperWord) && upperWord != u"SRVCOMMAND")
        return upperWord + QStringLiteral(" carries a version, which only the host sends");
    // Seat sizes are the host's word alone: a client would apply them from the forwarded text.
    if (f.contains(QStringLiteral("MAXPLAYER")) || f.contains(QStringLiteral("MAXSPECTATOR")))
        return upperWord + QStringLiteral(" carries seat sizes, which only the host sends");
    // A switch goes to the other kind of seat: a second seat of the same kind would stay bound to
    // the connection after its close, for the next peer on that index.
    if (upperWord == u"GETPLAYERINDEXSWITCH" && model::playerSeatOf(table, connection) >= 0)
        return upperWord + QStringLiteral(" from a connection that holds a player seat");
    if (upperWord == u"GETSPECTATORINDEXSWITCH" && model::spectatorSeatOf(table, connection) >= 0)
        return upperWord + QStringLiteral(" from a connection that holds a spectator seat");

    if (!keyword.acting || !*keyword.acting)
        return std::nullopt;
    // An IMAGE names its seat only as an avatar.
    if (upperWord == u"IMAGE" && f.value(QStringLiteral("ID")) != u"AVATAR")
        return std::nullopt;

    const qint16 sender = model::playerSeatOf(table, connection);
    for (const ActingItem& acting : actingItems(keyword.acting)) {
        const QString& item = acting.key;
        const bool missingPasses = acting.missingPasses;
        const bool controllerPasses = acting.controllerPasses;
        const bool spectator = acting.spectator;
        const auto value = actingValue(f, item);
        if (!value) {
            if (missingPasses)
                continue;
            return item + QStringLiteral(" of ") + upperWord + QStringLiteral(" is missing or no seat");
        }
        if (spectator) {
            const qint16 own = model::spectatorSeatOf(table, connection);
            if (own < 0 || *value != own)
                return item + QStringLiteral("=") + QString::number(*value) + QStringLiteral(" of ") + upperWord
                    + QStringLiteral(" is not the sender's spectator seat");
            continue;
        }
        if (sender >= 0 && *value == sender)
            continue;
        if (controllerPasses && sender >= 0) {
            const model::PlayerSeat* named = table.Player(*value);
            if (named && named->Controller == sender)
                continue;
        }
        return item + QStringLiteral("=") + QString::number(*value) + QStringLiteral(" of ") + upperWord
            + QStringLiteral(" is not the sender's seat");
    }
    return std::nullopt;
}

} // namespace tavik::session::dispatch
