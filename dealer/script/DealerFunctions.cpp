#include "dealer/script/DealerFunctions.h"

#include "session/model/TableState.h"

namespace tavik::dealer::script {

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
    return Value();
}

int DealerFunctions::localSeat() const { return c_.table.LocalSeat; }

void DealerFunctions::log(const QString& line)
{
    c_.services.log(line);
}

} // namespace tavik::dealer::script
