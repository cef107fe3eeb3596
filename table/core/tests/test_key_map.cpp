// The keyboard shortcuts: what each key gives on the table as it stands, with the exact messages
// the entries then hand to the real dispatcher.

#include "KeyFixture.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table::core;
using namespace tavik::table::core::tests;
using session::view::ZoneKind;

namespace {

constexpr auto kNone = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;
// Qt reports keypad keys with this extra modifier, so + and - on the keypad do not arrive as keys
// without modifiers.
constexpr auto kPad = Qt::KeypadModifier;

} // namespace

TEST(KeyMap, EdgeCasesGiveTheEntriesMessages)
{
    // Card 5 is seat 0's own with counter "2", card 7 is seat 1's; seat 0 has life 20 and three
    // library cards.
    enum class Table { Player, Spectator };
    struct Case {
        const char* what;
        Table table;
        qint32 hover;
        int key;
        Qt::KeyboardModifiers mods;
        KeyAction action;
        QStringList sent;
    };
    // The fields are the target, the entry's name, the zone, the life step and the card number.
    // Fields that a kind of action does not use stay empty or 0.
    const auto card = [](const char* entry, qint32 n) { return KeyAction{KeyTarget::Card, QString::fromLatin1(entry), {}, 0, n}; };
    const KeyAction none;
    const KeyAction up{KeyTarget::Life, {}, {}, 1, 0};
    const QStringList life21{QStringLiteral("=SETLIFE;I=0;VALUE=21")};
    const QStringList nothing;
    // Hover 0 stands for no card. Shift+= is given as Key_Plus and Shift+- as Key_Underscore,
    // since Qt reports the shifted character. Two refusals differ: F3 on a foreign card yields no
    // action at all, while F9 yields the Tap entry, which then sends nothing. For a spectator the
    // card, zone and life keys are dead, but the Alt keys for the window still work.
    const Case cases[] = {
        {"F3 without a hovered card", Table::Player, 0, Qt::Key_F3, kNone, none, nothing},
        {"F9 without a hovered card", Table::Player, 0, Qt::Key_F9, kNone, none, nothing},
        {"F12 without a hovered card", Table::Player, 0, Qt::Key_F12, kNone, none, nothing},
        {"Shift+Insert without a hovered card", Table::Player, 0, Qt::Key_Insert, kShift, none, nothing},
        {"Shift+= without a hovered card", Table::Player, 0, Qt::Key_Plus, kShift, none, nothing},
        {"Shift+F3 without a hovered card", Table::Player, 0, Qt::Key_F3, kShift, none, nothing},
        {"F3 on another seat's card", Table::Player, 7, Qt::Key_F3, kNone, none, nothing},
        {"F8 on another seat's card", Table::Player, 7, Qt::Key_F8, kNone, none, nothing},
        {"Shift+= on another seat's card", Table::Player, 7, Qt::Key_Plus, kShift, none, nothing},
        {"F9 on another seat's card runs Tap, which sends nothing", Table::Player, 7, Qt::Key_F9, kNone,
         card("mnuCardTap", 7), nothing},
        {"F9 on the own card", Table::Player, 5, Qt::Key_F9, kNone, card("mnuCardTap", 5), {QStringLiteral("=T;I=5")}},
        {"a spectator's F3", Table::Spectator, 5, Qt::Key_F3, kNone, none, nothing},
        {"a spectator's F9", Table::Spectator, 5, Qt::Key_F9, kNone, none, nothing},
        {"a spectator's Ctrl+D", Table::Spectator, 0, Qt::Key_D, kCtrl, none, nothing},
        {"a spectator's Ctrl+1", Table::Spectator, 0, Qt::Key_1, kCtrl, none, nothing},
        {"a spectator's +", Table::Spectator, 0, Qt::Key_Equal, kNone, none, nothing},
        {"Ctrl+Shift+D", Table::Player, 0, Qt::Key_D, kCtrl | kShift, none, nothing},
        {"Ctrl+Alt+G", Table::Player, 0, Qt::Key_G, kCtrl | kAlt, none, nothing},
        {"= with life 20", Table::Player, 0, Qt::Key_Equal, kNone, up, life21},
        {"+ on the keypad", Table::Player, 0, Qt::Key_Plus, kPad, up, life21},
        {"- on the keypad", Table::Player, 0, Qt::Key_Minus, kPad, KeyAction{KeyTarget::Life, {}, {}, -1, 0},
         {QStringLiteral("=SETLIFE;I=0;VALUE=19")}},
        {"Shift+= on the own card with counter 2", Table::Player, 5, Qt::Key_Plus, kShift,
         card("mnuCardIncCounter", 5), {QStringLiteral("=SETCOUNTER;I=5;TEXT=3")}},
        {"Shift+- (underscore) on the own card", Table::Player, 5, Qt::Key_Underscore, kShift,
         card("mnuCardDecCounter", 5), {QStringLiteral("=SETCOUNTER;I=5;TEXT=1")}},
        {"Shift with keypad - on the own card", Table::Player, 5, Qt::Key_Minus, kShift | kPad,
         card("mnuCardDecCounter", 5), {QStringLiteral("=SETCOUNTER;I=5;TEXT=1")}},
        {"Ctrl+D draws from the own library", Table::Player, 0, Qt::Key_D, kCtrl,
         KeyAction{KeyTarget::Zone, QStringLiteral("mnuDeckDraw"), QStringLiteral("LIBRARY"), 0, 0},
         {QStringLiteral("=M;SP=0;F=LIBRARY;T=HAND;P=0;S=0")}},
        {"Alt+G pops up the GAME menu", Table::Player, 0, Qt::Key_G, kAlt,
         KeyAction{KeyTarget::Window, QStringLiteral("mnuMain"), {}, 0, 0}, nothing},
        {"a spectator's Alt+N still presses the button", Table::Spectator, 0, Qt::Key_N, kAlt,
         KeyAction{KeyTarget::Window, QStringLiteral("cmdNextPhase"), {}, 0, 0}, nothing},
        {"Meta+F3", Table::Player, 5, Qt::Key_F3, Qt::MetaModifier, none, nothing},
    };
    // Pressing a key runs its entry for real and changes life, counters and zones, so each case
    // starts on a new table.
    for (const Case& c : cases) {
        KeyFixture f;
        f.play(5, 0, 0)->Counter = QStringLiteral("2");
        f.play(7, 1, 1);
        // Puts three cards into the library, so that Ctrl+D has something to draw.
        f.z.put(0, ZoneKind::Library, 20, 3);
        f.h.table.Player(0)->Life = QStringLiteral("20");
        if (c.table == Table::Spectator)
            f.spectate();
        f.hoverCard = c.hover;
        // Drops whatever the setup recorded, so that the comparison sees the messages of the key
        // press alone.
        f.sent.clear();
        EXPECT_EQ(f.press(c.key, c.mods), c.action) << c.what;
        // Checked apart from the action, because an action may be returned and still send nothing.
        EXPECT_EQ(f.sent, c.sent) << c.what;
    }
}

TEST(KeyMap, CardKeysSetTheRegisterAndRunTheEntry)
{
    KeyFixture f;
    f.play(5, 0, 0);
    f.play(6, 0, 0);
    f.hoverCard = 5;
    f.ui.menus[QStringLiteral("card")].tag = QStringLiteral("6"); // left by an earlier right click
    f.press(Qt::Key_F3);
    // The hovered card must replace the old tag before the entry runs, since the entry would
    // otherwise act on card 6. The untapped card 6 below confirms it.
    EXPECT_EQ(f.ui.menus[QStringLiteral("card")].tag, QStringLiteral("5"));
    EXPECT_EQ(f.h.table.GetCardByNumber(5)->State & 1, 1) << "attacking";
    EXPECT_TRUE(f.h.table.GetCardByNumber(5)->Tapped);
    EXPECT_FALSE(f.h.table.GetCardByNumber(6)->Tapped);
    f.sent.clear();
    f.hoverCard = 6;
    f.press(Qt::Key_F3, kShift);
    EXPECT_EQ(f.h.table.GetCardByNumber(6)->State & 1, 1) << "attacking without tapping";
    EXPECT_FALSE(f.h.table.GetCardByNumber(6)->Tapped);
    // F5, F6 and F8 toggle their bits on the own card.
    for (const auto& [key, bit] : {std::pair{Qt::Key_F5, 4}, std::pair{Qt::Key_F6, 16}, std::pair{Qt::Key_F8, 128}}) {
        f.press(key);
        EXPECT_EQ(f.h.table.GetCardByNumber(6)->State & bit, bit) << bit;
    }
}

TEST(KeyMap, CtrlKeysActOnTheOwnSeat)
{
    KeyFixture f(3);
    f.z.put(0, ZoneKind::Hand, 30, 2);
    f.z.put(0, ZoneKind::Library, 40, 5);
    // Menus last opened for seat 2's graveyard.
    f.ui.menus[QStringLiteral("deck")] = {QStringLiteral("2"), QStringLiteral("GRAVEYARD")};
    f.ui.menus[QStringLiteral("player")] = {QStringLiteral("2"), QString()};
    // Both menu registers have to be turned from seat 2 to the local seat, or the entry would act
    // on the wrong seat. One of the two hand cards then goes to the graveyard, leaving one in
    // each.
    f.press(Qt::Key_G, kCtrl);
    EXPECT_EQ(f.ui.menus[QStringLiteral("deck")].tag, QStringLiteral("0"));
    EXPECT_EQ(f.ui.menus[QStringLiteral("deck")].caption, QStringLiteral("HAND"));
    EXPECT_EQ(f.ui.menus[QStringLiteral("player")].tag, QStringLiteral("0"));
    EXPECT_EQ(f.z.count(0, ZoneKind::Hand), 1) << f.sent.join(u'\n').toStdString();
    EXPECT_EQ(f.z.count(0, ZoneKind::Graveyard), 1);
    f.sent.clear();
    // The same register moves on from HAND to LIBRARY, so each Ctrl key sets the zone it needs
    // rather than relying on the previous one.
    f.press(Qt::Key_S, kCtrl);
    EXPECT_EQ(f.ui.menus[QStringLiteral("deck")].caption, QStringLiteral("LIBRARY"));
    EXPECT_FALSE(f.sent.filter(QStringLiteral("SHUFFLE")).isEmpty()) << f.sent.join(u'\n').toStdString();
    // Reset asks first; No leaves the seat alone.
    f.sent.clear();
    // The answer must be queued before the key press, because the question is asked and answered
    // within it.
    f.z.prompts.answers.push_back(QStringLiteral("No"));
    // The action is returned even though the answer was No; the refusal shows only in the absence
    // of messages.
    EXPECT_EQ(f.press(Qt::Key_R, kCtrl).name, QStringLiteral("mnuPlayerReset"));
    EXPECT_EQ(f.z.prompts.asked.size(), 1);
    EXPECT_TRUE(f.sent.isEmpty());
}

TEST(KeyMap, EscapeCancelsTheConnectionAttemptElseClearsEverySelection)
{
    KeyFixture f;
    f.play(5, 0, 0)->Selected = true;
    f.play(7, 1, 1)->Selected = true;
    f.play(8, 0, 0);
    // While a connection attempt runs, Escape does that one job and stops, so a second press is
    // needed to clear the selection.
    f.connecting = true;
    f.press(Qt::Key_Escape);
    EXPECT_EQ(f.calls, QStringList{QStringLiteral("connectStop")});
    EXPECT_TRUE(f.h.table.GetCardByNumber(5)->Selected) << "the selection stays while connecting";
    f.calls.clear();
    f.connecting = false;
    f.press(Qt::Key_Escape);
    // Cards 5 and 7 are redrawn, the latter although it is seat 1's, while card 8 was not selected
    // and gets no redraw.
    EXPECT_EQ(f.calls, (QStringList{QStringLiteral("redraw 5"), QStringLiteral("redraw 7")}));
    EXPECT_FALSE(f.h.table.GetCardByNumber(5)->Selected);
    EXPECT_FALSE(f.h.table.GetCardByNumber(7)->Selected);
    // Clearing a selection stays local: the flags change and the cards are redrawn, but no message
    // goes out.
    EXPECT_TRUE(f.sent.isEmpty());
}
