#pragma once

#include <QStringList>

namespace tavik::tools {

// tavik-node serve ...: hosts through the session's start of hosting, with the table timer.
int runServe(const QStringList& args);
// tavik-node visit ...: joins through the session's connect, with the table timer; its script
// can leave the host.
int runVisit(const QStringList& args);

} // namespace tavik::tools
