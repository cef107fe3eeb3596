// Boosters and the draft: packs drawn once on the owner's machine and announced with A, the
// proposal and its answers, the rounds dealt and the packs passed round the present seats.
#include "dealer/draft/DealerDraft.h"

#include "dealer/draft/Boosters.h"
#include "dealer/state/DealerTable.h"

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

// Round 1 and seat 3 give "R1D3". StartDraft stores packs under this key and DealDraftRound looks
// them up by it, so both must build it here.
QString draftKey(qint64 round, qint64 seat)
{
    return QStringLiteral("R%1D%2").arg(round).arg(seat);
}

} // namespace

// Boosters --------------------------------------------------------------------------------------

void DealerDraft::GenerateBooster(const QString& set, const QString& kind, const QString& deckKey)
{
    if (!t_.bound())
        return;
    session::exchange::CardExchange* exchange = t_.cardExchange();
    const auto pack
        = draft::drawBooster(exchange ? exchange->database() : QSqlDatabase(), set, kind, t_.core().table.Random());
    if (!pack) {
        // An unknown set or kind ends quietly; only a failed query is worth a log line.
        if (pack.error().code == draft::kQueryFailed)
            t_.log(QStringLiteral("Booster of %1: %2").arg(set, pack.error().text));
        return;
    }
    for (const QString& note : pack->notes)
        t_.log(note);
    // Leaving here keeps an empty pack from reserving card numbers or sending a message without
    // cards.
    if (pack->ids.isEmpty())
        return;
    const qint32 first = exchange->GetNewCardNumbers(pack->ids.size());
    // 0 means that no numbers were given out. The drawn pack is then dropped whole, before
    // anything has been announced.
    if (first == 0) {
        t_.log(QStringLiteral("Booster of %1 for %2: no card numbers for %3 cards")
                   .arg(set, deckKey)
                   .arg(pack->ids.size()));
        return;
    }
    t_.execute(MessageBuilder(u"DEALER")
                   .number(u"SP", t_.ownSeat())
                   .word(u"DC", u"A")
                   .word(u"D", deckKey)
                   .number(u"P", -1)
                   .number(u"I", first)
                   .word(u"L", pack->ids.join(QLatin1Char(',')))
                   .toString());
}

void DealerDraft::GenerateBoosterPack(const QString& set, const QString& deckKey)
{
    GenerateBooster(set, QStringLiteral("Booster"), deckKey);
}

int DealerDraft::CountPresentPlayers() const
{
    return static_cast<int>(t_.presentSeats().size());
}

void DealerDraft::abandon()
{
    proposalPending_ = false;
    // Questions and timers that are still open hold the generation they started with. Raising it
    // makes them drop their result when they finally run.
    ++generation_;
}

// The proposal ----------------------------------------------------------------------------------

void DealerDraft::OpenDraftSetChooser()
{
    t_.windows().openDraftSetChooser(
        [this](const QString& boosters, const QString& starters) { ProposeDraft(boosters, starters); });
}

void DealerDraft::ProposeDraft(const QString& boosters, const QString& starters)
{
    if (!t_.bound())
        return;
    const qint16 own = t_.ownSeat();
    DealerState& state = t_.state();
    session::model::TableState& table = t_.core().table;
    session::links::SessionLinks* links = t_.links();
    state.BoosterPacks = boosters;
    // The proposer's own mark is set at once, since it is never asked, and every other present
    // seat starts unmarked. MarkDraftAccepted therefore waits only for the others.
    for (qint16 s : t_.presentSeats())
        table.Player(s)->AcceptDraft = s == own;
    const bool linked = links && (links->serving() || links->connected());
    const auto message = [&](QStringView dc, bool withStarters) {
        MessageBuilder b(u"DEALER");
        b.number(u"SP", own).word(u"DC", dc).number(u"I", own);
        if (withStarters)
            b.text(u"STARTER", starters);
        return b.text(u"BOOSTER", boosters).toString();
    };
    // Without a link nobody could answer, so the draft starts at once even when several seats are
    // present.
    if (!linked || CountPresentPlayers() <= 1) {
        t_.execute(message(u"STARTDRAFT", true));
        return;
    }
    // Kept because the start message is built only when the last acceptance arrives, long after
    // this call has returned.
    state.DBoosterPacks = boosters;
    state.DStarterPacks = starters;
    proposalPending_ = true;
    // The request goes to the other machines only: this one does not ask itself.
    const QString request = message(u"REQUESTDRAFT", true);
    // A client hands its request to the server once. The serving machine instead addresses each
    // present seat that has a client connection, leaving itself out.
    if (!links->serving()) {
        links->clientSend(request);
        return;
    }
    for (qint16 s : t_.presentSeats()) {
        const session::model::PlayerSeat* p = table.Player(s);
        if (s != own && p->tcpClient >= 1)
            links->serverSend(p->tcpClient, request, false);
    }
}

void DealerDraft::AskAcceptDraft(qint16 seat, const QString& starters, const QString& boosters)
{
    const session::apply::TableTexts& t = t_.core().texts;
    const QString text = t.text(foundation::TextId(8115), {t_.seatName(seat)}) + t.text(foundation::TextId(8097))
                         + (starters.isEmpty() ? t.text(foundation::TextId(8099)) : QString()) + QStringLiteral("\r\n")
                         + t.text(foundation::TextId(8098))
                         + (boosters.isEmpty() ? QStringLiteral(" None") : QLatin1Char(' ') + boosters)
                         + QStringLiteral("\r\n") + t.text(foundation::TextId(8100));
    const qint16 own = t_.ownSeat();
    // Copied into the callback along with the own seat, because the answer may come much later,
    // when both can have changed.
    const quint64 generation = generation_;
    t_.ask(QString(), text, [this, own, seat, generation](bool yes) {
        // A reset or another seat since the question: the answer is nobody's.
        if (generation != generation_ || t_.ownSeat() != own)
            return;
        t_.execute(MessageBuilder(u"DEALER")
                       .number(u"SP", own)
                       .word(u"DC", yes ? u"ACCEPTDRAFT" : u"DENYDRAFT")
                       .number(u"I", seat)
                       .toString());
    });
}

// Records the acceptance on any machine that handles the word, then starts the draft where the
// proposal was made. With seats 0, 1 and 2 and a proposal from 0, the acceptance of 1 still finds
// 2 unmarked and returns; that of 2 completes the marks and sends STARTDRAFT.
void DealerDraft::MarkDraftAccepted(qint64 seat)
{
    session::model::PlayerSeat* p = t_.bound() ? t_.core().table.Player(seat) : nullptr;
    if (!p)
        return;
    p->AcceptDraft = true;
    // Only the proposing machine set its marks afresh: another machine's marks may be complete
    // from an earlier proposal.
    if (!proposalPending_)
        return;
    // The present seats are read afresh, so a seat that has left since the proposal no longer
    // holds up the start.
    for (qint16 s : t_.presentSeats()) {
        if (!t_.core().table.Player(s)->AcceptDraft)
            return;
    }
    // Cleared before the start is executed, so a repeated acceptance cannot start the draft a
    // second time.
    proposalPending_ = false;
    t_.execute(MessageBuilder(u"DEALER")
                   .number(u"SP", t_.ownSeat())
                   .word(u"DC", u"STARTDRAFT")
                   .number(u"I", t_.ownSeat())
                   .text(u"BOOSTER", t_.state().DBoosterPacks)
                   .toString());
}

// Packs and rounds ------------------------------------------------------------------------------

void DealerDraft::StartDraft(const QString& boosters)
{
    if (!t_.bound())
        return;
    DealerState& state = t_.state();
    // Packs of an earlier draft must go first: their keys have the same form and would be dealt
    // again in rounds this draft leaves without packs.
    state.DraftDecks.clear();
    if (!boosters.isEmpty()) {
        const QStringList sets = boosters.split(QLatin1Char(','));
        // The position in the list is the round number. Two sets with a MaxPlayerIndex of 3 give
        // eight packs, R0D0 to R0D3 and R1D0 to R1D3.
        for (qsizetype i = 0; i < sets.size(); ++i) {
            // "Any" names no set to draw from, but it still uses up its round: "Any,X" creates
            // packs under R1 keys only.
            if (sets[i].compare(u"Any", Qt::CaseInsensitive) == 0)
                continue;
            for (qint16 j = 0; j <= t_.core().table.MaxPlayerIndex(); ++j) {
                const QString key = draftKey(i, j);
                auto deck = std::make_shared<session::model::Zone>();
                deck->Init(sets[i]);
                // The empty deck is entered before the pack is generated, so its key is already
                // known when the message that fills it is executed.
                state.DraftDecks.insert(key, deck);
                GenerateBoosterPack(sets[i], key);
            }
        }
    }
    state.DraftRound = 0;
    // Dealing reads the contents of the packs, so it has to come after all of them have been
    // generated.
    DealDraftRound();
}

void DealerDraft::DealDraftRound()
{
    const DealerState& state = t_.state();
    for (qint16 s : t_.presentSeats()) {
        const auto pack = state.DraftDecks.value(draftKey(state.DraftRound, s));
        // No pack exists under this key when the round was "Any", the booster list was empty or
        // the round lies past its end. The seat then gets no message and its dealer deck is not
        // replaced.
        if (!pack)
            continue;
        t_.execute(MessageBuilder(u"DEALER")
                       .number(u"SP", t_.ownSeat())
                       .word(u"DC", u"DECKSHUFFLED")
                       .number(u"DR", state.DraftRound)
                       .number(u"I", s)
                       .word(u"CONTENTS", pack->GetContents())
                       .number(u"T", -1)
                       .toString());
    }
}

// Passes the packs along the list of present seats, so absent seats are skipped and the ends of
// the list join up. Any word other than LEFT or RIGHT does nothing.
void DealerDraft::RotateDraftDecks(const QString& direction)
{
    const QString way = direction.toUpper();
    const bool left = way == u"LEFT";
    if (!left && way != u"RIGHT")
        return;
    const QList<qint16> seats = t_.presentSeats();
    // Every pack is noted before the first pass, so the order of the passes changes nothing.
    QStringList noted;
    for (qint16 s : seats) {
        const auto deck = t_.state().dealerDeck(s);
        // A seat without a deck counts as an empty pack, and its neighbour receives empty
        // contents, so the number of packs in the circle stays equal to the number of seats.
        noted << (deck ? deck->GetContents() : QString());
    }
    const qsizetype n = seats.size();
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype from = left ? n - 1 - k : k;
        // With present seats 0, 2 and 5, LEFT sends the pack of 5 to 2, that of 2 to 0 and that of
        // 0 to 5; RIGHT sends 0 to 2, 2 to 5 and 5 to 0. Adding n before the remainder keeps
        // position 0 from going negative. A single seat gets its own pack back.
        const qsizetype to = left ? (from + n - 1) % n : (from + 1) % n;
        t_.execute(MessageBuilder(u"DEALER")
                       .number(u"SP", t_.ownSeat())
                       .word(u"DC", u"DECKSHUFFLED")
                       .number(u"I", seats[to])
                       .word(u"CONTENTS", noted[from])
                       .number(u"T", -1)
                       .toString());
    }
}

void DealerDraft::OpenDraftEditor(qint16 seat)
{
    const auto deck = t_.state().dealerDeck(seat);
    if (!deck || deck->GetCount() == 0)
        return;
    // Opened after the message that asks for it has been dispatched.
    QTimer::singleShot(0, &timerContext_, [this, seat, generation = generation_] {
        if (generation == generation_ && t_.ownSeat() == seat)
            t_.windows().openDraftEditor(seat);
    });
}

// The words -------------------------------------------------------------------------------------

void DealerDraft::draftLine(foundation::TextId id, qint64 seat)
{
    session::apply::TableCore& core = t_.core();
    // A seat number without a player writes no line.
    if (const session::model::PlayerSeat* p = core.table.Player(seat))
        core.log(id, {foundation::EscapeField(p->Name)}, true);
}

void DealerDraft::onRequestDraft(const DealerMessage& m)
{
    DealerState& state = t_.state();
    draftLine(foundation::TextId(9150), m.f.I);
    state.DBoosterPacks = m.f.value(QStringLiteral("BOOSTER"));
    state.DStarterPacks = m.f.value(QStringLiteral("STARTER"));
    const qint16 own = t_.ownSeat();
    // The log line and the stored lists come with every request, but the question is put only when
    // the request was sent by the dealer's owner and this machine holds a present seat.
    if (m.sp == state.StartingIndex && own >= 0 && t_.isPresent(own))
        AskAcceptDraft(static_cast<qint16>(m.f.I), state.DStarterPacks, state.DBoosterPacks);
}

void DealerDraft::onAcceptDraft(const DealerMessage& m)
{
    draftLine(foundation::TextId(9151), m.sp);
    // An acceptance from the owner's seat is logged but sets no mark.
    if (m.sp != t_.state().StartingIndex)
        MarkDraftAccepted(m.sp);
}

void DealerDraft::onDenyDraft(const DealerMessage& m)
{
    // Nothing but the log changes: the refusing seat stays unmarked, so while it is present the
    // proposal keeps waiting.
    draftLine(foundation::TextId(9152), m.sp);
    draftLine(foundation::TextId(9153), m.f.I);
}

void DealerDraft::onStartDraft(const DealerMessage& m)
{
    // The draft is the owner's: a start from another seat would deal every pack anew.
    if (m.sp != t_.state().StartingIndex) {
        t_.log(QStringLiteral("STARTDRAFT from seat %1, not the dealer's owner: ignored").arg(m.sp));
        return;
    }
    proposalPending_ = false;
    const qint16 own = t_.ownSeat();
    // Packs are random, so only the owner's machine draws them; drawing on every machine would
    // give each a different draft.
    if (t_.ownsDealer()) {
        StartDraft(m.f.value(QStringLiteral("BOOSTER")));
        t_.windows().closeSetChooser();
    }
    t_.state().Drafting = true;
    // This follows StartDraft because OpenDraftEditor looks at the seat's dealer deck at once and
    // opens nothing while it is empty.
    if (own >= 0 && t_.isPresent(own))
        OpenDraftEditor(own);
}

} // namespace tavik::dealer
