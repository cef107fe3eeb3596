/*
 * Carries out the card menu's entries: each one reads the card number from the menu's tag, checks
 * that the entry may act, and produces messages or numbered texts. trigger() maps a menu name to
 * its entry. Some entries act on the menu's card alone, while others run over handled(), which
 * applies the selection rule to the cards in play. State changes go through runCardAttack(), which
 * needs only the table core and an execute function and so also works without a menu.
 */
#include "table/core/CardActions.h"

#include "table/core/CardMenuModel.h"
#include "table/core/CardSelection.h"
#include "table/core/TableUnits.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/links/Dealer.h"
#include "session/model/SeatPossessives.h"
#include "session/model/TableState.h"
#include "session/proto/MessageBuilder.h"
#include "session/view/TableMetrics.h"

#include "foundation/ScreenScale.h"
#include "foundation/db/SqlCompat.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/text/Escape.h"

#include <cmath>

namespace tavik::table::core {

using foundation::EscapeField;
using foundation::TextId;
using session::proto::MessageBuilder;

namespace {

// The feature that decides how announcements leave: as a text id with arguments when enabled,
// otherwise as written-out text, as clone() shows.
constexpr int kNumberedTexts = 4;

// Fixed notation without decimals keeps large counters readable as plain digits: 1000000 stays
// "1000000" and does not become "1e+06".
QString whole(double value)
{
    return QString::number(value, 'f', 0);
}

} // namespace

AttackCard attackCardOf(const session::apply::TableCore& core, const session::model::Card& card)
{
    QString actor = QStringLiteral("The Dealer");
    // Controller -1 is the dealer and has no seat to take a name from. A controller whose seat is
    // not found gives an empty name.
    if (card.Controller != -1) {
        const session::model::PlayerSeat* p = core.table.Player(card.Controller);
        actor = p ? p->Name : QString();
    }
    return {card.GetCardNumber(), card.State, card.Tapped, actor, core.GetCardTitle(card)};
}

// Steps a counter's text by one and never steps down below 0. Text that is not numeric gives no
// value, and the callers then send nothing, so a counter used for words is left as it is.
std::optional<QString> steppedCounter(const QString& counter, bool up)
{
    // An empty counter counts as 0: up gives "1", down gives "0".
    if (counter.isEmpty())
        return up ? QStringLiteral("1") : QStringLiteral("0");
    if (!foundation::db::IsNumeric(counter))
        return std::nullopt;
    // Fractions are cut downwards before the step: 2.5 becomes 2, so up gives "3" and down gives
    // "1". A negative value goes up straight to "0", so -3 does not become -2.
    const double part = std::floor(foundation::db::Val(counter));
    if (up)
        return part < 0 ? QStringLiteral("0") : whole(part + 1);
    return part > 0 ? whole(part - 1) : QStringLiteral("0");
}

// Reading the menu ---------------------------------------------------------------------------

qint32 CardActions::menuNumber() const
{
    // A tag that holds no number reads as 0, which the entries treat as "no card".
    return m_reg.tag.toInt();
}

std::shared_ptr<session::model::Card> CardActions::menuCard() const
{
    const qint32 n = menuNumber();
    return n ? m_p.core.table.GetCardByNumber(n) : nullptr;
}

bool CardActions::controlled(const session::model::Card& card) const
{
    // A user without a player seat (LocalSeat -1) never counts as the dealer (controller -1).
    const qint16 local = m_p.core.table.LocalSeat;
    return local >= 0 && card.Controller == local;
}

// Builds the list for the selection rule. The order matters because entries acting on several
// cards send their messages in it: the pictures' order when the window supplies one, otherwise the
// order of the card table, limited to cards in play.
QList<SelectCard> CardActions::selectCards() const
{
    QList<qint32> order;
    if (m_p.pictureOrder) {
        order = m_p.pictureOrder();
    } else {
        for (const auto& [number, c] : m_p.core.table.Cards.All())
            if (c && c->InPlay)
                order.append(number);
    }
    QList<SelectCard> cards;
    // A number without a card is dropped. The rectangle stays empty, since no position is filled
    // in here.
    for (const qint32 n : order)
        if (const auto c = m_p.core.table.GetCardByNumber(n))
            cards.append({n, QRect(), c->Controller, c->Selected});
    return cards;
}

// Returns a list of its own, so a loop over it may clear selections without losing the cards still
// to come.
QList<qint32> CardActions::handled() const
{
    return eachSelected(menuNumber(), selectCards());
}

void CardActions::clearSelection(qint32 number)
{
    // The callback runs only when SetSelected() reports true, which spares the window a call for
    // the rest.
    if (!m_p.core.SetSelected(number, false))
        return;
    if (m_p.selectionCleared)
        m_p.selectionCleared(number);
}

// State entries ---------------------------------------------------------------------------------

void runCardAttack(const session::apply::TableCore& core, qint32 number, qint32 bit, bool tap,
                   const std::function<void(const QString&)>& execute)
{
    const auto c = core.table.GetCardByNumber(number);
    if (!c)
        return;
    const bool numbered = core.features.FeatureEnabled(kNumberedTexts);
    // The steps are worked out from the card's state, tap and combat index as they stand before
    // the first step is sent. They leave in list order, each either as a numbered text from the
    // local seat or as a message.
    for (const AttackStep& step : cardAttack(attackCardOf(core, *c), core.table.CombatIndex, numbered, bit, tap)) {
        if (step.textId)
            core.texts.sendText(*step.textId, core.table.LocalSeat, step.args);
        else
            execute(step.message);
    }
}

void CardActions::state(qint32 number, qint32 bit, bool tapping)
{
    runCardAttack(m_p.core, number, bit, tapping, m_p.execute);
}

// Acts on the menu's card alone, even when other cards are selected, and does nothing unless the
// local seat controls it.
void CardActions::ownState(qint32 bit)
{
    if (const auto c = menuCard(); c && controlled(*c))
        state(c->GetCardNumber(), bit);
}

void CardActions::tap()
{
    const auto c = menuCard();
    if (!c || !controlled(*c))
        return;
    // The selection rule is applied inside the tapEntry() function, which gets the local seat for
    // it; the messages it returns are sent unchanged.
    for (const QString& m : tapEntry(c->GetCardNumber(), selectCards(), m_p.core.table.LocalSeat))
        send(m);
}

// With tapping false the cards attack without the tap step, which is how the AttackNoTap entry
// calls it. Control is tested on the menu's card; handled() decides which cards follow.
void CardActions::attack(bool tapping)
{
    if (const auto c = menuCard(); c && controlled(*c))
        for (const qint32 n : handled())
            state(n, kAttacking, tapping);
}

void CardActions::block()
{
    if (const auto c = menuCard(); c && controlled(*c))
        for (const qint32 n : handled())
            state(n, kBlocking);
}

void CardActions::targeted()
{
    // Control is not required here: a card of another player can be targeted too.
    if (menuCard())
        for (const qint32 n : handled())
            state(n, kTargeted);
}

void CardActions::effect()
{
    ownState(kEffect);
}

void CardActions::faceDown()
{
    ownState(kFaceDown);
}

void CardActions::doesNotUntap()
{
    ownState(kDoesNotUntap);
}

void CardActions::flip()
{
    ownState(kFlipped);
}

// Counter and text --------------------------------------------------------------------------------

void CardActions::sendCounter(qint32 number, const QString& value)
{
    send(MessageBuilder(u"SETCOUNTER").number(u"I", number).text(u"TEXT", value).toString());
}

void CardActions::increaseCounter()
{
    if (const auto c = menuCard(); c && controlled(*c))
        if (const auto value = steppedCounter(c->Counter, true))
            sendCounter(c->GetCardNumber(), *value);
}

void CardActions::decreaseCounter()
{
    if (const auto c = menuCard(); c && controlled(*c))
        if (const auto value = steppedCounter(c->Counter, false))
            sendCounter(c->GetCardNumber(), *value);
}

void CardActions::setCounter()
{
    const auto c = menuCard();
    if (!c || !controlled(*c))
        return;
    // The number is copied into the callback, so the answer reaches the card the question was
    // asked for even if the menu's tag has changed by then.
    const qint32 n = c->GetCardNumber();
    // Cancel gives the empty answer, which clears the counter.
    m_p.prompts.askText(QString(), m_p.core.texts.text(TextId(10020)), c->Counter,
                        [this, n](std::optional<QString> answer) { sendCounter(n, answer.value_or(QString())); });
}

void CardActions::setText()
{
    const auto c = menuCard();
    if (!c || !controlled(*c))
        return;
    const qint32 n = c->GetCardNumber();
    // Cancel keeps the text: the input box gives no answer then, not an empty one.
    m_p.prompts.askText(QString(), m_p.core.texts.text(TextId(10021)), c->Text, [this, n](std::optional<QString> answer) {
        if (answer)
            send(MessageBuilder(u"SETCARDTEXT").number(u"I", n).text(u"TEXT", *answer).toString());
    });
}

// Links ------------------------------------------------------------------------------------------

void CardActions::link()
{
    // Both ends must be known, as 0 stands for no card; a 0 as the second argument would break the
    // link instead, which is what breakLink() uses.
    const qint32 last = m_p.core.table.LastPlayedCard;
    if (last != 0 && menuNumber() != 0)
        m_p.core.LinkCard(last, menuNumber());
}

void CardActions::breakLink()
{
    if (menuNumber() != 0)
        m_p.core.LinkCard(menuNumber(), 0);
}

// Moving and giving --------------------------------------------------------------------------------

void CardActions::moveOut(const QString& zone)
{
    // Nothing moves unless the local seat controls the menu's card.
    const auto c = menuCard();
    if (!c || !controlled(*c))
        return;
    const qint16 owner = c->GetPlayerIndex();
    const qint16 local = m_p.core.table.LocalSeat;
    for (const qint32 n : handled()) {
        const auto card = m_p.core.table.GetCardByNumber(n);
        if (!card)
            continue;
        // The selection is cleared before the card's message leaves, while the card is still known
        // to be on the table.
        clearSelection(n);
        // A token goes to VOID whatever zone was asked for, because it has no place in a player's
        // or the dealer's zones.
        const bool token = card->IsToken;
        // An owner from 0 up is a player, and the card goes to that player's zone by an M message.
        // Below 0 the card belongs to the dealer: the message becomes a DEALER command, and the
        // requested zone gives way to the return deck named in the game information.
        if (owner >= 0) {
            send(MessageBuilder(u"M").number(u"SP", local).word(u"F", u"PLAY")
                     .word(u"T", token ? QStringLiteral("VOID") : zone).number(u"P", owner).number(u"S", n)
                     .toString());
        } else {
            const QString deck = token ? QStringLiteral("VOID") : m_p.core.dealer.GameInfo(QStringLiteral("DEALERRETURNDECK"));
            send(MessageBuilder(u"DEALER").number(u"SP", local).word(u"DC", u"M").word(u"F", u"PLAY")
                     .word(u"T", deck).number(u"P", -1).number(u"S", n).toString());
        }
    }
}

// The command becomes the message's leading word, so one loop serves more than one kind of giving.
// A seat outside 0 to MaxPlayerIndex() sends nothing and leaves the selection untouched.
void CardActions::give(const QString& command, int seat)
{
    if (!menuCard() || seat < 0 || seat > m_p.core.table.MaxPlayerIndex())
        return;
    const qint16 local = m_p.core.table.LocalSeat;
    for (const qint32 n : handled()) {
        clearSelection(n);
        send(MessageBuilder(command).number(u"F", local).number(u"P", seat).number(u"S", n).toString());
    }
}

// Cloning -------------------------------------------------------------------------------------------

void CardActions::clone()
{
    const auto c = menuCard();
    if (!c)
        return;
    // The number is obtained before anything is announced, so a clone that cannot be made leaves
    // no trace at the table. A missing provider counts as number 0, and both cases are logged and
    // abandoned.
    const qint32 fresh = m_p.newCardNumber ? m_p.newCardNumber() : 0;
    if (fresh == 0) {
        if (m_p.log)
            m_p.log(QStringLiteral("Clone of card %1 abandoned: no new card number").arg(c->GetCardNumber()));
        return;
    }
    auto& core = m_p.core;
    const auto& table = core.table;
    const qint16 local = table.LocalSeat;
    // Name and title are escaped because they are placed inside message text, where their own
    // characters could be taken for field marks.
    const QString name = EscapeField(session::model::GetLocalName(table));
    const QString what = EscapeField(c->IsToken ? QStringLiteral("token") : core.GetCardTitle(*c));
    if (core.features.FeatureEnabled(kNumberedTexts))
        core.texts.sendText(TextId(9108), local, {name, what});
    else
        send(QStringLiteral("=H;T=.") + name + QStringLiteral(" clones a \t#'") + what + u'\'');
    // The copy is created first, since the PLAY message below refers to it by its fresh number. It
    // takes over the tap state, counter and text of the card, the text with a mark in front.
    send(MessageBuilder(u"C").number(u"ID", c->GetID()).number(u"I", fresh).number(u"P", local)
             .flag(u"TAP", c->Tapped).text(u"CNT", c->Counter).text(u"TXT", QStringLiteral("-Clone- ") + c->Text)
             .number(u"TOK", 1).toString());
    const foundation::ScreenScale& screen = table.Screen();
    // The picture's top-left in screen twips: its widget's place, else the card's place.
    const QPointF at = m_p.pictureTopLeft ? QPointF(m_p.pictureTopLeft(c->GetCardNumber())) * kTwipsPerPixel
                                          : QPointF(screen.virtualToScreen(c->Left), screen.virtualToScreen(c->Top));
    const double width = screen.virtualToScreen(core.metrics.cardWidth());
    const double height = screen.virtualToScreen(core.metrics.cardHeight());
    // The clone is placed one and a half card widths to the right and half a height down. With the
    // picture at 1000, 2000 and a card of 800 by 1200 twips this gives 2200, 2600, which is then
    // converted to virtual units.
    send(MessageBuilder(u"PLAY").number(u"I", fresh).number(u"X", screen.screenToVirtual(at.x() + 1.5 * width))
             .number(u"Y", screen.screenToVirtual(at.y() + height / 2)).number(u"S", c->State).toString());
}

// By name ----------------------------------------------------------------------------------------

bool CardActions::trigger(const QString& name)
{
    // The seat number is the rest of the name after the prefix: "mnuCardGiveTo2" gives seat 2.
    // Neither prefix begins with the other, so their order is free.
    for (const auto& [prefix, seatAction] :
         {std::pair{QStringLiteral("mnuCardGiveControlTo"), &CardActions::giveControlTo},
          std::pair{QStringLiteral("mnuCardGiveTo"), &CardActions::giveTo}}) {
        bool ok = false;
        const int seat = name.startsWith(prefix) ? name.mid(prefix.size()).toInt(&ok) : 0;
        // A bare prefix or a rest that is not a number leaves ok false, and the name is then
        // looked up as an ordinary entry.
        if (ok) {
            (this->*seatAction)(seat);
            return true;
        }
    }
    const auto item = cardItemOfName(name);
    if (!item)
        return false;
    switch (*item) {
    case CardItem::Unsummon: unsummon(); break;
    case CardItem::Bury: bury(); break;
    case CardItem::Attack: attack(); break;
    case CardItem::AttackNoTap: attack(false); break;
    case CardItem::Block: block(); break;
    case CardItem::Effect: effect(); break;
    case CardItem::FaceDown: faceDown(); break;
    case CardItem::Targeted: targeted(); break;
    case CardItem::Flip: flip(); break;
    case CardItem::Tap: tap(); break;
    case CardItem::DoesNotUntap: doesNotUntap(); break;
    case CardItem::Link: link(); break;
    case CardItem::LinkBreak: breakLink(); break;
    case CardItem::IncCounter: increaseCounter(); break;
    case CardItem::DecCounter: decreaseCounter(); break;
    case CardItem::SetCounter: setCounter(); break;
    case CardItem::SetText: setText(); break;
    case CardItem::Remove: remove(); break;
    case CardItem::Clone: clone(); break;
    default: return false; // separators, the status line, the submenus and the card information
    }
    // True means the name was recognised and its entry called, not that anything was sent: an
    // entry may have refused the card.
    return true;
}

} // namespace tavik::table::core
