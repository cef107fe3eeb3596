#pragma once

#include <QStringList>

namespace tavik::tools {

// tavik-node join ...: joins a host as a player or spectator and runs a script; a refusal ends it.
int runJoin(const QStringList& args);

} // namespace tavik::tools
