// The card menu: which entries a right click on a card in play offers, for each kind of user.

#include "CardFixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

using namespace tavik;
using namespace tavik::table::core;
using namespace tavik::table::core::tests;

namespace {

// Opens the card menu on a prepared table and checks the state it builds: visible entries, enabled
// and checked marks, and the give submenus. The visible entries become short names in entry order
// and are compared with a word list, so both the set and the order count. Who owns and controls
// the card, the selection, the features, the last played card and the user's own seat decide the
// result.
QStringList shown(const CardMenuState& m)
{
    QStringList names;
    // The prefix goes with or without Card after it: mnuCardTap becomes Tap and mnuFaceDown
    // becomes FaceDown.
    for (int i = 0; i < kCardItemCount; ++i)
        if (m.items[size_t(i)].visible)
            names.append(cardItemName(CardItem(i)).remove(QRegularExpression(QStringLiteral("^[mM]nu(Card)?"))));
    return names;
}

QStringList words(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(CardMenu, EntrySetsFollowWhoControlsTheCard)
{
    // Seats 0 and 1; local seat 0 unless the case makes the user a spectator.
    struct Case {
        const char* what;
        std::function<void(CardFixture&)> setUp; // card 5 in play
        const char* shown;
        // Checked apart from visibility: Clone can be shown but disabled, and for a spectator it
        // is enabled though hidden.
        bool cloneEnabled;
    };
    // In play() the owner comes before the controller. Of the three face-down cards, Clone is
    // disabled for 0, 0 and 1, 1, where one seat owns and controls the card, and enabled for 1, 0.
    // Two selected cards remove the entries meant for a single card, such as the counters, Clone
    // and Info. An owner who gave control away still gets GiveControlTo.
    const Case cases[] = {
        {"own card", [](CardFixture& f) { f.play(5, 0, 0); },
         "Unsummon Bury Attack AttackNoTap Block Effect FaceDown Targeted Tap Sep2 IncCounter DecCounter SetCounter "
         "SetText Sep3 Remove Clone GiveControlTo Sep4 Info",
         true},
        {"own face-down card", [](CardFixture& f) { f.play(5, 0, 0)->State = kFaceDown; },
         "Unsummon Bury Attack AttackNoTap Block Effect FaceDown Targeted Tap Sep2 IncCounter DecCounter SetCounter "
         "SetText Sep3 Remove Clone GiveControlTo Sep4 Info",
         false},
        {"features 8, 10, 16, a link and a flipped card",
         [](CardFixture& f) {
             f.h.flags.set(8, true);
             f.h.flags.set(10, true);
             f.h.flags.set(16, true);
             f.play(5, 0, 0)->State = kFlipped;
             f.play(6, 0, 0);
             f.h.table.LastPlayedCard = 6;
         },
         "Unsummon Bury Attack AttackNoTap Block Effect FaceDown Targeted Flip Tap DoesNotUntap Sep1 Link Sep2 "
         "IncCounter DecCounter SetCounter SetText Sep3 Remove Clone GiveControlTo GiveTo Sep4 Info",
         true},
        {"two selected, the menu's card among them",
         [](CardFixture& f) {
             f.play(5, 0, 0, true);
             f.play(6, 1, 1, true);
         },
         "Multiple Unsummon Bury Attack AttackNoTap Block Targeted Tap Sep3 Remove GiveControlTo", true},
        {"the owner after giving control away", [](CardFixture& f) { f.play(5, 0, 1); },
         "Targeted Clone GiveControlTo Sep4 Info", true},
        {"controller only, face down", [](CardFixture& f) { f.play(5, 1, 0)->State = kFaceDown; },
         "Unsummon Bury Attack AttackNoTap Block Effect FaceDown Targeted Tap Sep2 IncCounter DecCounter SetCounter "
         "SetText Sep3 Remove Clone GiveControlTo Sep4 Info",
         true},
        {"another player's face-down card with its link", [](CardFixture& f) {
             f.play(5, 1, 1)->State = kFaceDown;
             f.h.table.GetCardByNumber(5)->LinkTo = 6;
         },
         "Targeted LinkBreak Clone Sep4 Info", false},
        {"a spectator", [](CardFixture& f) {
             f.play(5, 0, 0);
             f.h.table.LocalSeat = -1;
             f.h.table.LocalSpectatorSeat = 0;
         },
         "Info", true},
        {"a spectator on a dealer card", [](CardFixture& f) {
             f.play(5, -1, -1);
             // The dealer's card and a user without a seat both have -1 here, yet that match must
             // not bring up the controller's entries.
             f.h.table.LocalSeat = -1;
             f.h.table.LocalSpectatorSeat = 0;
         },
         "Info", true},
    };
    for (const Case& c : cases) {
        CardFixture f;
        c.setUp(f);
        const CardMenuState& m = f.open(5);
        EXPECT_EQ(shown(m), words(c.shown)) << c.what;
        EXPECT_EQ(m.item(CardItem::Clone).enabled, c.cloneEnabled) << c.what;
        EXPECT_EQ(m.reg.tag, QStringLiteral("5"));
    }
}

TEST(CardMenu, StatusLineFlipAndGiveSubmenus)
{
    CardFixture f(3);
    f.h.table.Player(0)->Name = QStringLiteral("A&B");
    f.h.table.Player(1)->tcpClient = -1; // connection lost
    f.h.table.UnloadPlayer(2);
    f.h.flags.set(16, true);
    f.play(5, 0, 0, true)->State = kFlipped | kFaceDown;
    f.play(6, 0, 0, true);
    f.play(7, 1, 1, true);
    const CardMenuState& m = f.open(5);
    // The count takes in card 7, which seat 1 controls. The line is information, so it is shown
    // but not enabled.
    EXPECT_EQ(m.item(CardItem::Multiple), (MenuEntry{true, false, false, QStringLiteral("3 Cards Selected")}));
    EXPECT_TRUE(m.item(CardItem::Flip).checked);
    for (const QList<MenuEntry>* give : {&m.giveControlTo, &m.giveTo}) {
        // There is one entry per seat number, so the position in the list is the seat. The
        // unloaded seat 2 keeps its place and is hidden; the seat without a connection stays
        // visible but cannot be chosen.
        ASSERT_EQ(give->size(), f.h.table.MaxPlayerIndex() + 1);
        EXPECT_EQ((*give)[0], (MenuEntry{true, true, false, QStringLiteral("A&B")}));
        EXPECT_EQ((*give)[1], (MenuEntry{true, false, false, QStringLiteral("Player 2")}));
        EXPECT_FALSE((*give)[2].visible);
    }
    // The next opening for a single card clears the status line and the check.
    f.h.table.GetCardByNumber(6)->Selected = false;
    // Both other cards have to be deselected. Card 5 stays selected, and a selection of one counts
    // as a single card.
    f.h.table.GetCardByNumber(7)->Selected = false;
    f.h.table.GetCardByNumber(5)->State = 0;
    EXPECT_FALSE(f.open(5).item(CardItem::Multiple).visible);
    EXPECT_FALSE(f.menu.item(CardItem::Flip).checked);
}

TEST(CardMenu, LinkShowsOnlyForAnotherUnlinkedLastPlayedCard)
{
    struct Case {
        qint32 lastPlayed;
        qint32 lastPlayedLinkTo;
        bool link;
    };
    // Link is hidden when no card was played last, when that card is the menu's own card 5, and
    // when card 6 already points to 5. A link from 6 to another card, 7, does not hide it.
    for (const Case& c : {Case{0, 0, false}, Case{5, 0, false}, Case{6, 5, false}, Case{6, 7, true}}) {
        CardFixture f;
        f.play(5, 0, 0);
        f.play(6, 0, 0)->LinkTo = c.lastPlayedLinkTo;
        f.h.table.LastPlayedCard = c.lastPlayed;
        const CardMenuState& m = f.open(5);
        EXPECT_EQ(m.item(CardItem::Link).visible, c.link) << c.lastPlayed << ' ' << c.lastPlayedLinkTo;
        EXPECT_EQ(m.item(CardItem::Sep1).visible, c.link);
    }
}
