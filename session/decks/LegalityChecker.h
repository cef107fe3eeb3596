#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

namespace tavik::session::apply {
class TableCore;
}
namespace tavik::session::exchange {
class CardExchange;
}
namespace tavik::session::model {
class Card;
class TableState;
} // namespace tavik::session::model

namespace tavik::session::decks {

// Every card of the game owned by the seat that is not a token, wherever it lies, in card-number
// order.
std::vector<std::shared_ptr<model::Card>> CollectSeatCards(const model::TableState& table, qint64 seat);

// The tournament legality of a seat's cards, written into this machine's table log only: the
// legality texts of the card records, the blocks of the card database's sets and the reference
// list of known card ids. It sends nothing and changes nothing.
//
// Rules: the five basic land titles count only against the reference list. The deck's block is
// the cycle (other than "1", the sets of no block) most of its cards come from, the first one
// reached winning a tie; a card passes Block when its set, or another printing of its title, lies
// in that block. A format fails on a "Banned" card and on a second copy of a "Restricted" one.
// More than four copies of a title break the rule unless one of its Classic, Block, Extended or
// Standard texts is "Unlimited"; a broken rule makes every format line false.
class LegalityChecker {
public:
    // db: the card database (an invalid one finds nothing); referenceCards: the known card ids
    // (null: no list, nothing is counted as unknown).
    LegalityChecker(apply::TableCore& core, QSqlDatabase db, const QHash<qint32, QString>* referenceCards);
    // The database and reference list of the session's exchange (none bound: neither).
    static LegalityChecker of(apply::TableCore& core, const exchange::CardExchange* exchange);

    // Writes the report for the seat; false when a title breaks the four-copies rule, true
    // otherwise (also for a seat without cards, which writes nothing).
    bool CheckDeckLegality(qint64 seat);

private:
    // The cycle of the set whose column `where` (a fixed column name) holds the value, kept in
    // `known` for the rest of the check.
    QString cycleOf(QHash<QString, QString>& known, const char* where, const QString& value);
    // The card's set lies in the block, or its title has another printing inside it.
    bool inBlock(const QString& title, const QString& cycle, const QString& block);

    apply::TableCore& core_;
    QSqlDatabase db_;
    const QHash<qint32, QString>* reference_;
    QHash<QString, QString> cycleByName_;
    QHash<QString, QString> cycleById_;
};

} // namespace tavik::session::decks
