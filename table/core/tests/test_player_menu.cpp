// The player menu: which entries a right click on a seat offers, and the messages its entries and
// the personal options send through the real dispatcher.

#include "PlayerMenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavik;
using namespace tavik::table::core;
using namespace tavik::table::core::tests;
using session::view::ZoneKind;

namespace {

// A hidden entry becomes "-" instead of being dropped, so an entry keeps its position and one list
// comparison checks captions, order and visibility together.
QStringList shownNames(const QList<MenuEntry>& list)
{
    QStringList out;
    for (const MenuEntry& e : list)
        out.append(e.visible ? e.caption : QStringLiteral("-"));
    return out;
}

} // namespace

TEST(PlayerMenu, ControlSubmenusListTheOccupiedSeats)
{
    PlayerMenuFixture f(2);
    f.h.flags.set(17, true);
    // The reference stays bound to one state object that each later open() refills, so the checks
    // after f.open(0) below see new values through the same m. If open() handed out a fresh object
    // instead, they would read stale ones.
    const PlayerMenuState& m = f.open(0);
    EXPECT_EQ(m.reg.tag, QStringLiteral("0"));
    // Six seats and the everyone item; the empty seats' items hidden.
    EXPECT_EQ(shownNames(m.giveControlTo), (QStringList{"Player 1", "Player 2", "-", "-", "-", "-"}));
    // The everyone item comes after the six seat items and is the only difference in length
    // between the two lists: seven entries here, six in giveControlTo.
    EXPECT_EQ(shownNames(m.allowControl), (QStringList{"Player 1", "Player 2", "-", "-", "-", "-", "1084"}));
    EXPECT_TRUE(m.item(PlayerItem::GiveControlTo).enabled);
    EXPECT_TRUE(m.item(PlayerItem::AllowControl).enabled);
    // Giving needs another seat with a connection; the allow marks are the local seat and the
    // controller of the local seat's record.
    EXPECT_FALSE(m.giveControlTo[0].enabled);
    EXPECT_TRUE(m.giveControlTo[1].enabled);
    EXPECT_EQ(m.allowControl[0].checked, true);
    EXPECT_EQ(m.allowControl[1].checked, false);
    EXPECT_FALSE(m.allowControl.last().checked);
    // Both changes take effect at the next open(), since the entries are computed when the menu
    // opens. Losing the connection disables seat 1 as a receiver, while Controller = 1 moves an
    // allow mark to it.
    f.h.table.Player(1)->tcpClient = -1;
    f.h.table.Player(0)->Controller = 1;
    f.open(0);
    EXPECT_FALSE(m.giveControlTo[1].enabled);
    EXPECT_TRUE(m.allowControl[1].checked);
    // Without feature 17 the allow submenu is off.
    f.h.flags.set(17, false);
    EXPECT_FALSE(f.open(0).item(PlayerItem::AllowControl).enabled);
}

TEST(PlayerMenu, OnlyTheOwnSeatLeavesTheSpectatorSwitch)
{
    PlayerMenuFixture f(1);
    f.h.flags.set(17, true);
    const PlayerMenuState& m = f.open(0);
    EXPECT_TRUE(m.item(PlayerItem::Spectator).enabled);
    // With one occupied seat there is nobody to give control to, so both submenus are off even
    // though feature 17 is set. The give list is still filled with the local seat's caption.
    EXPECT_FALSE(m.item(PlayerItem::GiveControlTo).enabled);
    EXPECT_FALSE(m.item(PlayerItem::AllowControl).enabled);
    EXPECT_EQ(shownNames(m.giveControlTo), (QStringList{"Player 1", "-", "-", "-", "-", "-"}));
}

TEST(PlayerMenu, EntriesFollowRightsFeaturesAndHosting)
{
    PlayerMenuFixture f(2);
    // Seat 1 controlled for its user: reset yes, the seat's own entries no.
    f.h.table.Player(1)->Controller = 0;
    // The second argument of open() stands for hosting: Kick is enabled here and turns off further
    // down, where seat 0 is opened without it.
    const PlayerMenuState& m = f.open(1, true);
    struct Row {
        PlayerItem item;
        bool enabled;
    };
    for (const Row& r : {Row{PlayerItem::Reset, true}, Row{PlayerItem::LoadDeck, false}, Row{PlayerItem::SealedDeck, false},
                         Row{PlayerItem::SetName, false}, Row{PlayerItem::UnloadDeck, false},
                         Row{PlayerItem::SaveDeck, false}, Row{PlayerItem::Kick, true},
                         Row{PlayerItem::Spectator, false}, Row{PlayerItem::GiveControlTo, false},
                         Row{PlayerItem::TakeAnotherTurn, true}, Row{PlayerItem::Slap, true}})
        EXPECT_EQ(m.item(r.item).enabled, r.enabled) << playerItemName(r.item).toStdString();
    // Visible and enabled are separate flags. TakeAnotherTurn has just been checked as enabled,
    // yet it stays hidden until the features are set below, so a test of one flag says nothing
    // about the other.
    EXPECT_FALSE(m.item(PlayerItem::Target).visible);
    EXPECT_FALSE(m.item(PlayerItem::TakeAnotherTurn).visible);

    // The own seat, not hosting, with features 5, 7 and 11; another seat's turn; the other seat
    // lets anyone save and lets everyone control it.
    f.h.flags.set(5, true);
    f.h.flags.set(7, true);
    f.h.flags.set(11, true);
    f.h.table.ActivePlayer = 1;
    f.open(0);
    EXPECT_TRUE(m.item(PlayerItem::Target).visible);
    EXPECT_TRUE(m.item(PlayerItem::TakeAnotherTurn).visible);
    EXPECT_FALSE(m.item(PlayerItem::TakeAnotherTurn).enabled);
    EXPECT_TRUE(m.item(PlayerItem::UnloadDeck).enabled);
    EXPECT_FALSE(m.item(PlayerItem::Kick).enabled);
    // AllowSaving alone turns SaveDeck on for a seat that is not the local user's. Controller = -1
    // marks the everyone item but does not allow a reset: Reset was enabled while the controller
    // was 0 and is disabled now.
    f.h.table.Player(1)->AllowSaving = true;
    f.h.table.Player(1)->Controller = -1;
    f.open(1);
    EXPECT_TRUE(m.item(PlayerItem::SaveDeck).enabled);
    EXPECT_FALSE(m.item(PlayerItem::Reset).enabled);
    EXPECT_TRUE(m.allowControl.last().checked);
}

TEST(PlayerMenu, ResetSendsTheDefaultsInZoneOrder)
{
    // Built with the two extra arguments, the fixture expects every zone change as a message; the
    // following reset test leaves them out and expects none of the zone messages.
    PlayerMenuFixture f(2, true, true);
    f.h.table.Player(1)->Controller = 0;
    // These two cards must end up in the library, which is what makes the reset finish with a
    // shuffle message. With no cards at all that message would be missing and the count below
    // would be one too high.
    f.h.fill(1, ZoneKind::Graveyard, {1, 2});
    f.h.table.TurnNumber = 4;
    f.open(1);
    // Answers are queued before the action runs, because the prompt takes its reply from this list
    // while the action is still executing.
    f.z.prompts.answers = {QStringLiteral("OK")};
    f.actions.trigger(QStringLiteral("mnuPlayerReset"));
    EXPECT_EQ(f.z.prompts.asked, (QStringList{QStringLiteral("|8049 Player 2's")}));
    // The sequence is compared exactly: announcement, hand visibility, control for all zones,
    // reveal for all zones, visibility for all zones, then life and play reset. C=1 gives control
    // back to seat 1 itself, although seat 0 performs the reset.
    QStringList expected{"=H;T=*Player 2 resets", "=SETHANDVISIBLE;I=1;C=1"};
    const QStringList zones{"GRAVEYARD", "LIBRARY", "HAND", "TEMPSTACK", "REMOVED", "SIDEBOARD"};
    for (const QString& z : zones)
        expected.append(QStringLiteral("=SETCONTROL;I=1;D=%1;C=1").arg(z));
    // Both number lists run parallel to zones, so reordering one means reordering all three. For k
    // = 1 the lines are =SETDECKVISIBLE;I=1;D=LIBRARY;C=1 and =VISIBLE;P=1;T=LIBRARY;F=-2. A value
    // of -1 opens the pile to all, -2 hides it from everybody, and 1 is the seat being reset.
    const QList<int> reveal{-1, 1, 1, 1, -1, 1};
    for (int k = 0; k < 6; ++k)
        expected.append(QStringLiteral("=SETDECKVISIBLE;I=1;D=%1;C=%2").arg(zones[k]).arg(reveal[k]));
    const QList<int> visible{-1, -2, 1, 1, -1, -2};
    for (int k = 0; k < 6; ++k)
        expected.append(QStringLiteral("=VISIBLE;P=1;T=%1;F=%2").arg(zones[k]).arg(visible[k]));
    expected.append({"=SETLIFE;I=1;VALUE=20", "=PLAYRESET;I=1"});
    // The expected list holds 2 + 6 + 6 + 6 + 2 = 22 messages and the shuffle makes 23. The
    // shuffle is matched only by its prefix because the card order in CONTENTS is random.
    ASSERT_EQ(f.sent().size(), expected.size() + 1);
    EXPECT_EQ(f.sent().mid(0, expected.size()), expected);
    EXPECT_TRUE(f.sent().last().startsWith(QStringLiteral("=LIBRARYSHUFFLED;I=1;CONTENTS="))) << f.sent().last().toStdString();
    EXPECT_EQ(f.h.numbers(1, ZoneKind::Library).size(), 2);
    // The local table must change along with the messages sent, so the zone, the life total and
    // the turn number are read back here too.
    EXPECT_EQ(f.h.core().zone(1, ZoneKind::Library)->Visible, -2);
    EXPECT_EQ(f.h.table.Player(1)->Life, QStringLiteral("20"));
    EXPECT_EQ(f.h.table.TurnNumber, 0);
}

TEST(PlayerMenu, ResetWithoutZoneFeaturesChangesTheZonesHereOnly)
{
    PlayerMenuFixture f(2);
    // A life total other than the usual 20 proves that the reset takes it from the defaults and
    // not from a constant.
    f.defaults.DefaultLife = 30;
    // With flag 4 set the announcement is expected in sentTexts, so sent() starts directly with
    // the hand message instead of an =H line.
    f.h.flags.set(4, true);
    auto lib = f.h.core().zone(0, ZoneKind::Library);
    auto hand = f.h.core().zone(0, ZoneKind::Hand);
    auto grave = f.h.core().zone(0, ZoneKind::Graveyard);
    // Each field starts at a value the reset has to change; a field that already held its final
    // value would pass even if the reset skipped it.
    lib->RevealTo = lib->ControlTo = hand->ControlTo = grave->ControlTo = 1;
    hand->RevealTo = grave->RevealTo = 0;
    f.open(0);
    f.z.prompts.answers = {QStringLiteral("OK")};
    f.actions.reset();
    // The question depends on whose seat is reset: 8048 for the own seat, 8049 with the player's
    // name for another one.
    EXPECT_EQ(f.z.prompts.asked, (QStringList{QStringLiteral("|8048")}));
    // The announcement as numbered text 9117; the library is empty, so no shuffle.
    ASSERT_EQ(f.h.sentTexts.size(), 1);
    EXPECT_EQ(f.h.sentTexts[0].id, 9117);
    EXPECT_EQ(f.h.sentTexts[0].args, (QStringList{QStringLiteral("Player 1")}));
    EXPECT_EQ(f.sent(), (QStringList{"=SETHANDVISIBLE;I=0;C=0", "=SETLIFE;I=0;VALUE=30", "=PLAYRESET;I=0"}));
    EXPECT_EQ(std::tuple(lib->RevealTo, lib->ControlTo), std::tuple(0, 0));
    // The hand ends at RevealTo -1 here, whereas its SETDECKVISIBLE line in the test above carries
    // the seat number. The two paths differ for this zone, so the expectations cannot be copied
    // from one to the other.
    EXPECT_EQ(std::tuple(hand->RevealTo, hand->ControlTo), std::tuple(-1, 0));
    EXPECT_EQ(std::tuple(grave->RevealTo, grave->ControlTo), std::tuple(-1, 0));
}

TEST(PlayerMenu, ResetAsksUnlessLoadingAndStopsOnCancelOrWithoutControl)
{
    PlayerMenuFixture f(2);
    f.open(0);
    f.z.prompts.answers = {QStringLiteral("Cancel")};
    f.actions.reset();
    EXPECT_TRUE(f.sent().isEmpty());
    // The deck load's reset asks nothing.
    f.actions.resetSeat(0, QStringLiteral("LOAD"));
    EXPECT_EQ(f.z.prompts.asked.size(), 1);
    // Index 0 holds the announcement, so the first real reset message is at index 1. value()
    // yields an empty string when the list is too short, which fails the check without stopping
    // the run.
    EXPECT_EQ(f.sent().value(1), QStringLiteral("=SETHANDVISIBLE;I=0;C=0"));
    // Seat 1 is not the local user's.
    f.sent().clear();
    // "LOAD" skips the question but not the check of rights.
    f.actions.resetSeat(1, QStringLiteral("LOAD"));
    EXPECT_TRUE(f.sent().isEmpty());
}

TEST(PlayerMenu, RenamingStripsColonsAndStoresOnlyTheOwnName)
{
    PlayerMenuFixture f(2);
    f.h.table.Player(1)->Controller = 0;
    f.open(1);
    // The prompt offers the current name as its start value, and the answer "a:b" is sent as "ab".
    // Since seat 1 is only controlled by the local user, neither the stored PlayerName nor the
    // user's own record may change.
    f.z.prompts.answers = {QStringLiteral("a:b")};
    f.actions.setName();
    EXPECT_EQ(f.z.prompts.asked, (QStringList{QStringLiteral("|10016|Player 2")}));
    EXPECT_EQ(f.sent(), (QStringList{"=SETPLAYERNAME;I=1;TEXT=ab"}));
    EXPECT_EQ(f.h.table.Player(1)->Name, QStringLiteral("ab"));
    EXPECT_TRUE(f.stored.isEmpty());
    EXPECT_TRUE(f.own.name.isEmpty());

    f.open(0);
    f.z.prompts.answers = {QStringLiteral("c:d")};
    f.actions.setName();
    EXPECT_EQ(f.sent().last(), QStringLiteral("=SETPLAYERNAME;I=0;TEXT=cd"));
    EXPECT_EQ(f.stored.value(QStringLiteral("PlayerName")), QStringLiteral("cd"));
    EXPECT_EQ(f.own.name, QStringLiteral("cd"));

    // The GAME menu's entry keeps ":"; an empty answer sends nothing.
    f.z.prompts.answers = {QStringLiteral("e:f"), QString()};
    f.actions.trigger(QStringLiteral("mnuChangeName"));
    EXPECT_EQ(f.z.prompts.asked.last(), QStringLiteral("|10016|cd"));
    EXPECT_EQ(f.sent().last(), QStringLiteral("=SETPLAYERNAME;I=0;TEXT=e:f"));
    EXPECT_EQ(f.h.table.Player(0)->Name, QStringLiteral("e:f"));
    f.actions.changeName();
    EXPECT_EQ(f.sent().size(), 3);
}

TEST(PlayerMenu, SeatEntriesAndControlItemsSendTheirMessages)
{
    PlayerMenuFixture f(2);
    // With seats 0 to 3 the everyone item moves to index 4, which is why mnuPlayerAllowControlN4
    // sends C=-1 below. Under the fixture's six seats it would be index 6.
    f.h.table.SetMaxPlayerIndex(3);
    f.open(1, true);
    struct Row {
        const char* entry;
        const char* message;
    };
    // The rows share one table, so their order matters: AllowControlN4 must follow AllowControlN0
    // to leave the controller at -1, and TakeAnotherTurn must come last because its messages are
    // examined after the loop.
    for (const Row& r : {Row{"mnuPlayerSetActive", "=SETACTIVEPLAYER;I=1"}, Row{"mnuPlayerHideRemoved", "=HIDEREMOVED;I=1"},
                         Row{"mnuPlayerShowRemoved", "=SHOWREMOVED;I=1"},
                         Row{"mnuPlayerShowTempStack", "=SHOWTEMPSTACK;I=1"},
                         Row{"mnuPlayerShowSideboard", "=SHOWSIDEBOARD;I=1"}, Row{"mnuPlayerSlap", "=SLAPPLAYER;I=1"},
                         Row{"mnuPlayerTarget", "=TARGETPLAYER;I=1"},
                         Row{"mnuPlayerGiveControlToN0", "=REQUESTGIVECONTROLTO;I=1;C=0;B=0"},
                         Row{"mnuPlayerAllowControlN0", "=PLAYERALLOWCONTROL;I=1;C=0;B=0"},
                         Row{"mnuPlayerAllowControlN4", "=PLAYERALLOWCONTROL;I=1;C=-1;B=0"},
                         Row{"mnuPlayerTakeAnotherTurn", "=EoT;eot=2"}}) {
        // Clearing first makes index 0 this row's own first message; an entry may send more than
        // one, as TakeAnotherTurn does.
        f.sent().clear();
        EXPECT_TRUE(f.actions.trigger(QLatin1String(r.entry))) << r.entry;
        EXPECT_EQ(f.sent().value(0), QLatin1String(r.message)) << r.entry;
    }
    EXPECT_EQ(f.sent(), (QStringList{"=EoT;eot=2", "=SETACTIVEPLAYER;I=0"}));
    // Everyone may act on seat 1 now, and the log names them.
    EXPECT_EQ(f.h.table.Player(1)->Controller, -1);
    // The search runs from the newest line backwards, so it finds the entry for everyone even if
    // the earlier allow for seat 0 logged the same text number.
    const auto allowed = std::find_if(f.h.view.lines.rbegin(), f.h.view.lines.rend(),
                                      [](const auto& l) { return l.textId == 9158; });
    ASSERT_NE(allowed, f.h.view.lines.rend());
    EXPECT_EQ(allowed->args.value(2), QStringLiteral("1084"));
    // An empty seat's item and a name that is no entry send nothing.
    f.sent().clear();
    // The return value tells whether the name is a known entry, not whether anything happened: the
    // empty seat's item returns true and still sends nothing.
    EXPECT_TRUE(f.actions.trigger(QStringLiteral("mnuPlayerGiveControlToN3")));
    EXPECT_FALSE(f.actions.trigger(QStringLiteral("mnuPlayerNothing")));
    EXPECT_TRUE(f.sent().isEmpty());

    f.actions.trigger(QStringLiteral("mnuPlayerKick"));
    f.open(0);
    f.actions.trigger(QStringLiteral("mnuPlayerSpectator"));
    f.open(1);
    f.actions.trigger(QStringLiteral("mnuPlayerSpectator"));
    // Kick and the spectator switch reach the fixture's callbacks and not the message list. The
    // second spectator trigger, on seat 1, leaves no trace because that entry works only for the
    // own seat.
    EXPECT_EQ(f.calls, (QStringList{"kick 1", "spectator 0"}));
}

TEST(PlayerMenu, PersonalOptionsStoreAndSend)
{
    PlayerMenuFixture f(2);
    f.own.male = true;
    // The personal options work without a menu having been opened; they act on the local user and
    // not on a chosen seat.
    f.actions.trigger(QStringLiteral("mnuOptionsMale"));
    EXPECT_FALSE(f.actions.maleChecked());
    EXPECT_EQ(f.stored.value(QStringLiteral("Male")), QStringLiteral("0"));
    f.actions.toggleMale();
    EXPECT_EQ(f.stored.value(QStringLiteral("Male")), QStringLiteral("1"));
    EXPECT_TRUE(f.sent().isEmpty());

    // The colour goes even when the chooser was cancelled.
    f.h.table.Player(0)->Color = 255;
    // Nothing has been picked yet, so the colour sent is the seat's current 255; the second call
    // sends the picked 65280.
    f.actions.changeColor();
    f.picked = 65280;
    f.actions.changeColor();
    EXPECT_EQ(f.sent(), (QStringList{"=SETPLAYERCOLOR;I=0;VALUE=255", "=SETPLAYERCOLOR;I=0;VALUE=65280"}));
    EXPECT_EQ(f.stored.value(QStringLiteral("PlayerColor")), QStringLiteral("65280"));
    EXPECT_EQ(f.own.color, 65280);

    f.sent().clear();
    f.actions.toggleAllowSaving();
    EXPECT_TRUE(f.actions.allowSavingChecked());
    EXPECT_TRUE(f.h.table.Player(0)->AllowSaving);
    f.actions.toggleAllowSaving();
    // The flag travels as -1 for on and 0 for off, and the local seat's AllowSaving follows at
    // once.
    EXPECT_EQ(f.sent(), (QStringList{"=ALLOWSAVING;I=0;C=-1", "=ALLOWSAVING;I=0;C=0"}));
    EXPECT_FALSE(f.h.table.Player(0)->AllowSaving);
}

TEST(PlayerMenu, SpectatorNameAndColourGoToTheSpectatorSeat)
{
    PlayerMenuFixture f(1);
    auto* s = f.h.table.LoadSpectator(2);
    s->Name = QStringLiteral("Zed");
    s->Color = 7;
    // LocalSeat = -1 together with a spectator seat number redirects both actions to the
    // spectator's record. The name keeps its colon, as with any changeName(), and the colour falls
    // back to the spectator's current 7.
    f.h.table.LocalSeat = -1;
    f.h.table.LocalSpectatorSeat = 2;
    f.z.prompts.answers = {QStringLiteral("Zed:2")};
    f.actions.changeName();
    f.actions.changeColor();
    EXPECT_EQ(f.z.prompts.asked, (QStringList{QStringLiteral("|10016|Zed")}));
    EXPECT_EQ(f.sent(), (QStringList{"=SETSPECTATORNAME;I=2;TEXT=Zed:2", "=SETSPECTATORCOLOR;I=2;VALUE=7"}));
}
