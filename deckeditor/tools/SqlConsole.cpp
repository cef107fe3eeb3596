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

namespace {

// The words of the statement in order, upper-cased; comments, literals and quoted names are
// skipped, so a word inside them never counts. Punctuation other than "=" is dropped.
QStringList Words(const QString& statement)
{
    QStringList words;
    const qsizetype n = statement.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = statement.at(i);
        if (c == u'-' && i + 1 < n && statement.at(i + 1) == u'-') {
            while (i < n && statement.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && statement.at(i + 1) == u'*') {
            const qsizetype end = statement.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype end = statement.indexOf(close, i + 1);
            i = end < 0 ? n : end + 1;
            words << QString(); // a literal or a name: a word that is no keyword
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = i;
            while (i < n && (statement.at(i).isLetterOrNumber() || statement.at(i) == u'_'))
                ++i;
            words << statement.mid(start, i - start).toUpper();
        } else {
            if (c == u'=')
                words << QStringLiteral("=");
            ++i;
        }
    }
    return words;
}

bool IsChangeWord(const QString& word)
{
    return word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") || word == QLatin1String("DELETE")
           || word == QLatin1String("REPLACE");
}

} // namespace

Kind Classify(const QString& statement)
{
    const QStringList words = Words(statement);
    if (words.isEmpty())
        return Kind::Query;
    const QString& head = words.first();
    if (IsChangeWord(head))
        return Kind::Change;
    static const QStringList schemaWords{QStringLiteral("DROP"),   QStringLiteral("ALTER"),  QStringLiteral("CREATE"),
                                         QStringLiteral("ATTACH"), QStringLiteral("DETACH"), QStringLiteral("VACUUM"),
                                         QStringLiteral("REINDEX")};
    if (schemaWords.contains(head))
        return Kind::Schema;
    if (head == QLatin1String("PRAGMA"))
        return words.contains(QStringLiteral("=")) ? Kind::Schema : Kind::Query;
    if (head == QLatin1String("WITH")) {
        // The common table expressions are SELECTs; a change word anywhere is the main statement's.
        for (const QString& word : words)
            if (IsChangeWord(word) && word != QLatin1String("REPLACE")) // replace() is a function too
                return Kind::Change;
    }
    return Kind::Query;
}

} // namespace tavik::deckeditor::tools::SqlConsole
