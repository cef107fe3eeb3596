/*
 * Turns a released key into an action and then carries it out. keyContext reads the table into a
 * few plain values, keyAction picks the action from the key, the modifiers and those values
 * without touching the table, and runKeyAction writes the menu registers and calls the handler for
 * the action's target. An action with target None is the answer for a key that does nothing, and
 * running it has no effect.
 */
#include "table/core/KeyMap.h"

#include "table/core/ZoneActions.h"

#include "session/apply/TableCore.h"
#include "session/model/TableState.h"

#include <array>
#include <span>
#include <utility>

namespace tavik::table::core {

namespace {

using Pair = std::pair<int, const char*>;

// The function keys on a hovered card without a modifier: whether the card must be the local
// seat's own, and the card menu entry.
struct CardKey {
    int key;
    // When true, a hovered card of another controller gives no action.
    bool own;
    const char* entry;
};
constexpr std::array<CardKey, 10> kCardKeys{{{Qt::Key_F3, true, "mnuCardAttack"},
                                             {Qt::Key_F4, true, "mnuCardBlock"},
                                             {Qt::Key_F5, true, "mnuCardEffect"},
                                             {Qt::Key_F6, true, "mnuFaceDown"},
                                             {Qt::Key_F7, false, "mnuCardTargeted"},
                                             {Qt::Key_F8, true, "mnuCardFlip"},
                                             {Qt::Key_F9, false, "mnuCardTap"},
                                             {Qt::Key_F10, false, "mnuCardBury"},
                                             {Qt::Key_F11, false, "mnuCardUnsummon"},
                                             {Qt::Key_F12, false, "mnuCardRemove"}}};

// Ctrl on the own seat: the player menu's entries and sentences, and the zone entries with the
// zone word they set first.
constexpr std::array<Pair, 6> kCtrlPlayer{{{Qt::Key_1, "mnuSentence1"},
                                           {Qt::Key_2, "mnuSentence2"},
                                           {Qt::Key_E, "mnuPlayerSealedDeck"},
                                           {Qt::Key_L, "mnuPlayerLoadDeck"},
                                           {Qt::Key_R, "mnuPlayerReset"},
                                           {Qt::Key_U, "mnuPlayerUnloadDeck"}}};
struct ZoneKey {
    int key;
    const char* entry;
    const char* zone;
};
constexpr std::array<ZoneKey, 3> kCtrlZone{{{Qt::Key_D, "mnuDeckDraw", "LIBRARY"},
                                            {Qt::Key_G, "mnuDeckDiscardRandom", "HAND"},
                                            {Qt::Key_S, "mnuDeckShuffle", "LIBRARY"}}};

// Alt: the left panel's buttons, the GAME menu and closing.
constexpr std::array<Pair, 9> kAlt{{{Qt::Key_C, "cmdNextCombat"},
                                    {Qt::Key_D, "cmdDeckEditor"},
                                    {Qt::Key_E, "cmdEndOfTurn"},
                                    {Qt::Key_F, "cmdFlipCoin"},
                                    {Qt::Key_G, "mnuMain"},
                                    {Qt::Key_N, "cmdNextPhase"},
                                    {Qt::Key_R, "cmdDiceRoll"},
                                    {Qt::Key_U, "cmdUntapAll"},
                                    {Qt::Key_F4, "mnuMainExit"}}};

const char* find(std::span<const Pair> table, int key)
{
    for (const auto& [k, name] : table)
        if (k == key)
            return name;
    return nullptr;
}

KeyAction named(KeyTarget target, const char* name)
{
    return {target, QString::fromLatin1(name), QString(), 0};
}

KeyAction onCard(const char* entry, const KeyContext& c)
{
    KeyAction a = named(KeyTarget::Card, entry);
    a.card = c.hoverCard;
    return a;
}

bool isPlus(int key)
{
    return key == Qt::Key_Plus || key == Qt::Key_Equal;
}

bool isMinus(int key)
{
    return key == Qt::Key_Minus || key == Qt::Key_Underscore;
}

// The order matters: Escape, life and the two window keys are settled before the hover test, so
// they work with no card under the pointer. Spectators are turned away at that same test, so even
// card keys with own false give them nothing.
KeyAction plain(int key, const KeyContext& c)
{
    if (key == Qt::Key_Escape)
        return named(KeyTarget::Escape, c.connecting ? "connectStop" : "deselect");
    if (isPlus(key) || isMinus(key)) {
        if (!c.playerSeat)
            return {};
        // Equal counts as plus, so an unshifted = gives +1 and - gives -1.
        return {KeyTarget::Life, QString(), QString(), isPlus(key) ? 1 : -1};
    }
    if (key == Qt::Key_F1)
        return named(KeyTarget::Window, "mnuMainAbout");
    if (key == Qt::Key_F2)
        return named(KeyTarget::Window, "mnuMainChat");
    if (c.hoverCard == 0 || c.spectator)
        return {};
    for (const CardKey& k : kCardKeys) {
        // On another seat's card F7 passes and gives mnuCardTargeted, while F6 gives an empty
        // action.
        if (k.key == key)
            return k.own && !c.ownCard ? KeyAction{} : onCard(k.entry, c);
    }
    return {};
}

KeyAction shifted(int key, const KeyContext& c)
{
    // There is no separate spectator test here: keyContext sets ownCard only when there is a local
    // player seat.
    if (c.hoverCard == 0 || !c.ownCard)
        return {};
    if (key == Qt::Key_Insert)
        return onCard("mnuCardClone", c);
    if (isPlus(key))
        return onCard("mnuCardIncCounter", c);
    if (isMinus(key))
        return onCard("mnuCardDecCounter", c);
    if (key == Qt::Key_F3)
        return onCard("mnuCardAttackNoTap", c);
    return {};
}

KeyAction ctrl(int key, const KeyContext& c)
{
    if (!c.playerSeat)
        return {};
    // The two Ctrl tables share no key; if one were added to both, this table would win.
    if (const char* name = find(kCtrlPlayer, key))
        return named(KeyTarget::Player, name);
    for (const ZoneKey& z : kCtrlZone) {
        if (z.key == key)
            return {KeyTarget::Zone, QString::fromLatin1(z.entry), QString::fromLatin1(z.zone), 0};
    }
    return {};
}

} // namespace

KeyContext keyContext(const session::apply::TableCore& core, qint32 hoverCard, bool connecting)
{
    const session::model::TableState& t = core.table;
    KeyContext c;
    c.connecting = connecting;
    c.playerSeat = t.LocalSeat >= 0;
    c.spectator = t.LocalSpectatorSeat >= 0;
    if (hoverCard != 0) {
        // A number that finds no card, or a card no longer in play, leaves hoverCard at 0, so the
        // card keys do nothing.
        if (const auto card = t.GetCardByNumber(hoverCard); card && card->InPlay) {
            c.hoverCard = hoverCard;
            // Without the seat test, a negative LocalSeat could equal a Controller holding the
            // same negative value.
            c.ownCard = t.LocalSeat >= 0 && card->Controller == t.LocalSeat;
        }
    }
    return c;
}

KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers, const KeyContext& context)
{
    // Keypad plus and minus carry KeypadModifier; left in, it would make every comparison below
    // fail. The comparisons are exact, so Ctrl with Shift matches none of them and gives an empty
    // action.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier)
        return plain(key, context);
    if (mods == Qt::ShiftModifier)
        return shifted(key, context);
    if (mods == Qt::ControlModifier)
        return ctrl(key, context);
    if (mods == Qt::AltModifier) {
        if (const char* name = find(kAlt, key))
            return named(KeyTarget::Window, name);
    }
    return {};
}

bool runZoneEntry(ZoneActions& actions, const QString& name)
{
    if (name == u"mnuDeckDraw")
        actions.draw();
    else if (name == u"mnuDeckDiscardRandom")
        actions.discardRandom();
    else if (name == u"mnuDeckShuffle")
        actions.shuffle();
    else
        return false;
    return true;
}

QList<qint32> clearAllSelections(session::apply::TableCore& core)
{
    QList<qint32> changed;
    for (const auto& [number, card] : core.table.Cards.All()) {
        // A card whose flag did not change is left out, so the caller redraws only what differs.
        if (card && core.SetSelected(number, false))
            changed.append(number);
    }
    return changed;
}

void runKeyAction(const KeyAction& action, const KeyRunParts& parts)
{
    // This may be negative without a seat, but keyAction gives Zone, Player and Life only when
    // playerSeat is set.
    const qint16 local = parts.core.table.LocalSeat;
    switch (action.target) {
    case KeyTarget::None: return;
    case KeyTarget::Card:
        // reg returns a reference, so this changes the caller's register; it must happen before
        // the entry is called.
        parts.reg(QStringLiteral("card")).tag = QString::number(action.card);
        parts.cardEntry(action.name);
        return;
    case KeyTarget::Zone:
    case KeyTarget::Player: {
        // Both registers point at the local seat for either target. The deck caption changes only
        // for a zone entry, so a player entry leaves the old one in place.
        parts.reg(QStringLiteral("player")).tag = QString::number(local);
        MenuRegister& deck = parts.reg(QStringLiteral("deck"));
        deck.tag = QString::number(local);
        if (action.target == KeyTarget::Zone) {
            deck.caption = action.caption;
            parts.zoneEntry(action.name);
        } else {
            parts.playerEntry(action.name);
        }
        return;
    }
    case KeyTarget::Life: parts.stepLife(local, action.delta); return;
    case KeyTarget::Window: parts.window(action.name); return;
    case KeyTarget::Escape:
        if (action.name == u"connectStop") {
            parts.connectStop();
            return;
        }
        // All flags are cleared before the first callback. Only selectionCleared may be empty;
        // calling another empty std::function throws bad_function_call.
        for (const qint32 n : clearAllSelections(parts.core))
            if (parts.selectionCleared)
                parts.selectionCleared(n);
        return;
    }
}

} // namespace tavik::table::core
