#pragma once

#include <QStringList>

namespace tavik::tools {

// tavik-node host ... (or serve ...): hosts through the session's start of hosting, with the
// table timer; stdin lines are messages for the dispatcher.
int runServe(const QStringList& args);

} // namespace tavik::tools
