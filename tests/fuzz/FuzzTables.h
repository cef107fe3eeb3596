#pragma once

#include <cstddef>
#include <cstdint>

namespace tavik::fuzz {

// Feeds one input to fresh tables: the bytes are cut into frames and decoded from Windows-1252,
// then dispatched on a host from a seated and from a seatless connection, and on a client as
// coming from its host.
void dispatchInput(const std::uint8_t* data, std::size_t size);

// Evaluates one input, decoded from Windows-1252, as a game script with the real script functions
// of the dealer of a hosting table of three seats on the null view: for the dealer and for a seat,
// as the play logic and game end of a tick, as the script of two states that call each other and
// as the value of the cards whose title is unknown. Every evaluation is bounded by the budget.
void evaluateScript(const std::uint8_t* data, std::size_t size);

} // namespace tavik::fuzz
