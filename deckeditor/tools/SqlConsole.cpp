#include "deckeditor/tools/SqlConsole.h"

#include "foundation/winhelpers/WinText.h"

namespace tavik::deckeditor::tools::SqlConsole {

const QStringList& TableNames()
{
    static const QStringList names{
        QStringLiteral("tblAnalyses"),         QStringLiteral("tblBookmarks"),
        QStringLiteral("tblCards"),            QStringLiteral("tblDbVerifier"),
        QStringLiteral("tblDecks"),            QStringLiteral("tblMyCardInfo"),
        QStringLiteral("tblMyCards"),          QStringLiteral("tblSealedDeckSettings"),
        QStringLiteral("tblSearches"),         QStringLiteral("tlkpAbilities"),
        QStringLiteral("tlkpArtists"),         QStringLiteral("tlkpCardSetCycles"),
        QStringLiteral("tlkpCardSets"),        QStringLiteral("tlkpColors"),
        QStringLiteral("tlkpConditions"),      QStringLiteral("tlkpCreatureClasses"),
        QStringLiteral("tlkpDeckTypes"),       QStringLiteral("tlkpLanguages"),
        QStringLiteral("tlkpOwnership"),       QStringLiteral("tlkpPriceLists"),
        QStringLiteral("tlkpRanges"),          QStringLiteral("tlkpRarities"),
        QStringLiteral("tlkpSpecialTypes"),    QStringLiteral("tlkpSpellTypeGroups"),
        QStringLiteral("tlkpSpellTypes"),      QStringLiteral("tlkpTournamentRules"),
        QStringLiteral("tlkpTournamentTypeDescriptions"), QStringLiteral("tlkpVersions"),
        QStringLiteral("trelAbilities_Cards"), QStringLiteral("trelCard_Condition_Price"),
        QStringLiteral("trelDecks_Cards")};
    return names;
}

QString Statement(const QString& queryText)
{
    // Blanks, CR and LF mixed at either end go too, so a change statement is always recognised.
    return foundation::WinTools::TrimCrLf(queryText).trimmed();
}

Kind Classify(const QString& statement)
{
    const QString head = statement.left(6).toUpper();
    if (head == QLatin1String("UPDATE") || head == QLatin1String("INSERT") || head == QLatin1String("DELETE"))
        return Kind::Change;
    return Kind::Query;
}

} // namespace tavik::deckeditor::tools::SqlConsole
