#pragma once

#include <QString>
#include <QStringList>

namespace tavik::chat {

class clsUserInformation;

// The channel member modes of a network and their status symbols, highest rank first, as the
// server announced them (PREFIX=(qaohv)~&@%+). Until it does: operator, half-operator and voice.
class MemberPrefixes {
public:
    // Reads a PREFIX value; false (nothing changes) when it has no "(modes)symbols" of equal length.
    bool read(const QString& value);
    void reset();

    const QString& modes() const { return m_modes; }
    const QString& symbols() const { return m_symbols; }
    // -1 when not a member mode or symbol.
    int modeRank(QChar mode) const { return indexIn(m_modes, mode); }
    int symbolRank(QChar symbol) const { return indexIn(m_symbols, symbol); }
    bool isMemberMode(QChar mode) const { return modeRank(mode) >= 0; }

    // The highest member mode the participant holds: its rank (modes().size() for none) and symbol.
    int rank(const clsUserInformation& user) const;
    QString symbol(const clsUserInformation& user) const;
    // The symbol of the first of the given mode letters that the participant holds and the
    // network announced ("" when none).
    QString symbolAmong(const clsUserInformation& user, const QString& letters) const;

private:
    static int indexIn(const QString& set, QChar c)
    {
        for (qsizetype i = 0; i < set.size(); ++i)
            if (set.at(i) == c)
                return int(i);
        return -1;
    }
    void splitSymbols();

    QString m_modes = QStringLiteral("ohv");
    QString m_symbols = QStringLiteral("@%+");
    QStringList m_symbolTexts{QStringLiteral("@"), QStringLiteral("%"), QStringLiteral("+")}; // each symbol as a text of its own
};

} // namespace tavik::chat
