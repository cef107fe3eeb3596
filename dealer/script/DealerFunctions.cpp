/*
 * Routes a script call to its handler: the upper-cased name is offered to the state, table, look
 * and draft-timer groups in turn, and the first that knows it supplies the value. An unknown name
 * gives an empty value and at most one log line per script and name.
 */
#include "dealer/script/DealerFunctions.h"

#include "session/model/TableState.h"

namespace tavik::dealer::script {

// The groups keep references to c_, so it is declared, and therefore initialised, ahead of them.
DealerFunctions::DealerFunctions(FunctionContext context)
    : c_(context)
{
}

QStringList DealerFunctions::names()
{
    return StateFunctions::names() + TableFunctions::names() + LookFunctions::names() + DraftTimerFunctions::names();
}

Value DealerFunctions::call(const QString& name, const QString& argumentText, int seat)
{
    const QString upper = name.toUpper();
    for (FunctionGroup* group :
         std::initializer_list<FunctionGroup*>{&states_, &tableActions_, &looks_, &draftTimer_}) {
        if (std::optional<Value> v = group->call(upper, argumentText, seat))
            return *v;
    }
    // A game author sees why nothing happened: once per script and name.
    if (firstUnknownCall(name))
        log(QStringLiteral("Script calls no function named \"%1\"%2: %3")
                .arg(name.left(80), name.endsWith(u' ') ? QStringLiteral(" (a blank stands before \"(\")") : QString(),
                     topLevelText()));
    return Value();
}

int DealerFunctions::localSeat() const { return c_.table.LocalSeat; }

void DealerFunctions::log(const QString& line)
{
    c_.services.log(line);
}

} // namespace tavik::dealer::script
