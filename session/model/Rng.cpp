/*
 * Forwards every draw to a generator held by reference, which must outlive this object.
 */
#include "session/model/Rng.h"

#include "foundation/random/Mt19937.h"

namespace tavik::session::model {

int Mt19937Rng::RandomNumber(int n)
{
    return generator_.randomNumber(n);
}

} // namespace tavik::session::model
