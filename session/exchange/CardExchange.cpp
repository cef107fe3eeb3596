/*
 * Finds free card numbers and makes card records available, from this machine's table, cache and
 * database first and from a linked machine after that. On a client, a request sends one message
 * and then loops over waitRound until the reply field or the cache shows the answer. On a host,
 * LoadCardInfo does not loop: awaitPeer files a HostWait, and its timer, recordCached and
 * connectionClosed all lead to endWait, which runs the Pending's then. Waits for records are
 * judged by what the cache holds, not by counting answers, so a record that arrives by another
 * route satisfies them too.
 */
#include "session/exchange/CardExchange.h"

#include "session/exchange/CardRecordWire.h"
#include "session/links/SessionLinks.h"
#include "session/model/TableState.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"

#include "foundation/cards/CardInfoCache.h"
#include "foundation/db/QueryTemplates.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace tavik::session::exchange {

CardExchange::CardExchange(model::TableState& table, links::SessionLinks& links, foundation::CardInfoCache& cache,
                           foundation::LogLine log)
    : table_(table)
    , links_(links)
    , cache_(cache)
    , log_(std::move(log))
{
}

// A host's wait for the records it asked a peer for.
struct CardExchange::HostWait {
    // The timer's handler finds its wait by this number, so a handler that comes late finds
    // nothing instead of a dangling pointer.
    quint64 id = 0;
    int connection = 0;
    int seat = -1;
    QList<qint32> all;    // the ids of the message
    QList<qint32> wanted; // those asked
    // Shared with the caller of LoadCardInfo, so it outlives the erased wait for as long as either
    // side holds it.
    std::shared_ptr<apply::Pending> pending;
    std::unique_ptr<QTimer> limit;
};

// Defined here because the vector of unique_ptr needs the complete HostWait to destroy its
// elements. Waits still running lose their timers with them, so no handler fires into a destroyed
// exchange.
CardExchange::~CardExchange() = default;

void CardExchange::setDatabase(std::function<QSqlDatabase()> db, const foundation::db::QueryTemplates* templates)
{
    db_ = std::move(db);
    templates_ = templates;
}

void CardExchange::log(const QString& line) const
{
    if (log_)
        log_(line);
}

// Card numbers --------------------------------------------------------------------------------

namespace {

// LastCardNumber as a place to go on from: a value outside the numbers starts afresh.
qint32 lastNumber(const model::TableState& table)
{
    const qint32 last = table.LastCardNumber;
    return last >= 0 && last <= kMaxCardNumber ? last : 0;
}

// Counts only entries numbered 1 to 32767. A card filed outside that range takes no allocatable
// number and must not lower the free count.
qint64 numbersInUse(const model::TableState& table)
{
    qint64 used = 0;
    for (const auto& entry : table.Cards.All())
        if (entry.first >= 1 && entry.first <= kMaxCardNumber)
            ++used;
    return used;
}

} // namespace

qint32 CardExchange::AllocateCardNumber()
{
    qint32 number = lastNumber(table_);
    // One round over all numbers at most.
    for (qint32 tries = 0; tries < kMaxCardNumber; ++tries) {
        // After 5 the search tries 6, and 7 if 6 is in use; after 32767 it tries 1. A start of 0
        // also leads to 1, so 0 itself is never handed out and can mean failure.
        number = number >= kMaxCardNumber ? 1 : number + 1;
        if (!table_.Cards.Contains(number)) {
            table_.LastCardNumber = number;
            return number;
        }
    }
    log(QStringLiteral("AllocateCardNumber: every card number is in use"));
    return 0;
}

qint32 CardExchange::AllocateCardNumbers(qint64 n)
{
    if (n == 0)
        return 0;
    const qint64 freeNumbers = kMaxCardNumber - numbersInUse(table_);
    // Refusing early also bounds n to 32767, so the sums and the narrowing to qint32 below cannot
    // overflow.
    if (n < 0 || n > freeNumbers) {
        log(QStringLiteral("AllocateCardNumbers refused: ") + QString::number(n) + QStringLiteral(" numbers asked, ")
            + QString::number(freeNumbers) + QStringLiteral(" free"));
        return 0;
    }
    qint64 start = qint64(lastNumber(table_)) + 1;
    int wraps = 0;
    for (;;) {
        if (start + n - 1 > kMaxCardNumber) {
            // A second wrap means every place was tried.
            if (++wraps > 1)
                break;
            // With start 32760 and n 10 the block would end at 32769, two past the highest number,
            // so the search goes on at 2.
            start = start + n - (kMaxCardNumber + 1);
            // A long block that would pass the end again starts at the beginning.
            if (start < 1 || start + n - 1 > kMaxCardNumber)
                start = 1;
        }
        qint64 offset = 0;
        // Stops at the first number in use; offset equals n only when the whole block is free.
        while (offset < n && !table_.Cards.Contains(qint32(start + offset)))
            ++offset;
        if (offset == n) {
            // The end of the block is remembered, not its start, so the next allocation begins
            // behind it.
            table_.LastCardNumber = qint32(start + n - 1);
            return qint32(start);
        }
        // No block containing the used number can fit, so the search jumps past it. With start 10,
        // n 5 and number 12 in use, offset is 2 and the next start is 13.
        start = start + offset + 1;
    }
    log(QStringLiteral("AllocateCardNumbers refused: no ") + QString::number(n)
        + QStringLiteral(" consecutive card numbers are free"));
    return 0;
}

bool CardExchange::connectionOpen(int connection) const
{
    // Connection 0 stands for this machine's link to its host; other numbers are a host's peer
    // connections.
    return connection == 0 ? links_.connected() : links_.isConnected(connection);
}

// Each round is limited to waitStepMs so that the calling loop gets back to its deadline. Without
// a pump and without an application object there is no event loop to run, so the round just
// sleeps.
bool CardExchange::waitRound(int connection)
{
    if (pump)
        return pump(connection, waitStepMs);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, waitStepMs);
    else
        QThread::msleep(waitStepMs);
    return connectionOpen(connection);
}

qint32 CardExchange::GetNewCardNumber()
{
    if (!links_.connected())
        return AllocateCardNumber();
    // Reset before sending, so a reply left from an earlier request cannot end this wait. The loop
    // below reads 0 as no reply yet.
    CardNumberReply = 0;
    links_.clientSend(QStringLiteral("=GETCARDNUMBER"));
    QDeadlineTimer deadline(waitLimitMs);
    while (CardNumberReply == 0) {
        if (deadline.hasExpired() || !waitRound(0))
            break;
    }
    // Looked at even after the loop was broken off, so a number that came in the last round before
    // the link closed still counts.
    const qint32 reply = CardNumberReply;
    if (reply < 1 || reply > kMaxCardNumber) {
        log(QStringLiteral("GetNewCardNumber: no card number from the host"));
        return 0;
    }
    // Keeps the local counter in step with the host, so AllocateCardNumber goes on from here once
    // this machine is no longer connected.
    table_.LastCardNumber = reply;
    return reply;
}

qint32 CardExchange::GetNewCardNumbers(qint64 n)
{
    if (!links_.connected())
        return AllocateCardNumbers(n);
    if (n == 0)
        return 0;
    CardNumbersReply.clear();
    // Arrival has its own flag because the reply is text: an empty or unreadable one still ends
    // the wait at once instead of running to the limit.
    cardNumbersReplied = false;
    links_.clientSend(QStringLiteral("=GETCARDNUMBERS;N=") + QString::number(n));
    QDeadlineTimer deadline(waitLimitMs);
    while (!cardNumbersReplied) {
        if (deadline.hasExpired() || !waitRound(0))
            break;
    }
    const auto first = proto::parseInt32(CardNumbersReply);
    // The whole block must lie within the card numbers. A first number of 32760 with n 10 would
    // end at 32769 and is refused, leaving LastCardNumber as it was.
    if (!cardNumbersReplied || !first || *first < 1 || n < 1 || *first + n - 1 > kMaxCardNumber) {
        log(QStringLiteral("GetNewCardNumbers: no block of ") + QString::number(n)
            + QStringLiteral(" card numbers from the host"));
        return 0;
    }
    table_.LastCardNumber = qint32(*first + n - 1);
    return *first;
}

// Card records --------------------------------------------------------------------------------

QList<qint32> CardExchange::parseIds(const QString& list) const
{
    // The list "5,x,0,7" gives 5 and 7, with x logged and 0 dropped silently. Repeated ids stay
    // in; the callers remove them where it matters.
    QList<qint32> ids;
    // Splitting an empty string yields one empty item, which would otherwise be treated as an
    // entry of the list.
    if (list.isEmpty())
        return ids;
    QString firstSkipped;
    qsizetype skipped = 0;
    for (const QString& item : list.split(u',')) {
        const auto id = proto::parseInt32(QStringView(item).trimmed());
        if (!id) {
            // Only the first bad item is kept, cut to 80 characters, so a long malformed list
            // cannot flood the log.
            if (skipped++ == 0)
                firstSkipped = item.left(80);
            continue;
        }
        if (*id != 0)
            ids.append(*id);
    }
    // One line per list, however many items it skips.
    if (skipped > 0)
        log(QStringLiteral("Card ids skipped, not numbers: ") + QString::number(skipped) + QStringLiteral(", first: ")
            + firstSkipped);
    return ids;
}

// Any failure, from a missing connection to a bad row, just leaves ids out of the result, and
// LoadCardInfo then treats them as still wanted.
QSet<qint32> CardExchange::readDatabase(const QList<qint32>& ids)
{
    QSet<qint32> found;
    if (!db_ || !templates_ || ids.isEmpty())
        return found;
    QSqlDatabase db = db_();
    if (!db.isOpen())
        return found;
    // Splits long lists into several queries: 1200 ids run as 500, 500 and 200. A query that fails
    // costs only its own chunk.
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerQuery) {
        QList<qint64> chunk;
        for (qint32 id : ids.mid(from, kIdsPerQuery))
            chunk.append(id);
        QSqlQuery q(db);
        if (!q.exec(templates_->CardsByIdSql(chunk)))
            continue; // counts as if the database held none of them
        while (q.next()) {
            // The columns are read by position up to index 20. All rows of one result have the
            // same width, so a narrow result is given up as a whole.
            if (q.record().count() < 21)
                break;
            const auto col = [&q](int c) { return q.value(c).isNull() ? QString() : q.value(c).toString(); };
            bool ok = false;
            const qint32 id = q.value(0).toInt(&ok);
            if (!ok || id == 0)
                continue;
            foundation::CardInfo info;
            info.CardID = id;
            // These positions must match the column order of the CardsByIdSql template; a changed
            // select list has to be changed here as well.
            info.CardTitle = col(1);
            info.CardSetName = col(2);
            info.version = col(3);
            info.ColorCode = col(4);
            info.CastingCost = col(5);
            info.Power = col(6);
            info.Toughness = col(7);
            info.RulesText = col(8);
            info.FlavorText = col(9);
            info.OracleText = col(10);
            info.TournClassic = col(11);
            info.TournBlock = col(12);
            info.TournExtended = col(13);
            info.TournStandard = col(14);
            info.TournLegacy = col(15);
            info.SmallImagePath = col(16);
            info.LargeImagePath = col(17);
            info.RarityCode = col(18);
            info.SpellTypeName = col(19);
            info.CreatureClassName = col(20);
            info.origin = foundation::CardOrigin::Database;
            cache_.CacheCardInfo(info);
            found.insert(id);
        }
    }
    return found;
}

std::shared_ptr<apply::Pending> CardExchange::LoadCardInfo(const QString& ids, int seat)
{
    QList<qint32> all;
    QList<qint32> wanted;
    for (qint32 id : parseIds(ids)) {
        // The first occurrence of an id keeps its place in all, which later gives the order of the
        // forwarded list.
        if (all.contains(id))
            continue;
        all.append(id);
        if (!cache_.IsCardInfoCached(id))
            wanted.append(id);
    }
    if (wanted.isEmpty())
        return nullptr;

    const QSet<qint32> read = readDatabase(wanted);
    // Only ids the database did not supply are asked for: of 4, 7 and 9 with 7 read, the request
    // names 4 and 9.
    wanted.removeIf([&read](qint32 id) { return read.contains(id); });
    if (wanted.isEmpty())
        return nullptr;

    QStringList text;
    for (qint32 id : wanted)
        text << QString::number(id);
    const QString request = QStringLiteral("=GETCARDINFO;DATA=") + text.join(u',');

    // A link to a host is tried before the serving case. In every branch null tells the caller to
    // go on now, even if some records are still absent.
    if (links_.connected()) {
        links_.clientSend(request);
    } else if (links_.serving() && seat != table_.LocalSeat) {
        // A host asks the machine of the seat the cards belong to. Its own seat is excluded above,
        // and a seat without an open connection leaves nobody to ask.
        const model::PlayerSeat* p = table_.Player(seat);
        if (p && p->tcpClient >= 1 && links_.isConnected(p->tcpClient)) {
            links_.serverSend(p->tcpClient, request, false);
            return awaitPeer(p->tcpClient, seat, all, wanted);
        }
        return nullptr;
    } else {
        return nullptr;
    }

    // A client waits for its host, reading only the link's answers.
    QDeadlineTimer deadline(waitLimitMs);
    for (;;) {
        // The cache is checked before the deadline, so records that came in the last round are not
        // reported as late.
        wanted.removeIf([this](qint32 id) { return cache_.IsCardInfoCached(id); });
        if (wanted.isEmpty())
            return nullptr;
        if (deadline.hasExpired()) {
            // Lists every id of the request, including those that arrived in the meantime, because
            // text is not shortened as wanted is.
            log(QStringLiteral("Card records not received in time: ") + text.join(u','));
            return nullptr;
        }
        if (!waitRound(0)) {
            // The closing round may still have delivered records, so the cache is checked once
            // more before a loss is logged.
            wanted.removeIf([this](qint32 id) { return cache_.IsCardInfoCached(id); });
            if (!wanted.isEmpty())
                log(QStringLiteral("Card records not received, the connection closed"));
            return nullptr;
        }
    }
}

std::shared_ptr<apply::Pending> CardExchange::awaitPeer(int connection, int seat, const QList<qint32>& all,
                                                        const QList<qint32>& wanted)
{
    auto wait = std::make_unique<HostWait>();
    wait->id = nextWait_++;
    wait->connection = connection;
    wait->seat = seat;
    wait->all = all;
    wait->wanted = wanted;
    wait->pending = std::make_shared<apply::Pending>();
    wait->limit = std::make_unique<QTimer>();
    wait->limit->setSingleShot(true);
    const quint64 id = wait->id;
    // The timer ends the wait: at the limit, or at once when the last record came.
    QObject::connect(wait->limit.get(), &QTimer::timeout, [this, id] { endWait(id, false); });
    // A limit of 0 or less does not end the wait here: the timer fires only from the event loop,
    // after the caller has received the Pending and could set its then.
    wait->limit->start(std::max(waitLimitMs, 0));
    // Copied before the move below, which leaves wait empty.
    auto pending = wait->pending;
    hostWaits_.push_back(std::move(wait));
    if (holdConnection)
        holdConnection(connection);
    return pending;
}

void CardExchange::recordCached()
{
    for (const auto& wait : hostWaits_) {
        // One record can serve several waits, so all are checked. Nothing is ended inside this
        // loop, as endWait erases from the list being walked; an empty wanted list only makes the
        // timer due.
        wait->wanted.removeIf([this](qint32 id) { return cache_.IsCardInfoCached(id); });
        // The rest of the dispatch runs from the event loop, after the record's own dispatch.
        if (wait->wanted.isEmpty() && wait->limit->remainingTime() != 0)
            wait->limit->start(0);
    }
}

void CardExchange::connectionClosed(int connection)
{
    for (;;) {
        // Searched afresh each round, since endWait erases an element and runs a callback that
        // could change the list. Each round removes one wait, so the loop ends.
        const auto it = std::find_if(hostWaits_.begin(), hostWaits_.end(),
                                     [connection](const auto& w) { return w->connection == connection; });
        if (it == hostWaits_.end())
            return;
        endWait((*it)->id, true);
    }
}

void CardExchange::endWait(quint64 id, bool closed)
{
    const auto it = std::find_if(hostWaits_.begin(), hostWaits_.end(), [id](const auto& w) { return w->id == id; });
    // A wait may be ended by its timer or by the closing of its connection; whichever comes second
    // finds nothing and does no harm.
    if (it == hostWaits_.end())
        return;
    // Taken out of the list before the callback runs, so then may start or end other waits without
    // touching an iterator still in use here.
    std::unique_ptr<HostWait> wait = std::move(*it);
    hostWaits_.erase(it);
    // This may run inside the timer's own signal.
    wait->limit->stop();
    wait->limit.release()->deleteLater();

    wait->wanted.removeIf([this](qint32 id) { return cache_.IsCardInfoCached(id); });
    // If all is 3, 5, 8 and 5 is missing, forward becomes "=L;DATA=3,8"; if none is held it
    // becomes empty. With nothing missing, forward is left untouched.
    if (!wait->wanted.isEmpty()) {
        QStringList missing;
        for (qint32 id : wait->wanted)
            missing << QString::number(id);
        log(closed ? QStringLiteral("Card records not received, the connection closed: ") + missing.join(u',')
                   : QStringLiteral("Card records not received in time: ") + missing.join(u','));
        // The others are told only of the records the host holds: they ask the host for them.
        QStringList held;
        for (qint32 id : wait->all)
            if (!wait->wanted.contains(id))
                held << QString::number(id);
        wait->pending->forward = held.isEmpty() ? QString() : QStringLiteral("=L;DATA=") + held.join(u',');
    }
    // The seat may have gone, or the connection closed, while the records were awaited.
    const model::PlayerSeat* p = table_.Player(wait->seat);
    // Comparing tcpClient as well catches a seat that now belongs to another connection, which
    // must not be taken for the one that was asked.
    const bool stays = !closed && links_.isConnected(wait->connection) && p && p->tcpClient == wait->connection;
    if (wait->pending->then)
        wait->pending->then(stays);
    // Released only after then has run, so the held messages cannot overtake the dispatch that was
    // waiting. A closed connection has nothing to release.
    if (!closed && releaseConnection)
        releaseConnection(wait->connection);
}

void CardExchange::ExecuteGetCardInfo(const QString& data, proto::Origin origin)
{
    QStringList records;
    QSet<qint32> answered;
    for (qint32 id : parseIds(data)) {
        // An id asked twice is answered once.
        if (answered.contains(id))
            continue;
        answered.insert(id);
        // Only the cache is consulted, neither the database nor another machine, so answering
        // never starts a wait. Ids not held are left out.
        if (const foundation::CardInfoPtr record = cache_.find(id))
            records << DRecord(*record);
    }
    // All records of the answer in one send, one message each; no record: one empty message.
    if (records.isEmpty())
        records << QString();
    // A missing origin is treated as the host, and any negative one becomes 0, the number used
    // here for the link to the host.
    const int to = origin.value_or(foundation::Origin::FromHost);
    links_.sendBatch(to < 0 ? 0 : to, records);
}

void CardExchange::RemoveUnneededCardInfos(const QSet<qint32>& tokenIds)
{
    // Records are kept by card id, not card number. The token ids go in first, so their records
    // survive even when no card on the table uses them now.
    QSet<qint32> keep = tokenIds;
    for (const auto& entry : table_.Cards.All())
        if (entry.second)
            keep.insert(entry.second->GetID());
    cache_.trim(keep);
}

} // namespace tavik::session::exchange
