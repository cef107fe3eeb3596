#include "session/apply/handlers/HandlerState.h"

#include "session/apply/TableCore.h"

namespace tavik::session::apply {

namespace {

// A bound on the answers one dispatch may leave behind.
constexpr qsizetype kMaxDeferred = 256;

} // namespace

void postLocalAction(TableCore& core, const QString& message)
{
    HandlerState& s = core.handlers;
    if (s.dispatchDepth > 0) {
        if (s.deferred.size() < kMaxDeferred)
            s.deferred.append(message);
        return;
    }
    if (core.execute)
        core.execute(message, std::nullopt);
}

DispatchScope::DispatchScope(TableCore& core)
    : core_(core)
{
    ++core_.handlers.dispatchDepth;
}

DispatchScope::~DispatchScope()
{
    HandlerState& s = core_.handlers;
    if (--s.dispatchDepth > 0)
        return;
    // Each deferred action is an outermost dispatch of its own and runs what it leaves behind.
    while (!s.deferred.isEmpty()) {
        const QString next = s.deferred.takeFirst();
        if (core_.execute)
            core_.execute(next, std::nullopt);
    }
}

} // namespace tavik::session::apply
