#pragma once

// A whole table for tests: a real model, core and dispatcher over a recording view, fake links
// and a recording dealer. Texts render as the id followed by the arguments.

#include "session/dispatch/TableStack.h"
#include "session/testing/FakeSessionLinks.h"
#include "session/testing/RecordingDealer.h"
#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/testing/ScriptedRng.h"
#include "session/model/TableState.h"
#include "session/testing/RecordingView.h"
#include "session/apply/TableTexts.h"

#include "foundation/ScreenScale.h"
#include "foundation/TableServices.h"
#include "foundation/Texts.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/features/FeatureFlags.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>

#include <initializer_list>

namespace tavik::session::testing {

struct SentText {
    int id = 0;
    int target = 0;
    QStringList args;
};

// DealerT is the dealer behind the seam: the recording one, or a real dealer that is bound to
// the core once the stack stands (it has bind(core, links)).
template <typename DealerT>
class BasicTableHarness {
public:
    foundation::ScreenScale screen;
    model::MemoryCardInfoProvider traits;
    model::ScriptedRng rng;
    model::TableState table{screen, traits, rng};
    view::RecordingView view;
    links::FakeSessionLinks links;
    DealerT dealer;
    foundation::PlainTexts plain;
    QList<SentText> sentTexts;
    apply::PlainTableTexts texts{plain, [this](foundation::TextId id, int target, const QStringList& args) {
                                     sentTexts.append({id.value, target, args});
                                 }};
    foundation::FeatureFlags flags;
    platform::Clock clock;
    QStringList log;
    foundation::NullTableServices nullServices{foundation::LogLine()};
    foundation::CardInfoCache records{nullServices};
    dispatch::TableStack stack{{table, view, view, links, dealer, texts, plain, flags, clock,
                                [this](const QString& line) { log.append(line); }, &records, nullptr}};

    BasicTableHarness()
    {
        clock.freeze(QDateTime::fromSecsSinceEpoch(1'800'000'000), 0);
        flags.extendTo(32);
        if constexpr (requires { dealer.bind(stack.core, links); })
            dealer.bind(stack.core, links);
    }

    bool run(const QString& text, proto::Origin origin = std::nullopt) { return stack.execute(text, origin); }
    apply::TableCore& core() { return stack.core; }

    // Player seats 0 .. n-1 named "Player k"; LocalSeat 0.
    void seats(int n)
    {
        for (int s = 0; s < n; ++s) {
            model::PlayerSeat* p = table.LoadPlayer(s);
            p->Name = QStringLiteral("Player %1").arg(s + 1);
        }
        table.LocalSeat = 0;
    }
    // A card record and a card of that number, in no zone.
    std::shared_ptr<model::Card> card(qint32 number, qint32 id, qint16 owner, const QString& title = QString())
    {
        foundation::CardInfo info;
        info.CardID = id;
        info.CardTitle = title.isEmpty() ? QStringLiteral("Card %1").arg(id) : title;
        info.CastingCost = QStringLiteral("1G");
        records.CacheCardInfo(info);
        auto c = std::make_shared<model::Card>(id, number, owner);
        c->Controller = owner;
        table.Cards.Add(c);
        return c;
    }
    // Cards numbered from `first`, ids 1000 + number, owned by the seat, into a zone top first.
    void fill(qint16 seat, view::ZoneKind kind, std::initializer_list<qint32> numbers)
    {
        auto zone = core().zone(seat, kind);
        for (qint32 n : numbers) {
            auto c = table.GetCardByNumber(n);
            if (!c)
                c = card(n, 1000 + n, seat);
            zone->AddCard(c);
        }
    }
    QList<qint32> numbers(qint16 seat, view::ZoneKind kind)
    {
        QList<qint32> out;
        for (const auto& c : core().zone(seat, kind)->Cards())
            out.append(c->GetCardNumber());
        return out;
    }
    // Hosting with authenticated connections.
    void host(std::initializer_list<int> connections)
    {
        links.isServing = true;
        for (int c : connections)
            links.addConnection(c);
    }
};

using TableHarness = BasicTableHarness<links::RecordingDealer>;

} // namespace tavik::session::testing
