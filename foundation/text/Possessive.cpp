/*
 * Picks the possessive wording for a table message: a fixed text for the dealer, a pronoun from
 * Texts for the local user, otherwise the name with an ending.
 */
#include "foundation/text/Possessive.h"

#include "foundation/Texts.h"

namespace tavik::foundation {

QString namePossessive(const QString& name)
{
    if (name.isEmpty())
        return QString();
    // "Chris" becomes "Chris'", but "CHRIS" becomes "CHRIS's".
    if (name.endsWith(QLatin1Char('s'), Qt::CaseSensitive))
        return name + QLatin1Char('\'');
    return name + QLatin1String("'s");
}

QString namePossessive(int seat, const QString& name)
{
    // The seat decides before the name is looked at.
    if (seat == kDealerSeat)
        return QStringLiteral("The Dealer's");
    return namePossessive(name);
}

QString ownerPossessive(const Texts& texts, bool isLocalOrNegative, bool male, const QString& name)
{
    if (isLocalOrNegative)
        return possessivePronoun(texts, male);
    return namePossessive(name);
}

QString possessivePronoun(const Texts& texts, bool male)
{
    return texts.text(male ? kTextPossessiveMale : kTextPossessiveFemale);
}

} // namespace tavik::foundation
