#pragma once

#include <QStringList>

namespace tavik::tools {

// tavik-node join ...: joins a host through the session's connect, as a player, a spectator or a
// command-only administrator (--admin-only), or as a raw bot (--raw), and runs a script; a refusal
// ends the run. Script lines "send TEXT" go to the host as they stand.
int runJoin(const QStringList& args);
// tavik-node visit ...: the same client with the table window's habits: a refusal for the
// resolution reconnects at the host's width, and "send TEXT" is a local action of its table.
int runVisit(const QStringList& args);

} // namespace tavik::tools
