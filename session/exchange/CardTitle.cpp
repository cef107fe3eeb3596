/*
 * Picks the title shown for a card and reads the database's card and deck totals, passing an
 * unreadable total on as -1 as far as the log line.
 */
#include "session/exchange/CardTitle.h"

#include "session/apply/TableCore.h"
#include "session/model/Card.h"

#include "foundation/TextId.h"
#include "foundation/Texts.h"
#include "foundation/db/SqlUtil.h"

namespace tavik::session::exchange {

namespace {

// A closed database, a failed query and a non-numeric result all give -1, which keeps them apart
// from the 0 of an empty table.
qint64 count(QSqlDatabase db, const QString& sql)
{
    if (!db.isOpen())
        return -1;
    const auto result = foundation::db::SqlScalar(db, sql);
    if (!result.ok())
        return -1;
    bool ok = false;
    const qint64 n = result.value.toLongLong(&ok);
    return ok ? n : -1;
}

} // namespace

QString GetCardTitle(const model::Card& card, const foundation::CardInfoPtr& record, const foundation::Texts& texts)
{
    // Tested before the record, so a hidden card's title is not shown even when its record is
    // known.
    if (card.State & apply::kStateFaceDown)
        return texts.text(foundation::TextId(1163));
    return record ? record->CardTitle : QString();
}

CardsDecks CountCardsDecks(QSqlDatabase db)
{
    return {count(db, QStringLiteral("SELECT Count(*) FROM tblCards")),
            count(db, QStringLiteral("SELECT Count(*) FROM tblDecks"))};
}

void ShowCardsDecks(apply::TableCore& core, QSqlDatabase db)
{
    const CardsDecks n = CountCardsDecks(db);
    core.log(foundation::TextId(9008), {QString::number(n.cards), QString::number(n.decks)}, false);
}

} // namespace tavik::session::exchange
