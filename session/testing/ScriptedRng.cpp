/*
 * Notes each request, then hands out the next scripted answer if it fits the range.
 */
#include "session/testing/ScriptedRng.h"

#include <stdexcept>

namespace tavik::session::model {

int ScriptedRng::RandomNumber(int n)
{
    calls_.append(n);
    if (next_ >= answers_.size()) {
        ++misuses_;
        throw std::logic_error("ScriptedRng: no answer left");
    }
    const int answer = answers_.at(next_++);
    // With n = 6 answers 0 to 5 fit; with n of 0 or less only 0 does.
    const int high = n > 0 ? n - 1 : 0;
    if (answer < 0 || answer > high) {
        ++misuses_;
        return 0;
    }
    return answer;
}

} // namespace tavik::session::model
