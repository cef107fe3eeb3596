#pragma once

// A table for the keyboard shortcuts: the zone fixture's real model, core and dispatcher with the
// card, zone, player menu and life actions over it, run through the key map as the window runs
// them; every message the entries send, and the window actions asked for.

#include "table/core/CardActions.h"
#include "table/core/KeyMap.h"
#include "table/core/PlayerActions.h"
#include "table/core/PlayerMenuActions.h"

#include "session/model/Rng.h"
#include "session/net/SessionNet.h"

#include "foundation/random/Mt19937.h"

#include "ZoneFixture.h"

namespace tavik::table::core::tests {

struct KeyFixture {
    ZoneFixture z;
    session::testing::BasicTableHarness<DeckDealer>& h = z.h;
    QStringList& sent = z.sent;
    // Window actions, cancelled connections and redrawn borders, in order.
    QStringList calls;
    bool connecting = false;
    qint32 hoverCard = 0;
    TableUiState ui;
    std::function<void(const QString&)> execute = [this](const QString& m) {
        sent.append(m);
        h.run(m);
    };
    CardActions cards{{h.core(), execute, z.prompts, [] { return 0; }}, ui.menus[QStringLiteral("card")]};
    TableDisplaySettings defaults;
    session::net::OwnRecord own;
    PlayerMenuActions player{{h.core(), execute, z.prompts, defaults, own, [](const QString&, const QString&) {},
                              [this](qint16 seat) { z.actions.ShuffleLibrary(seat); }, [](qint16) {}, [](qint16) {},
                              [](qint32 c) { return c; }},
                             ui.menus[QStringLiteral("player")]};
    foundation::Mt19937 generator{7};
    session::model::Mt19937Rng rng{generator};
    PlayerActions life{{h.core(), execute, z.prompts, rng, [] { return 0; },
                        [](const QList<SeatChoice>&, QPoint, bool) { return qint16(-1); }}};
    ZoneActions zone{{h.core(), execute, z.prompts, z.random, [this] { return z.options; }}, ui.menus[QStringLiteral("deck")]};

    explicit KeyFixture(int seats = 2) : z(seats) {}

    // Card n (id 1000 + n) of the owner in play, controlled by `controller`.
    std::shared_ptr<session::model::Card> play(qint32 n, qint16 owner, qint16 controller)
    {
        auto c = h.card(n, 1000 + n, owner);
        h.core().PlayPush(c, 100, 200, 0, controller);
        c->Controller = controller;
        return c;
    }
    // The local user watches from spectator seat 0 instead of holding seat 0.
    void spectate()
    {
        h.table.LocalSeat = session::model::kNoLocalSeat;
        h.table.LocalSpectatorSeat = 0;
    }
    KeyAction map(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        return keyAction(key, mods, keyContext(h.core(), hoverCard, connecting));
    }
    // Maps the key and runs what it gives, as the window does.
    KeyAction press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const KeyAction a = map(key, mods);
        runKeyAction(a, {h.core(), [this](const QString& kind) -> MenuRegister& { return ui.menus[kind]; },
                         [this](const QString& name) { return cards.trigger(name); },
                         [this](const QString& name) { return runZoneEntry(zone, name); },
                         [this](const QString& name) { return player.trigger(name); },
                         [this](qint16 seat, qint64 delta) { life.stepLife(seat, delta); },
                         [this](const QString& name) { calls.append(name); },
                         [this] { calls.append(QStringLiteral("connectStop")); },
                         [this](qint32 n) { calls.append(QStringLiteral("redraw %1").arg(n)); }});
        return a;
    }
};

} // namespace tavik::table::core::tests
