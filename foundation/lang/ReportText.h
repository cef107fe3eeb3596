#pragma once

#include "foundation/TextId.h"
#include "foundation/Texts.h"
#include "foundation/winhelpers/ReportError.h"

namespace tavik::foundation {

// The common error report for a message given by text id: the text in the user's language with
// its arguments, then the error's details. Returns the composed text.
inline QString ReportError(ErrorReporter& errors, const Texts& texts, TextId id, bool silent,
                           const ErrInfo& error = {}, const QStringList& args = {})
{
    QString message = texts.text(id, args);
    errors.ReportError(message, silent, error);
    return message;
}

} // namespace tavik::foundation
