#pragma once

// A table for card menu tests: the session's real model, core and dispatcher, a recording dealer,
// scripted prompts, and every message the card entries send.

#include "table/core/CardActions.h"
#include "table/core/CardMenuModel.h"

#include "ZoneFixture.h"

namespace tavik::table::core::tests {

struct CardFixture {
    session::testing::TableHarness h;
    ScriptedZonePrompts prompts;
    QStringList sent;
    QStringList logged;
    qint32 newNumber = 0; // what the host hands out for a clone
    MenuRegister reg;
    CardActions actions{{h.core(),
                         [this](const QString& m) {
                             sent.append(m);
                             h.run(m);
                         },
                         prompts, [this] { return newNumber; }, {}, {}, {},
                         [this](const QString& line) { logged.append(line); }},
                        reg};
    CardMenuState menu = initialCardMenu(h.texts);

    // Player seats 0 .. n-1, local seat 0.
    explicit CardFixture(int seats = 2) { h.seats(seats); }

    // Card n (id 1000 + n) of the owner in play with its top-left at (left, top), controlled by
    // `controller`; LastPlayedCard stays 0.
    std::shared_ptr<session::model::Card> play(qint32 n, qint16 owner, qint16 controller, bool selected = false,
                                               qint32 left = 100, qint32 top = 200)
    {
        auto c = h.card(n, 1000 + n, owner);
        h.core().PlayPush(c, left, top, 0, controller);
        c->Left = left;
        c->Top = top;
        c->Controller = controller;
        h.table.LastPlayedCard = 0;
        c->Selected = selected;
        return c;
    }
    const CardMenuState& open(qint32 n)
    {
        menu = buildCardMenu(*cardMenuSnapshot(h.core(), n), menu);
        reg = menu.reg;
        return menu;
    }
};

} // namespace tavik::table::core::tests
