#pragma once

// A table for player menu tests: the zone fixture's real model, core and dispatcher, the player
// menu's actions over it with the zone actions' library shuffle, the local user's record, the
// stored settings and the session calls.

#include "table/core/PlayerMenuActions.h"
#include "table/core/PlayerMenuModel.h"

#include "session/net/SessionNet.h"

#include "ZoneFixture.h"

#include <QMap>

namespace tavik::table::core::tests {

struct PlayerMenuFixture {
    ZoneFixture z;
    session::testing::BasicTableHarness<DeckDealer>& h = z.h;
    TableDisplaySettings defaults;
    session::net::OwnRecord own;
    QMap<QString, QString> stored;
    QStringList calls;     // kick and spectator calls
    qint32 picked = -1;    // the colour chooser's answer; -1: cancelled
    MenuRegister reg;
    PlayerMenuActions actions{{h.core(), [this](const QString& m) {
                                   z.sent.append(m);
                                   h.run(m);
                               },
                               z.prompts, defaults, own,
                               [this](const QString& name, const QString& value) { stored.insert(name, value); },
                               [this](qint16 seat) { z.actions.ShuffleLibrary(seat); },
                               [this](qint16 seat) { calls.append(QStringLiteral("kick %1").arg(seat)); },
                               [this](qint16 seat) { calls.append(QStringLiteral("spectator %1").arg(seat)); },
                               [this](qint32 start) { return picked < 0 ? start : picked; }},
                              reg};
    PlayerMenuState menu = initialPlayerMenu(h.texts);

    // Player seats 0 .. n-1, local seat 0, features 14 and 15 as given.
    explicit PlayerMenuFixture(int seats = 2, bool f14 = false, bool f15 = false) : z(seats, false, f14, f15) {}

    QStringList& sent() { return z.sent; }
    const PlayerMenuState& open(qint16 seat, bool hosting = false)
    {
        menu = buildPlayerMenu(playerMenuSnapshot(h.core(), seat, hosting), menu, h.texts);
        reg = menu.reg;
        return menu;
    }
};

} // namespace tavik::table::core::tests
