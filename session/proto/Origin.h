#pragma once

#include "foundation/Origin.h"

#include <optional>

namespace tavik::session::proto {

// Where a dispatched message comes from: none for a local action of this machine, a peer
// connection index (1 up) on the host, or one of foundation::Origin's values.
using Origin = std::optional<int>;

// A message that arrived on a peer connection (the host's view).
inline bool isFromConnection(Origin origin)
{
    return origin.has_value() && *origin >= 0;
}

} // namespace tavik::session::proto
