#include "session/net/Peer.h"

#include <QHostAddress>

namespace tavik::session::net {

QString dottedAddress(const QHostAddress& address)
{
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    if (ok)
        return QHostAddress(v4).toString();
    return address.toString();
}

} // namespace tavik::session::net
