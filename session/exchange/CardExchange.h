#pragma once

#include "session/apply/ApplyCall.h"
#include "session/proto/Origin.h"

#include "foundation/TableServices.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tavik::foundation {
class CardInfoCache;
namespace db {
struct QueryTemplates;
}
} // namespace tavik::foundation

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::links {
class SessionLinks;
}

namespace tavik::session::exchange {

// The highest card number; numbers run from 1 to this.
inline constexpr qint32 kMaxCardNumber = 32767;
// Ids put into one card-record query.
inline constexpr int kIdsPerQuery = 500;

// Card records and card numbers between the machines of a game. Records come from this
// machine's card database first; ids it lacks are asked from the host (or, on the host, from the
// connection of the seat whose cards they are). Card numbers are handed out by the host alone;
// a client asks for them and waits for the answer.
//
// Every wait is bounded (waitLimitMs) and ends at once when the asked connection closes. A
// client's waits read the link to its host themselves through pump, since the socket whose
// handler runs now gets no further readyRead. A host never waits inside a dispatch: it asks the
// peer, holds that connection's later messages back, and lets the dispatch that needs the records
// go on (Pending) when they are in or the limit passed; every other connection is served
// meanwhile.
class CardExchange {
public:
    CardExchange(model::TableState& table, links::SessionLinks& links, foundation::CardInfoCache& cache,
                 foundation::LogLine log);
    ~CardExchange();
    CardExchange(const CardExchange&) = delete;
    CardExchange& operator=(const CardExchange&) = delete;

    // The card database: the connection and the prepared templates (CardsByIdQuery). Without
    // them every id counts as unknown to the database.
    void setDatabase(std::function<QSqlDatabase()> db, const foundation::db::QueryTemplates* templates);
    // The card database's connection; an invalid one when none is set.
    QSqlDatabase database() const { return db_ ? db_() : QSqlDatabase(); }
    // The database size line in the table log (bound by the session's exchange).
    std::function<void()> showCardsDecks;
    // The reference list of known card ids (card id to its line), read by the legality check;
    // none where the program has no list.
    const QHash<qint32, QString>* referenceCards = nullptr;

    // Runs the events of one connection for at most ms milliseconds (0: the link to the host,
    // 1 up: a host's peer connection), reading its socket; false when that connection is
    // closed. Unset: the event loop runs and the link state is read from the links.
    std::function<bool(int connection, int ms)> pump;
    int waitLimitMs = 10000;
    // A host's hold on the connection it asks (its other messages wait until the records are in)
    // and its release; unset: nothing is held.
    std::function<void(int connection)> holdConnection;
    std::function<void(int connection)> releaseConnection;
    // How long one round of a wait lets events run.
    int waitStepMs = 25;

    // Card numbers -----------------------------------------------------------------------
    // The next unused number after LastCardNumber (32767 wraps to 1); 0 with a log line when
    // every number is in use.
    qint32 AllocateCardNumber();
    // The first of n consecutive unused numbers; 0 for n = 0. n below 0 or above the free
    // numbers, or no free block of that length, gives 0 with a log line.
    qint32 AllocateCardNumbers(qint64 n);
    // One new number: allocated here when not connected to a host, else asked from it. 0 when
    // no answer came in time (logged); the caller then abandons its action.
    qint32 GetNewCardNumber();
    qint32 GetNewCardNumbers(qint64 n);

    // The replies of the host, set by GOTCARDNUMBER and GOTCARDNUMBERS.
    qint32 CardNumberReply = 0;
    QString CardNumbersReply;
    bool cardNumbersReplied = false;

    // Card records ----------------------------------------------------------------------
    // Makes the records of the listed ids (comma list) available, reading the database and
    // then asking another machine on behalf of seat. A client returns when all are cached,
    // nothing can be asked, the limit passed or the link closed. A host that asks a peer returns
    // at once with the wait's Pending (null when nothing is awaited): its then runs when the
    // records are in, the limit passed or the peer's connection closed; the message is then
    // forwarded with the ids the host holds (none held: not at all).
    std::shared_ptr<apply::Pending> LoadCardInfo(const QString& ids, int seat);
    // A D record was cached: ends the host's waits that have all their records.
    void recordCached();
    // A host's connection closed: its waits end at once.
    void connectionClosed(int connection);
    // The host's waits running now.
    qsizetype hostWaits() const { return qsizetype(hostWaits_.size()); }
    // GETCARDINFO: the D records of the listed ids this machine holds, sent to the asker
    // (origin below 0 or none: the host; else that connection). No record: one empty message.
    void ExecuteGetCardInfo(const QString& data, proto::Origin origin);
    // Drops the records no card of the game uses, keeping the token cards.
    void RemoveUnneededCardInfos(const QSet<qint32>& tokenIds);

    // The ids of a comma list that are whole numbers (other items are logged and skipped), in
    // order, 0 left out.
    QList<qint32> parseIds(const QString& list) const;

    foundation::CardInfoCache& cache() { return cache_; }
    // One line for the program's log.
    void log(const QString& line) const;

private:
    // Caches the rows of the database for the ids; returns the ids it cached.
    QSet<qint32> readDatabase(const QList<qint32>& ids);
    // Runs one wait round; false when the connection asked is closed.
    bool waitRound(int connection);
    bool connectionOpen(int connection) const;
    struct HostWait;
    std::shared_ptr<apply::Pending> awaitPeer(int connection, int seat, const QList<qint32>& all,
                                              const QList<qint32>& wanted);
    void endWait(quint64 id, bool closed);
    std::vector<std::unique_ptr<HostWait>> hostWaits_;
    quint64 nextWait_ = 1;

    model::TableState& table_;
    links::SessionLinks& links_;
    foundation::CardInfoCache& cache_;
    foundation::LogLine log_;
    std::function<QSqlDatabase()> db_;
    const foundation::db::QueryTemplates* templates_ = nullptr;
};

} // namespace tavik::session::exchange
