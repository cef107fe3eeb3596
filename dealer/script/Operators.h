#pragma once

#include "dealer/script/Value.h"

#include <QStringView>

namespace tavik::dealer::script {

// The binary operators of the script language, by the codes the game files' authors know.
enum class Operator {
    None = 0,
    Add = 1,
    Subtract = 2,
    Multiply = 3,
    Divide = 4,
    Greater = 5,
    Less = 6,
    GreaterOrEqual = 7,
    LessOrEqual = 8,
    Equal = 9,
    And = 10,
    Or = 11,
    AndNot = 12,
    OrNot = 13,
    Power = 14,
};

// The operator an upper-cased token names ("+", "=>", "AND NOT", ...), or None.
Operator operatorFromToken(QStringView upperToken);

// Applies an operator to two values. Values of different kinds (and two empty values) both
// become their leading numbers; values of one kind keep it: 16-bit and 32-bit arithmetic stays
// in its width, texts join and compare without regard to case, truth values count -1 and 0.
// An operation that cannot be carried out gives the empty value.
Value applyOperator(Operator op, const Value& left, const Value& right);

} // namespace tavik::dealer::script
