#pragma once

#include <QStringList>

namespace tavik::tools {

// tavik-node host ... (or serve ...): hosts through the session's start of hosting, with the
// table timer; stdin lines are messages for the dispatcher.
int runServe(const QStringList& args);
// tavik-node visit ...: joins through the session's connect, with the table timer; its script
// can leave the host.
int runVisit(const QStringList& args);

} // namespace tavik::tools
