/*
 * Builds the SQL behind the deck and card grids. Raw puts the templates together, with CardColumns
 * giving the card queries one common column list, and Prepare passes each template through
 * LocalizeSqlAliases, which turns the numbered aliases into header texts. The methods that take
 * ids fill them into a copy and leave the stored template unchanged, so one prepared set serves
 * any number of calls. Since code reads columns by position, a column added, dropped or moved in
 * CardColumns shifts what its readers get.
 */
#include "foundation/db/QueryTemplates.h"

#include "foundation/TextId.h"
#include "foundation/Texts.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace tavik::foundation::db {
namespace {

// Selects how CardColumns fills the two columns that differ between the card queries, R12005 and
// R12023; the rest of the list is the same for each kind.
enum class Kind { DeckCards, CardsById, AllCards, OwnedCards };

// Builds a correlated subselect that turns an id in the current tblCards row into its name. The
// card set call gives (SELECT CardSetName FROM tlkpCardSets WHERE CardSetId = tblCards.CardSetID)
// As R12003. A card whose id has no match keeps its row with a null name, where an inner join
// would drop the row.
QString Lookup(const QString& column, const QString& table, const QString& key, const QString& cardColumn,
               const QString& alias)
{
    return QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = tblCards.%4) As %5")
        .arg(column, table, key, cardColumn, alias);
}

QString CardColumns(Kind kind)
{
    QStringList cols;
    cols << QStringLiteral("tblCards.CardID As R12001") << QStringLiteral("tblCards.CardTitle As R12002")
         << Lookup(QStringLiteral("CardSetName"), QStringLiteral("tlkpCardSets"), QStringLiteral("CardSetId"),
                   QStringLiteral("CardSetID"), QStringLiteral("R12003"))
         << QStringLiteral("tblCards.CardVersion As R12004");
    // Only the deck query has trelDecks_Cards in its FROM list, so only it can read Sideboard. Two
    // of the others put '-' here to keep the later columns in place; in CardsById each column from
    // R12006 on stands one position earlier.
    if (kind == Kind::DeckCards)
        cols << QStringLiteral("trelDecks_Cards.Sideboard As R12005");
    else if (kind != Kind::CardsById)
        cols << QStringLiteral("'-' As R12005");
    cols << QStringLiteral("tblCards.ColorCode As R12006") << QStringLiteral("tblCards.CastingCost As R12007")
         << QStringLiteral("tblCards.Power As R12008") << QStringLiteral("tblCards.Toughness As R12009")
         << QStringLiteral("tblCards.RulesText As R12010") << QStringLiteral("tblCards.FlavorText As R12011")
         << QStringLiteral("tblCards.OracleText As R12012");
    const char* legality[] = {"TournTypeIID", "TournType1_5ID", "TournTypeExtendedID", "TournTypeIIID",
                              "TournTypeLegacy"};
    // Counts up once per legality column: TournTypeIID gets R12013 and TournTypeLegacy, the fifth,
    // gets R12017. The literal aliases go on at R12018, so a longer or shorter array means
    // renumbering what follows.
    int alias = 12013;
    for (const char* column : legality)
        cols << Lookup(QStringLiteral("RulesName"), QStringLiteral("tlkpTournamentRules"), QStringLiteral("RulesID"),
                       QString::fromLatin1(column), QStringLiteral("R%1").arg(alias++));
    cols << QStringLiteral("tblCards.SmallImagePath As R12018") << QStringLiteral("tblCards.LargeImagePath As R12019")
         << QStringLiteral("tblCards.RarityCode As R12020")
         << Lookup(QStringLiteral("SpellTypeName"), QStringLiteral("tlkpSpellTypes"), QStringLiteral("SpellTypeID"),
                   QStringLiteral("SpellTypeID"), QStringLiteral("R12021"))
         << Lookup(QStringLiteral("CreatureClassName"), QStringLiteral("tlkpCreatureClasses"),
                   QStringLiteral("CreatureClassID"), QStringLiteral("CreatureClassID"), QStringLiteral("R12022"));
    // MyCardsID can be read only where tblMyCards is joined, which is the owned cards query.
    if (kind == Kind::OwnedCards)
        cols << QStringLiteral("tblMyCards.MyCardsID As R12023");
    else if (kind != Kind::CardsById)
        cols << QStringLiteral("'-' As R12023");
    // The closing space is needed because Raw appends the FROM clause directly.
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + u' ';
}

} // namespace

QueryTemplates QueryTemplates::Raw()
{
    QueryTemplates t;
    t.DeckListQuery = QStringLiteral(
        "SELECT DeckID As R13001, tblDecks.DeckTitle As R13002,(SELECT DeckTypeName FROM tlkpDeckTypes WHERE "
        "DeckTypeID = tblDecks.DeckTypeID) As R13003,tblDecks.Creator As R13004,tblDecks.Version As "
        "R13005,tblDecks.Description As R13006,tblDecks.Email As R13007,tblDecks.Comments As "
        "R13008,tblDecks.IsSealedDeck As R13009, (SELECT COUNT(*) FROM trelDecks_Cards WHERE DeckID = "
        "tblDecks.DeckID AND Sideboard = 0) As R13010, (SELECT COUNT(*) FROM trelDecks_Cards WHERE DeckID = "
        "tblDecks.DeckID AND Sideboard = 1) As R13011 FROM tblDecks ORDER BY DeckTitle");
    t.DeckCardsQuery = CardColumns(Kind::DeckCards) + QStringLiteral("FROM tblCards, trelDecks_Cards");
    // The blank row carries the same 23 aliases as a deck card row, in the same order, so both
    // have the same headers and positions.
    QStringList blanks;
    for (int id = 12001; id <= 12023; ++id)
        blanks << QStringLiteral("'' As R%1").arg(id);
    t.BlankDeckRowQuery =
        QStringLiteral("SELECT ") + blanks.join(u',') + QStringLiteral(" FROM tblDecks WHERE DeckID = <DeckID>");
    t.CardsByIdQuery = CardColumns(Kind::CardsById) + QStringLiteral("FROM tblCards WHERE CardID IN (<CardIDs>)");
    t.AllCardsQuery = CardColumns(Kind::AllCards) + QStringLiteral("FROM tblCards");
    t.OwnedCardsQuery = CardColumns(Kind::OwnedCards)
                        + QStringLiteral("FROM tblCards INNER JOIN tblMyCards ON tblCards.CardID = tblMyCards.CardID");
    return t;
}

QueryTemplates QueryTemplates::Prepare(const Texts& texts)
{
    QueryTemplates t = Raw();
    for (QString* q : {&t.DeckListQuery, &t.DeckCardsQuery, &t.BlankDeckRowQuery, &t.CardsByIdQuery,
                       &t.AllCardsQuery, &t.OwnedCardsQuery})
        *q = LocalizeSqlAliases(*q, texts);
    return t;
}

QString QueryTemplates::DeckCardsSql(qint64 deckId) const
{
    // The template ends at FROM tblCards, trelDecks_Cards, which alone would pair every card with
    // every deck entry. This WHERE clause supplies the join and narrows it to one deck. Rows with
    // Sideboard 0 come before rows with 1.
    return DeckCardsQuery + QStringLiteral("\nWHERE tblCards.CardID = trelDecks_Cards.CardID AND trelDecks_Cards.DeckID = ")
           + QString::number(deckId) + QStringLiteral("\nORDER BY trelDecks_Cards.Sideboard, tblCards.CardTitle, tblCards.CardSetID, tblCards.CardVersion");
}

QString QueryTemplates::BlankDeckRowSql(qint64 deckId) const
{
    QString sql = BlankDeckRowQuery;
    return sql.replace(QStringLiteral("<DeckID>"), QString::number(deckId));
}

// Order and repeats in the list do not affect the result, since IN only tests membership and the
// query has no ORDER BY. Ids 5 and 9 give CardID IN (5,9); with NULL as the sole element the test
// is never true.
QString QueryTemplates::CardsByIdSql(const QList<qint64>& cardIds) const
{
    QStringList ids;
    for (qint64 id : cardIds)
        ids << QString::number(id);
    QString sql = CardsByIdQuery;
    // An empty list matches nothing.
    return sql.replace(QStringLiteral("<CardIDs>"), ids.isEmpty() ? QStringLiteral("NULL") : ids.join(u','));
}

QString SqlAlias(const QString& text)
{
    // A bracketed SQLite name has no escape for "]", so such texts take the double-quoted form.
    // Power becomes [Power], while a]"b becomes "a]""b".
    if (!text.contains(u']'))
        return u'[' + text + u']';
    QString inner = text;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString LocalizeSqlAliases(const QString& templ, const Texts& texts)
{
    QHash<QString, QString> aliases;
    for (TextId id : TextIdRange(12001, 12023))
        aliases.insert(QStringLiteral("R%1").arg(id.value), SqlAlias(texts.text(id)));
    for (TextId id : TextIdRange(13001, 13011))
        aliases.insert(QStringLiteral("R%1").arg(id.value), SqlAlias(texts.text(id)));

    // The pattern is wider than the two id ranges: R12999 matches it but has no entry in the hash.
    static const QRegularExpression kAlias(QStringLiteral("R1[23]\\d{3}"));
    QString out;
    qsizetype last = 0;
    auto it = kAlias.globalMatch(templ);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const auto found = aliases.constFind(m.captured(0));
        // Here last stays where it is, so the skipped alias is copied along with the text before
        // the next replacement, or by the final mid.
        if (found == aliases.constEnd())
            continue;
        out += templ.mid(last, m.capturedStart() - last) + *found;
        last = m.capturedEnd();
    }
    return out + templ.mid(last);
}

} // namespace tavik::foundation::db
