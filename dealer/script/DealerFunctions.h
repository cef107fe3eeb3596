#pragma once

#include "dealer/script/FunctionGroups.h"
#include "dealer/script/ScriptHost.h"
#include "dealer/script/Value.h"

#include <QString>
#include <QStringList>

namespace tavik::dealer::script {

// The functions of the script language, bound as the evaluator's host: the groups by duty, each
// a table from the upper-cased name to a handler of (argument text, seat). Acting functions hand
// their messages to the dispatcher one by one; looking functions read the dealer's state and the
// table.
class DealerFunctions final : public ScriptHost {
public:
    explicit DealerFunctions(FunctionContext context);

    // The names of every function, upper-case, group by group in table order.
    static QStringList names();

    Value call(const QString& name, const QString& argumentText, int seat) override;
    int localSeat() const override;
    void log(const QString& line) override;

private:
    FunctionContext c_;
    StateFunctions states_{c_, *this};
    TableFunctions tableActions_{c_, *this};
    LookFunctions looks_{c_, *this};
    DraftTimerFunctions draftTimer_{c_, *this};
};

} // namespace tavik::dealer::script
