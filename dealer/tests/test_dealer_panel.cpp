// The dealer panel without widgets: the decks a count shows and the height that follows, the deck
// under a point, the labels, the routing of the mouse to the panel's events, who may draw, the
// dealer menu, the handlers' messages, the games of the GAME menu and MOVEDEALER.

#include "DealerHarness.h"

#include "dealer/panel/GameEntries.h"
#include "dealer/panel/PanelLayout.h"
#include "dealer/panel/PanelMouse.h"
#include "dealer/panel/PanelRules.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::dealer::panel;
using dealer::testing::DealerHarness;

namespace {

// Builds the flags of a panel that shows its first n decks. The braces set each flag to false
// first, so decks from n on count as hidden. The index is unchecked, so n must not exceed the
// array's size.
DeckFlags shown(int n)
{
    DeckFlags f{};
    for (int i = 0; i < n; ++i)
        f[static_cast<std::size_t>(i)] = true;
    return f;
}

} // namespace

TEST(DealerPanelLayout, DeckCountShowsDecksAndSetsTheHeight)
{
    // Decks stand two to a row, and row tops lie 1740 twips apart: 540, 2280, 4020, 5760, 7500.
    // The height is the top of the last row in use, plus a picture's 1575, plus a margin of 30.
    // Three decks open the second row, giving 2280 + 1575 + 30 = 3885. Twelve decks still end at
    // the fifth row, and no more than ten entries change.
    const struct {
        int n, seats;
        int shownCount, height, changes;
    } cases[] = {
        {10, 6, 6, 4020 + 1575 + 30, 6}, // clamped to the seats: the row of decks 4-5
        {0, 6, 0, 540 - 30, 6},          // only the header
        {1, 6, 1, 540 + 1575 + 30, 6},    {2, 6, 2, 540 + 1575 + 30, 6},    {3, 6, 3, 2280 + 1575 + 30, 6},
        {8, 10, 8, 5760 + 1575 + 30, 10}, {9, 10, 9, 7500 + 1575 + 30, 10}, {12, 12, 12, 7500 + 1575 + 30, 10},
    };
    for (const auto& c : cases) {
        const auto l = deckCountLayout(c.n, c.seats);
        ASSERT_TRUE(l) << c.n;
        EXPECT_EQ(l->shown, c.shownCount) << c.n;
        EXPECT_EQ(l->height, c.height) << c.n;
        EXPECT_EQ(l->changes, c.changes) << c.n;
        // Only the first `changes` entries are compared. With 12 seats the loop stops at 10,
        // although `shown` stays 12.
        for (int i = 0; i < l->changes; ++i)
            EXPECT_EQ(l->visible[static_cast<std::size_t>(i)], i < c.shownCount) << c.n << " deck " << i;
    }
    EXPECT_FALSE(deckCountLayout(-1, 6)) << "a negative count changes nothing";
}

TEST(DealerPanelLayout, OverDeckIncludesEdgesAndSeesOnlyVisibleDecks)
{
    // Deck 1 spans x 1200 to 2325 and y 540 to 2115. A point at x 2325 still hits it, where
    // QRect::contains would treat left + width as outside.
    const struct {
        QPoint at;
        int shownCount;
        int deck;
    } cases[] = {
        {{1200 + 1125, 540 + 100}, 2, 1},  // the right edge of deck 1
        {{1200 + 1125, 540 + 100}, 1, -1}, // deck 1 hidden
        {{60, 2280}, 4, 2},                // deck 2's corner
        {{60, 2280 + 1575}, 4, 2},         // its bottom edge
        {{1190, 1000}, 2, -1},             // between decks 0 and 1
        {{100, 100}, 10, -1},              // the header
    };
    for (const auto& c : cases)
        EXPECT_EQ(overDeck(c.at, shown(c.shownCount)), c.deck) << c.at.x() << "," << c.at.y();
}

TEST(DealerPanelLayout, DesignToPixelsAndBack)
{
    // At scale 1 a pixel is 15 twips: 1200/15 = 80, 540/15 = 36, 1125/15 = 75 and 1575/15 = 105.
    EXPECT_EQ(toPixels(deckRect(1), 1.0), QRect(80, 36, 75, 105));
    EXPECT_EQ(toPixels(deckRect(1), 0.5), QRect(40, 18, 38, 52)); // 37.5 and 52.5 to even
    // The way back divides by the scale before multiplying by 15: 40 / 0.5 * 15 = 1200 and 18 /
    // 0.5 * 15 = 540.
    EXPECT_EQ(toTwips(QPoint(40, 18), 0.5), QPoint(1200, 540));
    // A label begins 180 twips above its deck's picture, so it shares the picture's left edge but
    // not its top.
    EXPECT_EQ(deckLabelRect(3).topLeft(), QPoint(1200, 2280 - 180));
}

TEST(DealerPanelLayout, LabelsTakeTheDisplayNameOnce)
{
    // One object serves all the calls below, so their order matters: each result depends on the
    // names and counts stored before it. The last argument, 5, is the highest seat index allowed.
    DeckLabels labels;
    EXPECT_EQ(labels.setCount(3, 12, QStringLiteral("Stock"), 5), QStringLiteral("Stock 12"));
    EXPECT_EQ(labels.setCount(3, 11, QStringLiteral("Other"), 5), QStringLiteral("Stock 11")) << "stored once";
    // A name set before any count shows a count of 0.
    EXPECT_EQ(labels.setName(5, QStringLiteral("A"), 5), QStringLiteral("A 0"));
    EXPECT_EQ(labels.setName(2, QStringLiteral("B"), 5), QStringLiteral("B 0"));
    // The name stored by the earlier setName wins over the "Deck" passed here, and only the count
    // changes.
    EXPECT_EQ(labels.setCount(5, 7, QStringLiteral("Deck"), 5), QStringLiteral("A 7"));
    EXPECT_FALSE(labels.setCount(6, 1, QStringLiteral("Deck"), 5)) << "above the highest seat";
    EXPECT_FALSE(labels.setName(6, QStringLiteral("C"), 5));
    // Both <COUNT> marks are replaced, not just the first.
    EXPECT_EQ(deckLabel(QStringLiteral("<COUNT>: <NAME> (<COUNT>)"), QStringLiteral("Draw"), 40),
              QStringLiteral("40: Draw (40)"));
}

// A press on a label, the time or the name resolves through the deck under the point.
TEST(DealerPanelMouse, PartsRouteToThePanelsEvents)
{
    using E = PanelEvent;
    using P = PanelPart;
    // Decks 0 to 3 are visible. Only presses take these flags, because a press has to find the
    // deck under the point.
    const DeckFlags four = shown(4);
    // Each act passes a point relative to the part's own corner, while the expected point is
    // relative to the panel. The middle value of a Routed is the deck index, or -1 when no deck is
    // concerned.
    const struct {
        const char* what;
        std::function<Routed(PanelMouse&)> act;
        Routed expected;
    } cases[] = {
        {"press on a deck",
         [&](PanelMouse& m) {
             // Deck 3's picture starts at 1200, 2280, so the local point 10, 20 becomes 1210,
             // 2300.
             return m.press(P::Deck, 3, {10, 20}, four);
         },
         {{E::DeckMouseDown}, 3, {1210, 2300}}},
        {"press on the dealer name",
         [&](PanelMouse& m) {
             // The name's corner is 1080, 60. The shifted point lies in the header above all
             // decks, so the press goes to the panel itself.
             return m.press(P::Name, -1, {5, 5}, four);
         },
         {{E::MouseDown}, -1, {1085, 65}}},
        {"press on a deck label",
         [&](PanelMouse& m) {
             // Label 2 starts at 60, 2100, so this point is at y 2200. Deck 0's picture ends at
             // 540 + 1575 = 2115, which leaves no deck under it.
             return m.press(P::DeckLabel, 2, {0, 100}, four);
         },
         {{E::MouseDown}, -1, {60, 2200}}},
        // Deck 2's label reaches 15 twips into deck 0's picture.
        {"press on a label's top, over the deck above",
         [&](PanelMouse& m) {
             return m.press(P::DeckLabel, 2, {0, 0}, four);
         },
         {{E::DeckMouseDown}, 0, {60, 2100}}},
        {"press on the time",
         [&](PanelMouse& m) {
             return m.press(P::Time, -1, {0, 0}, four);
         },
         {{E::MouseDown}, -1, {60, 60}}},
        {"press on the background",
         [&](PanelMouse& m) {
             return m.press(P::Surface, -1, {700, 900}, four);
         },
         {{E::MouseDown}, -1, {700, 900}}},
        {"move over a deck",
         [&](PanelMouse& m) {
             return m.move(P::Deck, 1, {0, 0});
         },
         {{E::DeckMouseMove}, 1, {1200, 540}}},
        {"move over the background after a deck press",
         [&](PanelMouse& m) {
             // The press is remembered: the following move over the background is still reported
             // as a move of deck 0, but with the background's own point.
             m.press(P::Deck, 0, {}, four);
             return m.move(P::Surface, -1, {5, 5});
         },
         {{E::DeckMouseMove}, 0, {5, 5}}},
        {"move over the background",
         [&](PanelMouse& m) {
             return m.move(P::Surface, -1, {5, 5});
         },
         {{E::MouseMove}, -1, {5, 5}}},
        {"release on the background",
         [&](PanelMouse& m) {
             // A background release raises two events, and their order is part of the comparison:
             // MUp comes before MouseUp.
             return m.release(P::Surface, -1, {5, 5});
         },
         {{E::MUp, E::MouseUp}, -1, {5, 5}}},
        {"release on a deck only marks it",
         [&](PanelMouse& m) { return m.release(P::Deck, 2, {}); },
         {{}, 2, {60, 2280}}},
        {"double click on a deck",
         [&](PanelMouse& m) { return m.doubleClick(P::Deck, 1, {}); },
         {{E::DeckDoubleClick}, 1, {1200, 540}}},
        {"double click on the background",
         [&](PanelMouse& m) { return m.doubleClick(P::Surface, -1, {}); },
         {{E::DblClick}, -1, {}}},
        {"double click on the name does nothing",
         [&](PanelMouse& m) { return m.doubleClick(P::Name, -1, {}); },
         {{}, -1, {1080, 60}}},
    };
    for (const auto& c : cases) {
        // Every case needs a new PanelMouse. A deck press left over from an earlier case would
        // turn a plain background move into a DeckMouseMove.
        PanelMouse m;
        EXPECT_EQ(c.act(m), c.expected) << c.what;
    }
}

namespace {

// Seats 0 .. 2, local seat 0; dealer deck 1 holds cards 1 and 2.
struct PanelRulesFixture {
    DealerHarness h;
    PanelRulesFixture()
    {
        h.deal(1, {1, 2});
        // The starter is written as kind, name and index. It fits the user at seat 0 named Player
        // 1, who is the one offered the deal.
        h.st().GameInfo.insert(QStringLiteral("GAMESTARTER"), QStringLiteral("PLAYER:Player 1:0"));
        // The menu is emptied so that its content depends only on the two entries added next.
        // DealerMenuByUser then finds three states, the third being an empty entry.
        h.st().panel.stateMenu.clear();
        h.st().panel.addStateEntry(QStringLiteral("Start"), QStringLiteral("START:32"));
        h.st().panel.addStateEntry(QStringLiteral("Pass"), QStringLiteral("PASS:128"));
    }
    session::model::Zone& deck(int i) { return *h.st().dealerDeck(i); }
};

} // namespace

TEST(DealerPanelRules, WhoMayDrawAndTheDrawMessages)
{
    // One fitting field is enough: seat 0 may draw if either DrawTo or ControlTo is 0 or -1. In
    // the row 2/1 both name other seats, and -2 in both fields admits seat 0 by neither.
    const struct {
        qint16 drawTo, controlTo;
        bool may;
    } cases[] = {{0, 2, true}, {2, 0, true}, {-1, 2, true}, {2, -1, true}, {2, 1, false}, {-2, -2, false}};
    // The three functions must agree on each pair of fields, so that a deck which can be dragged
    // can also be double clicked.
    for (const auto& c : cases) {
        PanelRulesFixture f;
        f.deck(1).DrawTo = c.drawTo;
        f.deck(1).ControlTo = c.controlTo;
        EXPECT_EQ(mayDraw(f.deck(1), 0), c.may) << c.drawTo << "/" << c.controlTo;
        EXPECT_EQ(mayDragDeck(f.h.st(), 1, 0), c.may) << c.drawTo << "/" << c.controlTo;
        EXPECT_EQ(deckDoubleClick(f.h.st(), 1, 0).has_value(), c.may) << c.drawTo << "/" << c.controlTo;
    }
    PanelRulesFixture f;
    f.deck(1).DrawTo = 0;
    // F is the deck, P the drawing seat and S the number of cards. The target is HAND as long as
    // GameInfo names no other.
    EXPECT_EQ(deckDoubleClick(f.h.st(), 1, 0), QStringLiteral("=DEALER;SP=0;DC=M;F=1;T=HAND;P=0;S=1"));
    f.h.st().GameInfo.insert(QStringLiteral("DRAWTARGET"), QStringLiteral("PLAY"));
    EXPECT_EQ(deckDoubleClick(f.h.st(), 1, 0), QStringLiteral("=DEALER;SP=0;DC=M;F=1;T=PLAY;P=0;S=1"));
    EXPECT_FALSE(deckDoubleClick(f.h.st(), 2, 0)) << "an empty deck";
    // Dragging ignores DRAWTARGET, which still holds PLAY here, and keeps HAND. It reads
    // DEALTARGET instead, as the next insert shows, and appends the drop point as X and Y.
    EXPECT_EQ(deckDrawEntry(f.h.st(), 1, 0, {480, 2400}),
              QStringLiteral("=DEALER;SP=0;DC=M;F=1;T=HAND;P=0;S=1;X=480;Y=2400"));
    f.h.st().GameInfo.insert(QStringLiteral("DEALTARGET"), QStringLiteral("PLAY"));
    EXPECT_EQ(deckDrawEntry(f.h.st(), 1, 0, {1, 2}), QStringLiteral("=DEALER;SP=0;DC=M;F=1;T=PLAY;P=0;S=1;X=1;Y=2"));
    EXPECT_FALSE(deckDrawEntry(f.h.st(), 2, 0, {1, 2}));
    // A locked dealer: no drag, no double click, no deck menu; the background menu still opens.
    f.h.st().LockDealer = true;
    // DrawTo is still 0 for this deck, so the refusals come from the lock alone and not from the
    // drawing rights.
    EXPECT_FALSE(mayDragDeck(f.h.st(), 1, 0));
    EXPECT_FALSE(deckDoubleClick(f.h.st(), 1, 0));
    EXPECT_FALSE(mayOpenDeckMenu(f.h.st()));
    const LocalUser player{0, true, QStringLiteral("Player 1"), -2, false, {}, false};
    EXPECT_TRUE(dealerMenu(f.h.st(), player).opens);
}

TEST(DealerPanelRules, DealerMenuByUser)
{
    // A user without a seat has index -1, and one who is not a spectator has spectator index -2.
    // The final flag marks a host, and it is the only difference between the two spectators below.
    const LocalUser starter{0, true, QStringLiteral("Player 1"), -2, false, {}, false};
    const LocalUser otherPlayer{1, true, QStringLiteral("Player 2"), -2, false, {}, false};
    const LocalUser spectatorHost{-1, false, {}, 3, true, QStringLiteral("Sam"), true};
    const LocalUser spectatorClient{-1, false, {}, 3, true, QStringLiteral("Sam"), false};
    const LocalUser nobody{-1, false, {}, -2, false, {}, false};
    // The menu opens for a seated player or a hosting spectator, provided that a starter is set
    // and the menu is not hidden. The deal item also needs the user to match the starter text, and
    // the states need a seat. A hosting spectator can therefore deal but sees no state.
    const struct {
        const char* what;
        LocalUser user;
        QString starterText;
        bool hide;
        bool opens, deal, states;
    } cases[] = {
        {"the starting player", starter, QStringLiteral("PLAYER:Player 1:0"), false, true, true, true},
        {"another player", otherPlayer, QStringLiteral("PLAYER:Player 1:0"), false, true, false, true},
        {"a spectator host who starts", spectatorHost, QStringLiteral("SPECTATOR:Sam:3"), false, true, true, false},
        {"a spectator host, a player starts", spectatorHost, QStringLiteral("PLAYER:Player 1:0"), false, true, false,
         false},
        {"a spectator on a client", spectatorClient, QStringLiteral("SPECTATOR:Sam:3"), false, false, false, false},
        {"neither seat nor hosting", nobody, QStringLiteral("PLAYER:Player 1:0"), false, false, false, false},
        {"the state menu hidden", starter, QStringLiteral("PLAYER:Player 1:0"), true, false, false, false},
        {"no game starter", starter, QString(), false, false, false, false},
    };
    for (const auto& c : cases) {
        PanelRulesFixture f;
        // This replaces the starter text set by the fixture, and the last case replaces it with an
        // empty one.
        f.h.st().GameInfo.insert(QStringLiteral("GAMESTARTER"), c.starterText);
        f.h.st().HideStateMenu = c.hide;
        const DealerMenuModel m = dealerMenu(f.h.st(), c.user);
        EXPECT_EQ(m.opens, c.opens) << c.what;
        EXPECT_EQ(m.deal, c.deal) << c.what;
        // The deal flag has to be false for a closed menu too, but the state list is checked only
        // when the menu opens.
        if (!m.opens)
            continue;
        // The size must hold before the entries are indexed. A failure here ends the whole test,
        // including the cases still to come.
        ASSERT_EQ(m.states.size(), 3) << c.what;
        // Entries a user may not use stay in the list with caption and value intact, and only
        // their visible flag is cleared.
        EXPECT_EQ(m.states[0], (DealerMenuItem{QStringLiteral("Start"), QStringLiteral("START:32"), c.states}))
            << c.what;
        EXPECT_EQ(m.states[1].visible, c.states) << c.what;
        EXPECT_FALSE(m.states[2].visible) << c.what << ": the empty entry";
    }
}

TEST(DealerPanelRules, MenuMessages)
{
    EXPECT_EQ(dealMessage(2), QStringLiteral("=DEALER;SP=2;DC=DEAL"));
    // Only the part before the colon is sent: PASS:128 becomes PASS.
    EXPECT_EQ(stateMessage(0, QStringLiteral("PASS:128")), QStringLiteral("=DEALER;SP=0;DC=SETSTATE;STATE=PASS"));
    // A semicolon separates the fields of a message, so one inside a state name is escaped as %3B.
    EXPECT_EQ(stateMessage(0, QStringLiteral("A;B:1")), QStringLiteral("=DEALER;SP=0;DC=SETSTATE;STATE=A%3BB"));
    EXPECT_FALSE(stateMessage(0, QString()));
    // Either flag is enough to produce the message, and with neither set there is none.
    EXPECT_EQ(deactivateMessage(1, true, false), QStringLiteral("=DEALER;SP=1;DC=UNLOADDEALER"));
    EXPECT_EQ(deactivateMessage(1, false, true), QStringLiteral("=DEALER;SP=1;DC=UNLOADDEALER"));
    EXPECT_FALSE(deactivateMessage(1, false, false));
}

TEST(DealerPanelGames, EntriesSortedAndAVanishedFileSendsNothing)
{
    QTemporaryDir dir;
    // The extension counts in any case, while notes.txt and the bare .game are left out. Sorting
    // ignores case too: by character code "Sample Duel" would come before "b".
    for (const char* name : {"b.GAME", "Sample Duel.Game", "A.game", "notes.txt", ".game"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These are 9 bytes, the size expected in the entries and in FILESIZE. The file is opened
        // without text mode, so the line end is written as it stands. Each QFile closes at the end
        // of its round, before the folder is read.
        f.write("GAME: x\r\n");
    }
    const QList<GameEntry> entries = gameEntries(dir.path());
    ASSERT_EQ(entries.size(), 3);
    // An entry carries the full path and the size, separated by a tab.
    EXPECT_EQ(entries[0],
              (GameEntry{QStringLiteral("A"), dir.filePath(QStringLiteral("A.game")) + QStringLiteral("\t9")}));
    EXPECT_EQ(entries[1].caption, QStringLiteral("b"));
    EXPECT_EQ(entries[2].caption, QStringLiteral("Sample Duel"));
    // An empty folder name gives no entries, rather than those of the current directory.
    EXPECT_TRUE(gameEntries(QString()).isEmpty());

    const auto message = gameEntryMessage(entries[2], 1);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->startsWith(QStringLiteral("=DEALER;SP=1;DC=LOADGAME;GAMENAME=Sample Duel;FILESIZE=9;CHK=")));
    // The list was read before the removal, so entries[0] still points to A.game. The message
    // cannot be built from the entry alone: it fails, and the error names the file.
    QFile::remove(dir.filePath(QStringLiteral("A.game")));
    const auto vanished = gameEntryMessage(entries[0], 1);
    ASSERT_FALSE(vanished);
    EXPECT_TRUE(vanished.error().text.contains(QStringLiteral("A.game")));
}

TEST(DealerPanelMove, MoveDealerShowsThePanelInsideThePlayArea)
{
    DealerHarness h;
    struct Count final : dealer::DealerObserver {
        int changes = 0;
        void panelChanged() override { ++changes; }
    } observer;
    h.dealer.attach(&observer, nullptr);
    // Two decks fill one row, which gives the height of 2145 used for the lower limit below.
    h.st().panel.decksShown = 2;
    const session::view::TableMetrics& m = h.core().metrics;
    const int height = 540 + 1575 + 30;
    h.run(QStringLiteral("=MOVEDEALER;X=%1;Y=300").arg(m.playAreaLeft() + 100));
    EXPECT_TRUE(h.st().panel.visible);
    EXPECT_EQ(h.st().panel.left, m.playAreaLeft() + 100);
    EXPECT_EQ(h.st().panel.top, 300);
    // Showing the panel and placing it are reported to the observer together, as a single change.
    EXPECT_EQ(observer.changes, 1);
    h.run(QStringLiteral("=MOVEDEALER;X=999999;Y=999999"));
    // A position too far out is pulled back until the whole panel fits, so the limit is the area's
    // edge less the panel's own size.
    EXPECT_EQ(h.st().panel.left, m.playAreaWidth() - kPanelWidth);
    EXPECT_EQ(h.st().panel.top, m.playAreaHeight() - height);
    h.run(QStringLiteral("=MOVEDEALER;X=-5;Y=-5"));
    // The smallest left is the play area's left edge, not 0, whereas the smallest top is 0.
    EXPECT_EQ(h.st().panel.left, m.playAreaLeft());
    EXPECT_EQ(h.st().panel.top, 0);
}
