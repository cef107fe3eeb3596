#include "session/apply/SrvCommand.h"

#include "session/apply/TableCore.h"
#include "session/links/AdminPort.h"
#include "session/links/SessionLinks.h"

namespace tavik::session::apply {

ApplyResult applySrvCommand(ApplyCall& call)
{
    ApplyResult result;
    result.after = After::E;
    const QString value = call.f.value(QStringLiteral("VALUE"));
    if (value == QLatin1String("DISCONNECTED")) {
        // Only the host says goodbye; from anywhere else it is nothing.
        if (call.origin == foundation::Origin::FromHost)
            call.core.logText(call.f.value(QStringLiteral("T")), true, call.origin);
        return result;
    }
    links::AdminPort* admin = call.links.adminCommands;
    if (!admin)
        return result;
    if (!call.origin || *call.origin == foundation::Origin::ThisMachine) {
        admin->HandleSrvCommand(value, std::nullopt, true, true);
        return result;
    }
    const int connection = *call.origin;
    // Administration commands come from the host's connections only; a host's own SRVCOMMAND
    // sent to a client is nothing.
    if (connection <= 0 || !call.links.serving())
        return result;
    admin->HandleSrvCommand(value, connection, admin->holdsSeat(connection),
                            call.links.isAuthenticated(connection));
    return result;
}

} // namespace tavik::session::apply
