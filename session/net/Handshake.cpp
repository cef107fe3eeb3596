// The challenge and response exchange on both sides.
#include "session/net/Handshake.h"

#include "session/apply/SeatLoading.h"
#include "session/apply/TableCore.h"
#include "session/net/ClientLink.h"
#include "session/net/HostServer.h"
#include "session/net/SeatReplies.h"

#include "foundation/crypto/Security.h"
#include "foundation/text/Escape.h"

namespace tavik::session::net {

// The challenge is drawn once, when the instance is built. checkHost sends it as CR and later
// compares the host's CR with it, so it has to keep its value between the two steps.
Handshake::Handshake(SeatContext& context, SeatReplies& replies)
    : ownChallenge(foundation::Security::NewChallenge())
    , ctx_(context)
    , replies_(replies)
{
}

// Name, id and password pass through EscapeField before they are joined into the
// semicolon-separated fields. The command word matters on the host: HostServer::onReadyRead
// refuses new connections while it dispatches a block containing GETPLAYERINDEX, which the
// spectator request does not contain.
QString Handshake::seatRequestText() const
{
    const OwnRecord& own = ctx_.own;
    const apply::SeatSpace& space = ctx_.space;
    const bool spectator = own.spectator;
    QString t = spectator ? QStringLiteral("CMD=GETSPECTATORINDEX;NAME=") : QStringLiteral("CMD=GETPLAYERINDEX;NAME=");
    t += foundation::EscapeField(own.name);
    if (!spectator)
        t += QStringLiteral(";ID=") + foundation::EscapeField(own.id);
    t += QStringLiteral(";COLOR=") + foundation::EscapeField(QString::number(own.color));
    t += QStringLiteral(";WIDTH=") + QString::number(space.myWidth);
    t += QStringLiteral(";HEIGHT=") + QString::number(space.myHeight);
    t += QStringLiteral(";PICW=") + QString::number(space.seatWidth);
    t += QStringLiteral(";PASSWORD=") + foundation::EscapeField(own.password);
    t += QStringLiteral(";VER=") + ctx_.ownVersion;
    // This stays the session's own width even after checkHost has stored a different one in
    // hostResWidth.
    t += QStringLiteral(";RESWIDTH=") + QString::number(ctx_.virtualWidth);
    if (ctx_.feature(1))
        t += QStringLiteral(";MALE=") + (own.male ? QStringLiteral("1") : QStringLiteral("0"));
    return t;
}

// The origin chooses the side: on a serving host, origin 3 has connection 3 checked, while a
// message from the host goes to checkHost. Any other origin counts as handled and gets no reply.
apply::ApplyResult Handshake::authenticate(apply::ApplyCall& call)
{
    const proto::Origin origin = call.origin;
    if (ctx_.host.serving() && origin && *origin >= 1)
        return checkClient(call.f, *origin);
    if (origin != foundation::Origin::FromHost)
        return handledHere();
    return checkHost(call.f);
}

apply::ApplyResult Handshake::checkClient(const proto::MessageFields& f, int c)
{
    HostServer& host = ctx_.host;
    const foundation::Security& security = ctx_.security;
    const QString sr = f.value(QStringLiteral("SR"));
    const QString cr = f.value(QStringLiteral("CR"));
    const QString cc = f.value(QStringLiteral("CC"));
    const QString challenge = host.challenge(c);
    // An unknown connection has an empty challenge, which an empty SR would equal, so emptiness is
    // ruled out before the comparison. SR must then repeat the challenge sent at accept before the
    // response itself is checked.
    if (f.I == 1 && !challenge.isEmpty() && sr == challenge && security.CheckClientResponse(challenge, cr, cc)) {
        // Marking comes before the answer, so the deadline is cleared and the framer has its new
        // cap before the client can react.
        host.setAuthenticated(c);
        const model::TableState& t = ctx_.core->table;
        host.serverSend(c,
                        QStringLiteral("=AUTHENTICATE;I=2;VER=") + foundation::EscapeField(ctx_.ownVersion)
                            + QStringLiteral(";RESWIDTH=") + QString::number(ctx_.virtualWidth)
                            + QStringLiteral(";MAXPLAYER=") + QString::number(t.MaxPlayerIndex())
                            + QStringLiteral(";MAXSPECTATOR=") + QString::number(t.MaxSpectatorIndex())
                            + QStringLiteral(";SR=") + challenge + QStringLiteral(";CR=") + cr
                            + QStringLiteral(";SC=") + security.ServerResponse(challenge, cr),
                        false);
        return handledHere();
    }
    // A wrong answer and an unexpected step number both end the connection; they differ in the
    // logged reason.
    host.disconnectClient(c, f.I == 1 ? QStringLiteral("Authentication failed")
                                      : QStringLiteral("Invalid command: ") + f.Command);
    return handledHere(true);
}

apply::ApplyResult Handshake::checkHost(const proto::MessageFields& f)
{
    ClientLink& client = ctx_.client;
    const foundation::Security& security = ctx_.security;
    if (f.I == 0) {
        const QString sr = f.value(QStringLiteral("SR"));
        client.send(QStringLiteral("=AUTHENTICATE;I=1;SR=") + sr + QStringLiteral(";CR=") + ownChallenge
                    + QStringLiteral(";CC=") + security.ClientResponse(sr, ownChallenge));
        return handledHere();
    }
    if (f.I != 2)
        return handledHere();
    const QString sr = f.value(QStringLiteral("SR"));
    const QString cr = f.value(QStringLiteral("CR"));
    // Assigned on each I=2, so a later failing answer also takes back an earlier success.
    serverAuthenticated =
        cr == ownChallenge && security.CheckServerResponse(sr, ownChallenge, f.value(QStringLiteral("SC")));
    if (serverAuthenticated) {
        // The view learns the host's resolution; the request still states this session's own
        // width, which the host checks.
        if (const auto width = f.number(u"RESWIDTH"); width && *width > 0) {
            hostResWidth = *width;
            if (*width != ctx_.virtualWidth)
                ctx_.showVirtualWidth(*width);
        }
        if (adminConnect) {
            // A command-only administrator takes no seat; the wait for a seat ends here.
            adminConnect = false;
            replies_.playerSeatReply = 0;
            client.send(QStringLiteral("=SRVCOMMAND;VER=") + ctx_.ownVersion);
        } else {
            client.send(seatRequestText());
        }
        return handledHere();
    }
    apply::TableCore& core = *ctx_.core;
    const OwnRecord& own = ctx_.own;
    if (ctx_.feature(4))
        core.log(foundation::TextId(9123), {own.name}, true);
    else
        core.logText(QStringLiteral("!") + own.name + QStringLiteral(" does NOT authenticate the server"), true);
    // The link is stopped first, so the connection is already closed when the failure is reported.
    client.stop();
    replies_.report(-1, QStringLiteral("Server not authenticated"));
    return handledHere();
}

} // namespace tavik::session::net
