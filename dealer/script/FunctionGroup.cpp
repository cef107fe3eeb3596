/*
 * Shared helpers with which the function groups read arguments, check seats and build DEALER
 * messages. Nested expressions return to the evaluator through the group's own host, so they share
 * the running evaluation's step budget and nesting bound.
 */
#include "dealer/script/FunctionGroup.h"

#include "dealer/script/Evaluator.h"
#include "dealer/script/ScriptText.h"

#include "session/model/TableState.h"
#include "session/proto/MessageBuilder.h"

#include <cmath>
#include <limits>

namespace tavik::dealer::script {

bool isWord(const QString& text, QStringView word)
{
    return QStringView(text).trimmed().compare(word, Qt::CaseInsensitive) == 0;
}

std::optional<qint64> wholeNumber(const QString& text)
{
    if (!isNumberText(text))
        return std::nullopt;
    // Rounding comes before the range test; in the default mode 2.5 becomes 2 and 3.5 becomes 4.
    // The test is written negated so that a NaN is refused too, which keeps the cast below
    // defined.
    const double d = std::nearbyint(leadingNumber(text));
    if (!(d >= double(std::numeric_limits<qint32>::min()) && d <= double(std::numeric_limits<qint32>::max())))
        return std::nullopt;
    return static_cast<qint64>(d);
}

bool FunctionGroup::seated(qint64 seat) const
{
    return seat >= 0 && c_.table.Player(seat) != nullptr;
}

int FunctionGroup::localSeat() const
{
    return host_.localSeat();
}

QString FunctionGroup::dealerMessage(int sp, QStringView dc, const QList<QPair<QString, QString>>& fields) const
{
    session::proto::MessageBuilder b(u"DEALER");
    b.number(u"SP", sp).word(u"DC", dc);
    for (const auto& f : fields)
        b.text(f.first, f.second);
    return b.toString();
}

Value FunctionGroup::evaluateFor(const QString& expression, int seat)
{
    return evaluate(expression, seat, host_);
}

} // namespace tavik::dealer::script
