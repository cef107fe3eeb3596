#pragma once

#include <cstddef>
#include <cstdint>

namespace tavik::fuzz {

// Feeds one input to fresh tables: the bytes are cut into frames and decoded from Windows-1252,
// then dispatched on a host from a seated and from a seatless connection, and on a client as
// coming from its host.
void dispatchInput(const std::uint8_t* data, std::size_t size);

} // namespace tavik::fuzz
