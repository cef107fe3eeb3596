#pragma once

#include "dealer/script/ScriptHost.h"
#include "dealer/script/Value.h"

#include <QString>

#include <optional>

namespace tavik::dealer::script {

// Evaluates one expression of a game script for a seat (-1: the dealer itself; none: the
// host's local seat), strictly from left to right, calling the host's functions in text order.
// Never fails: a step that cannot be carried out is empty and reading goes on.
Value evaluate(const QString& expression, std::optional<int> seat, ScriptHost& host);

} // namespace tavik::dealer::script
