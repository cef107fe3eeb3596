#pragma once

#include "foundation/TextId.h"

#include <QList>
#include <QString>

namespace tavik::session::admin {

// Where typed commands go: to the host (this program is its client and the host's feature 3 is
// in force) or to the own dispatcher as local actions.
struct SendContext {
    bool toHost = false;
    bool feature9 = false; // SETPASSWORD may be sent to a host
};

// One thing a typed command line makes happen, in order.
struct SendStep {
    enum class Kind {
        Send,          // message: to the host, or to the own dispatcher as a local action
        Usage,         // textId shown in the own table log with sound; nothing sent
        Connect,       // an administration connection to host:port with the game password
        InvalidToHost, // an unknown word while sending to the host: text 9087 here and to the host
    };
    Kind kind = Kind::Send;
    QString message;
    foundation::TextId textId{0};
    QString host;
    QString port;
    QString password;
    bool operator==(const SendStep&) const = default;
};

// The typed line (without its "/") split at "+"; pieces holding "banip" in any case go first,
// a BANIP without argument borrows the argument of the piece after it, and each piece becomes
// its step. Arguments travel escaped as protocol field text (the host unescapes every value),
// and only ADMIN's argument is replaced by its digest.
QList<SendStep> planSendCommands(const QString& line, const SendContext& context);

// "=SRVCOMMAND;VALUE=" + the value.
QString srvCommand(const QString& value);

} // namespace tavik::session::admin
