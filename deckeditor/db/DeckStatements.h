#pragma once

#include "foundation/db/SqlUtil.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace tavik::deckeditor::db {

using foundation::db::SqlResult;

// The statements of the deck editor and its tools on the card tables, one function each. Every
// value is a bound parameter; ids are whole numbers.
namespace DeckStatements {

// tblDecks
// A new deck of type 1 with the title; the value is its DeckID.
SqlResult<qint64> InsertDeck(QSqlDatabase db, const QString& title);
// A copy of another deck's columns under a new title; the value is the new DeckID.
SqlResult<qint64> InsertDeckCopy(QSqlDatabase db, qint64 sourceDeckId, const QString& title);
// One column of a deck changed; the column comes from the fixed list of deck columns
// (DeckTitle, DeckTypeID, Creator, Version, Description, Email, Comments, IsSealedDeck).
SqlResult<qint64> UpdateDeckColumn(QSqlDatabase db, qint64 deckId, const QString& column, const QVariant& value);
SqlResult<qint64> DeleteDeck(QSqlDatabase db, qint64 deckId);
// The DeckID of the first row titled exactly so; nullopt when there is none.
SqlResult<std::optional<qint64>> DeckIdByTitle(QSqlDatabase db, const QString& title);
SqlResult<QString> DeckTitleById(QSqlDatabase db, qint64 deckId);
// Whether a deck other than exceptDeckId holds the title (compared as the column compares, without
// regard to case).
SqlResult<bool> DeckTitleTaken(QSqlDatabase db, const QString& title, qint64 exceptDeckId);
SqlResult<qint64> CountDecks(QSqlDatabase db);
// Every deck as (DeckID, DeckTitle), ordered by title, then id.
SqlResult<std::vector<std::pair<qint64, QString>>> DeckList(QSqlDatabase db);

SqlResult<bool> DeckExists(QSqlDatabase db, qint64 deckId);
SqlResult<QString> DeckComments(QSqlDatabase db, qint64 deckId);
// tlkpDeckTypes: every name in DeckTypeID order, and the id of a name (nullopt when none).
SqlResult<QStringList> DeckTypeNames(QSqlDatabase db);
SqlResult<std::optional<qint64>> DeckTypeIdByName(QSqlDatabase db, const QString& name);

// tlkpCardSets and tblCards for deck legality; NULL reads as the empty text.
SqlResult<QString> CycleOfSetName(QSqlDatabase db, const QString& setName);
SqlResult<QString> CycleOfSetId(QSqlDatabase db, const QString& setId);
SqlResult<QStringList> SetIdsOfTitle(QSqlDatabase db, const QString& title);

// trelDecks_Cards
SqlResult<qint64> DeleteDeckCards(QSqlDatabase db, qint64 deckId);
SqlResult<qint64> InsertDeckCard(QSqlDatabase db, qint64 deckId, qint64 cardId, int sideboard);
SqlResult<qint64> CopyDeckCards(QSqlDatabase db, qint64 sourceDeckId, qint64 targetDeckId);
// (CardID, Sideboard) of a deck, ordered by Sideboard, then CardID.
SqlResult<QList<std::pair<qint64, int>>> DeckCardRows(QSqlDatabase db, qint64 deckId);

// tblMyCards
SqlResult<qint64> InsertMyCard(QSqlDatabase db, qint64 cardId, qint64 deckId);
SqlResult<qint64> InsertMyCardWithId(QSqlDatabase db, qint64 myCardsId, qint64 cardId, qint64 deckId);
SqlResult<qint64> DeleteMyCard(QSqlDatabase db, qint64 myCardsId);
// The owned copies assigned to a deck go back to the owned-cards deck.
SqlResult<qint64> MoveMyCardsToDeck(QSqlDatabase db, qint64 fromDeckId, qint64 ownedDeckId);
SqlResult<qint64> CountMyCardsById(QSqlDatabase db, qint64 cardId);
// The MyCardsID of the card's first owned copy, whatever deck holds it; nullopt when none.
SqlResult<std::optional<qint64>> FirstMyCardOfCard(QSqlDatabase db, qint64 cardId);
SqlResult<qint64> CountMyCardsByTitle(QSqlDatabase db, const QString& title);

// tblCards
// CardIDs of the cards titled so (exactly), optionally in one set (by name), lowest first.
SqlResult<QList<qint64>> CardIdsByTitle(QSqlDatabase db, const QString& title, const QString& setName = {});
// CardIDs of a set's cards of one rarity.
SqlResult<QList<qint64>> CardIdsBySetAndRarity(QSqlDatabase db, qint64 cardSetId, const QString& rarityCode);

// The two local lists of the card id checker: sets by id, cards by id.
struct SetRow {
    qint32 id = 0;
    QString name;
};
struct CardRow {
    qint32 id = 0;
    qint32 setId = 0;
    QString title;
};
SqlResult<QList<SetRow>> LocalSets(QSqlDatabase db);
SqlResult<QList<CardRow>> LocalCards(QSqlDatabase db);

} // namespace DeckStatements

} // namespace tavik::deckeditor::db
