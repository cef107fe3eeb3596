/*
 * Connects the dealer's state to the table, the links, the prompts and whatever shows the dealer.
 * It can exist before a table does: until bind is called, seat queries give -1, false or empty
 * results and messages are not executed. Binding also fits the per-seat arrays to the table.
 * Messages for the local table go through execute or executeAsDealer, and those for another
 * machine through sendToMachineOf. The program duties at the end only log their name and return an
 * empty or false result.
 */
#include "dealer/state/DealerTable.h"

#include "dealer/timer/DealerClock.h"

#include "session/apply/TableCore.h"
#include "session/links/SessionLinks.h"
#include "session/model/Seats.h"
#include "session/proto/MessageBuilder.h"
#include "session/view/TablePrompts.h"

#include "foundation/Check.h"

namespace tavik::dealer {

DealerTable::DealerTable(DealerState& state, DealerContext context)
    : state_(state)
    , context_(std::move(context))
{
    // Going through attach turns null pointers into the built-in null objects, so later calls need
    // no null test.
    attach(context_.observer, context_.windows);
}

void DealerTable::bind(session::apply::TableCore& core, session::links::SessionLinks& links)
{
    // Only the addresses are kept, so both objects must outlive their use here. core_ has to be
    // set before syncSeats, which does nothing without it.
    core_ = &core;
    links_ = &links;
    syncSeats();
}

void DealerTable::attach(DealerObserver* observer, DealerWindows* windows)
{
    observer_ = observer ? observer : &nullObserver_;
    windows_ = windows ? windows : &nullWindows_;
}

session::exchange::CardExchange* DealerTable::cardExchange() const
{
    return links_ ? links_->cardExchange : nullptr;
}

qint64 DealerTable::unixTime() const
{
    return timer::GetUnixTime(clock());
}

void DealerTable::log(const QString& line) const
{
    if (context_.log)
        context_.log(line);
}

// Seats -------------------------------------------------------------------------------------------

void DealerTable::syncSeats()
{
    // The table gives its highest index, not a count: a highest index of 3 makes four entries, 0
    // to 3.
    if (core_)
        state_.resize(core_->table.MaxPlayerIndex() + 1);
}

qint16 DealerTable::ownSeat() const
{
    return core_ ? core_->table.LocalSeat : qint16(-1);
}

bool DealerTable::ownsDealer() const
{
    const qint16 own = ownSeat();
    // The test for 0 or more matters because both sides can be -1, with no table bound and no
    // starting seat set. Without it such a machine would pass as the dealer's owner.
    return own >= 0 && own == state_.StartingIndex;
}

bool DealerTable::isPresent(qint64 seat) const
{
    return core_ && core_->table.Player(seat) != nullptr;
}

// Stricter than isPresent: a seat whose connection is lost still has its player entry, so
// presentSeats goes on listing it.
bool DealerTable::isLive(qint64 seat) const
{
    const session::model::PlayerSeat* p = core_ ? core_->table.Player(seat) : nullptr;
    if (!p)
        return false;
    // The host's own seat (0, or -5 after a local switch) is live; a lost connection is not.
    return p->tcpClient != session::model::kConnectionLost;
}

QString DealerTable::seatName(qint64 seat) const
{
    const session::model::PlayerSeat* p = core_ ? core_->table.Player(seat) : nullptr;
    return p ? p->Name : QString();
}

QList<qint16> DealerTable::presentSeats() const
{
    QList<qint16> seats;
    if (!core_)
        return seats;
    // Empty seats are skipped and the order is rising: with seats 0 and 2 taken and 1 free the
    // result is 0, 2.
    for (qint16 s = 0; s <= core_->table.MaxPlayerIndex(); ++s) {
        if (isPresent(s))
            seats << s;
    }
    return seats;
}

bool DealerTable::serving() const
{
    return links_ && links_->serving();
}

// Acting --------------------------------------------------------------------------------------------

bool DealerTable::execute(const QString& message)
{
    if (!core_)
        return false;
    TAVIK_CHECK(core_->execute, return false);
    // No origin is given here, whereas executeAsDealer marks its message as DealerLocal and drops
    // the result.
    return core_->execute(message, std::nullopt);
}

void DealerTable::executeAsDealer(const QString& message)
{
    if (!core_)
        return;
    TAVIK_CHECK(core_->execute, return);
    core_->execute(message, foundation::Origin::DealerLocal);
}

QString DealerTable::dealerMessage(QStringView dc) const
{
    return session::proto::MessageBuilder(u"DEALER").number(u"SP", ownSeat()).word(u"DC", dc).toString();
}

void DealerTable::sendToMachineOf(qint16 seat, const QString& message)
{
    if (!links_)
        return;
    if (links_->serving()) {
        const session::model::PlayerSeat* p = core_ ? core_->table.Player(seat) : nullptr;
        // Client numbers below 1 belong to the host's own seat or to a seat without a usable
        // connection, so nothing is sent for them.
        if (p && p->tcpClient >= 1)
            links_->serverSend(p->tcpClient, message, false);
        return;
    }
    // A client does not look at the seat: its message goes out over its only link whichever seat
    // is named.
    if (links_->connected())
        links_->clientSend(message);
}

void DealerTable::ask(const QString& title, const QString& text, std::function<void(bool)> answer)
{
    // Where no question can be shown, the answer is No and the callback runs before this returns.
    // Otherwise the callback is handed to the prompt.
    if (!core_ || !core_->handlers.prompts) {
        answer(false);
        return;
    }
    core_->handlers.prompts->askYesNo(title, text, std::move(answer));
}

void DealerTable::refreshPile(qint64 index)
{
    const auto deck = state_.dealerDeck(index);
    PanelDeck* pile = state_.panel.deck(index);
    // Both lookups give null for an index outside their list, so an index taken from a message
    // needs no check beforehand.
    if (!deck || !pile)
        return;
    // The panel model is updated before the observer is told, so that a view redrawing in
    // pileChanged finds the new name and count.
    pile->name = deck->GetName();
    pile->count = deck->GetCount();
    observer_->pileChanged(static_cast<int>(index));
}

// The unwired program ---------------------------------------------------------------------------------

void DealerTable::UnwiredProgram::missing(const QString& duty) const
{
    // The line goes through the table's log, which drops it when the context has no log function.
    table_.log(QStringLiteral("Dealer program not attached: ") + duty);
}

void DealerTable::UnwiredProgram::sendText(const QString& textId, const QStringList&)
{
    missing(QStringLiteral("sendText ") + textId);
}

void DealerTable::UnwiredProgram::cardAttack(qint32 cardNumber, qint32)
{
    missing(QStringLiteral("cardAttack of card %1").arg(cardNumber));
}

void DealerTable::UnwiredProgram::sleep(int rounds)
{
    missing(QStringLiteral("sleep of %1 rounds").arg(rounds));
}

QString DealerTable::UnwiredProgram::version() const
{
    missing(QStringLiteral("version"));
    return QString();
}

bool DealerTable::UnwiredProgram::addGameText(const QString& key, const QString&)
{
    missing(QStringLiteral("addGameText ") + key);
    // False tells the caller that the text was not added.
    return false;
}

void DealerTable::UnwiredProgram::removeGameText(const QString& key)
{
    missing(QStringLiteral("removeGameText ") + key);
}

QString DealerTable::UnwiredProgram::gamesFolder() const
{
    missing(QStringLiteral("gamesFolder"));
    // An empty folder means that this machine has no games.
    return QString();
}

QString DealerTable::UnwiredProgram::sharedKey() const
{
    missing(QStringLiteral("sharedKey"));
    return QString();
}

} // namespace tavik::dealer
