#pragma once

#include "dealer/script/Value.h"

#include <QString>
#include <QStringList>

#include <array>

namespace tavik::dealer::script {

// The parts of a list argument, split at every comma and not trimmed: a blank after a comma
// belongs to the next part.
QStringList argumentParts(const QString& argumentText);

// The condition, then and else parts of IF and IIF: commas outside parentheses end a part,
// each part is trimmed, and text after the third part is ignored.
std::array<QString, 3> conditionalParts(const QString& argumentText);

// Whether a condition's value counts as true: True, a number other than 0, or a text that reads
// as True, as a non-zero number, or as neither a number nor a truth value.
bool countsAsTrue(const Value& value);

// Whether a card title matches a COUNT pattern, without regard to case: "%" and "*" stand for
// any run of characters, "?" for one character, "#" for one digit, "[list]" for one character
// of the list (ranges such as "a-f" allowed) and "[!list]" for one not in it.
bool matchesTitlePattern(const QString& title, const QString& pattern);

} // namespace tavik::dealer::script
