/*
 * Decides what the local user may do with the dealer's decks and menus, and builds the DEALER
 * message for each permitted action. Nothing is applied here: the functions read the dealer state
 * and return text, a model or none, leaving the sending to the caller. The draw messages share one
 * form, an M from a deck to a target zone word taken from the dealer's info.
 */
#include "dealer/panel/PanelRules.h"

#include "session/model/Zone.h"
#include "session/proto/MessageBuilder.h"

namespace tavik::dealer::panel {

using session::proto::MessageBuilder;

namespace {

// A dealer that names no target, or an empty one, draws to HAND.
QString target(const DealerState& s, const QString& key)
{
    const QString t = s.info(key);
    return t.isEmpty() ? QStringLiteral("HAND") : t;
}

} // namespace

bool mayDraw(const session::model::Zone& deck, qint16 seat)
{
    // Either field alone is enough, and -1 in either opens the deck to every seat.
    return deck.DrawTo == seat || deck.DrawTo == -1 || deck.ControlTo == seat || deck.ControlTo == -1;
}

bool mayDragDeck(const DealerState& s, int deck, qint16 seat)
{
    const auto d = s.dealerDeck(deck);
    // The deck pointer is tested before it is used, so an index without a dealer deck simply gives
    // false.
    return !s.LockDealer && d && d->GetCount() > 0 && mayDraw(*d, seat);
}

bool mayOpenDeckMenu(const DealerState& s)
{
    return !s.LockDealer;
}

std::optional<QString> deckDoubleClick(const DealerState& s, int deck, qint16 seat)
{
    if (!mayDragDeck(s, deck, seat))
        return std::nullopt;
    return MessageBuilder(u"DEALER")
        .number(u"SP", seat)
        .word(u"DC", u"M")
        .number(u"F", deck)
        .word(u"T", target(s, QStringLiteral("DRAWTARGET")))
        .number(u"P", seat)
        .number(u"S", 1)
        .toString();
}

// Unlike the double click, this uses DEALTARGET rather than DRAWTARGET and carries the drop point
// as X and Y.
std::optional<QString> deckDrawEntry(const DealerState& s, int deck, qint16 seat, QPoint at)
{
    const auto d = s.dealerDeck(deck);
    if (!d || d->GetCount() == 0)
        return std::nullopt;
    return MessageBuilder(u"DEALER")
        .number(u"SP", seat)
        .word(u"DC", u"M")
        .number(u"F", deck)
        .word(u"T", target(s, QStringLiteral("DEALTARGET")))
        .number(u"P", seat)
        .number(u"S", 1)
        .number(u"X", at.x())
        .number(u"Y", at.y())
        .toString();
}

DealerMenuModel dealerMenu(const DealerState& s, const LocalUser& user)
{
    DealerMenuModel m;
    const QString starter = s.info(QStringLiteral("GAMESTARTER"));
    // The default model is returned closed and empty. Opening needs a player seat or the host's
    // role, and a dealer that names a game starter.
    if (s.HideStateMenu || !(user.playerSeat || user.hosting) || starter.isEmpty())
        return m;
    m.opens = true;
    const bool playerStarts = starter.section(u':', 0, 0) == u"PLAYER";
    const bool playerBranch = playerStarts && user.playerSeat;
    // The whole text must match, name and seat included: "PLAYER:", the user's name and ":2"
    // offers the deal to that name in seat 2 only. A starter of the other kind is compared with
    // the user's spectator seat instead.
    if (playerBranch)
        m.deal = starter == QStringLiteral("PLAYER:%1:%2").arg(user.playerName).arg(user.seat);
    else if (user.spectatorSeat)
        m.deal = starter == QStringLiteral("SPECTATOR:%1:%2").arg(user.spectatorName).arg(user.spectator);
    // Every state is listed, but visible only to a player seat under a PLAYER starter. It need not
    // be the starter's own seat, so states can show where the deal does not.
    for (const StateMenuEntry& e : s.panel.stateMenu)
        m.states.append({e.caption, e.tag, playerBranch && !e.tag.isEmpty()});
    return m;
}

QString dealMessage(qint16 seat)
{
    return MessageBuilder(u"DEALER").number(u"SP", seat).word(u"DC", u"DEAL").toString();
}

std::optional<QString> stateMessage(qint16 seat, const QString& tag)
{
    if (tag.isEmpty())
        return std::nullopt;
    // A tag "DRAFT:2" sends STATE as "DRAFT"; a tag without a colon is sent whole.
    return MessageBuilder(u"DEALER")
        .number(u"SP", seat)
        .word(u"DC", u"SETSTATE")
        .text(u"STATE", tag.section(u':', 0, 0))
        .toString();
}

std::optional<QString> deactivateMessage(qint16 seat, bool panelVisible, bool dealerActive)
{
    if (!panelVisible && !dealerActive)
        return std::nullopt;
    return MessageBuilder(u"DEALER").number(u"SP", seat).word(u"DC", u"UNLOADDEALER").toString();
}

} // namespace tavik::dealer::panel
