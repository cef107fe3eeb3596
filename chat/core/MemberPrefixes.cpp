/*
 * Keeps mode letters and symbols as two parallel strings, where the position in both is the rank
 * and 0 is the highest. A successful read replaces both and rebuilds the one-symbol texts, so the
 * three stay the same length and a rank can index any of them.
 */
#include "chat/core/MemberPrefixes.h"

#include "chat/core/UserInformation.h"

namespace tavik::chat {

bool MemberPrefixes::read(const QString& value)
{
    if (!value.startsWith(QLatin1Char('(')))
        return false;
    const qsizetype close = value.indexOf(QLatin1Char(')'));
    if (close < 0)
        return false;
    const QString modes = value.mid(1, close - 1);
    const QString symbols = value.mid(close + 1);
    // "(ov)@+" closes at 3 and gives "ov" and "@+"; "(ov)@" is refused before anything is stored.
    if (modes.size() != symbols.size())
        return false;
    m_modes = modes;
    m_symbols = symbols;
    splitSymbols();
    return true;
}

void MemberPrefixes::splitSymbols()
{
    m_symbolTexts.clear();
    for (const QChar c : m_symbols)
        m_symbolTexts.append(QString(c));
}

void MemberPrefixes::reset()
{
    *this = MemberPrefixes();
}

int MemberPrefixes::rank(const clsUserInformation& user) const
{
    for (qsizetype i = 0; i < m_modes.size(); ++i)
        if (user.holdsMemberMode(m_modes.at(i)))
            return int(i);
    return int(m_modes.size());
}

QString MemberPrefixes::symbol(const clsUserInformation& user) const
{
    const int r = rank(user);
    return r < m_symbolTexts.size() ? m_symbolTexts.at(r) : QString();
}

QString MemberPrefixes::symbolAmong(const clsUserInformation& user, const QString& letters) const
{
    if (!user.holdsAnyMemberMode())
        return {};
    // The caller's order decides, not the rank: "vo" gives a holder of both modes the voice
    // symbol.
    for (const QChar letter : letters) {
        const int r = modeRank(letter);
        if (r >= 0 && user.holdsMemberMode(letter))
            return m_symbolTexts.at(r);
    }
    return {};
}

} // namespace tavik::chat
