#pragma once

#include "deckeditor/files/NetDraftConverter.h"
#include "foundation/db/SqlUtil.h"

#include <QSqlDatabase>

#include <optional>

namespace tavik::deckeditor::db {

using foundation::db::SqlResult;

// The card look-ups of the deck file import; every value is bound.
namespace DeckFileStatements {

SqlResult<bool> CardExists(QSqlDatabase db, qint64 cardId);
// The highest CardID of the title; nullopt when no card has it.
SqlResult<std::optional<qint64>> HighestCardIdOfTitle(QSqlDatabase db, const QString& title);
// Every printing of the title, by CardSetID.
SqlResult<QList<files::CardPrinting>> PrintingsOfTitle(QSqlDatabase db, const QString& title);
// The card of the title in the first set of that name (the last of its rows); nullopt when the set
// or the card is not in the database.
SqlResult<std::optional<qint64>> CardIdInSet(QSqlDatabase db, const QString& title, const QString& setName);

} // namespace DeckFileStatements

// The card database as the NetDraft converter asks it; a failed query finds nothing.
class DbCardPrintings final : public files::CardPrintings {
public:
    explicit DbCardPrintings(QSqlDatabase db) : m_db(std::move(db)) {}
    QList<files::CardPrinting> printings(const QString& title) const override
    {
        return DeckFileStatements::PrintingsOfTitle(m_db, title).value;
    }

private:
    QSqlDatabase m_db;
};

} // namespace tavik::deckeditor::db
