/*
 * Registers patterns that replace session passwords in log text with asterisks while keeping the
 * words before them readable.
 */
#include "session/net/MaskRules.h"

#include "foundation/crypto/Security.h"
#include "foundation/log/SecretMask.h"

namespace tavik::session::net {

void addSessionMaskRules(foundation::SecretMask& mask)
{
    const QString admin = foundation::Security::Digest(QStringLiteral("ADMIN"));
    const QString setPassword = foundation::Security::Digest(QStringLiteral("SETPASSWORD"));
    // Group 1 is put back, so "VALUE=<digest>:abc;X=1" becomes "VALUE=<digest>:***;X=1"; masking
    // ends at a semicolon or NUL.
    mask.addRule(QStringLiteral("(VALUE=(?:") + admin + u'|' + setPassword + QStringLiteral("):)[^;\\x00]*"),
                 QStringLiteral("\\1***"));
    mask.addRule(QStringLiteral("(Password Set:)[^;\\x00\\r\\n]*"), QStringLiteral("\\1 ***"));
}

} // namespace tavik::session::net
