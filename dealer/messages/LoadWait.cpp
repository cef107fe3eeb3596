/*
 * Once a load begins, a one-shot timer is armed, and when it fires a DEALERLOADED is executed on
 * behalf of each present seat that has not reported. The generation counter ties a timer to its
 * own wait: a later start() or an abandon() moves the counter on, and the old timer then does
 * nothing.
 */
#include "dealer/messages/LoadWait.h"

#include "dealer/state/DealerTable.h"

#include "session/exchange/CardExchange.h"
#include "session/proto/MessageBuilder.h"

#include <QCoreApplication>
#include <QTimer>

namespace tavik::dealer {

void LoadWait::start()
{
    // Counted up before the early return, so an earlier wait ends even when no new timer is armed.
    const quint64 generation = ++generation_;
    // Without an event loop nothing would end the wait.
    if (!t_.serving() || !QCoreApplication::instance())
        return;
    const session::exchange::CardExchange* exchange = t_.cardExchange();
    const int ms = exchange ? exchange->waitLimitMs : kLoadWaitMs;
    // The context object is a member, so Qt drops the callback when this object is destroyed and
    // `this` cannot dangle.
    QTimer::singleShot(ms, &timerContext_, [this, generation] {
        if (generation == generation_)
            expire();
    });
}

void LoadWait::expire()
{
    const DealerState& state = t_.state();
    if (state.StartingIndex < 0 || state.DealerActive || !t_.serving())
        return;
    for (int i = 0; i < state.seatCount(); ++i) {
        if (!t_.isPresent(i) || t_.state().DealerLoaded.value(i))
            continue;
        t_.log(QStringLiteral("Seat %1 did not report the game loaded in time: it counts as loaded without it").arg(i));
        t_.execute(session::proto::MessageBuilder(u"DEALER").number(u"SP", i).word(u"DC", u"DEALERLOADED").toString());
    }
}

} // namespace tavik::dealer
