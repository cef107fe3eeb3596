/*
 * Answers script calls with fixed test functions or with expressions bound to names. Each call
 * first goes to the bounded record and the sink, then bindings are tried, then the built-in names.
 * A bound expression is evaluated with this same host, so its own calls come back through here and
 * are recorded after the call that caused them.
 */
#include "dealer/script/StubHost.h"

#include "dealer/script/Evaluator.h"

namespace tavik::dealer::script {

void StubHost::bind(const QString& name, const QString& expression)
{
    bindings_.insert(name.toUpper(), expression);
}

Value StubHost::call(const QString& name, const QString& argumentText, int seat)
{
    const QString line = QStringLiteral("%1(%2) %3").arg(name, argumentText).arg(seat);
    // Records stay bounded however often a script calls.
    if (calls_.size() < 10000)
        calls_.append(line);
    if (callSink_)
        callSink_(line);

    const QString upper = name.toUpper();
    const auto bound = bindings_.constFind(upper);
    if (bound != bindings_.constEnd())
        return evaluate(*bound, seat, *this);
    bool ok = false;
    if (upper == u"N") {
        // The conversion also fails outside 16 bits: N(40000) is empty, while L(40000) gives a
        // number.
        const qint16 n = argumentText.trimmed().toShort(&ok);
        return ok ? Value::int16(n) : Value();
    }
    if (upper == u"L") {
        const qint32 n = argumentText.trimmed().toInt(&ok);
        return ok ? Value::int32(n) : Value();
    }
    if (upper == u"T" || upper == u"ECHO")
        return Value::text(argumentText);
    if (upper == u"B") {
        const QString word = argumentText.trimmed().toUpper();
        if (word == u"TRUE" || word == u"FALSE")
            return Value::boolean(word == u"TRUE");
        return Value();
    }
    if (upper == u"D")
        return Value::done();
    return Value(); // E() and unknown names
}

} // namespace tavik::dealer::script
