/*
 * Evaluates one binary operator on two script values. A token is first turned into an operator
 * code, then applyOperator picks a path by the kinds of its operands: whole numbers of one kind
 * are worked out in 64 bits and checked against their width, doubles and mixed kinds go through
 * double arithmetic, and two texts are joined, compared or read as numbers. The paths share the
 * comparison and bitwise helpers, and division and powers of whole numbers pass on to the double
 * path. Nothing is kept between calls, and failures come back as the empty value rather than as an
 * error.
 */
#include "dealer/script/Operators.h"

#include <cmath>
#include <limits>
#include <optional>

namespace tavik::dealer::script {

namespace {

// Both range tests rely on the enum's order: comparisons are codes 5 to 9 and bitwise operators 10
// to 13, so a new operator put inside either range joins that group.
bool isComparison(Operator op) { return op >= Operator::Greater && op <= Operator::Equal; }
bool isBitwise(Operator op) { return op >= Operator::And && op <= Operator::OrNot; }

template <typename T>
Value compare(Operator op, const T& a, const T& b)
{
    switch (op) {
    case Operator::Greater:
        return Value::boolean(a > b);
    case Operator::Less:
        return Value::boolean(a < b);
    case Operator::GreaterOrEqual:
        return Value::boolean(a >= b);
    case Operator::LessOrEqual:
        return Value::boolean(a <= b);
    case Operator::Equal:
        return Value::boolean(a == b);
    default:
        return Value();
    }
}

// Works on all 32 bits but returns only whether any bit is left: 6 AND 3 leaves 2 and is true,
// while 1 AND 2 leaves 0 and is false, although both operands are non-zero.
Value bitwise(Operator op, qint32 a, qint32 b)
{
    qint32 r = 0;
    switch (op) {
    case Operator::And:
        r = a & b;
        break;
    case Operator::Or:
        r = a | b;
        break;
    case Operator::AndNot:
        r = a & ~b;
        break;
    case Operator::OrNot:
        r = a | ~b;
        break;
    default:
        return Value();
    }
    return Value::boolean(r != 0);
}

// A number as a 32-bit whole number, rounded half to even; none when out of range.
std::optional<qint32> toWhole32(double d)
{
    const double r = std::nearbyint(d);
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined. Writing the test negated also turns away NaN, for which both comparisons are
    // false.
    if (!(r >= double(std::numeric_limits<qint32>::min()) && r <= double(std::numeric_limits<qint32>::max())))
        return std::nullopt;
    return static_cast<qint32>(r);
}

Value applyNumbers(Operator op, double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return Value();
    if (isComparison(op))
        return compare(op, a, b);
    if (isBitwise(op)) {
        const auto x = toWhole32(a);
        const auto y = toWhole32(b);
        // One operand outside 32 bits is enough to make the result empty; 2.5 AND 2 works on 2 and
        // 2, since 2.5 rounds to the even neighbour.
        return x && y ? bitwise(op, *x, *y) : Value();
    }
    switch (op) {
    case Operator::Add:
        return Value::number(a + b);
    case Operator::Subtract:
        return Value::number(a - b);
    case Operator::Multiply:
        return Value::number(a * b);
    case Operator::Divide:
        return b == 0 ? Value() : Value::number(a / b);
    case Operator::Power:
        return Value::number(std::pow(a, b));
    default:
        return Value();
    }
}

// Whole numbers of one width (truth values in the 16-bit width, as -1 and 0).
Value applyWhole(Operator op, qint64 a, qint64 b, bool wide)
{
    if (isComparison(op))
        return compare(op, a, b);
    if (isBitwise(op))
        return bitwise(op, static_cast<qint32>(a), static_cast<qint32>(b));
    // Sums and products of two 32-bit operands fit in 64 bits, so the exact result exists before
    // the width check. In 16 bits 200 * 200 gives 40000, above 32767, and so the empty value.
    qint64 r = 0;
    switch (op) {
    case Operator::Add:
        r = a + b;
        break;
    case Operator::Subtract:
        r = a - b;
        break;
    case Operator::Multiply:
        r = a * b;
        break;
    case Operator::Divide:
    case Operator::Power:
        // These two leave the whole-number kinds: 7 / 2 becomes the double 3.5, and a zero divisor
        // is caught there.
        return applyNumbers(op, double(a), double(b));
    default:
        return Value();
    }
    if (wide) {
        if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
            return Value();
        return Value::int32(static_cast<qint32>(r));
    }
    if (r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        return Value();
    return Value::int16(static_cast<qint16>(r));
}

Value applyTexts(Operator op, const QString& a, const QString& b)
{
    if (op == Operator::Add)
        return Value::text(a + b);
    // The sign of the text comparison is compared with 0, so the shared helper serves texts too.
    // Order is by characters even for digits: "10" is less than "9".
    if (isComparison(op))
        return compare(op, QString::compare(a, b, Qt::CaseInsensitive), 0);
    // Other arithmetic only on texts that are numbers.
    if (!isNumberText(a) || !isNumberText(b))
        return Value();
    return applyNumbers(op, leadingNumber(a), leadingNumber(b));
}

} // namespace

Operator operatorFromToken(QStringView t)
{
    struct Entry {
        QStringView text; // its length known at compile time: looked up for every token read
        Operator op;
    };
    static constexpr Entry table[] = {
        {u"+", Operator::Add},          {u"-", Operator::Subtract},       {u"*", Operator::Multiply},
        {u"/", Operator::Divide},       {u">", Operator::Greater},        {u"<", Operator::Less},
        {u">=", Operator::GreaterOrEqual}, {u"=>", Operator::GreaterOrEqual}, {u"<=", Operator::LessOrEqual},
        {u"=<", Operator::LessOrEqual}, {u"=", Operator::Equal},          {u"AND", Operator::And},
        {u"OR", Operator::Or},          {u"AND NOT", Operator::AndNot},   {u"OR NOT", Operator::OrNot},
        {u"^", Operator::Power},
    };
    for (const Entry& e : table) {
        if (t == e.text)
            return e.op;
    }
    return Operator::None;
}

Value applyOperator(Operator op, const Value& left, const Value& right)
{
    if (op == Operator::None)
        return Value();
    if (left.kind() != right.kind() || left.kind() == ValueKind::Empty)
        return applyNumbers(op, left.leadingNumber(), right.leadingNumber());
    switch (left.kind()) {
    case ValueKind::Bool:
        // True must be -1, with all bits set, for NOT to work: False OR NOT True is 0 | ~(-1) = 0,
        // false, whereas 1 for true would give 0 | ~1 = -2, true.
        return applyWhole(op, left.boolValue() ? -1 : 0, right.boolValue() ? -1 : 0, false);
    case ValueKind::Int16:
        return applyWhole(op, left.wholeValue(), right.wholeValue(), false);
    case ValueKind::Int32:
        return applyWhole(op, left.wholeValue(), right.wholeValue(), true);
    case ValueKind::Double:
        return applyNumbers(op, left.numberValue(), right.numberValue());
    case ValueKind::Text:
        return applyTexts(op, left.textValue(), right.textValue());
    case ValueKind::Empty:
        break;
    }
    return Value();
}

} // namespace tavik::dealer::script
