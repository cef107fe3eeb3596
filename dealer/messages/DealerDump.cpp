/*
 * Turns a DealerState into text lines that start with "dealer", reading the state and changing
 * nothing. The small formatters at the top render numbers, flags, card lists, maps and lists; the
 * two public functions join their results into lines. The split follows where a value comes from:
 * one function takes what the messages set alike everywhere, the other what depends on this
 * machine's clock or window. Line order is fixed and collections are walked in their own order, so
 * a change of order inside a deck shows up as a changed line.
 */
#include "dealer/messages/DealerDump.h"

#include "dealer/state/DealerState.h"

#include "session/dump/TableDump.h"

namespace tavik::dealer {

using session::dump::quoted;

namespace {

// Takes the widest signed type so that the narrower seat, count and colour fields convert without
// loss; a seat of -1 prints as "-1".
QString num(qint64 v)
{
    return QString::number(v);
}

QString flag(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// Card numbers in the order the zone holds them: cards 12, 7 and 30 give "12,7,30", and the same
// cards after a shuffle give another text. An empty zone gives an empty string.
QString cards(const session::model::Zone& z)
{
    QStringList out;
    for (const auto& c : z.Cards())
        out << num(c->GetCardNumber());
    return out.join(QLatin1Char(','));
}

// Quotes the keys itself but leaves the value to show, so a caller with string values has to pass
// a callback that quotes them. An empty map gives "[]".
template <typename V, typename F>
QString entries(const OrderedMap<V>& map, F show)
{
    QStringList out;
    for (const QString& key : map.keys())
        out << quoted(key) + QLatin1Char('=') + show(map.value(key));
    return QLatin1Char('[') + out.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Writes no index, so a reader finds a seat in the per-seat lists by position: the third entry
// belongs to seat 2.
template <typename T, typename F>
QString list(const QList<T>& values, F show)
{
    QStringList out;
    for (const T& v : values)
        out << show(v);
    return QLatin1Char('[') + out.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

QStringList dumpDealerShared(const DealerState& s)
{
    QStringList out;
    out << QStringLiteral("dealer gameinfo ") + entries(s.GameInfo, [](const QString& v) { return quoted(v); });
    out << QStringLiteral("dealer cardvalues ") + entries(s.CardValues, [](const QString& v) { return quoted(v); });
    out << QStringLiteral("dealer gamestates ") + entries(s.GameStates, [](qint32 v) { return num(v); });
    out << QStringLiteral("dealer cardstates ") + entries(s.CardStates, [](qint32 v) { return num(v); });
    // A key whose deck pointer is null still gets its line, with the same empty card list as a
    // deck without cards.
    for (const QString& key : s.DraftDecks.keys()) {
        const auto deck = s.DraftDecks.value(key);
        out << QStringLiteral("dealer draftdeck %1 cards=[%2]").arg(quoted(key), deck ? cards(*deck) : QString());
    }
    // The seat count bounds the index, and each seat up to it must have a deck, since the pointer
    // is dereferenced without a test.
    for (int i = 0; i < s.seatCount(); ++i) {
        const auto& d = *s.DealerDecks[static_cast<std::size_t>(i)];
        // All seven values go into one arg call, which fills the places in a single pass. Chained
        // calls would treat a "%3" inside a deck name as a place to fill.
        out << QStringLiteral("dealer deck %1 name=%2 visible=%3 reveal=%4 control=%5 draw=%6 cards=[%7]")
                   .arg(num(i), quoted(d.GetName()), num(d.Visible), num(d.RevealTo), num(d.ControlTo), num(d.DrawTo),
                        cards(d));
    }
    out << QStringLiteral("dealer playerstates ") + list(s.PlayerStates, [](const QString& v) { return quoted(v); });
    out << QStringLiteral("dealer deckcounts ") + list(s.DeckCounts, [](qint32 v) { return num(v); });
    out << QStringLiteral("dealer setcounts ") + list(s.SetCounts, [](qint32 v) { return num(v); });
    out << QStringLiteral("dealer loaded ") + list(s.DealerLoaded, [](bool v) { return flag(v); });
    out << QStringLiteral("dealer state=%1 game=%2 owner=%3 active=%4 drafting=%5 unofficial=%6 checkcards=%7 initial=%8")
               .arg(num(s.DealerStateValue), num(s.GameState), num(s.StartingIndex), flag(s.DealerActive),
                    flag(s.Drafting), flag(s.Unofficial), flag(s.CheckCards), num(s.InitialCardState));
    out << QStringLiteral("dealer lock=%1 hidestates=%2 noautokick=%3 round=%4 checksum=%5 name=%6")
               .arg(flag(s.LockDealer), flag(s.HideStateMenu), flag(s.DisableAutoKick), num(s.DraftRound),
                    quoted(s.Checksum), quoted(s.GameName));
    const DealerPanelModel& p = s.panel;
    // The tenth value is appended with + after the nine numbered places. Since + binds tighter
    // than <<, both pieces form one line of the dump and not two.
    out << QStringLiteral("dealer panel shown=%1 width=%2 height=%3 color=%4 name=%5 time=%6 decks=%7 deal=%8 draw=%9")
               .arg(flag(p.visible), num(p.width), num(p.height), num(p.color), quoted(p.dealerName), quoted(p.timeLife),
                    num(p.decksShown), flag(p.dealItem), quoted(p.drawCaption))
            + QStringLiteral(" drawtag=") + quoted(p.drawTag);
    for (int i = 0; i < p.decks.size(); ++i)
        out << QStringLiteral("dealer pile %1 name=%2 count=%3 color=%4")
                   .arg(num(i), quoted(p.decks[i].name), num(p.decks[i].count), num(p.decks[i].labelColor));
    out << QStringLiteral("dealer statemenu ")
            + list(p.stateMenu, [](const StateMenuEntry& e) { return quoted(e.caption) + QLatin1Char(':') + quoted(e.tag); });
    return out;
}

QStringList dumpDealerLocal(const DealerState& s)
{
    QStringList out{QStringLiteral("dealer timer start=%1 interval=%2 enabled=%3 lastseconds=%4")
                        .arg(num(s.TimerStart), num(s.TimerInterval), num(s.TimerEnabled), num(s.LastTimerSeconds)),
                    QStringLiteral("dealer playervalues ") + list(s.PlayerValues, [](qint32 v) { return num(v); }),
                    QStringLiteral("dealer packs booster=%1 starter=%2").arg(quoted(s.DBoosterPacks), quoted(s.DStarterPacks))};
    // The lists of this machine's last proposal or start, once there was one.
    if (!s.starterDecks.isEmpty() || !s.BoosterPacks.isEmpty())
        out << QStringLiteral("dealer lists starter=%1 booster=%2").arg(quoted(s.starterDecks), quoted(s.BoosterPacks));
    // The panel's corner is kept out of the shared lines because a reset computes it from the size
    // of this machine's play area.
    out << QStringLiteral("dealer panel left=%1 top=%2").arg(num(s.panel.left), num(s.panel.top));
    return out;
}

} // namespace tavik::dealer
