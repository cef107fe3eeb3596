/*
 * Turns the user's actions at the table into command texts such as "=SETLIFE;I=2;VALUE=19" and
 * passes them to send(). Actions that need a seat, such as dice, coin and untap, first get one
 * from PickPlayer(), where a negative result means stop. Making tokens is a chain of prompts:
 * createTokens() asks for the number, askTokenText() for the text, and makeTokens() then sends the
 * commands for each card and one announcement. The free functions supply the seats, life totals,
 * token texts and menus that the actions and the window need.
 */
#include "table/core/PlayerActions.h"

#include "session/apply/PhaseCombat.h"
#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/model/Rng.h"
#include "session/model/TableState.h"

#include "foundation/ScreenScale.h"
#include "foundation/cards/CardInfo.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/startup/SettingValue.h"
#include "foundation/text/Escape.h"

#include <algorithm>

namespace tavik::table::core {

using foundation::EscapeField;
using foundation::TextId;

namespace {

constexpr int kNumberedTexts = 4;
constexpr int kTargeting = 5;

QString num(qint64 v)
{
    return QString::number(v);
}

} // namespace

QList<SeatChoice> controlledSeats(const session::apply::TableCore& core)
{
    QList<SeatChoice> seats;
    // MaxPlayerIndex() is the highest index and not a count, hence the <=. Seats in between may be
    // empty, so the pointer is tested before use.
    for (qint16 s = 0; s <= core.table.MaxPlayerIndex(); ++s) {
        const session::model::PlayerSeat* p = core.table.Player(s);
        if (p && core.HasControl(s))
            seats.append({s, p->Name});
    }
    return seats;
}

qint64 lifeOf(const session::apply::TableCore& core, qint16 seat)
{
    const session::model::PlayerSeat* p = core.table.Player(seat);
    // Life is kept as text and is parsed on each call. A missing seat gives 0, the same as a real
    // total of 0, so callers that care must test the seat first, as stepLife() does.
    return p ? foundation::Startup::WholeNumber(p->Life) : 0;
}

QString PlayerActions::seatName(qint16 seat) const
{
    const session::model::PlayerSeat* p = m_p.core.table.Player(seat);
    return p ? p->Name : QString();
}

void PlayerActions::announce(TextId id, const QStringList& args, const QString& plain)
{
    // Callers supply both forms, a text id with arguments and a ready English sentence, and the
    // feature decides which one goes out. Both must say the same thing.
    if (m_p.core.features.FeatureEnabled(kNumberedTexts))
        m_p.core.texts.sendText(id, session::apply::TableTexts::kSender, args);
    else
        send(QStringLiteral("=H;T=") + plain);
}

// Life --------------------------------------------------------------------------------------------

void PlayerActions::stepLife(qint16 seat, qint64 delta)
{
    if (!m_p.core.table.Player(seat) || !m_p.core.HasControl(seat))
        return;
    // The new total is sent, not the step: a life of 20 with a delta of -1 sends VALUE=19.
    send(QStringLiteral("=SETLIFE;I=") + num(seat) + QStringLiteral(";VALUE=") + num(lifeOf(m_p.core, seat) + delta));
}

void PlayerActions::setLife(qint16 seat, const QString& typed)
{
    send(QStringLiteral("=SETLIFE;I=") + num(seat) + QStringLiteral(";VALUE=")
         + num(foundation::Startup::WholeNumber(typed)));
}

// Turn, phase and combat ------------------------------------------------------------------------------

void PlayerActions::endOfTurn()
{
    send(QStringLiteral("=EoT;eot=1"));
}

void PlayerActions::resetTurns()
{
    // A negative LocalSeat means the user has no player seat, and then nothing is sent.
    if (m_p.core.table.LocalSeat >= 0)
        send(QStringLiteral("=Turn;NB=0"));
}

void PlayerActions::nextPhase()
{
    const session::model::TableState& t = m_p.core.table;
    if (t.LocalSeat < 0)
        return;
    // After the end phase the count starts again at 0; >= also catches an index beyond it.
    const qint16 next = t.PhaseIndex >= session::apply::kEndPhase ? 0 : t.PhaseIndex + 1;
    send(QStringLiteral("=PHASE;I=") + num(next));
    // Sent after the phase, so that each new phase begins with combat step 0.
    send(QStringLiteral("=COMBAT;I=0"));
}

void PlayerActions::nextCombat()
{
    const session::model::TableState& t = m_p.core.table;
    if (t.LocalSeat < 0)
        return;
    const qint16 last = session::apply::kCombatCount - 1;
    // The last step and a negative index both lead to step 0; otherwise the index goes up by one.
    const qint16 next = (t.CombatIndex >= last || t.CombatIndex < 0) ? 0 : t.CombatIndex + 1;
    // The combat phase is selected first, so that the step that follows belongs to it whatever
    // phase was current.
    send(QStringLiteral("=PHASE;I=") + num(session::apply::kCombatPhase));
    send(QStringLiteral("=COMBAT;I=") + num(next));
}

void PlayerActions::choosePhase(int index)
{
    session::apply::SelectPhase(m_p.core, static_cast<qint16>(index), true);
}

void PlayerActions::chooseCombat(int index)
{
    session::apply::SelectCombat(m_p.core, static_cast<qint16>(index), true);
}

// Seat actions -----------------------------------------------------------------------------------

qint16 PlayerActions::PickPlayer(QPoint at, bool keepInside)
{
    // The user is asked only when there is a real choice. No controlled seat gives -1, a single
    // one is returned at once, and several go to m_p.choose, with -1 again if no chooser is set.
    const QList<SeatChoice> seats = controlledSeats(m_p.core);
    if (seats.isEmpty())
        return -1;
    if (seats.size() == 1)
        return seats.front().seat;
    return m_p.choose ? m_p.choose(seats, at, keepInside) : qint16(-1);
}

void PlayerActions::untapAll(QPoint at)
{
    const qint16 seat = PickPlayer(at, false);
    if (seat >= 0)
        send(QStringLiteral("=UNTAPALL;SOURCE=") + num(seat));
}

void PlayerActions::rollDice(QPoint at)
{
    const qint16 seat = PickPlayer(at, false);
    if (seat < 0)
        return;
    // RandomNumber(6) counts from 0, so adding 1 gives the faces 1 to 6.
    const int roll = m_p.random.RandomNumber(6) + 1;
    // The name becomes part of a command text whose fields are split by marks such as ";", so it
    // is escaped before use.
    const QString name = EscapeField(seatName(seat));
    announce(TextId(9101), {name, num(roll)}, QStringLiteral("*") + name + QStringLiteral(" rolled \t#") + num(roll));
}

void PlayerActions::flipCoin(QPoint at)
{
    const qint16 seat = PickPlayer(at, false);
    if (seat < 0)
        return;
    const bool heads = m_p.random.RandomNumber(2) == 1;
    const QString name = EscapeField(seatName(seat));
    announce(heads ? TextId(9102) : TextId(9103), {name},
             QStringLiteral("*") + name + QStringLiteral(" tossed \t#")
                 + (heads ? QStringLiteral("heads") : QStringLiteral("tails")));
}

void PlayerActions::targetPlayer(qint16 seat)
{
    if (m_p.core.features.FeatureEnabled(kTargeting))
        send(QStringLiteral("=TARGETPLAYER;I=") + num(seat));
}

void PlayerActions::setActivePlayer(qint16 seat)
{
    if (m_p.core.table.LocalSeat >= 0)
        send(QStringLiteral("=SETACTIVEPLAYER;I=") + num(seat));
}

// Tokens ------------------------------------------------------------------------------------------

QString tokenText(const foundation::CardInfo& record)
{
    // For example, power 2, toughness 2, colour text "Green" and class "Bear" give "2/2 green
    // Bear", and with the rules text "Trample" it becomes "2/2 green Bear - Trample".
    QString text = record.Power + QLatin1Char('/') + record.Toughness + QLatin1Char(' ') + record.ColorText().toLower()
        + QLatin1Char(' ') + record.CreatureClassName;
    if (!record.RulesText.isEmpty())
        text += QStringLiteral(" - ") + record.RulesText;
    return text;
}

void PlayerActions::createTokens(qint32 cardId, QPoint anchorTwips)
{
    const qint16 seat = PickPlayer(anchorTwips, true);
    if (seat < 0)
        return;
    // The answer arrives in a callback that captures this, so the object must live until the
    // prompt is closed. Seat and anchor are captured by value and stay as they were at the time of
    // the request.
    m_p.prompts.askText(QString(), m_p.core.texts.text(TextId(10014)), QStringLiteral("1"),
                        [this, cardId, seat, anchorTwips](std::optional<QString> answer) {
                            if (!answer)
                                return;
                            // Large numbers are cut to kMaxTokens, and anything below 1 ends the
                            // request without a message.
                            const qint64 count = std::min(typedCount(*answer), kMaxTokens);
                            if (count < 1)
                                return;
                            askTokenText(cardId, seat, count, anchorTwips);
                        });
}

void PlayerActions::askTokenText(qint32 cardId, qint16 seat, qint64 count, QPoint anchorTwips)
{
    foundation::CardInfoPtr record = m_p.core.records ? m_p.core.records->GetCardInfo(cardId) : nullptr;
    // Without a record the prompt opens empty and the user can still type a text.
    const QString suggested = record ? tokenText(*record) : QString();
    m_p.prompts.askText(QString(), m_p.core.texts.text(TextId(10015)), suggested,
                        [this, cardId, seat, count, anchorTwips](std::optional<QString> answer) {
                            // An empty text ends the request just as a cancelled prompt does.
                            if (answer && !answer->isEmpty())
                                makeTokens(cardId, seat, count, *answer, anchorTwips);
                        });
}

void PlayerActions::makeTokens(qint32 cardId, qint16 seat, qint64 count, const QString& text, QPoint anchorTwips)
{
    const QSize card = m_p.cardTwips ? m_p.cardTwips()
                                     : QSize(m_p.core.metrics.cardWidth(), m_p.core.metrics.cardHeight());
    const foundation::ScreenScale& screen = m_p.core.table.Screen();
    const QString escaped = EscapeField(text);
    qint64 created = 0;
    // Counts down, so with three tokens the offsets are 3, 2 and 1 times the spacing, and the
    // first one made lies furthest right. No token lands at offset 0.
    for (qint64 k = count; k >= 1; --k) {
        // One number at a time from the host; a number that does not come ends the request.
        const qint32 n = m_p.newCardNumber ? m_p.newCardNumber() : 0;
        // Tokens already sent stay on the table; the announcement below therefore counts created
        // and not count.
        if (n <= 0)
            break;
        // The card has to be created under number n before the PLAY command can refer to that
        // number.
        send(QStringLiteral("=C;ID=") + num(cardId) + QStringLiteral(";I=") + num(n) + QStringLiteral(";P=") + num(seat)
             + QStringLiteral(";TAP=0;CNT=;TXT=") + escaped + QStringLiteral(";TOK=1"));
        // Half the card's size is added because the position is that of its middle, not its
        // corner; it is then converted to virtual units for sending.
        const double x = double(anchorTwips.x()) + double(k) * kTokenSpacingTwips + card.width() / 2;
        const double y = double(anchorTwips.y()) + card.height() / 2;
        send(QStringLiteral("=PLAY;I=") + num(n) + QStringLiteral(";X=") + num(screen.screenToVirtual(x))
             + QStringLiteral(";Y=") + num(screen.screenToVirtual(y)) + QStringLiteral(";S=0"));
        ++created;
    }
    if (created == 0)
        return;
    const QString name = EscapeField(seatName(seat));
    announce(TextId(9109), {name, num(created), escaped},
             QStringLiteral("*") + name + QStringLiteral(" creates ") + num(created) + QStringLiteral(" tokens,\t#")
                 + escaped);
}

TokenMenus buildTokenMenus(QList<const foundation::CardInfo*> records)
{
    // Null records must go before the sort, since the comparison dereferences both pointers.
    records.removeAll(nullptr);
    // A stable sort keeps records that compare equal in their given order, and each menu takes
    // over this order because entries are only appended.
    std::stable_sort(records.begin(), records.end(),
                     [](const foundation::CardInfo* a, const foundation::CardInfo* b) { return a->Compare(*b) < 0; });
    TokenMenus menus;
    for (const foundation::CardInfo* r : records) {
        const QString colour = foundation::ColorName(r->GetColorCode());
        for (size_t i = 0; i < kTokenColours.size(); ++i) {
            // A record whose colour name matches no entry of kTokenColours appears in no menu.
            if (colour != QLatin1String(kTokenColours[i]))
                continue;
            QString caption = r->CardTitle;
            if (!r->CardSetName.isEmpty())
                caption += QStringLiteral(" [") + r->CardSetName + QLatin1Char(']');
            menus[i].append({r->CardID, caption});
        }
    }
    return menus;
}

} // namespace tavik::table::core
