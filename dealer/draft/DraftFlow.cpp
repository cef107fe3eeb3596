// Boosters and the draft: packs drawn once on the owner's machine and announced with A, the
// proposal and its answers, the rounds dealt and the packs passed round the present seats.
#include "dealer/draft/Boosters.h"
#include "dealer/messages/DealerEngine.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/exchange/CardExchange.h"
#include "session/links/SessionLinks.h"
#include "session/model/Seats.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"

#include "foundation/TextId.h"
#include "foundation/text/Escape.h"

#include <QTimer>

namespace tavik::dealer {

using session::proto::MessageBuilder;

namespace {

QString draftKey(qint64 round, qint64 seat)
{
    return QStringLiteral("R%1D%2").arg(round).arg(seat);
}

} // namespace

// Boosters --------------------------------------------------------------------------------------

void DealerEngine::GenerateBooster(const QString& set, const QString& kind, const QString& deckKey)
{
    if (!core_)
        return;
    session::exchange::CardExchange* exchange = links_ ? links_->cardExchange : nullptr;
    QString error;
    const auto pack = draft::drawBooster(exchange ? exchange->database() : QSqlDatabase(), set, kind,
                                         core_->table.Random(), &error);
    if (!error.isEmpty())
        log(QStringLiteral("Booster of %1: %2").arg(set, error));
    if (!pack)
        return;
    for (const QString& note : pack->notes)
        log(note);
    if (pack->ids.isEmpty())
        return;
    const qint32 first = exchange->GetNewCardNumbers(pack->ids.size());
    if (first == 0) {
        log(QStringLiteral("Booster of %1 for %2: no card numbers for %3 cards").arg(set, deckKey).arg(pack->ids.size()));
        return;
    }
    execute(MessageBuilder(u"DEALER")
                .number(u"SP", ownSeat())
                .word(u"DC", u"A")
                .word(u"D", deckKey)
                .number(u"P", -1)
                .number(u"I", first)
                .word(u"L", pack->ids.join(QLatin1Char(',')))
                .toString());
}

void DealerEngine::GenerateBoosterPack(const QString& set, const QString& deckKey)
{
    GenerateBooster(set, QStringLiteral("Booster"), deckKey);
}

// Present seats ---------------------------------------------------------------------------------

QList<qint16> DealerEngine::presentSeats() const
{
    QList<qint16> seats;
    if (!core_)
        return seats;
    for (qint16 s = 0; s <= core_->table.MaxPlayerIndex(); ++s) {
        if (isPresent(s))
            seats << s;
    }
    return seats;
}

int DealerEngine::CountPresentPlayers() const
{
    return static_cast<int>(presentSeats().size());
}

// The proposal ----------------------------------------------------------------------------------

void DealerEngine::OpenDraftSetChooser()
{
    windows_->openDraftSetChooser([this](const QString& boosters, const QString& starters) {
        ProposeDraft(boosters, starters);
    });
}

void DealerEngine::ProposeDraft(const QString& boosters, const QString& starters)
{
    if (!core_)
        return;
    const qint16 own = ownSeat();
    state_.BoosterPacks = boosters;
    for (qint16 s : presentSeats())
        core_->table.Player(s)->AcceptDraft = s == own;
    const bool linked = links_ && (links_->serving() || links_->connected());
    const auto message = [&](QStringView dc, bool withStarters) {
        MessageBuilder b(u"DEALER");
        b.number(u"SP", own).word(u"DC", dc).number(u"I", own);
        if (withStarters)
            b.text(u"STARTER", starters);
        return b.text(u"BOOSTER", boosters).toString();
    };
    if (!linked || CountPresentPlayers() <= 1) {
        execute(message(u"STARTDRAFT", true));
        return;
    }
    state_.DBoosterPacks = boosters;
    state_.DStarterPacks = starters;
    proposalPending_ = true;
    // The request goes to the other machines only: this one does not ask itself.
    const QString request = message(u"REQUESTDRAFT", true);
    if (!links_->serving()) {
        links_->clientSend(request);
        return;
    }
    for (qint16 s : presentSeats()) {
        const session::model::PlayerSeat* p = core_->table.Player(s);
        if (s != own && p->tcpClient >= 1)
            links_->serverSend(p->tcpClient, request, false);
    }
}

void DealerEngine::AskAcceptDraft(qint16 seat, const QString& starters, const QString& boosters)
{
    const session::apply::TableTexts& t = core_->texts;
    const QString text = t.text(foundation::TextId(8115), {seatName(seat)}) + t.text(foundation::TextId(8097))
                         + (starters.isEmpty() ? t.text(foundation::TextId(8099)) : QString()) + QStringLiteral("\r\n")
                         + t.text(foundation::TextId(8098))
                         + (boosters.isEmpty() ? QStringLiteral(" None") : QLatin1Char(' ') + boosters)
                         + QStringLiteral("\r\n") + t.text(foundation::TextId(8100));
    const qint16 own = ownSeat();
    const quint64 generation = draftGeneration_;
    ask(QString(), text, [this, own, seat, generation](bool yes) {
        // A reset or another seat since the question: the answer is nobody's.
        if (generation != draftGeneration_ || ownSeat() != own)
            return;
        execute(MessageBuilder(u"DEALER")
                    .number(u"SP", own)
                    .word(u"DC", yes ? u"ACCEPTDRAFT" : u"DENYDRAFT")
                    .number(u"I", seat)
                    .toString());
    });
}

void DealerEngine::MarkDraftAccepted(qint64 seat)
{
    session::model::PlayerSeat* p = core_ ? core_->table.Player(seat) : nullptr;
    if (!p)
        return;
    p->AcceptDraft = true;
    // Only the proposing machine set its marks afresh: another machine's marks may be complete
    // from an earlier proposal.
    if (!proposalPending_)
        return;
    for (qint16 s : presentSeats()) {
        if (!core_->table.Player(s)->AcceptDraft)
            return;
    }
    proposalPending_ = false;
    execute(MessageBuilder(u"DEALER")
                .number(u"SP", ownSeat())
                .word(u"DC", u"STARTDRAFT")
                .number(u"I", ownSeat())
                .text(u"BOOSTER", state_.DBoosterPacks)
                .toString());
}

// Packs and rounds ------------------------------------------------------------------------------

void DealerEngine::StartDraft(const QString& boosters)
{
    if (!core_)
        return;
    state_.DraftDecks.clear();
    if (!boosters.isEmpty()) {
        const QStringList sets = boosters.split(QLatin1Char(','));
        for (qsizetype i = 0; i < sets.size(); ++i) {
            if (sets[i].compare(u"Any", Qt::CaseInsensitive) == 0)
                continue;
            for (qint16 j = 0; j <= core_->table.MaxPlayerIndex(); ++j) {
                const QString key = draftKey(i, j);
                auto deck = std::make_shared<session::model::Zone>();
                deck->Init(sets[i]);
                state_.DraftDecks.insert(key, deck);
                GenerateBoosterPack(sets[i], key);
            }
        }
    }
    state_.DraftRound = 0;
    DealDraftRound();
}

void DealerEngine::DealDraftRound()
{
    for (qint16 s : presentSeats()) {
        const auto pack = state_.DraftDecks.value(draftKey(state_.DraftRound, s));
        if (!pack)
            continue;
        execute(MessageBuilder(u"DEALER")
                    .number(u"SP", ownSeat())
                    .word(u"DC", u"DECKSHUFFLED")
                    .number(u"DR", state_.DraftRound)
                    .number(u"I", s)
                    .word(u"CONTENTS", pack->GetContents())
                    .number(u"T", -1)
                    .toString());
    }
}

void DealerEngine::RotateDraftDecks(const QString& direction)
{
    const QString way = direction.toUpper();
    const bool left = way == u"LEFT";
    if (!left && way != u"RIGHT")
        return;
    const QList<qint16> seats = presentSeats();
    // Every pack is noted before the first pass, so the order of the passes changes nothing.
    QStringList noted;
    for (qint16 s : seats) {
        const auto deck = state_.dealerDeck(s);
        noted << (deck ? deck->GetContents() : QString());
    }
    const qsizetype n = seats.size();
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype from = left ? n - 1 - k : k;
        const qsizetype to = left ? (from + n - 1) % n : (from + 1) % n;
        execute(MessageBuilder(u"DEALER")
                    .number(u"SP", ownSeat())
                    .word(u"DC", u"DECKSHUFFLED")
                    .number(u"I", seats[to])
                    .word(u"CONTENTS", noted[from])
                    .number(u"T", -1)
                    .toString());
    }
}

void DealerEngine::OpenDraftEditor(qint16 seat)
{
    const auto deck = state_.dealerDeck(seat);
    if (!deck || deck->GetCount() == 0)
        return;
    // Opened after the message that asks for it has been dispatched.
    QTimer::singleShot(0, &timerContext_, [this, seat, generation = draftGeneration_] {
        if (generation == draftGeneration_ && ownSeat() == seat)
            windows_->openDraftEditor(seat);
    });
}

// The words -------------------------------------------------------------------------------------

void DealerEngine::draftLine(int textId, qint64 seat)
{
    if (const session::model::PlayerSeat* p = core_->table.Player(seat))
        core_->log(foundation::TextId(textId), {foundation::EscapeField(p->Name)}, true);
}

void DealerEngine::onRequestDraft(const Message& m)
{
    draftLine(9150, m.f.I);
    state_.DBoosterPacks = m.f.value(QStringLiteral("BOOSTER"));
    state_.DStarterPacks = m.f.value(QStringLiteral("STARTER"));
    const qint16 own = ownSeat();
    if (m.sp == state_.StartingIndex && own >= 0 && isPresent(own))
        AskAcceptDraft(static_cast<qint16>(m.f.I), state_.DStarterPacks, state_.DBoosterPacks);
}

void DealerEngine::onAcceptDraft(const Message& m)
{
    draftLine(9151, m.sp);
    if (m.sp != state_.StartingIndex)
        MarkDraftAccepted(m.sp);
}

void DealerEngine::onDenyDraft(const Message& m)
{
    draftLine(9152, m.sp);
    draftLine(9153, m.f.I);
}

void DealerEngine::onStartDraft(const Message& m)
{
    // The draft is the owner's: a start from another seat would deal every pack anew.
    if (m.sp != state_.StartingIndex) {
        log(QStringLiteral("STARTDRAFT from seat %1, not the dealer's owner: ignored").arg(m.sp));
        return;
    }
    proposalPending_ = false;
    const qint16 own = ownSeat();
    if (own >= 0 && own == state_.StartingIndex) {
        StartDraft(m.f.value(QStringLiteral("BOOSTER")));
        windows_->closeSetChooser();
    }
    state_.Drafting = true;
    if (own >= 0 && isPresent(own))
        OpenDraftEditor(own);
}

} // namespace tavik::dealer
