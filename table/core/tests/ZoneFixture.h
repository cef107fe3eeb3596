#pragma once

// A table for zone menu tests: the session's real model, core and dispatcher (the harness of the
// session tests), a dealer with decks, scripted prompts, and every message the zone entries send.

#include "table/core/ZoneActions.h"
#include "table/core/ZoneMenuModel.h"

#include "session/tests/TableHarness.h"

#include "foundation/random/SecondaryRandom.h"

#include <QStringList>

#include <deque>

namespace tavik::table::core::tests {

// A dealer whose decks the menu reads; its shuffles are recorded.
class DeckDealer final : public session::links::Dealer {
public:
    QList<std::shared_ptr<session::model::Zone>> decks;
    QStringList calls;
    void DealerExecute(const session::proto::MessageFields*, session::proto::Origin) override {}
    qint16 InitialCardState() const override { return 0; }
    QString GameInfo(const QString& key) const override
    {
        return key == u"DRAWTARGET" ? QStringLiteral("GRAVEYARD") : QString();
    }
    void DealerReset() override {}
    int DealerDeckCount() const override { return int(decks.size()); }
    std::shared_ptr<const session::model::Zone> DealerDeck(int deck) const override { return decks.value(deck); }
    void ShuffleDealerDeck(int deck) override { calls.append(QStringLiteral("shuffle %1").arg(deck)); }
    void ShuffleDealerDeckOnce(int deck, int kind) override { calls.append(QStringLiteral("once %1 %2").arg(deck).arg(kind)); }
};

// Answers questions from a list; records what was asked.
class ScriptedZonePrompts final : public ZonePrompts {
public:
    std::deque<std::optional<QString>> answers; // none: Cancel
    QStringList asked;
    void askYesNo(const QString& title, const QString& text, std::function<void(bool)> answer) override
    {
        asked.append(title + QLatin1Char('|') + text);
        const auto a = next();
        answer(a && *a == u"Yes");
    }
    void askOkCancel(const QString& title, const QString& text, std::function<void(bool)> answer) override
    {
        asked.append(title + QLatin1Char('|') + text);
        const auto a = next();
        answer(a && *a == u"OK");
    }
    void askText(const QString& title, const QString& prompt, const QString& defaultText,
                 std::function<void(std::optional<QString>)> answer) override
    {
        asked.append(title + QLatin1Char('|') + prompt + QLatin1Char('|') + defaultText);
        answer(next());
    }

private:
    std::optional<QString> next()
    {
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct ZoneFixture {
    session::testing::BasicTableHarness<DeckDealer> h;
    ScriptedZonePrompts prompts;
    foundation::SecondaryRandom random{42};
    session::model::ShuffleOptions options;
    QStringList sent;
    MenuRegister reg;
    ZoneActions actions{{h.core(), [this](const QString& m) {
                             sent.append(m);
                             h.run(m);
                         },
                         prompts, random, [this] { return options; }},
                        reg};
    ZoneMenuState menu = initialZoneMenu(h.texts);

    // Seats 0 .. n-1, local seat 0, every seat present; features 12, 14 and 15 as given.
    explicit ZoneFixture(int seats = 2, bool f12 = false, bool f14 = false, bool f15 = false)
    {
        h.seats(seats);
        h.flags.set(12, f12);
        h.flags.set(14, f14);
        h.flags.set(15, f15);
        for (int i = 0; i < 20000; ++i)
            h.rng.push(i % 2); // a draw equal to the position is drawn again
    }
    void features(bool f12, bool f14, bool f15)
    {
        h.flags.set(12, f12);
        h.flags.set(14, f14);
        h.flags.set(15, f15);
    }
    // Cards numbered first .. first + n - 1 into a seat's zone (hands through the core, so the
    // hand list follows).
    void put(qint16 seat, session::view::ZoneKind kind, qint32 first, int n)
    {
        for (qint32 k = first; k < first + n; ++k) {
            auto c = h.card(k, 1000 + k, seat);
            if (kind == session::view::ZoneKind::Hand)
                h.core().HandPush(seat, c, true, 0);
            else
                h.core().zone(seat, kind)->AddCard(c);
        }
    }
    qint32 count(qint16 seat, session::view::ZoneKind kind) { return h.core().zone(seat, kind)->GetCount(); }
    const ZoneMenuState& open(qint16 seatOrDeck, const QString& word)
    {
        menu = buildZoneMenu(zoneMenuSnapshot(h.core(), seatOrDeck, word, false), menu, h.texts);
        if (menu.shown)
            reg = menu.reg;
        return menu;
    }
};

} // namespace tavik::table::core::tests
