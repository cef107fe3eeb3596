/*
 * Passes the foundation's table services on to the parts of a running session: messages to the
 * dispatcher, sends and connection questions to the links, seat questions to the table state, and
 * texts to the observer. The window's actions and the card and picture exchanges may be absent, so
 * they are tested at the call, and a call that needs one has a fallback or does nothing. Seat and
 * connection answers are read from their owner at the time of the call, not kept here.
 */
#include "session/dispatch/SessionTableServices.h"

#include "session/apply/SeatExchange.h"
#include "session/dispatch/Dispatcher.h"
#include "session/exchange/CardExchange.h"
#include "session/exchange/ImageExchange.h"
#include "session/links/SessionLinks.h"
#include "session/model/SeatPossessives.h"
#include "session/model/TableState.h"
#include "session/view/TableActions.h"
#include "session/view/TableObserver.h"

namespace tavik::session::dispatch {

void SessionTableServices::execute(const QString& message, std::optional<int> origin)
{
    dispatcher_.execute(message, origin);
}

void SessionTableServices::cardAttack(qint32 cardNumber, qint32 kind)
{
    if (actions_)
        actions_->cardAttack(cardNumber, kind);
    else
        foundation::TableServices::cardAttack(cardNumber, kind);
}

void SessionTableServices::playerLoadDeck(int seat)
{
    if (actions_)
        actions_->playerLoadDeck(seat);
}

void SessionTableServices::connect(const QString& host, const QString& port, const QString& password, bool spectator)
{
    if (actions_)
        actions_->connect(host, port, password, spectator);
    else
        programLog(QStringLiteral("Connect to ") + host + QStringLiteral(": no table window"));
}

bool SessionTableServices::optionsDownloadMissing() const
{
    // While a window is bound its option alone counts; the downloadMissing field is read only
    // without one.
    return actions_ ? actions_->downloadMissing() : downloadMissing;
}

bool SessionTableServices::optionsDownloadPicturesFromInternet() const
{
    return actions_ && actions_->downloadFromInternet();
}

void SessionTableServices::serverSend(int connection, const QString& message)
{
    links_.serverSend(connection, message, false);
}

// Without a connection to a host the message is dropped without a log line.
void SessionTableServices::clientSend(const QString& message)
{
    if (links_.connected())
        links_.clientSend(message);
}

void SessionTableServices::loadCardInfo(const QString& idText, int seat)
{
    if (exchange::CardExchange* x = links_.cardExchange)
        x->LoadCardInfo(idText, seat);
}

void SessionTableServices::executeImage2(qint32 cardId, bool large, const QByteArray& bytes)
{
    if (exchange::ImageExchange* x = links_.imageExchange)
        x->ExecuteImage2(cardId, large, bytes);
}

QString SessionTableServices::localName() const
{
    return model::GetLocalName(table_);
}

void SessionTableServices::showCardsDecks()
{
    // Two things must be set: the exchange and the callback it carries, which can be empty on its
    // own.
    if (exchange::CardExchange* x = links_.cardExchange; x && x->showCardsDecks)
        x->showCardsDecks();
}

void SessionTableServices::addText(const QString& text, bool playSound, std::optional<int> sender)
{
    observer_.tableLog({text, playSound, sender, 0, {}});
}

foundation::TableServices::SeatInfo SessionTableServices::playerSeat(int seat) const
{
    const model::PlayerSeat* p = table_.Player(seat);
    if (!p)
        return {};
    // The leading true marks a seat the table has; an index without a seat got a default SeatInfo
    // above.
    return {true, p->Name, p->tcpClient};
}

int SessionTableServices::localSeat() const
{
    return table_.LocalSeat;
}

int SessionTableServices::maxPlayerIndex() const
{
    return table_.MaxPlayerIndex();
}

// Picks the path by role. A host looks up the seat's connection, so seat 2 with tcpClient 5 is
// sent to on connection 5, and a seat with no positive connection number gets nothing. Any other
// machine hands the message to clientSend, and the seat number plays no part.
void SessionTableServices::send(int seat, const QString& message)
{
    if (links_.serving()) {
        if (const model::PlayerSeat* p = table_.Player(seat); p && p->tcpClient > 0)
            links_.serverSend(p->tcpClient, message, false);
        // A host stops here even when nothing was sent, so a message for a seat without a
        // connection never takes the client path.
        return;
    }
    clientSend(message);
}

bool SessionTableServices::adminConnectPending() const
{
    const apply::SeatExchange* exchange = links_.seatExchange();
    return exchange && exchange->adminConnectPending();
}

bool SessionTableServices::isHosting() const
{
    return links_.serving();
}

bool SessionTableServices::isConnectedClient() const
{
    return links_.connected();
}

bool SessionTableServices::isLiveConnection(int index) const
{
    return links_.isConnected(index);
}

// Lists player versions first, then spectator versions, in seat order; equal versions are
// repeated, not merged.
QStringList SessionTableServices::seatVersions() const
{
    QStringList versions;
    for (qint16 s = 0; s <= table_.MaxPlayerIndex(); ++s) {
        if (const model::PlayerSeat* p = table_.Player(s); p && !p->CVersion.isEmpty())
            versions.append(p->CVersion);
    }
    // Spectators are held to more than players: their version counts only while their connection
    // is live, whereas a player seat counts as long as it has a version.
    for (qint16 s = 0; s <= table_.MaxSpectatorIndex(); ++s) {
        const model::SpectatorSeat* p = table_.Spectator(s);
        if (p && !p->CVersion.isEmpty() && p->tcpClient > 0 && links_.isConnected(p->tcpClient))
            versions.append(p->CVersion);
    }
    return versions;
}

} // namespace tavik::session::dispatch
