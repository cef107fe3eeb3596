#pragma once

#include <QStringList>

namespace tavik::tools {

// tavik-node host ...: hosts a headless table; stdin lines are messages for the dispatcher.
int runHost(const QStringList& args);
// tavik-node join ...: joins a host as a player or spectator and runs a script.
int runJoin(const QStringList& args);

} // namespace tavik::tools
