#pragma once

// What the dealer's widgets on the table window reach: the window, the table's core, the
// dealer's state, the program's games folder, its shuffle sound and its log.

#include "dealer/panel/PanelRules.h"
#include "dealer/state/DealerState.h"

#include "foundation/TableServices.h"

#include <functional>

namespace tavik::session::apply {
class TableCore;
}
namespace tavik::table {
class TableWindow;
}

namespace tavik::dealer::ui {

struct DealerTableParts {
    table::TableWindow& window;
    session::apply::TableCore& core;
    const DealerState& state;
    std::function<QString()> gamesFolder;
    std::function<void()> shuffleSound;
    foundation::LogLine log;
};

// The local user as the dealer's rules see them.
panel::LocalUser localUser(const DealerTableParts& p);
// A local action for the dispatcher.
void sendAction(const DealerTableParts& p, const QString& message);

} // namespace tavik::dealer::ui
