/*
 * Runs a sealed play from the choice of sets to the opening of the editor. The chooser's lists go
 * to RequestSealed, which either executes STARTSEALED directly or sends REQUESTSEALED and waits.
 * Each acceptance then arrives at MarkSealedAccepted, and the one that completes the marks
 * executes STARTSEALED from the lists kept in the dealer state. ExecuteStartSealed stores the
 * lists of the play being started and opens the editor. The waiting state is shared between
 * pending_ here and the AcceptSealed mark of each seat in the table.
 */
#include "dealer/sealed/SealedRequests.h"

#include "dealer/state/DealerTable.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/links/SessionLinks.h"
#include "session/model/Seats.h"
#include "session/proto/MessageBuilder.h"

#include "foundation/TextId.h"

#include <QTimer>

namespace tavik::dealer {

using session::proto::MessageBuilder;

void SealedRequests::OpenSealedChooser()
{
    t_.windows().openSealedChooser(
        [this](const QString& starters, const QString& boosters) { RequestSealed(starters, boosters); });
}

QString SealedRequests::startMessage(const QString& starters, const QString& boosters) const
{
    return MessageBuilder(u"STARTSEALED")
        .number(u"I", t_.ownSeat())
        .text(u"STARTER", starters)
        .text(u"BOOSTER", boosters)
        .toString();
}

void SealedRequests::RequestSealed(const QString& starters, const QString& boosters)
{
    if (!t_.bound())
        return;
    DealerState& state = t_.state();
    state.starterDecks = starters;
    state.BoosterPacks = boosters;
    session::links::SessionLinks* links = t_.links();
    const bool linked = links && (links->serving() || links->connected());
    const QList<qint16> present = t_.presentSeats();
    // With nobody to ask, the play starts here, and clearing pending_ drops an earlier proposal
    // that was still waiting.
    if (!linked || present.size() <= 1) {
        pending_ = false;
        t_.execute(startMessage(starters, boosters));
        return;
    }
    const qint16 own = t_.ownSeat();
    session::model::TableState& table = t_.core().table;
    // Marks left from an earlier proposal are cleared. The own seat counts as accepted from the
    // start, because no answer will come from it.
    for (qint16 s : present)
        table.Player(s)->AcceptSealed = s == own;
    pending_ = true;
    // The other machines are asked; this one does not apply its own request.
    const QString request = MessageBuilder(u"REQUESTSEALED")
                                .number(u"I", own)
                                .text(u"STARTER", starters)
                                .text(u"BOOSTER", boosters)
                                .toString();
    // A client has a single link and sends the request once. The serving machine sends it to each
    // other seat that has a client number of 1 or more.
    if (!links->serving()) {
        links->clientSend(request);
        return;
    }
    for (qint16 s : present) {
        const session::model::PlayerSeat* p = table.Player(s);
        if (s != own && p->tcpClient >= 1)
            links->serverSend(p->tcpClient, request, false);
    }
}

QString SealedRequests::question(qint16 requester, const QString& starters, const QString& boosters) const
{
    const session::apply::TableTexts& t = t_.core().texts;
    const QString lineEnd = QStringLiteral("\r\n");
    // An empty list is still named in the question: text 8099 stands in for the starters and "
    // None" for the boosters.
    return t.text(foundation::TextId(8096), {t_.seatName(requester)}) + t.text(foundation::TextId(8097))
           + (starters.isEmpty() ? t.text(foundation::TextId(8099)) : QLatin1Char(' ') + starters) + lineEnd
           + t.text(foundation::TextId(8098))
           + (boosters.isEmpty() ? QStringLiteral(" None") : QLatin1Char(' ') + boosters) + lineEnd
           + t.text(foundation::TextId(8100));
}

void SealedRequests::AskAcceptSealed(qint16 requester, const QString& starters, const QString& boosters,
                                     std::function<void(bool)> answer)
{
    // Without a table nobody can be asked, so the callback gets a refusal before this returns.
    if (!t_.bound()) {
        if (answer)
            answer(false);
        return;
    }
    t_.ask(QString(), question(requester, starters, boosters), std::move(answer));
}

void SealedRequests::MarkSealedAccepted(qint16 seat)
{
    session::model::PlayerSeat* p = t_.bound() ? t_.core().table.Player(seat) : nullptr;
    if (!p)
        return;
    p->AcceptSealed = true;
    // Only a proposal of this machine starts: marks complete since an earlier start are no new
    // proposal.
    if (!pending_)
        return;
    // The seats are listed afresh on each acceptance, so a seat that has left no longer counts.
    // With seats 0, 1 and 2 proposed by 0, the answer of 1 stops at seat 2, and the answer of 2
    // starts the play.
    for (qint16 s : t_.presentSeats()) {
        if (!t_.core().table.Player(s)->AcceptSealed)
            return;
    }
    // Cleared before the start is executed, so that a repeated acceptance cannot start the same
    // proposal twice.
    pending_ = false;
    const DealerState& state = t_.state();
    t_.execute(startMessage(state.starterDecks, state.BoosterPacks));
}

void SealedRequests::ExecuteStartSealed(const QString& starters, const QString& boosters)
{
    // The lists are stored before the editor is scheduled, since it reads them from the state. The
    // timer is tied to timerContext_, so it does not fire once this object is gone.
    DealerState& state = t_.state();
    state.starterDecks = starters;
    state.BoosterPacks = boosters;
    // The editor opens after the message that starts the play has been dispatched.
    QTimer::singleShot(0, &timerContext_, [this] { t_.windows().openSealedEditor(); });
}

} // namespace tavik::dealer
