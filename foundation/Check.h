#pragma once

// A soft check for wiring faults: where a missing hook or a broken invariant is a fault of the
// program's assembly rather than of its input, TAVIK_CHECK logs the condition with its file and
// line (once per place, so a fault hit on every tick does not flood the log) and runs the
// fallback instead of going on as if nothing were wrong:
//
//     TAVIK_CHECK(m_hooks.reload, return);
//     TAVIK_CHECK(index < size, index = size - 1);
//
// The message goes through Qt's message handler under the category "tavik.check", which the
// programs route into their log and tests can collect.

#include <QLoggingCategory>

#include <atomic>

namespace tavik::foundation {

Q_DECLARE_LOGGING_CATEGORY(checkCategory)

// Writes "check failed: CONDITION, FILE:LINE" once for the place that owns `reported`.
void checkFailed(std::atomic_bool& reported, const char* condition, const char* file, int line);

} // namespace tavik::foundation

#define TAVIK_CHECK(cond, fallback)                                                                \
    if (Q_LIKELY(cond)) {                                                                          \
    } else {                                                                                       \
        static std::atomic_bool tavikCheckReported_{false};                                        \
        ::tavik::foundation::checkFailed(tavikCheckReported_, #cond, __FILE__, __LINE__);          \
        fallback;                                                                                  \
    }                                                                                              \
    do {                                                                                           \
    } while (false)
