// The zone menu model: which entries a right click offers, for which user and zone.

#include "ZoneFixture.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table::core;
using namespace tavik::table::core::tests;
using session::view::ZoneKind;

namespace {

// Collects the names in ZoneItem order, so the expected lists in the tests have to be written in
// that order, not in the order a menu may show them. LastTop and LastBottom are skipped whatever
// their visibility, so a test that cares about them must check them separately.
QStringList visibleItems(const ZoneMenuState& m)
{
    QStringList out;
    for (int i = 0; i < kZoneItemCount; ++i) {
        if (m.items[size_t(i)].visible && ZoneItem(i) != ZoneItem::LastTop && ZoneItem(i) != ZoneItem::LastBottom)
            out.append(zoneItemName(ZoneItem(i)));
    }
    return out;
}

} // namespace

TEST(ZoneMenu, SpectatorAndOthersDealerDeckGetNoMenu)
{
    ZoneFixture f;
    f.h.table.LocalSeat = -1;
    EXPECT_FALSE(f.open(0, QStringLiteral("LIBRARY")).shown);
    EXPECT_FALSE(f.open(1, QStringLiteral("HAND")).shown);

    // Seat 0 is a player again, but control, reveal and draw of this deck all name seat 1. Each of
    // the three matters: DealerDeckMenu below opens a reduced menu for a deck it does not control
    // just by setting DrawTo to -1.
    f.h.table.LocalSeat = 0;
    auto deck = std::make_shared<session::model::Zone>();
    deck->Init(QStringLiteral("Bounty"));
    deck->ControlTo = 1;
    deck->RevealTo = 1;
    deck->DrawTo = 1;
    f.h.dealer.decks.append(deck);
    EXPECT_FALSE(f.open(0, QStringLiteral("DEALER")).shown);
}

TEST(ZoneMenu, OwnersLibraryByCount)
{
    // The arguments are the number of seats and then features 12, 14 and 15, the same order that
    // features() takes.
    ZoneFixture f(2, true, true, true);
    const QList<ZoneItem> byCount = {ZoneItem::Draw,         ZoneItem::DrawN,   ZoneItem::DrawBottom,
                                     ZoneItem::Shuffle,      ZoneItem::Randomize, ZoneItem::SeperateLands,
                                     ZoneItem::SplitShuffle, ZoneItem::CutDeck, ZoneItem::ShowCard,
                                     ZoneItem::Show,         ZoneItem::Return,  ZoneItem::Vanish};
    f.h.core().zone(0, ZoneKind::Library)->Visible = -1;
    const ZoneMenuState& empty = f.open(0, QStringLiteral("LIBRARY"));
    ASSERT_TRUE(empty.shown);
    for (ZoneItem i : byCount)
        EXPECT_FALSE(empty.item(i).enabled) << zoneItemName(i).toStdString();
    // The default is chosen without regard to the enabled state: Draw was just found disabled for
    // the empty library and is still the default.
    EXPECT_EQ(empty.defaultItem, ZoneItem::Draw);
    EXPECT_EQ(empty.reg.tag, QStringLiteral("0"));
    EXPECT_EQ(empty.reg.caption, QStringLiteral("LIBRARY"));

    f.put(0, ZoneKind::Library, 1, 1);
    const ZoneMenuState& one = f.open(0, QStringLiteral("LIBRARY"));
    for (ZoneItem i : byCount) {
        // One card is enough to draw, show, return or vanish. The other entries in the list stay
        // disabled at one card even with all three features on; DrawBottom, for instance, is
        // enabled in the feature table below, where the library holds two.
        const bool expected = i == ZoneItem::Draw || i == ZoneItem::ShowCard || i == ZoneItem::Show
            || i == ZoneItem::Return || i == ZoneItem::Vanish;
        EXPECT_EQ(one.item(i).enabled, expected) << zoneItemName(i).toStdString();
    }

    // The graveyard's default is Show; the hand's (Draw hidden) Show card.
    EXPECT_EQ(f.open(0, QStringLiteral("GRAVEYARD")).defaultItem, ZoneItem::Show);
    EXPECT_EQ(f.open(0, QStringLiteral("HAND")).defaultItem, ZoneItem::ShowCard);
}

TEST(ZoneMenu, WithoutControlOnlyViewing)
{
    ZoneFixture f(2, true, true, true);
    f.put(1, ZoneKind::Graveyard, 1, 3);
    auto grave = f.h.core().zone(1, ZoneKind::Graveyard);
    grave->Visible = -1;
    // With -1 the zone is open to everyone, which lets seat 0 look into seat 1's graveyard without
    // controlling it.
    grave->RevealTo = -1;
    // A full menu first: the view-only menu must hide what it left.
    f.open(0, QStringLiteral("LIBRARY"));
    const ZoneMenuState& m = f.open(1, QStringLiteral("GRAVEYARD"));
    EXPECT_EQ(visibleItems(m), (QStringList{QStringLiteral("mnuDeckShowCard"), QStringLiteral("mnuDeckShow")}));
    EXPECT_TRUE(m.item(ZoneItem::ShowCard).enabled);
    EXPECT_TRUE(m.item(ZoneItem::Show).enabled);
    EXPECT_EQ(m.defaultItem, ZoneItem::Show);

    // Not revealed: Show only through control of the zone, which needs feature 14.
    grave->RevealTo = 1;
    grave->ControlTo = 0;
    EXPECT_TRUE(f.open(1, QStringLiteral("GRAVEYARD")).item(ZoneItem::Show).enabled);
    // Only feature 14 is switched off and the zone still names seat 0 as its controller, so the
    // lost Show entry can come from nothing else. The change is seen at the next open.
    f.features(true, false, true);
    EXPECT_FALSE(f.open(1, QStringLiteral("GRAVEYARD")).item(ZoneItem::Show).enabled);
}

TEST(ZoneMenu, MoveFromEntriesFollowTheSourceCounts)
{
    ZoneFixture f;
    f.put(0, ZoneKind::Graveyard, 1, 3);
    f.put(0, ZoneKind::Removed, 10, 11);
    const ZoneMenuState& lib = f.open(0, QStringLiteral("LIBRARY"));
    EXPECT_TRUE(lib.item(ZoneItem::FrmGrave).enabled);
    // The first index picks the source zone, here 0 for the graveyard, and entry k moves k + 1
    // cards, as the caption "10" at index 9 shows. With three cards, k = 0, 1 and 2 are enabled
    // and k = 3, which would need a fourth card, is not. The loop stops before the last entry, the
    // one that asks for a number.
    for (int k = 0; k < kMoveFromEntries - 1; ++k)
        EXPECT_EQ(lib.moveFrom[0][size_t(k)].enabled, k < 3) << k;
    EXPECT_FALSE(lib.item(ZoneItem::FrmHand).enabled);
    EXPECT_TRUE(lib.moveFrom[3][kMoveFromAsk].enabled); // 11 removed cards: "x" too
    EXPECT_EQ(lib.moveFrom[0][9].caption, QStringLiteral("10"));
    EXPECT_EQ(lib.moveFrom[0][kMoveFromAsk].caption, QStringLiteral("x"));
    EXPECT_EQ(lib.item(ZoneItem::FrmGrave).caption, QStringLiteral("1121 GRAVEYARD"));

    // The graveyard still holds three cards, but it is now the zone the menu belongs to, and a
    // zone is not offered as a source for itself.
    EXPECT_FALSE(f.open(0, QStringLiteral("GRAVEYARD")).item(ZoneItem::FrmGrave).enabled);
    // Return: the own zone never, the library from the graveyard, the rest with feature 15.
    const ZoneMenuState& grave = f.menu;
    EXPECT_FALSE(grave.returnTo[0].enabled);
    EXPECT_TRUE(grave.returnTo[1].enabled);
    EXPECT_FALSE(grave.returnTo[2].enabled);
    f.features(false, false, true);
    EXPECT_TRUE(f.open(0, QStringLiteral("GRAVEYARD")).returnTo[2].enabled);
}

TEST(ZoneMenu, FeaturesDecideTheZoneEntries)
{
    // One row gives a zone, the feature flags and the state expected of one entry. The enabled
    // value is compared only when the entry is expected to be visible, so in a row with visible
    // false it has no effect.
    struct Case {
        const char* zone;
        bool f12, f14, f15;
        ZoneItem item;
        bool visible, enabled;
    };
    // Neighbouring rows mostly differ in one flag or in the zone. DrawBottom, for example, stays
    // visible in the library and feature 12 only enables it, while RevealTo on the graveyard is
    // hidden until feature 15 is on and the temporary stack shows it without.
    const Case cases[] = {
        {"LIBRARY", false, false, false, ZoneItem::DrawBottom, true, false},
        {"LIBRARY", true, false, false, ZoneItem::DrawBottom, true, true},
        {"GRAVEYARD", false, false, false, ZoneItem::RevealTo, false, true},
        {"GRAVEYARD", false, false, true, ZoneItem::RevealTo, true, true},
        {"TEMPSTACK", false, false, false, ZoneItem::RevealTo, true, true},
        {"GRAVEYARD", false, false, false, ZoneItem::ControlTo, false, true},
        {"GRAVEYARD", false, true, false, ZoneItem::ControlTo, true, true},
        {"HAND", false, false, false, ZoneItem::ControlTo, true, true},
        {"GRAVEYARD", false, false, false, ZoneItem::Shuffle, false, true},
        {"HAND", false, false, false, ZoneItem::Shuffle, true, true},
        {"HAND", false, false, false, ZoneItem::CutDeck, false, true},
        {"REMOVED", false, false, true, ZoneItem::CutDeck, true, true},
        {"HAND", false, false, false, ZoneItem::Visible, false, true},
        {"HAND", false, false, false, ZoneItem::Mull, true, true},
        {"LIBRARY", false, false, false, ZoneItem::Mull, false, true},
    };
    for (const Case& c : cases) {
        // A new fixture for each row keeps menu state and features of the row before from leaking
        // in.
        ZoneFixture f(2, c.f12, c.f14, c.f15);
        const auto kind = *session::apply::TableCore::exactKindOfWord(QString::fromLatin1(c.zone));
        // Two cards, because with one the entries that depend on the count, such as Shuffle and
        // CutDeck, would be disabled for that reason and hide the effect of the features. The word
        // in the row must be one exactKindOfWord knows, since its result is dereferenced directly.
        f.put(0, kind, 1, 2);
        const ZoneMenuState& m = f.open(0, QLatin1String(c.zone));
        const auto what = std::string(c.zone) + " " + zoneItemName(c.item).toStdString();
        EXPECT_EQ(m.item(c.item).visible, c.visible) << what;
        if (c.visible) {
            EXPECT_EQ(m.item(c.item).enabled, c.enabled) << what;
        }
    }
}

TEST(ZoneMenu, PerSeatEntries)
{
    ZoneFixture f(3, false, false, false);
    f.h.table.Player(1)->Controller = 0;    // the local user controls seat 1
    f.h.table.Player(2)->tcpClient = -1;    // lost connection: not present
    f.h.table.Player(2)->Name = QStringLiteral("R&D");
    auto hand = f.h.core().zone(0, ZoneKind::Hand);
    hand->RevealTo = 2;
    hand->ControlTo = -1;
    const ZoneMenuState& m = f.open(0, QStringLiteral("HAND"));
    // There is one entry for each index from 0 to MaxPlayerIndex(), whether or not a seat exists
    // there, and one more at the end for everyone. That is why last() is used below for the value
    // -1.
    ASSERT_EQ(m.revealTo.size(), f.h.table.MaxPlayerIndex() + 2);
    EXPECT_EQ(m.revealTo[0].caption, QStringLiteral("1086"));
    // Seat 1 gets the same caption as the local seat because the local user controls it. Seat 2
    // gets its name, with the ampersand left single.
    EXPECT_EQ(m.revealTo[1].caption, QStringLiteral("1086"));
    EXPECT_EQ(m.revealTo[2].caption, QStringLiteral("R&D"));
    EXPECT_TRUE(m.revealTo[1].visible);
    EXPECT_FALSE(m.revealTo[2].visible); // made now, and not present
    EXPECT_FALSE(m.revealTo[3].visible); // no seat
    // The check mark follows the zone's RevealTo value alone, so it is set even on an entry that
    // is not visible.
    EXPECT_TRUE(m.revealTo[2].checked);
    EXPECT_EQ(m.controlTo.last().caption, QStringLiteral("1084"));
    EXPECT_TRUE(m.controlTo.last().checked);
    EXPECT_TRUE(m.item(ZoneItem::RevealTo).enabled); // two present seats
    // Without feature 15 only the local seat's own sideboard and temporary stack offer the
    // visible-to entry.
    EXPECT_FALSE(m.visibleTo[0].visible);
    EXPECT_TRUE(f.open(0, QStringLiteral("SIDEBOARD")).visibleTo[0].visible);
    EXPECT_FALSE(f.menu.visibleTo[1].visible);

    // Seat 2 comes back, then is lost again: its entries keep the last visibility.
    f.h.table.Player(2)->tcpClient = 0;
    EXPECT_TRUE(f.open(0, QStringLiteral("HAND")).revealTo[2].visible);
    f.h.table.Player(2)->tcpClient = -1;
    EXPECT_TRUE(f.open(0, QStringLiteral("HAND")).revealTo[2].visible);
    // Removing the seat does hide its entry, unlike a lost connection, which leaves an entry that
    // was visible as it was.
    f.h.table.UnloadPlayer(2);
    EXPECT_FALSE(f.open(0, QStringLiteral("HAND")).revealTo[2].visible);
    // One present seat left: reveal and control disabled.
    f.h.table.Player(1)->tcpClient = -1;
    EXPECT_FALSE(f.open(0, QStringLiteral("HAND")).item(ZoneItem::ControlTo).enabled);
}

TEST(ZoneMenu, DealerDeckMenu)
{
    ZoneFixture f(3, false, false, false);
    auto deck = std::make_shared<session::model::Zone>();
    deck->Init(QStringLiteral("Bounty"));
    deck->ControlTo = 0;
    deck->Visible = -2;
    // The same deck stands at both positions, so a later change to it shows whichever is opened.
    // For DEALER the first argument of open is the position of the deck, not a seat, and it ends
    // up in the tag: "DEALER:1" here and "DEALER:0" at the end.
    f.h.dealer.decks = {deck, deck};
    // One card in the graveyard and two in the library sit on either side of the limit for the
    // dealer menu: FrmGrave is disabled and FrmLib enabled. The entry for moving a single card
    // from the graveyard is still enabled, because it looks at its own count only.
    f.put(0, ZoneKind::Graveyard, 1, 1);
    f.put(0, ZoneKind::Library, 5, 2);
    for (qint32 k = 20; k < 23; ++k)
        deck->AddCard(f.h.card(k, 2000 + k, 0));

    f.open(0, QStringLiteral("HAND")); // the player's menu sets a default first
    const ZoneMenuState& m = f.open(1, QStringLiteral("DEALER"));
    ASSERT_TRUE(m.shown);
    EXPECT_EQ(m.reg.tag, QStringLiteral("DEALER:1"));
    EXPECT_EQ(m.reg.caption, QStringLiteral("Bounty"));
    // The hand opened just before had left ShowCard as the default, so the dealer menu has to
    // clear the value rather than leave it alone.
    EXPECT_FALSE(m.defaultItem.has_value());
    EXPECT_TRUE(m.item(ZoneItem::DealerDeckDraw).visible);
    EXPECT_FALSE(m.item(ZoneItem::Mull).visible);
    EXPECT_TRUE(m.item(ZoneItem::Draw).visible);
    EXPECT_TRUE(m.item(ZoneItem::Hidden).checked);
    EXPECT_EQ(m.item(ZoneItem::Visible).caption, QStringLiteral("1109 Bounty"));
    EXPECT_FALSE(m.item(ZoneItem::Vanish).enabled); // deck 1 is not the local seat's number
    // Move-from needs two cards of the local seat's zone; the entries count as usual.
    EXPECT_FALSE(m.item(ZoneItem::FrmGrave).enabled);
    EXPECT_TRUE(m.moveFrom[0][0].enabled);
    EXPECT_TRUE(m.item(ZoneItem::FrmLib).enabled);
    // Everyone entries of reveal and control only with more than two present seats.
    EXPECT_TRUE(m.revealTo.last().visible);
    // Three seats were present so far. Without seat 2 there are two, which hides the everyone
    // entry of reveal, while the one of visible-to does not depend on the number of seats.
    f.h.table.UnloadPlayer(2);
    EXPECT_FALSE(f.open(1, QStringLiteral("DEALER")).revealTo.last().visible);
    EXPECT_TRUE(f.menu.visibleTo.last().visible);

    // Drawn from but not controlled: the reduced menu.
    deck->ControlTo = 1;
    // Control has gone to seat 1, so it is the open draw right that still gives seat 0 a menu.
    deck->DrawTo = -1;
    const ZoneMenuState& reduced = f.open(0, QStringLiteral("DEALER"));
    ASSERT_TRUE(reduced.shown);
    EXPECT_EQ(visibleItems(reduced), (QStringList{QStringLiteral("mnuDealerDeckDraw"), QStringLiteral("mnuDeckShowCard"),
                                                  QStringLiteral("mnuDeckShow")}));
    EXPECT_EQ(reduced.reg.tag, QStringLiteral("DEALER:0"));
}
