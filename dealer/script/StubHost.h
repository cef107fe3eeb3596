#pragma once

#include "dealer/script/ScriptHost.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::dealer::script {

// A script host of test functions, for the evaluator's tests, its fuzz target and
// `tavik-node eval --stub`:
//   N(x) the 16-bit whole number x, L(x) the 32-bit one (empty when x is none),
//   T(x) the text x, B(TRUE|FALSE) a truth value, D() the done mark, E() the empty value,
//   ECHO(x) its raw argument text.
// Further names may be bound to expressions, which a call evaluates for its seat (so a name
// bound to its own call recurses). Every call is recorded as "NAME(argument) seat".
class StubHost final : public ScriptHost {
public:
    explicit StubHost(int localSeat = 0)
        : localSeat_(localSeat)
    {
    }

    // Binds NAME (any case) to an expression; replaces a test function of that name.
    void bind(const QString& name, const QString& expression);
    // Receives each call line as it is made (tavik-node writes them to standard error).
    void setCallSink(std::function<void(const QString&)> sink) { callSink_ = std::move(sink); }

    Value call(const QString& name, const QString& argumentText, int seat) override;
    int localSeat() const override { return localSeat_; }
    void log(const QString& line) override
    {
        if (logLines_.size() < 10000)
            logLines_.append(line);
    }

    const QStringList& calls() const { return calls_; }
    const QStringList& logLines() const { return logLines_; }
    void clearRecords()
    {
        calls_.clear();
        logLines_.clear();
    }

private:
    int localSeat_;
    QHash<QString, QString> bindings_;
    std::function<void(const QString&)> callSink_;
    QStringList calls_;
    QStringList logLines_;
};

} // namespace tavik::dealer::script
