#pragma once

#include <QtGlobal>

namespace tavik::foundation {

// The clock seed of the random sources: the millisecond tick count (time since boot) plus the
// seconds since midnight, rounded to a whole number.
qint64 clockSeed();

} // namespace tavik::foundation
