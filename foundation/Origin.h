#pragma once

namespace tavik::foundation {

// Origins of a dispatched message besides a connection index (1 up): none (std::nullopt) for a
// local action, these for the rest.
namespace Origin {
// From the host (this machine is a client).
inline constexpr int FromHost = -1;
// Made on this machine: applied and passed to the clients, never sent to the host.
inline constexpr int ThisMachine = -5;
// The dealer's messages for this machine only.
inline constexpr int DealerLocal = -6;
} // namespace Origin

} // namespace tavik::foundation
