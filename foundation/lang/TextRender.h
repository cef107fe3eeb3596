#pragma once

#include <QString>
#include <QStringList>

#include "foundation/text/WholeNumber.h"

#include <optional>

namespace tavik::foundation::lang {

// A rendered text never grows beyond this many characters: arguments that hold the placeholders
// of later arguments could otherwise double the text with each argument (texts arrive from peers).
inline constexpr qsizetype kMaxRenderedLength = 65536;

// Replaces "<A1>", "<A2>", ... by the arguments, each placeholder once and in order (an argument
// holding its own placeholder stays as it is; one holding a later placeholder has it replaced in
// turn), then "<T>" by a TAB and "<CL>" by CR LF, inside the arguments too. Case-sensitive.
// Substitution stops at the argument that would take the text beyond kMaxRenderedLength.
QString substitute(QString text, const QStringList& args);

using foundation::wholeNumber;

} // namespace tavik::foundation::lang
