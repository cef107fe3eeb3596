#pragma once

// A table with the real dealer behind the seam: model, core, dispatcher, recording view and
// fake links, a recording program, the dealer reset as the table window does when it loads.

#include "RecordingProgram.h"

#include "dealer/messages/DealerEngine.h"

#include "session/tests/TableHarness.h"

namespace tavik::dealer::testing {

class DealerHarness : public session::testing::BasicTableHarness<DealerEngine> {
public:
    // Player seats 0 .. seats-1 ("Player k"), LocalSeat 0, a reset dealer.
    RecordingProgram program;

    explicit DealerHarness(int seats = 3)
    {
        dealer.attachProgram(&program);
        this->seats(seats);
        dealer.DealerReset();
    }
    DealerState& st() { return dealer.state(); }

    // Cards numbered as given (ids 1000 + number) on dealer deck i, top first.
    void deal(int deck, std::initializer_list<qint32> numbers)
    {
        for (qint32 n : numbers) {
            auto c = table.GetCardByNumber(n);
            if (!c)
                c = card(n, 1000 + n, -1);
            st().dealerDeck(deck)->AddCard(c);
        }
    }
    QList<qint32> deckNumbers(int deck)
    {
        QList<qint32> out;
        for (const auto& c : st().dealerDeck(deck)->Cards())
            out.append(c->GetCardNumber());
        return out;
    }
    QStringList lines() const
    {
        QStringList out;
        for (const auto& l : view.lines)
            out << l.text;
        return out;
    }
    // The messages handed on to the dispatcher by the dealer: on a lone table they are applied
    // and, hosted, sent to every connection; the host's record of sends shows them.
    QStringList sentOnce() const
    {
        QStringList out;
        for (const auto& s : links.sent)
            if (s.first == 1)
                out << s.second;
        return out;
    }
};

} // namespace tavik::dealer::testing
