// The challenge and response exchange on both sides.
#include "session/net/SessionNet.h"

#include "session/apply/TableCore.h"

#include "foundation/crypto/Security.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/text/Escape.h"

namespace tavik::session::net {

namespace {

apply::ApplyResult ended(bool value)
{
    apply::ApplyResult r;
    r.after = apply::After::E;
    r.returnValue = value;
    return r;
}

} // namespace

QString SessionNet::seatRequestText() const
{
    const bool spectator = own.spectator;
    QString t = spectator ? QStringLiteral("CMD=GETSPECTATORINDEX;NAME=") : QStringLiteral("CMD=GETPLAYERINDEX;NAME=");
    t += foundation::EscapeField(own.name);
    if (!spectator)
        t += QStringLiteral(";ID=") + foundation::EscapeField(own.id);
    t += QStringLiteral(";COLOR=") + foundation::EscapeField(QString::number(own.color));
    t += QStringLiteral(";WIDTH=") + QString::number(space_.myWidth);
    t += QStringLiteral(";HEIGHT=") + QString::number(space_.myHeight);
    t += QStringLiteral(";PICW=") + QString::number(space_.seatWidth);
    t += QStringLiteral(";PASSWORD=") + foundation::EscapeField(own.password);
    t += QStringLiteral(";VER=") + ownVersion;
    t += QStringLiteral(";RESWIDTH=") + QString::number(virtualWidth);
    if (feature(1))
        t += QStringLiteral(";MALE=") + (own.male ? QStringLiteral("1") : QStringLiteral("0"));
    return t;
}

apply::ApplyResult SessionNet::authenticate(apply::ApplyCall& call)
{
    const proto::MessageFields& f = call.f;
    const proto::Origin origin = call.origin;
    if (host_.serving() && origin && *origin >= 1) {
        const int c = *origin;
        const QString sr = f.value(QStringLiteral("SR"));
        const QString cr = f.value(QStringLiteral("CR"));
        const QString cc = f.value(QStringLiteral("CC"));
        const QString challenge = host_.challenge(c);
        if (f.I == 1 && !challenge.isEmpty() && sr == challenge && security_.CheckClientResponse(challenge, cr, cc)) {
            host_.setAuthenticated(c);
            host_.serverSend(c,
                             QStringLiteral("=AUTHENTICATE;I=2;VER=") + foundation::EscapeField(ownVersion)
                                 + QStringLiteral(";RESWIDTH=") + QString::number(virtualWidth)
                                 + QStringLiteral(";MAXPLAYER=") + QString::number(core_->table.MaxPlayerIndex())
                                 + QStringLiteral(";MAXSPECTATOR=") + QString::number(core_->table.MaxSpectatorIndex())
                                 + QStringLiteral(";SR=") + challenge + QStringLiteral(";CR=") + cr
                                 + QStringLiteral(";SC=") + security_.ServerResponse(challenge, cr),
                             false);
            return ended(false);
        }
        host_.disconnectClient(c, f.I == 1 ? QStringLiteral("Authentication failed")
                                           : QStringLiteral("Invalid command: ") + f.Command);
        return ended(true);
    }
    if (origin != foundation::Origin::FromHost)
        return ended(false);
    if (f.I == 0) {
        const QString sr = f.value(QStringLiteral("SR"));
        client_.send(QStringLiteral("=AUTHENTICATE;I=1;SR=") + sr + QStringLiteral(";CR=") + ownChallenge
                     + QStringLiteral(";CC=") + security_.ClientResponse(sr, ownChallenge));
        return ended(false);
    }
    if (f.I != 2)
        return ended(false);
    const QString sr = f.value(QStringLiteral("SR"));
    const QString cr = f.value(QStringLiteral("CR"));
    serverAuthenticated = cr == ownChallenge && security_.CheckServerResponse(sr, ownChallenge, f.value(QStringLiteral("SC")));
    if (serverAuthenticated) {
        // The view learns the host's resolution; the request still states this session's own
        // width, which the host checks.
        if (const auto width = f.number(u"RESWIDTH"); width && *width > 0) {
            hostResWidth = *width;
            if (onVirtualWidth && *width != virtualWidth)
                onVirtualWidth(*width);
        }
        if (adminConnect) {
            // A command-only administrator takes no seat; the wait for a seat ends here.
            adminConnect = false;
            playerSeatReply = 0;
            client_.send(QStringLiteral("=SRVCOMMAND;VER=") + ownVersion);
        } else {
            client_.send(seatRequestText());
        }
    } else {
        if (feature(4))
            core_->log(foundation::TextId(9123), {own.name}, true);
        else
            core_->logText(QStringLiteral("!") + own.name + QStringLiteral(" does NOT authenticate the server"), true);
        client_.stop();
        if (onSeatReply)
            onSeatReply(-1, QStringLiteral("Server not authenticated"));
    }
    return ended(false);
}

} // namespace tavik::session::net
