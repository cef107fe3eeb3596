#pragma once

#include <optional>

namespace tavik::session::proto {

// Where a dispatched message comes from: none for a local action of this machine; -1 from the
// host (this machine is a client); a peer connection index (1 up) on the host; -5 made here,
// applied and passed to the clients but not sent to the host; -6 the dealer's, for this
// machine only.
using Origin = std::optional<int>;

inline constexpr int kFromServer = -1;
inline constexpr int kLocalPassOn = -5;
inline constexpr int kDealerLocal = -6;

// A message that arrived on a peer connection (the host's view).
inline bool isFromConnection(Origin origin)
{
    return origin.has_value() && *origin >= 0;
}

} // namespace tavik::session::proto
