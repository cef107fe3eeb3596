/*
 * Runs the SQL on decks, their card rows, the owned copies and the card and set tables, one
 * statement per function. Private helpers cover the recurring shapes: an insert that reports its
 * new id, a count, a list of ids, a first text and a list of texts; other reads collect their rows
 * in a callback, and other writes go to SqlExec. Nothing is kept between calls and no transaction
 * is opened here. Work that spans several tables, such as copying or removing a deck with its
 * cards, is therefore put together by the caller from several functions.
 */
#include "deckeditor/db/DeckStatements.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace tavik::deckeditor::db::DeckStatements {

namespace {

using foundation::db::SqlExec;
using foundation::db::SqlEachRow;

// Values are bound by position, so their order must follow the question marks in the SQL. The id
// is read from the same query object that ran the insert; a failed prepare or exec returns early
// with the driver's text in error.
SqlResult<qint64> insertReturningId(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    SqlResult<qint64> r;
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        r.error = q.lastError().text();
        return r;
    }
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        r.error = q.lastError().text();
        return r;
    }
    r.value = q.lastInsertId().toLongLong();
    return r;
}

// COUNT(*) yields one row even when nothing matches, so a plain assignment in the callback is
// enough and no match reads as 0.
SqlResult<qint64> count(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    SqlResult<qint64> r;
    r.error = SqlEachRow(db, sql, binds, [&r](const QSqlQuery& q) { r.value = q.value(0).toLongLong(); });
    return r;
}

// Appends in row order, so the ORDER BY of the statement is the order of the list; no match gives
// an empty list without an error.
SqlResult<QList<qint64>> ids(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    SqlResult<QList<qint64>> r;
    r.error = SqlEachRow(db, sql, binds, [&r](const QSqlQuery& q) { r.value << q.value(0).toLongLong(); });
    return r;
}

// The column names that UpdateDeckColumn may put into its SQL text. DeckID is left out, so a
// deck's key can't be changed that way.
const QStringList kDeckColumns = {QStringLiteral("DeckTitle"),   QStringLiteral("DeckTypeID"),
                                  QStringLiteral("Creator"),     QStringLiteral("Version"),
                                  QStringLiteral("Description"), QStringLiteral("Email"),
                                  QStringLiteral("Comments"),    QStringLiteral("IsSealedDeck")};

} // namespace

SqlResult<qint64> InsertDeck(QSqlDatabase db, const QString& title)
{
    return insertReturningId(db, QStringLiteral("INSERT INTO tblDecks (DeckTitle, DeckTypeID) VALUES (?, 1)"), {title});
}

// Copies the tblDecks row alone; the cards follow with CopyDeckCards, using the id returned here.
// The new title is the first item of the SELECT, so it is bound before the source id.
SqlResult<qint64> InsertDeckCopy(QSqlDatabase db, qint64 sourceDeckId, const QString& title)
{
    return insertReturningId(
        db,
        QStringLiteral("INSERT INTO tblDecks (DeckTitle, DeckTypeID, Creator, Version, Description, Email, Comments, "
                       "IsSealedDeck) SELECT ?, DeckTypeID, Creator, Version, Description, Email, Comments, "
                       "IsSealedDeck FROM tblDecks WHERE DeckID = ?"),
        {title, sourceDeckId});
}

// A column name can't be a bound parameter, so it has to become part of the SQL text. The argument
// is only compared with the list, and the list's own spelling is inserted: "decktitle" produces
// SET DeckTitle = ?.
SqlResult<qint64> UpdateDeckColumn(QSqlDatabase db, qint64 deckId, const QString& column, const QVariant& value)
{
    const auto known = std::find_if(kDeckColumns.cbegin(), kDeckColumns.cend(), [&column](const QString& c) {
        return c.compare(column, Qt::CaseInsensitive) == 0;
    });
    // An unknown name ends here with an error, before any SQL is run.
    if (known == kDeckColumns.cend())
        return {0, QStringLiteral("Not a deck column: ") + column};
    return SqlExec(db, QStringLiteral("UPDATE tblDecks SET %1 = ? WHERE DeckID = ?").arg(*known), {value, deckId});
}

// The statement addresses tblDecks only. The deck's card rows and owned copies have their own
// calls, DeleteDeckCards and MoveMyCardsToDeck.
SqlResult<qint64> DeleteDeck(QSqlDatabase db, qint64 deckId)
{
    return SqlExec(db, QStringLiteral("DELETE FROM tblDecks WHERE DeckID = ?"), {deckId});
}

SqlResult<std::optional<qint64>> DeckIdByTitle(QSqlDatabase db, const QString& title)
{
    SqlResult<std::optional<qint64>> r;
    r.error = SqlEachRow(db, QStringLiteral("SELECT DeckID FROM tblDecks WHERE DeckTitle = ? ORDER BY DeckID LIMIT 1"),
                      {title}, [&r](const QSqlQuery& q) { r.value = q.value(0).toLongLong(); });
    return r;
}

// An unknown id gives an empty text without an error, the same as a deck with an empty title;
// DeckExists tells the two apart.
SqlResult<QString> DeckTitleById(QSqlDatabase db, qint64 deckId)
{
    SqlResult<QString> r;
    r.error = SqlEachRow(db, QStringLiteral("SELECT DeckTitle FROM tblDecks WHERE DeckID = ?"), {deckId},
                      [&r](const QSqlQuery& q) { r.value = q.value(0).toString(); });
    return r;
}

// The arrival of a row is the answer, its content is not read. Passing the deck's own id lets it
// keep its title on a rename; an id that no deck has checks the title against every deck.
SqlResult<bool> DeckTitleTaken(QSqlDatabase db, const QString& title, qint64 exceptDeckId)
{
    SqlResult<bool> r;
    r.error = SqlEachRow(db, QStringLiteral("SELECT 1 FROM tblDecks WHERE DeckTitle = ? AND DeckID <> ? LIMIT 1"),
                      {title, exceptDeckId}, [&r](const QSqlQuery&) { r.value = true; });
    return r;
}

SqlResult<bool> DeckExists(QSqlDatabase db, qint64 deckId)
{
    SqlResult<bool> r;
    r.error = SqlEachRow(db, QStringLiteral("SELECT DeckTitle FROM tblDecks WHERE DeckID = ?"), {deckId},
                      [&r](const QSqlQuery&) { r.value = true; });
    return r;
}

namespace {

SqlResult<QString> firstText(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    SqlResult<QString> r;
    // A flag is needed because the first row may itself hold NULL or an empty text. Testing the
    // value for emptiness instead would turn the rows NULL, "B" into "B" rather than the empty
    // text.
    bool seen = false;
    r.error = SqlEachRow(db, sql, binds, [&](const QSqlQuery& q) {
        if (!seen)
            r.value = q.value(0).toString();
        seen = true;
    });
    return r;
}

// Adds one entry per row, so duplicates stay and a NULL becomes an empty entry.
SqlResult<QStringList> texts(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    SqlResult<QStringList> r;
    r.error = SqlEachRow(db, sql, binds, [&r](const QSqlQuery& q) { r.value << q.value(0).toString(); });
    return r;
}

} // namespace

SqlResult<QString> DeckComments(QSqlDatabase db, qint64 deckId)
{
    return firstText(db, QStringLiteral("SELECT Comments FROM tblDecks WHERE DeckID = ?"), {deckId});
}

SqlResult<QStringList> DeckTypeNames(QSqlDatabase db)
{
    return texts(db, QStringLiteral("SELECT DeckTypeName FROM tlkpDeckTypes ORDER BY DeckTypeID"), {});
}

SqlResult<std::optional<qint64>> DeckTypeIdByName(QSqlDatabase db, const QString& name)
{
    SqlResult<std::optional<qint64>> r;
    r.error = SqlEachRow(db, QStringLiteral("SELECT DeckTypeID FROM tlkpDeckTypes WHERE DeckTypeName = ? ORDER BY DeckTypeID LIMIT 1"),
                      {name}, [&r](const QSqlQuery& q) { r.value = q.value(0).toLongLong(); });
    return r;
}

SqlResult<QString> CycleOfSetName(QSqlDatabase db, const QString& setName)
{
    return firstText(db, QStringLiteral("SELECT CardsetCycleID FROM tlkpCardSets WHERE CardSetName = ?"), {setName});
}

SqlResult<QString> CycleOfSetId(QSqlDatabase db, const QString& setId)
{
    // The id arrives as text, the form SetIdsOfTitle returns, and is bound as a number: "12"
    // becomes 12. Text that is not a number converts to 0 and so looks for set 0.
    return firstText(db, QStringLiteral("SELECT CardsetCycleID FROM tlkpCardSets WHERE CardSetID = ?"), {setId.toLongLong()});
}

// One entry per card row: a title with two cards in the same set lists that set twice.
SqlResult<QStringList> SetIdsOfTitle(QSqlDatabase db, const QString& title)
{
    return texts(db, QStringLiteral("SELECT CardSetID FROM tblCards WHERE CardTitle = ?"), {title});
}

SqlResult<qint64> CountDecks(QSqlDatabase db)
{
    return count(db, QStringLiteral("SELECT COUNT(*) FROM tblDecks"), {});
}

// DeckID as second sort key gives decks with equal titles a fixed order.
SqlResult<std::vector<std::pair<qint64, QString>>> DeckList(QSqlDatabase db)
{
    SqlResult<std::vector<std::pair<qint64, QString>>> r;
    r.error =
        SqlEachRow(db, QStringLiteral("SELECT DeckID, DeckTitle FROM tblDecks ORDER BY DeckTitle, DeckID"), {},
                [&r](const QSqlQuery& q) { r.value.emplace_back(q.value(0).toLongLong(), q.value(1).toString()); });
    return r;
}

SqlResult<qint64> DeleteDeckCards(QSqlDatabase db, qint64 deckId)
{
    return SqlExec(db, QStringLiteral("DELETE FROM trelDecks_Cards WHERE DeckID = ?"), {deckId});
}

// Writes one row with Quantity 1 per call, so four copies of a card take four calls.
SqlResult<qint64> InsertDeckCard(QSqlDatabase db, qint64 deckId, qint64 cardId, int sideboard)
{
    return SqlExec(db,
                   QStringLiteral("INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) VALUES (?, ?, ?, 1)"),
                   {deckId, cardId, sideboard});
}

// Adds to whatever the target already holds; to replace its cards, call DeleteDeckCards first. The
// target id is bound first because its placeholder stands in the SELECT list, ahead of the WHERE.
// Quantity is written as 1, not taken from the source row.
SqlResult<qint64> CopyDeckCards(QSqlDatabase db, qint64 sourceDeckId, qint64 targetDeckId)
{
    return SqlExec(db,
                   QStringLiteral("INSERT INTO trelDecks_Cards (DeckID, CardID, Sideboard, Quantity) "
                                  "SELECT ?, CardID, Sideboard, 1 FROM trelDecks_Cards WHERE DeckID = ?"),
                   {targetDeckId, sourceDeckId});
}

SqlResult<QList<std::pair<qint64, int>>> DeckCardRows(QSqlDatabase db, qint64 deckId)
{
    SqlResult<QList<std::pair<qint64, int>>> r;
    r.error = SqlEachRow(db,
                      QStringLiteral("SELECT CardID, Sideboard FROM trelDecks_Cards WHERE DeckID = ? "
                                     "ORDER BY Sideboard, CardID"),
                      {deckId}, [&r](const QSqlQuery& q) {
                          // Reduces the stored flag to 0 or 1: a value of -1 comes back as 1, NULL
                          // as 0.
                          r.value.append({q.value(0).toLongLong(), q.value(1).toInt() != 0 ? 1 : 0});
                      });
    return r;
}

SqlResult<qint64> InsertMyCard(QSqlDatabase db, qint64 cardId, qint64 deckId)
{
    return insertReturningId(db, QStringLiteral("INSERT INTO tblMyCards (CardID, MyInfoID, DeckID) VALUES (?, 1, ?)"),
                             {cardId, deckId});
}

// The caller supplies the key, so there is no generated id to read back and SqlExec is enough.
SqlResult<qint64> InsertMyCardWithId(QSqlDatabase db, qint64 myCardsId, qint64 cardId, qint64 deckId)
{
    return SqlExec(db,
                   QStringLiteral("INSERT INTO tblMyCards (MyCardsID, CardID, MyInfoID, DeckID) VALUES (?, ?, 1, ?)"),
                   {myCardsId, cardId, deckId});
}

// Goes by the key of the single copy, not by CardID, so other copies of the same card stay.
SqlResult<qint64> DeleteMyCard(QSqlDatabase db, qint64 myCardsId)
{
    return SqlExec(db, QStringLiteral("DELETE FROM tblMyCards WHERE MyCardsID = ?"), {myCardsId});
}

// The destination is bound first, since SET comes before WHERE; the parameters are in the opposite
// order.
SqlResult<qint64> MoveMyCardsToDeck(QSqlDatabase db, qint64 fromDeckId, qint64 ownedDeckId)
{
    return SqlExec(db, QStringLiteral("UPDATE tblMyCards SET DeckID = ? WHERE DeckID = ?"), {ownedDeckId, fromDeckId});
}

// Counts copies of one printing, while CountMyCardsByTitle adds up the printings of a title. With
// two copies of card 10 and three of card 15, both of the same title, this gives 2 for card 10 and
// the other gives 5.
SqlResult<qint64> CountMyCardsById(QSqlDatabase db, qint64 cardId)
{
    return count(db, QStringLiteral("SELECT COUNT(*) FROM tblMyCards WHERE CardID = ?"), {cardId});
}

// The lowest MyCardsID counts as first; it is the kind of id DeleteMyCard takes.
SqlResult<std::optional<qint64>> FirstMyCardOfCard(QSqlDatabase db, qint64 cardId)
{
    SqlResult<std::optional<qint64>> r;
    r.error = SqlEachRow(db, QStringLiteral("SELECT MyCardsID FROM tblMyCards WHERE CardID = ? ORDER BY MyCardsID LIMIT 1"),
                      {cardId}, [&r](const QSqlQuery& q) { r.value = q.value(0).toLongLong(); });
    return r;
}

SqlResult<qint64> CountMyCardsByTitle(QSqlDatabase db, const QString& title)
{
    return count(db,
                 QStringLiteral("SELECT COUNT(*) FROM tblMyCards INNER JOIN tblCards ON tblCards.CardID = "
                                "tblMyCards.CardID WHERE tblCards.CardTitle = ?"),
                 {title});
}

SqlResult<QList<qint64>> CardIdsByTitle(QSqlDatabase db, const QString& title, const QString& setName)
{
    // An empty set name means no set filter. This path also skips the join, so it finds cards
    // whose CardSetID has no row in tlkpCardSets.
    if (setName.isEmpty())
        return ids(db, QStringLiteral("SELECT CardID FROM tblCards WHERE CardTitle = ? ORDER BY CardID"), {title});
    return ids(db,
               QStringLiteral("SELECT tblCards.CardID FROM tblCards INNER JOIN tlkpCardSets ON tlkpCardSets.CardSetID = "
                              "tblCards.CardSetID WHERE tblCards.CardTitle = ? AND tlkpCardSets.CardSetName = ? "
                              "ORDER BY tblCards.CardID"),
               {title, setName});
}

SqlResult<QList<qint64>> CardIdsBySetAndRarity(QSqlDatabase db, qint64 cardSetId, const QString& rarityCode)
{
    return ids(db, QStringLiteral("SELECT CardID FROM tblCards WHERE CardSetID = ? AND RarityCode = ? ORDER BY CardID"),
               {cardSetId, rarityCode});
}

SqlResult<QList<SetRow>> LocalSets(QSqlDatabase db)
{
    SqlResult<QList<SetRow>> r;
    r.error = SqlEachRow(db, QStringLiteral("SELECT CardSetID, CardSetName FROM tlkpCardSets ORDER BY CardSetID"), {},
                      [&r](const QSqlQuery& q) { r.value.append({q.value(0).toInt(), q.value(1).toString()}); });
    return r;
}

SqlResult<QList<CardRow>> LocalCards(QSqlDatabase db)
{
    SqlResult<QList<CardRow>> r;
    r.error = SqlEachRow(db, QStringLiteral("SELECT CardID, CardTitle, CardSetID FROM tblCards ORDER BY CardID"), {},
                      [&r](const QSqlQuery& q) {
                          // The query selects id, title, set id, but CardRow is filled in the
                          // order id, setId, title, hence column 2 before column 1. A change to
                          // the SELECT list or to the struct must be matched here.
                          r.value.append({q.value(0).toInt(), q.value(2).toInt(), q.value(1).toString()});
                      });
    return r;
}

} // namespace tavik::deckeditor::db::DeckStatements
