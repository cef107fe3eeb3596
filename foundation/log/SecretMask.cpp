/*
 * Runs each rule on the result of the one before, so the order of adding counts.
 */
#include "foundation/log/SecretMask.h"

namespace tavik::foundation {

SecretMask::SecretMask()
{
    // "PASSWORD=abc;X" becomes "PASSWORD=***;X"; without a ";" the rest is hidden.
    addRule(QStringLiteral("(PASSWORD=)[^;]*"), QStringLiteral("\\1***"));
}

void SecretMask::addRule(const QString& pattern, const QString& replacement)
{
    m_rules.append(Rule{QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), replacement});
}

QString SecretMask::apply(const QString& text) const
{
    QString out = text;
    for (const Rule& r : m_rules)
        out.replace(r.pattern, r.replacement);
    return out;
}

} // namespace tavik::foundation
