#include "session/dispatch/Dispatcher.h"

#include "session/apply/ApplyCall.h"
#include "session/apply/TableCore.h"
#include "session/apply/handlers/HandlerState.h"
#include "session/dispatch/Keywords.h"
#include "session/dispatch/SenderRules.h"
#include "session/dispatch/StructuralChecks.h"
#include "session/links/Dealer.h"
#include "session/links/SessionLinks.h"
#include "session/proto/MessageParser.h"

#include "platform/Clock.h"

namespace tavik::session::dispatch {

namespace {

bool isConnectionOrigin(proto::Origin origin)
{
    return origin.has_value() && *origin >= 1;
}

} // namespace

Dispatcher::Dispatcher(apply::TableCore& core, links::SessionLinks& links, links::Dealer& dealer,
                       proto::ParseContext& parse, const platform::Clock& clock, foundation::LogLine log)
    : core_(core)
    , links_(links)
    , dealer_(dealer)
    , parse_(parse)
    , clock_(clock)
    , log_(std::move(log))
{
    // The one place the core's messages are given their way to the dispatcher.
    core_.execute.bind([this](const QString& text, proto::Origin origin) { return execute(text, origin); });
}

void Dispatcher::log(const QString& line) const
{
    if (log_)
        log_(line);
}

int Dispatcher::executeBlock(const QStringList& messages, proto::Origin origin)
{
    int dispatched = 0;
    for (const QString& m : messages) {
        ++dispatched;
        if (execute(m, origin))
            break;
    }
    return dispatched;
}

bool Dispatcher::execute(const QString& text, proto::Origin origin)
{
    // Answers given while this runs are dispatched after it.
    const apply::DispatchScope scope(core_);
    // The fields are read once; what they ask of the table beyond the message (seat resizes, the
    // version) happens only once every check has passed.
    auto parsed = proto::parseFields(text);
    if (!parsed)
        return false;
    proto::MessageFields& fields = *parsed;

    // Seat check on the host: a connection must hold a seat, else only the seatless words pass.
    model::TableState& table = core_.table;
    const bool fromConnection = links_.serving() && isConnectionOrigin(origin);
    const bool seatless = fromConnection && model::playerSeatOf(table, *origin) < 0
                          && model::spectatorSeatOf(table, *origin) < 0;
    const QString upper = fields.Command.toUpper();
    const Keyword* keyword = findKeyword(upper);
    if (seatless) {
        // Written exactly so: a seatless connection gets no case folding.
        if (!keyword || !(keyword->routes & Seatless) || fields.Command != upper) {
            links_.disconnectClient(*origin, QStringLiteral("Invalid command: ") + fields.Command);
            return true;
        }
        return applyAndRoute(*keyword, fields, upper, origin, true);
    }
    if (!keyword)
        return unknownWord(fields, origin);

    if (fromConnection) {
        if (isBannedServerNotice(upper, fields)) {
            log(QStringLiteral("Connection ") + QString::number(*origin) + QStringLiteral(" reports a banned server: ")
                + fields.value(QStringLiteral("REASON")));
            return false;
        }
        // A spectator changes no player's table; it keeps its connection.
        if (const auto why = spectatorViolation(upper, table, *origin)) {
            log(QStringLiteral("Dropped from connection ") + QString::number(*origin) + QStringLiteral(": ") + *why);
            return false;
        }
        if (const auto why = senderViolation(*keyword, upper, fields, table, *origin)) {
            links_.disconnectClient(*origin, QStringLiteral("Refused: ") + *why);
            return true;
        }
        // A former owner's dealer messages may still be under way after a new game or a
        // hand-over: refused and dropped, the connection stays.
        if (keyword->routes & DealerWord) {
            auto why = dealerSenderViolation(fields, table, *origin, dealer_.OwnerSeat());
            const qint16 sender = model::playerSeatOf(table, *origin);
            if (!why && sender != dealer_.OwnerSeat())
                why = dealer_.refusedFromPlayer(fields, sender);
            if (why) {
                log(QStringLiteral("Refused ") + upper + QStringLiteral(" from connection ") + QString::number(*origin)
                    + QStringLiteral(": ") + *why);
                return false;
            }
        }
    }
    return applyAndRoute(*keyword, fields, upper, origin, false);
}

bool Dispatcher::applyAndRoute(const Keyword& keyword, proto::MessageFields& fields, const QString& upper,
                               proto::Origin origin, bool seatless)
{
    if (const auto why = checkFields(fields, keyword.checks, core_.table, dealer_.DealerDeckCount())) {
        log(QStringLiteral("Malformed ") + upper + QStringLiteral(" dropped: ") + *why);
        return false;
    }
    if (keyword.routes & DealerWord) {
        if (const auto why = dealer_.malformed(fields)) {
            log(QStringLiteral("Malformed ") + upper + QStringLiteral(" dropped: ") + *why);
            return false;
        }
    }
    // Seat sizes come with the host's own words only (the join batch), never with a peer's
    // text the host forwards.
    if (!keyword.hostOnly)
        std::erase_if(fields.effects, [](const proto::ParseEffect& e) {
            return e.kind == proto::ParseEffect::Kind::MaxPlayer || e.kind == proto::ParseEffect::Kind::MaxSpectator;
        });
    proto::applyParseEffects(fields, origin, parse_);

    // A LOADGAME goes on before it is applied: the loader's DEALERLOADED must not overtake it,
    // since the LOADGAME's reset on the other machines would erase it.
    const bool forwardFirst = (keyword.routes & DealerWord)
                              && fields.value(QStringLiteral("DC")).compare(u"LOADGAME", Qt::CaseInsensitive) == 0;
    const bool ownYield = keyword.routes & YieldOnForward;
    if (forwardFirst)
        forward(fields.Raw, origin, ownYield);
    apply::ApplyResult result;
    if (keyword.apply) {
        apply::ApplyCall call{core_, fields, origin, links_, dealer_};
        result = keyword.apply(call);
    }
    const apply::After after =
        forwardFirst ? apply::After::N : result.after.value_or(seatless ? apply::After::E : keyword.after);
    if (after == apply::After::E) {
        if (keyword.routes & EndsBlockWithConnection)
            return isConnectionOrigin(origin) && !links_.isConnected(*origin);
        return result.returnValue;
    }
    // A spectator's machine keeps what it makes of players' tables (at a turn change) to itself.
    const bool toHost = !(links_.connected() && !core_.table.Player(core_.table.LocalSeat) && changesPlayers(upper));
    std::optional<QString> forwarded;
    if (after == apply::After::F)
        forwarded = result.forward.value_or(fields.Raw);
    // An applier's own forwarded text may carry another word.
    const bool yield = forwarded && result.forward ? yieldsOnForward(*forwarded) : ownYield;
    const bool toDealer = !(keyword.routes & DealerWord);
    if (result.pending) {
        // The applier waits for an answer; the message goes on from there, the fields kept.
        const std::weak_ptr<apply::Pending> weak = result.pending;
        result.pending->then = [this, weak, fields, origin, upper, forwarded, yield, toHost, toDealer](bool senderStays) {
            if (!senderStays) {
                log(QStringLiteral("Dropped ") + upper + QStringLiteral(": its sender left while it waited"));
                return;
            }
            std::optional<QString> text = forwarded;
            bool textYields = yield;
            if (const auto pending = weak.lock(); pending && text && pending->forward) {
                // The answer's text goes on in place of the message: its own word decides.
                text = pending->forward->isEmpty() ? std::nullopt : pending->forward;
                textYields = text && yieldsOnForward(*text);
            }
            const apply::DispatchScope scope(core_);
            route(fields, origin, text, textYields, toHost, toDealer);
        };
        return false;
    }
    route(fields, origin, forwarded, yield, toHost, toDealer);
    return false;
}

void Dispatcher::route(const proto::MessageFields& fields, proto::Origin origin,
                       const std::optional<QString>& forwarded, bool yield, bool toHost, bool toDealer)
{
    if (forwarded)
        forward(*forwarded, origin, yield, toHost);
    if (toDealer)
        dealer_.DealerExecute(&fields, origin);
}

bool Dispatcher::unknownWord(const proto::MessageFields& fields, proto::Origin origin)
{
    const int from = origin.value_or(foundation::Origin::FromHost);
    const foundation::TextId text = fields.Command == u"ADDCARDINFO" ? foundation::TextId(8060) : foundation::TextId(8061);
    if (from == foundation::Origin::FromHost && links_.connected()) {
        core_.log(text, {fields.Command, fields.Raw}, false);
        links_.leaveServer();
        return true;
    }
    if (isConnectionOrigin(origin) && links_.serving()) {
        links_.disconnectClient(*origin, QStringLiteral("Invalid command: ") + fields.Command + QStringLiteral(", Data=")
                                             + fields.Raw);
        return true;
    }
    core_.log(foundation::TextId(8061), {fields.Command, fields.Raw}, false);
    return false;
}

void Dispatcher::forward(const QString& text, proto::Origin origin, bool yield, bool toHost)
{
    if (!origin) {
        if (toHost && links_.connected())
            links_.clientSend(text);
        hostLoop(text, 0, yield);
        return;
    }
    if (*origin == foundation::Origin::FromHost || *origin == foundation::Origin::DealerLocal)
        return;
    hostLoop(text, *origin, yield);
}

void Dispatcher::hostLoop(const QString& text, int excluded, bool yield)
{
    const int highest = links_.highestConnectionIndex();
    if (highest <= 0)
        return;
    std::optional<qint64> now;
    for (int i = 0; i <= highest; ++i) {
        if (i == excluded || !links_.isConnected(i))
            continue;
        if (links_.isAuthenticated(i)) {
            links_.serverSend(i, text, yield);
            continue;
        }
        if (!now)
            now = clock_.unixSeconds();
        if (links_.authDeadline(i) < *now)
            links_.disconnectClient(i, QStringLiteral("Authentication Timeout"));
    }
}

} // namespace tavik::session::dispatch
