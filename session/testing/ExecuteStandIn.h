#pragma once

#include "session/apply/TableCore.h"

#include <functional>

namespace tavik::session::testing {

// For tests that stand in for the dispatcher: what the core hands on goes to the given function.
struct ExecuteStandIn {
    static void bind(apply::TableCore& core, std::function<bool(const QString&, proto::Origin)> entry)
    {
        core.execute.bind(std::move(entry));
    }
};

} // namespace tavik::session::testing
