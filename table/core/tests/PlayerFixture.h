#pragma once

// A table for the player controls: the session's real model, core and dispatcher, a seeded
// program generator, scripted prompts and picker, and every message that reaches the dispatcher
// (the controls' own and those the list rules and appliers hand on), numbered texts as the
// language texts send them.

#include "table/core/PlayerActions.h"

#include "ZoneFixture.h"

#include "session/model/Rng.h"
#include "session/testing/ExecuteStandIn.h"

#include "foundation/random/Mt19937.h"

namespace tavik::table::core::tests {

struct PlayerFixture {
    session::testing::TableHarness h;
    ScriptedZonePrompts prompts;
    foundation::Mt19937 generator{20260101};
    session::model::Mt19937Rng rng{generator};
    QStringList sent;
    // Card numbers the host hands out, one per request; none left: 0.
    QList<qint32> numbers;
    // What the picker was offered and where; what it answers.
    QList<QList<SeatChoice>> offered;
    QPoint pickedAt;
    bool keptInside = false;
    qint16 chosen = -1;
    PlayerActions actions{{h.core(), [this](const QString& m) { h.core().execute(m, std::nullopt); }, prompts, rng,
                           [this] { return numbers.isEmpty() ? 0 : numbers.takeFirst(); },
                           [this](const QList<SeatChoice>& seats, QPoint at, bool keep) {
                               offered.append(seats);
                               pickedAt = at;
                               keptInside = keep;
                               return chosen;
                           },
                           [] { return QSize(1125, 1575); }}};

    // Player seats 0 .. n-1, local seat 0; feature 4 (numbered texts) as given.
    explicit PlayerFixture(int seats = 2, bool numbered = false)
    {
        h.seats(seats);
        h.flags.set(4, numbered);
        session::testing::ExecuteStandIn::bind(h.core(), [this](const QString& m, session::proto::Origin o) {
            sent.append(m);
            return h.stack.dispatcher.execute(m, o);
        });
        h.texts.setSender([this](foundation::TextId id, int target, const QStringList& args) {
            QString line = QStringLiteral("=H;T=") + QChar(0x00B7) + QString::number(id.value) + QLatin1Char(':')
                + (target == session::apply::TableTexts::kSender ? QStringLiteral("<CLI>") : QString::number(target));
            for (const QString& a : args)
                line += QLatin1Char(':') + a;
            h.core().execute(line, std::nullopt);
        });
    }
    session::model::PlayerSeat& seat(qint16 s) { return *h.table.Player(s); }
};

} // namespace tavik::table::core::tests
