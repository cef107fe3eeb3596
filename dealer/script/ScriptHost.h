#pragma once

#include "dealer/script/Value.h"

#include <QString>

namespace tavik::dealer::script {

class NestingGuard;

// What the evaluator reaches of the table: the script functions by name, the local seat and
// the log. The host also keeps the nesting counter of evaluations, since a nested evaluation
// may arrive by way of a message and a state script rather than through one evaluator call.
class ScriptHost {
public:
    // Evaluations nest at most this deep; a further one is empty and logs one line.
    static constexpr int MaxNesting = 64;

    virtual ~ScriptHost() = default;
    // Calls the function of that name (any case) with its unevaluated argument text for a
    // seat; an unknown name gives the empty value.
    virtual Value call(const QString& name, const QString& argumentText, int seat) = 0;
    virtual int localSeat() const = 0;
    virtual void log(const QString& line) = 0;

    int nesting() const { return nesting_; }

private:
    friend class NestingGuard;
    int nesting_ = 0;
};

} // namespace tavik::dealer::script
