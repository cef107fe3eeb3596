#include "session/admin/SrvCommand.h"

#include "session/admin/AdminHost.h"
#include "session/apply/TableCore.h"
#include "session/links/SessionLinks.h"

namespace tavik::session::admin {

apply::ApplyResult applySrvCommand(apply::ApplyCall& call)
{
    apply::ApplyResult result;
    result.after = apply::After::E;
    const QString value = call.f.value(QStringLiteral("VALUE"));
    if (value == QLatin1String("DISCONNECTED")) {
        // Only the host says goodbye; from anywhere else it is nothing.
        if (call.origin == proto::kFromServer)
            call.core.logText(call.f.value(QStringLiteral("T")), true, call.origin);
        return result;
    }
    AdminCommands* admin = call.links.adminCommands;
    if (!admin)
        return result;
    if (!call.origin || *call.origin == proto::kLocalPassOn) {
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

} // namespace tavik::session::admin
