// The menu tables: every control name finds its own entry, and the captions come from the
// entries' text ids, with the zone's or the source's name where the entry names one.

#include "table/core/CardMenuModel.h"
#include "table/core/PlayerMenuModel.h"
#include "table/core/ZoneMenuModel.h"

#include "session/apply/TableTexts.h"

#include "foundation/Texts.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table::core;

namespace {

// Walks the positions 0 to size()-1 and looks each name up again. Two entries that shared a name
// would fail here, since the lookup can give back one item at most. The cast from int relies on
// the items' values matching their places in the table.
template <typename Item>
void expectNamesFindTheirEntries(const MenuTable<Item>& table)
{
    for (int i = 0; i < table.size(); ++i) {
        const QString name = table.name(Item(i));
        EXPECT_EQ(table.itemOfName(name), std::optional<Item>(Item(i))) << name.toStdString();
    }
    // An unknown name must give an empty optional, not a default item.
    EXPECT_FALSE(table.itemOfName(QStringLiteral("mnuNoSuchEntry")).has_value());
}

} // namespace

TEST(MenuTable, EveryControlNameFindsItsOwnEntry)
{
    expectNamesFindTheirEntries(cardMenuTable());
    expectNamesFindTheirEntries(playerMenuTable());
    expectNamesFindTheirEntries(zoneMenuTable());
    EXPECT_EQ(cardMenuTable().shortcut(CardItem::AttackNoTap), QStringLiteral("Shift+F3"));
    EXPECT_TRUE(isPlayerSeparator(PlayerItem::Sep9));
    EXPECT_FALSE(isPlayerSeparator(PlayerItem::Slap));
}

TEST(MenuTable, ZoneCaptionsNameTheZoneOrTheSource)
{
    // The plain texts show a text's id in place of its wording, so "1109 Bounty" is text 1109 with
    // the zone's name as its argument.
    const foundation::PlainTexts plain;
    const session::apply::PlainTableTexts texts(plain);
    ZoneMenuSnapshot s; // no local seat: the build captions and stops
    s.zoneName = QStringLiteral("Bounty");
    // Six different letters, so a swapped position shows: FrmGrave must take the first, G, and
    // FrmSide the last, S.
    s.sourceNames = {QStringLiteral("G"), QStringLiteral("L"), QStringLiteral("H"),
                     QStringLiteral("R"), QStringLiteral("T"), QStringLiteral("S")};
    const ZoneMenuState m = buildZoneMenu(s, ZoneMenuState{}, texts);
    // The captions come in three kinds: a fixed word or nothing ("Draw", the separator), an id
    // alone, and an id followed by a name.
    const struct {
        ZoneItem item;
        const char* caption;
    } cases[] = {
        {ZoneItem::DealerDeckDraw, "Draw"}, {ZoneItem::Draw, "1097"},          {ZoneItem::DrawBottom, "1102"},
        {ZoneItem::Mull, "1094"},           {ZoneItem::Sep1, ""},              {ZoneItem::CutDeck, "1107"},
        {ZoneItem::Visible, "1109 Bounty"}, {ZoneItem::Hidden, "1110 Bounty"}, {ZoneItem::RevealTo, "1111 Bounty"},
        {ZoneItem::ControlTo, "1108 Bounty"}, {ZoneItem::ShowCard, "1127"},    {ZoneItem::FrmGrave, "1121 G"},
        {ZoneItem::FrmSide, "1121 S"},      {ZoneItem::Return, "1126 Bounty"}, {ZoneItem::Vanish, "1122 Bounty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.item(c.item).caption, QString::fromLatin1(c.caption)) << zoneItemName(c.item).toStdString();
    EXPECT_EQ(m.moveFrom[1][kMoveFromSame].caption, QStringLiteral("1125"));
    // The return list takes the source name alone, without an id: position 5 is the sixth name.
    EXPECT_EQ(m.returnTo[5].caption, QStringLiteral("S"));
}
