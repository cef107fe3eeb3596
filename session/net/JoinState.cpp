// The table state a newcomer receives in one batch, and its announcement to the others.
#include "session/net/JoinState.h"

#include "session/apply/TableCore.h"
#include "session/exchange/ImageExchange.h"
#include "session/links/MessageExecutor.h"
#include "session/net/HostServer.h"
#include "session/net/NetLinks.h"
#include "session/net/VersionGate.h"

#include "foundation/cards/Avatars.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/text/Escape.h"

#include <QSet>

namespace tavik::session::net {

namespace {

// The field brings its own leading semicolon, so it can be appended to a finished message or left
// off without touching the rest.
QString maleField(bool male)
{
    return QStringLiteral(";MALE=") + (male ? QStringLiteral("1") : QStringLiteral("0"));
}

QString num(qint64 n)
{
    return QString::number(n);
}

QString esc(const QString& t)
{
    // Free text such as names, deck names, counters and card texts passes through here before it
    // enters a message, so that its characters cannot be taken for field separators.
    return foundation::EscapeField(t);
}

// The word serves both as the key for GetDeck and as the name in the messages; hand selects the
// reveal message that addresses the seat alone instead of naming a deck.
struct ZoneWord {
    const char* word;
    bool hand;
};
constexpr ZoneWord kZoneWords[] = {{"HAND", true},       {"LIBRARY", false},   {"GRAVEYARD", false},
                                   {"REMOVED", false},   {"TEMPSTACK", false}, {"SIDEBOARD", false}};

// P and SOURCE carry the same seat: seat 2 at 40, 300 gives "=MOVEPLAYER;P=2;SOURCE=2;X=40;Y=300".
QString movePlayer(qint16 seat, const model::PlayerSeat& p)
{
    return QStringLiteral("=MOVEPLAYER;P=") + num(seat) + QStringLiteral(";SOURCE=") + num(seat) + QStringLiteral(";X=")
        + num(p.Left) + QStringLiteral(";Y=") + num(p.Top);
}

} // namespace

// The join puts a NUL between messages and none after the last, so whoever writes this text must
// supply the closing one.
QString JoinState::batch(qint64 seat, bool spectator) const
{
    return messages(seat, spectator).join(QChar(0));
}

// The order matters: cards name their seats by index and zone contents name cards by number, so
// seats go first, then cards, then zones. With seat -1 no index matches and no seat is left out.
// For a spectator the number belongs to the spectator table, so every player seat is sent in full.
QStringList JoinState::messages(qint64 seat, bool spectator) const
{
    const model::TableState& t = ctx_.core->table;
    QStringList batch;
    seatLines(batch, seat, spectator);
    cardLines(batch);
    for (qint16 i = 0; i <= t.MaxPlayerIndex(); ++i)
        zoneLines(batch, i, !spectator && i == seat);
    // zoneLines adds a turn line only for loaded seats other than the newcomer's; this one goes
    // out even when there are none.
    batch << QStringLiteral("=Turn;NB=") + num(t.TurnNumber);
    // The end-of-turn flags add up on the newcomer, whose own are none.
    if (t.EndOfTurnFlags != 0)
        batch << QStringLiteral("=EOT;eot=") + num(t.EndOfTurnFlags);
    batch << QStringLiteral("=SETACTIVEPLAYER;I=") + num(t.ActivePlayer);
    batch << QStringLiteral("=PHASE;I=") + num(t.PhaseIndex);
    batch << QStringLiteral("=COMBAT;I=") + num(t.CombatIndex);
    return batch;
}

// Player seats are walked first, then spectators, both up to and including the highest index. A
// loaded seat starts with its LOADPLAYER line, and the lines after it adjust what that load set
// up.
void JoinState::seatLines(QStringList& batch, qint64 seat, bool spectator) const
{
    const model::TableState& t = ctx_.core->table;
    for (qint16 i = 0; i <= t.MaxPlayerIndex(); ++i) {
        const model::PlayerSeat* p = t.Player(i);
        if (!p) {
            // An empty player seat is told explicitly, so a seat the newcomer may still hold there
            // is cleared. An empty spectator seat below sends nothing.
            batch << QStringLiteral("=UNLOADPLAYER;I=") + num(i);
            continue;
        }
        // The newcomer's own player seat is skipped here; zoneLines later sends just its area. A
        // spectator numbered 2 still receives player seat 2.
        if (!spectator && i == seat)
            continue;
        QString load = QStringLiteral("=LOADPLAYER;I=") + num(i) + QStringLiteral(";NAME=") + esc(p->Name)
            + QStringLiteral(";ID=") + esc(p->ID) + QStringLiteral(";COLOR=") + esc(num(p->Color))
            + QStringLiteral(";WIDTH=") + num(p->Width) + QStringLiteral(";HEIGHT=") + num(p->Height)
            + QStringLiteral(";PICW=") + num(p->AreaWidth);
        // The gender field depends on feature 1 in the batch, whereas the announcement built in
        // send carries it in every case.
        if (ctx_.feature(1))
            load += maleField(p->Male);
        load += QStringLiteral(";VER=") + p->CVersion;
        batch << load;
        batch << movePlayer(i, *p);
        batch << QStringLiteral("=SETDECKNAME;I=") + num(i) + QStringLiteral(";NAME=") + esc(p->Deckname);
        // True travels as -1 and false as 0, unlike the 1 and 0 of the gender field.
        batch << QStringLiteral("=ALLOWSAVING;I=") + num(i) + QStringLiteral(";C=") + (p->AllowSaving ? QStringLiteral("-1") : QStringLiteral("0"));
        if (p->tcpClient == model::kConnectionLost)
            batch << QStringLiteral("=DISCONNECTED;I=") + num(i);
        // What a freshly loaded seat does not have yet, each a toggle or a grant of its own. The
        // area is hidden before any card comes, as hiding it sends the seat's cards home.
        if (!p->AreaVisible)
            batch << QStringLiteral("=SPECTATOR;I=") + num(i);
        if (p->Targeted)
            batch << QStringLiteral("=TARGETPLAYER;I=") + num(i);
        // A seat normally controls itself and needs no line. Seat 1 controlled by seat 3 gives
        // "=PLAYERALLOWCONTROL;I=1;C=3;B=1".
        if (p->Controller != i)
            batch << QStringLiteral("=PLAYERALLOWCONTROL;I=") + num(i) + QStringLiteral(";C=") + num(p->Controller)
                    + QStringLiteral(";B=") + num(i);
    }
    for (qint16 i = 0; i <= t.MaxSpectatorIndex(); ++i) {
        const model::SpectatorSeat* s = t.Spectator(i);
        if (!s || (spectator && i == seat))
            continue;
        QString load = QStringLiteral("=LOADSPECTATOR;I=") + num(i) + QStringLiteral(";NAME=") + esc(s->Name)
            + QStringLiteral(";COLOR=") + esc(num(s->Color)) + QStringLiteral(";WIDTH=") + num(s->Width)
            + QStringLiteral(";HEIGHT=") + num(s->Height);
        if (ctx_.feature(1))
            load += maleField(s->Male);
        load += QStringLiteral(";VER=") + s->CVersion;
        batch << load;
    }
}

// Three passes' worth of lines result: the record IDs, one C line for each card, and finally the
// lines that put cards into play or hand them over. The last group is collected aside because it
// refers to card numbers that the C lines introduce.
void JoinState::cardLines(QStringList& batch) const
{
    const apply::TableCore& core = *ctx_.core;
    const model::TableState& t = core.table;
    // Records to load, then every card, then those in play.
    // The records of colour "X" (the tokens' kind) are not listed: every machine has those.
    QStringList ids;
    // Many cards can share one record, so each ID is looked up and listed once.
    QSet<qint32> seen;
    for (const auto& [number, card] : t.Cards.All()) {
        if (!card || seen.contains(card->GetID()))
            continue;
        // The ID is marked before the colour test, so further cards of a skipped record do not
        // repeat the lookup.
        seen.insert(card->GetID());
        const foundation::CardInfoPtr record = core.records ? core.records->find(card->GetID()) : nullptr;
        // An ID without a record here, or a host without a record source, fails this test and is
        // still listed.
        if (record && record->ColorCode.compare(QStringLiteral("X"), Qt::CaseInsensitive) == 0)
            continue;
        ids << num(card->GetID());
    }
    // IDs go in groups of at most 60: 130 IDs make lines of 60, 60 and 10, as mid stops at the end
    // of the list. Without IDs no line is sent.
    for (qsizetype i = 0; i < ids.size(); i += 60)
        batch << QStringLiteral("=L;DATA=") + ids.mid(i, 60).join(u',');
    QStringList inPlay;
    QStringList handedOver;
    for (const auto& [number, card] : t.Cards.All()) {
        if (!card)
            continue;
        QString c = QStringLiteral("=C;ID=") + num(card->GetID()) + QStringLiteral(";I=") + num(card->GetCardNumber())
            + QStringLiteral(";P=") + num(card->GetPlayerIndex());
        // The optional fields are added only when they differ from an untapped, unmarked,
        // non-token card, which keeps the line short for most cards.
        if (card->Tapped)
            c += QStringLiteral(";TAP=1");
        if (!card->Counter.isEmpty())
            c += QStringLiteral(";CNT=") + esc(card->Counter);
        if (!card->Text.isEmpty())
            c += QStringLiteral(";TXT=") + esc(card->Text);
        if (card->IsToken)
            c += QStringLiteral(";TOK=1");
        batch << c;
        // Left and Top are turned into centre coordinates by the core, so X and Y in this line are
        // not the stored corner.
        if (card->InPlay)
            inPlay << QStringLiteral("=PLAY;I=") + num(card->GetCardNumber()) + QStringLiteral(";X=")
                    + num(core.centreX(card->Left)) + QStringLiteral(";Y=") + num(core.centreY(card->Top))
                    + QStringLiteral(";S=") + num(card->State);
        // Putting a card into play gives it to its owner; one under another seat's control says so.
        if (card->Controller != card->GetPlayerIndex())
            handedOver << QStringLiteral("=GIVECARDCONTROLTO;F=")
                    + num(card->GetPlayerIndex() >= 0 ? card->GetPlayerIndex() : card->Controller) + QStringLiteral(";P=")
                    + num(card->Controller) + QStringLiteral(";S=") + num(card->GetCardNumber());
    }
    // Hand-overs must follow the plays: a play gives the card to its owner and would undo a
    // control change sent earlier. Card 57 of seat 1 under seat 2 ends with "F=1;P=2;S=57"; a card
    // with a negative owner index names its controller in F too.
    batch << inPlay << handedOver;
}

// For another seat this sends contents, rights, life and turn before the area's width; for the
// newcomer's own seat only the width and position go. An empty seat adds nothing, as seatLines has
// already unloaded it.
void JoinState::zoneLines(QStringList& batch, qint16 seat, bool own) const
{
    const apply::TableCore& core = *ctx_.core;
    const model::TableState& t = core.table;
    const model::PlayerSeat* p = t.Player(seat);
    if (!p)
        return;
    if (!own) {
        for (const ZoneWord& z : kZoneWords) {
            const auto zone = p->GetDeck(QLatin1String(z.word));
            // Zone contents travel as card numbers, top first.
            if (zone && zone->GetCount() > 0)
                batch << QStringLiteral("=") + QLatin1String(z.word) + QStringLiteral(";P=") + num(seat)
                        + QStringLiteral(";CONTENTS=") + zone->GetContents();
        }
        rightsLines(batch, *p, seat);
        batch << QStringLiteral("=SETLIFE;I=") + num(seat) + QStringLiteral(";VALUE=") + p->Life;
        batch << QStringLiteral("=Turn;NB=") + num(t.TurnNumber);
    }
    // The newcomer loaded its own new seat from the reply at its own seat width; it gets only
    // the area's width and place as this machine has them, width first.
    const QString command = core.ZoneCommandForWidth(p->AreaWidth);
    // An empty command means there is no width line to send for this area.
    if (!command.isEmpty())
        batch << QStringLiteral("=") + command + QStringLiteral(";I=") + num(seat);
    // The other seats got their position in seatLines, which skips the newcomer's own, so it is
    // sent here, after the width.
    if (own)
        batch << movePlayer(seat, *p);
}

void JoinState::rightsLines(QStringList& batch, const model::PlayerSeat& p, qint16 seat) const
{
    // Who sees, looks through and acts on each zone, where it differs from a freshly loaded seat
    // (which the newcomer's is). Contents come first: a hand's contents give its control back.
    model::PlayerSeat fresh;
    // The reference seat takes the same index, size and screen as the real one, so the comparisons
    // below see changed rights and not a different setup.
    fresh.Init(seat, p.Width, p.Height, ctx_.core->table.Screen());
    for (const ZoneWord& z : kZoneWords) {
        const QString word = QLatin1String(z.word);
        const model::Zone& zone = *p.GetDeck(word);
        const model::Zone& initial = *fresh.GetDeck(word);
        const QString seatField = num(seat);
        if (zone.Visible != initial.Visible)
            batch << QStringLiteral("=VISIBLE;T=") + word + QStringLiteral(";P=") + seatField + QStringLiteral(";F=")
                    + num(zone.Visible);
        // The hand's reveal redraws its list on the newcomer and gives the control back.
        if (zone.RevealTo != initial.RevealTo)
            batch << (z.hand ? QStringLiteral("=SETHANDVISIBLE;I=") + seatField
                             : QStringLiteral("=SETDECKVISIBLE;D=") + word + QStringLiteral(";I=") + seatField)
                    + QStringLiteral(";C=") + num(zone.RevealTo);
        // Control goes after the reveal: revealing the hand gives its control back, so a control
        // line sent before it would be lost.
        if (zone.ControlTo != initial.ControlTo)
            batch << QStringLiteral("=SETCONTROL;D=") + word + QStringLiteral(";I=") + seatField + QStringLiteral(";C=")
                    + num(zone.ControlTo);
    }
}

// Without feature 6, an image exchange or its avatar store, the newcomer simply gets no avatars.
void JoinState::sendAvatarsTo(int connection)
{
    exchange::ImageExchange* images = ctx_.links.imageExchange;
    if (ctx_.feature(6) && images && images->avatars)
        images->avatars->SendAllAvatars(connection);
}

// The seat must already be filled, since name, colour and size are read from it; an empty one
// yields an empty name and zeros. The batch and avatars go to the new connection at once, while
// the announcement is only returned, leaving its delivery to the caller.
QString JoinState::send(qint64 seat, int connection, bool spectator, const proto::MessageFields& request)
{
    apply::TableCore& core = *ctx_.core;
    model::TableState& t = core.table;
    // One send; the batch ends with an empty message.
    ctx_.host.serverSendBatch(connection, messages(seat, spectator) << QString(), true);
    // Then the avatars of the seated players, except the newcomer's own.
    sendAvatarsTo(connection);

    const QString ver = gate_.requestVersion(request);
    const QString name = spectator ? (t.Spectator(seat) ? t.Spectator(seat)->Name : QString())
                                   : (t.Player(seat) ? t.Player(seat)->Name : QString());
    const QString& ownVersion = ctx_.ownVersion;
    // The requested version is stored in the seat only when it differs from the host's own; an
    // equal one leaves CVersion as it is.
    if (ver != ownVersion) {
        if (spectator) {
            if (t.Spectator(seat))
                t.Spectator(seat)->CVersion = ver;
        } else if (t.Player(seat)) {
            t.Player(seat)->CVersion = ver;
        }
        // Seat 0 supplies the host's name; the session's own name stands in while that seat is
        // empty.
        const QString hostName = t.Player(0) ? t.Player(0)->Name : ctx_.own.name;
        if (ctx_.feature(4))
            core.log(foundation::TextId(9119), {name, ver, hostName, ownVersion}, false);
        else
            ctx_.dispatcher->execute(QStringLiteral("=H;T=!") + esc(name) + QStringLiteral(" Version ") + ver
                                 + QStringLiteral(", server (") + esc(hostName) + QStringLiteral(") ") + ownVersion);
    }

    // The spectator form ends with the gender field and has no VER, unlike the player form below.
    if (spectator) {
        const model::SpectatorSeat* s = t.Spectator(seat);
        return QStringLiteral("=LOADSPECTATOR;I=") + num(seat) + QStringLiteral(";NAME=") + esc(name)
            + QStringLiteral(";COLOR=") + esc(num(s ? s->Color : 0)) + QStringLiteral(";WIDTH=")
            + num(s ? s->Width : 0) + QStringLiteral(";HEIGHT=") + num(s ? s->Height : 0) + maleField(s ? s->Male : true);
    }
    const model::PlayerSeat* p = t.Player(seat);
    return QStringLiteral("=LOADPLAYER;I=") + num(seat) + QStringLiteral(";NAME=") + esc(name) + QStringLiteral(";ID=")
        + esc(p ? p->ID : QString()) + QStringLiteral(";COLOR=") + esc(num(p ? p->Color : 0)) + QStringLiteral(";WIDTH=")
        + num(p ? p->Width : 0) + QStringLiteral(";HEIGHT=") + num(p ? p->Height : 0) + QStringLiteral(";PICW=")
        + num(p ? p->AreaWidth : 0) + maleField(p ? p->Male : true) + QStringLiteral(";VER=") + ver;
}

} // namespace tavik::session::net
