/*
 * Applies the messages by which machines ask for and pass on card records and card numbers. The
 * appliers take their fields from the call and leave the work to the CardExchange of the links;
 * without one they do nothing more, except that a card record still goes into the core's own
 * cache. Numbers are given out only by a host, to the connection that asked, and the two reply
 * appliers store the answer in the exchange.
 */
#include "session/exchange/ExchangeAppliers.h"

#include "session/apply/TableCore.h"
#include "session/exchange/CardExchange.h"
#include "session/exchange/CardRecordWire.h"
#include "session/links/SessionLinks.h"
#include "session/model/TableState.h"

#include "foundation/cards/CardInfoCache.h"

namespace tavik::session::exchange {

namespace {

// A message without an origin, or with one below 1, does not count as coming from a connection.
bool fromConnectionOnHost(const apply::ApplyCall& call)
{
    return call.links.serving() && call.origin.has_value() && *call.origin >= 1;
}

// The player seat bound to a host's connection; LocalSeat for everything else, so that a
// record needed here is asked from the host, or from nobody on the host.
int seatOfOrigin(const apply::ApplyCall& call)
{
    const model::TableState& t = call.core.table;
    if (fromConnectionOnHost(call)) {
        // A connection without a player seat gives a negative number and falls through to
        // LocalSeat.
        if (const qint16 s = model::playerSeatOf(t, *call.origin); s >= 0)
            return s;
    }
    return t.LocalSeat;
}

} // namespace

apply::ApplyResult applyGetCardInfo(apply::ApplyCall& call)
{
    if (CardExchange* x = call.links.cardExchange)
        x->ExecuteGetCardInfo(call.f.value(QStringLiteral("DATA")), call.origin);
    return {};
}

apply::ApplyResult applyCardRecord(apply::ApplyCall& call)
{
    const auto record = recordFromD(call.f);
    if (!record) {
        if (call.links.cardExchange)
            call.links.cardExchange->log(QStringLiteral("Card record without a numeric ID dropped"));
        return {};
    }
    // The exchange's cache comes before the core's records; with neither, the record is dropped
    // without a log line.
    foundation::CardInfoCache* cache = call.links.cardExchange ? &call.links.cardExchange->cache() : call.core.records;
    if (cache)
        cache->CacheCardInfo(*record);
    // Told after the record is stored, so that whatever the exchange does next finds it in the
    // cache.
    if (call.links.cardExchange)
        call.links.cardExchange->recordCached();
    return {};
}

apply::ApplyResult applyLoadCards(apply::ApplyCall& call)
{
    apply::ApplyResult result;
    // A host that asks the sender goes on with the message once the records are in.
    if (CardExchange* x = call.links.cardExchange)
        result.pending = x->LoadCardInfo(call.f.value(QStringLiteral("DATA")), seatOfOrigin(call));
    return result;
}

apply::ApplyResult applyGetCardNumber(apply::ApplyCall& call)
{
    // A message that was not received is only logged by name; no number is used up.
    if (!call.received()) {
        call.core.logText(QStringLiteral("GETCARDNUMBER"), false);
        return {};
    }
    CardExchange* x = call.links.cardExchange;
    if (!x || !fromConnectionOnHost(call))
        return {};
    const qint32 number = x->AllocateCardNumber();
    call.links.serverSend(*call.origin, QStringLiteral("=GOTCARDNUMBER;I=") + QString::number(number), false);
    return {};
}

apply::ApplyResult applyGetCardNumbers(apply::ApplyCall& call)
{
    if (!call.received()) {
        call.core.logText(QStringLiteral("GETCARDNUMBERS"), false);
        return {};
    }
    CardExchange* x = call.links.cardExchange;
    if (!x || !fromConnectionOnHost(call))
        return {};
    // A count that is no whole number is refused like one out of range.
    const auto n = call.f.number(u"N");
    // Stays 0 when N is no number. The reply is sent all the same, with TEXT=0, so the asker gets
    // an answer to a refused request too.
    qint32 first = 0;
    if (n)
        first = x->AllocateCardNumbers(*n);
    else
        x->log(QStringLiteral("GETCARDNUMBERS refused: N is not a number"));
    call.links.serverSend(*call.origin, QStringLiteral("=GOTCARDNUMBERS;TEXT=") + QString::number(first), false);
    return {};
}

apply::ApplyResult applyGotCardNumber(apply::ApplyCall& call)
{
    if (CardExchange* x = call.links.cardExchange)
        x->CardNumberReply = call.f.I;
    return {};
}

apply::ApplyResult applyGotCardNumbers(apply::ApplyCall& call)
{
    if (CardExchange* x = call.links.cardExchange) {
        // The text is kept as it came, without conversion, and is set before the flag, so code
        // that sees the flag finds the answer in place.
        x->CardNumbersReply = call.f.value(QStringLiteral("TEXT"));
        x->cardNumbersReplied = true;
    }
    return {};
}

} // namespace tavik::session::exchange
