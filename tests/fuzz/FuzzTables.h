#pragma once

#include <cstddef>
#include <cstdint>

namespace tavik::fuzz {

// Feeds one input to fresh tables: the bytes are cut into frames and decoded from Windows-1252,
// then dispatched on a host from a seated and from a seatless connection, and on a client as
// coming from its host.
void dispatchInput(const std::uint8_t* data, std::size_t size);

// Evaluates one input, decoded from Windows-1252, as a game script with the real script functions
// of the dealer of a hosting table of three seats on the null view: it is the script of one of two
// states that enter each other, run on a tick for the dealer and, by the play logic, for the seats
// the host runs it for; and the value of every card whose title is unknown. Every top-level
// evaluation is bounded by the budget.
void evaluateScript(const std::uint8_t* data, std::size_t size);

} // namespace tavik::fuzz
