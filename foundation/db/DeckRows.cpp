/*
 * Puts one copy of a card into a deck and, for a card the database lacks, first builds its
 * tblCards row along with the set, spell type and creature class rows it refers to. AddCardToDeck
 * parses its text arguments, loads the card record if needed, and only then opens a Savepoint,
 * under which the writing happens. LookupId finds or creates the lookup rows, while LegalityId and
 * Nullable turn legality texts into ids or NULL. A step that fails returns early and leaves the
 * undoing to the Savepoint's destructor.
 */
#include "foundation/db/DeckRows.h"

#include "foundation/TextId.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/db/Database.h"
#include "foundation/db/SqlUtil.h"

#include <QSqlQuery>

namespace tavik::foundation::db {
namespace {

// Undoes everything since it began unless released; nests inside a caller's transaction.
class Savepoint {
public:
    // The savepoint starts at construction. Callers must check open() before writing, because
    // after a failed SAVEPOINT the destructor undoes nothing.
    explicit Savepoint(QSqlDatabase db)
        : m_db(db)
    {
        m_open = SqlExec(m_db, QStringLiteral("SAVEPOINT AddCardToDeck")).ok();
    }
    ~Savepoint()
    {
        if (m_open) {
            // ROLLBACK TO undoes the changes but keeps the savepoint on SQLite's stack, so RELEASE
            // has to follow. Without it, a savepoint begun outside a transaction would leave one
            // open.
            SqlExec(m_db, QStringLiteral("ROLLBACK TO AddCardToDeck"));
            SqlExec(m_db, QStringLiteral("RELEASE AddCardToDeck"));
        }
    }
    bool open() const { return m_open; }
    bool release()
    {
        m_open = false;
        return SqlExec(m_db, QStringLiteral("RELEASE AddCardToDeck")).ok();
    }

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

// The null variant keeps the int type and is bound as SQL NULL, so a legality of 0 is stored as no
// value, not as id 0.
QVariant Nullable(int id)
{
    return id == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(id);
}

// The id of the named lookup row, made when missing; 0 when it cannot be had.
qint64 LookupId(QSqlDatabase db, const QString& table, const QString& idColumn, const QString& nameColumn,
                const QString& name)
{
    // Table and column names cannot be bound as parameters, so they go into the text itself and
    // must stay literals from the code; the name being looked up is bound.
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(idColumn, table, nameColumn);
    SqlResult<QString> found = SqlScalar(db, select, {name});
    // An empty value without an error means there is no such row yet. After the insert the same
    // SELECT runs again to fetch the new id; if the first query failed, nothing is inserted and
    // the result is 0.
    if (found.ok() && found.value.isEmpty()) {
        if (!SqlExec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, nameColumn), {name}).ok())
            return 0;
        found = SqlScalar(db, select, {name});
    }
    qint64 id = 0;
    return found.ok() && ParseStrictInt(found.value, id) ? id : 0;
}

} // namespace

// Compares the whole text, case included, and derives the id from the array position: "Restricted"
// is at index 2 and gives 3, while "restricted" gives 0. Reordering the names would change the
// meaning of ids already stored.
int LegalityId(const QString& text)
{
    static const char* const kNames[] = {"Unlimited", "Legal", "Restricted", "Banned"};
    for (int i = 0; i < 4; ++i)
        if (text == QLatin1String(kNames[i]))
            return i + 1;
    return 0;
}

bool AddCardToDeck(Database& database, CardInfoCache& cache, const QString& deckId, qint32 cardId,
                   const QString& sideboard)
{
    AppContext& ctx = database.context();
    // Returns false so that a failing step can report and leave in a single return statement.
    auto report = [&ctx](TextId id, const QString& argument) {
        QString message = ctx.texts.text(id, {argument});
        ctx.errors.ReportError(message, false);
        return false;
    };
    qint64 deck = 0;
    qint64 side = 0;
    if (!ParseStrictInt(deckId, deck) || !ParseStrictInt(sideboard, side))
        return report(TextId(8077), QString::number(cardId) + QStringLiteral(" into deck ") + deckId);

    QSqlDatabase db = database.connection();
    const SqlResult<QString> known =
        SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM tblCards WHERE CardID = ?"), {cardId});
    // Only a count read as "0" leads to a new card row; when the count query itself fails, the
    // card is taken as known and just the deck row is tried.
    const bool missing = known.ok() && known.value == QLatin1String("0");
    // The record is read before writing: its load may run events.
    CardInfoPtr info = missing ? cache.GetCardInfo(cardId) : nullptr;
    if (missing && !info)
        return report(TextId(8077), QString::number(cardId));

    Savepoint savepoint(db);
    if (!savepoint.open())
        return report(TextId(8077), QString::number(cardId));
    if (missing) {
        const qint64 setId = LookupId(db, QStringLiteral("tlkpCardSets"), QStringLiteral("CardSetID"),
                                      QStringLiteral("CardSetName"), info->CardSetName);
        // From here a return also removes lookup rows inserted for this card, since the savepoint
        // is still open.
        if (setId == 0)
            return report(TextId(8074), SqlQuote(info->CardSetName));
        const qint64 typeId = LookupId(db, QStringLiteral("tlkpSpellTypes"), QStringLiteral("SpellTypeID"),
                                       QStringLiteral("SpellTypeName"), info->SpellTypeName);
        if (typeId == 0)
            return report(TextId(8075), SqlQuote(info->SpellTypeName));
        const qint64 classId = LookupId(db, QStringLiteral("tlkpCreatureClasses"), QStringLiteral("CreatureClassID"),
                                        QStringLiteral("CreatureClassName"), info->CreatureClassName);
        if (classId == 0)
            return report(TextId(8076), SqlQuote(info->CreatureClassName));
        const QVariantList values{cardId,
                                  info->CardTitle,
                                  setId,
                                  info->ColorCode,
                                  info->CastingCost,
                                  info->Power,
                                  info->Toughness,
                                  info->version,
                                  info->RulesText,
                                  info->FlavorText,
                                  info->OracleText,
                                  Nullable(LegalityId(info->TournClassic)),
                                  Nullable(LegalityId(info->TournBlock)),
                                  Nullable(LegalityId(info->TournExtended)),
                                  Nullable(LegalityId(info->TournStandard)),
                                  info->SmallImagePath,
                                  info->LargeImagePath,
                                  info->RarityCode,
                                  typeId,
                                  classId};
        // The 20 placeholders take the values list strictly by position, so a column added here
        // needs its value at the same place there. TournClassic goes to TournTypeIID, TournBlock
        // to TournType1_5ID and TournStandard to TournTypeIIID; ArtistID is left NULL.
        const QString insert = QStringLiteral(
            "INSERT INTO tblCards (CardID, CardTitle, CardSetID, ColorCode, CastingCost, Power, Toughness, "
            "CardVersion, RulesText, FlavorText, OracleText, TournTypeIID, TournType1_5ID, TournTypeExtendedID, "
            "TournTypeIIID, SmallImagePath, LargeImagePath, RarityCode, SpellTypeID, CreatureClassID, ArtistID) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)");
        if (!SqlExec(db, insert, values).ok())
            return report(TextId(8077), SqlQuote(info->CardTitle));
    }
    const SqlResult<qint64> row = SqlExec(
        db, QStringLiteral("INSERT INTO trelDecks_Cards (DeckID, CardID, Quantity, Sideboard) VALUES (?, ?, 1, ?)"),
        {deck, cardId, side != 0 ? 1 : 0});
    // The order of the tests matters: a failed insert skips release(), so the destructor still
    // finds the savepoint open and rolls it back.
    if (!row.ok() || !savepoint.release()) {
        // info is null for a card that was already in the database, so the title is then empty.
        const QString title = info ? info->CardTitle : QString();
        return report(TextId(8077), QString::number(cardId) + QStringLiteral(" (") + SqlQuote(title)
                                        + QStringLiteral(") into deck"));
    }
    return true;
}

} // namespace tavik::foundation::db
