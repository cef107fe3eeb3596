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
    return foundation::EscapeField(t);
}

QString movePlayer(qint16 seat, const model::PlayerSeat& p)
{
    return QStringLiteral("=MOVEPLAYER;P=") + num(seat) + QStringLiteral(";SOURCE=") + num(seat) + QStringLiteral(";X=")
        + num(p.Left) + QStringLiteral(";Y=") + num(p.Top);
}

} // namespace

QString JoinState::batch(qint64 seat, bool spectator) const
{
    return messages(seat, spectator).join(QChar(0));
}

QStringList JoinState::messages(qint64 seat, bool spectator) const
{
    const apply::TableCore& core = *ctx_.core;
    const model::TableState& t = core.table;
    QStringList batch;
    // Seats.
    for (qint16 i = 0; i <= t.MaxPlayerIndex(); ++i) {
        const model::PlayerSeat* p = t.Player(i);
        if (!p) {
            batch << QStringLiteral("=UNLOADPLAYER;I=") + num(i);
            continue;
        }
        if (!spectator && i == seat)
            continue;
        QString load = QStringLiteral("=LOADPLAYER;I=") + num(i) + QStringLiteral(";NAME=") + esc(p->Name)
            + QStringLiteral(";ID=") + esc(p->ID) + QStringLiteral(";COLOR=") + esc(num(p->Color))
            + QStringLiteral(";WIDTH=") + num(p->Width) + QStringLiteral(";HEIGHT=") + num(p->Height)
            + QStringLiteral(";PICW=") + num(p->AreaWidth);
        if (ctx_.feature(1))
            load += maleField(p->Male);
        load += QStringLiteral(";VER=") + p->CVersion;
        batch << load;
        batch << movePlayer(i, *p);
        batch << QStringLiteral("=SETDECKNAME;I=") + num(i) + QStringLiteral(";NAME=") + esc(p->Deckname);
        batch << QStringLiteral("=ALLOWSAVING;I=") + num(i) + QStringLiteral(";C=") + (p->AllowSaving ? QStringLiteral("-1") : QStringLiteral("0"));
        if (p->tcpClient == model::kConnectionLost)
            batch << QStringLiteral("=DISCONNECTED;I=") + num(i);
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
    // Cards: records to load, then every card, then those in play.
    // The records of colour "X" (the tokens' kind) are not listed: every machine has those.
    QStringList ids;
    QSet<qint32> seen;
    for (const auto& [number, card] : t.Cards.All()) {
        if (!card || seen.contains(card->GetID()))
            continue;
        seen.insert(card->GetID());
        const foundation::CardInfoPtr record = core.records ? core.records->find(card->GetID()) : nullptr;
        if (record && record->ColorCode.compare(QStringLiteral("X"), Qt::CaseInsensitive) == 0)
            continue;
        ids << num(card->GetID());
    }
    for (qsizetype i = 0; i < ids.size(); i += 60)
        batch << QStringLiteral("=L;DATA=") + ids.mid(i, 60).join(u',');
    QStringList inPlay;
    for (const auto& [number, card] : t.Cards.All()) {
        if (!card)
            continue;
        QString c = QStringLiteral("=C;ID=") + num(card->GetID()) + QStringLiteral(";I=") + num(card->GetCardNumber())
            + QStringLiteral(";P=") + num(card->GetPlayerIndex());
        if (card->Tapped)
            c += QStringLiteral(";TAP=1");
        if (!card->Counter.isEmpty())
            c += QStringLiteral(";CNT=") + esc(card->Counter);
        if (!card->Text.isEmpty())
            c += QStringLiteral(";TXT=") + esc(card->Text);
        if (card->IsToken)
            c += QStringLiteral(";TOK=1");
        batch << c;
        if (card->InPlay)
            inPlay << QStringLiteral("=PLAY;I=") + num(card->GetCardNumber()) + QStringLiteral(";X=")
                    + num(core.centreX(card->Left)) + QStringLiteral(";Y=") + num(core.centreY(card->Top))
                    + QStringLiteral(";S=") + num(card->State);
    }
    batch << inPlay;
    // Zones, life and width per seat.
    static const char* const kZones[] = {"HAND", "LIBRARY", "GRAVEYARD", "REMOVED", "TEMPSTACK", "SIDEBOARD"};
    for (qint16 i = 0; i <= t.MaxPlayerIndex(); ++i) {
        const model::PlayerSeat* p = t.Player(i);
        if (!p)
            continue;
        // The newcomer loaded its own new seat from the reply at its own seat width; it gets only
        // the area's width and place as this machine has them, width first.
        const bool own = !spectator && i == seat;
        for (const char* word : kZones) {
            if (own)
                break;
            const auto zone = p->GetDeck(QString::fromLatin1(word));
            if (!zone || zone->GetCount() == 0)
                continue;
            // Zone contents travel as card numbers, top first.
            batch << QStringLiteral("=") + QString::fromLatin1(word) + QStringLiteral(";P=") + num(i)
                    + QStringLiteral(";CONTENTS=") + zone->GetContents();
        }
        if (!own) {
            batch << QStringLiteral("=SETLIFE;I=") + num(i) + QStringLiteral(";VALUE=") + p->Life;
            batch << QStringLiteral("=Turn;NB=") + num(t.TurnNumber);
        }
        const QString command = core.ZoneCommandForWidth(p->AreaWidth);
        if (!command.isEmpty())
            batch << QStringLiteral("=") + command + QStringLiteral(";I=") + num(i);
        if (own)
            batch << movePlayer(i, *p);
    }
    batch << QStringLiteral("=Turn;NB=") + num(t.TurnNumber);
    batch << QStringLiteral("=SETACTIVEPLAYER;I=") + num(t.ActivePlayer);
    batch << QStringLiteral("=PHASE;I=") + num(t.PhaseIndex);
    batch << QStringLiteral("=COMBAT;I=") + num(t.CombatIndex);
    return batch;
}

void JoinState::sendAvatarsTo(int connection)
{
    exchange::ImageExchange* images = ctx_.links.imageExchange;
    if (ctx_.feature(6) && images && images->avatars)
        images->avatars->SendAllAvatars(connection);
}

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
    if (ver != ownVersion) {
        if (spectator) {
            if (t.Spectator(seat))
                t.Spectator(seat)->CVersion = ver;
        } else if (t.Player(seat)) {
            t.Player(seat)->CVersion = ver;
        }
        const QString hostName = t.Player(0) ? t.Player(0)->Name : ctx_.own.name;
        if (ctx_.feature(4))
            core.log(foundation::TextId(9119), {name, ver, hostName, ownVersion}, false);
        else
            ctx_.dispatcher->execute(QStringLiteral("=H;T=!") + esc(name) + QStringLiteral(" Version ") + ver
                                 + QStringLiteral(", server (") + esc(hostName) + QStringLiteral(") ") + ownVersion);
    }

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
