// The set choosers on the test cards, offscreen: frmSealed opened from the dealer in sealed and
// draft mode, what its lists show and enable, what its mouse and OK hand on, its placement; and
// frmSelectSet's caption and lookup.
#include "dealer/tests/DealerDb.h"
#include "dealer/tests/DealerHarness.h"

#include "dealer/ui/SelectSetWindow.h"
#include "dealer/ui/SetChooserWindow.h"
#include "dealer/ui/SetChoosers.h"
#include "dealer/ui/TableDealerWindows.h"

#include "session/testing/ExecuteStandIn.h"

#include "foundation/RegKeys.h"
#include "foundation/db/SqlUtil.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/Localize.h"
#include "lookfeel/theme/ApplyTheme.h"
#include "lookfeel/theme/ThemeSettings.h"
#include "lookfeel/widgets/GButton.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using dealer::ui::SetChooserWindow;

namespace {

// Makes the application on first use and leaves it in place for later tests. The argument count
// and array are static because QApplication keeps referring to them for as long as it lives.
void ensureApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "dealer_ui_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

// Answers at once and keeps the text, so a notice neither blocks the test nor goes unseen.
struct NoticePrompts final : platform::NullPrompts {
    QStringList notices;
    Answer message(const QString& text, Buttons, Icon, const QString&) override
    {
        notices << text;
        return Answer::Ok;
    }
};

// The program around the choosers: settings in a folder of their own, texts shown as "t" and
// their id, the theme, the test cards, and a dealer at a table of one seat whose dispatcher
// records what it is handed.
struct ChooserRig {
    // The widgets' application before anything makes a plain one.
    struct App {
        App() { ensureApp(); }
    } app;
    dealer::testing::DealerDb cards;
    QTemporaryDir dir;
    platform::SettingsStore settings{dir.filePath(u"cfg/registry.ini"_qs), dir.filePath(u"sys/registry.ini"_qs)};
    platform::Protect protect{dir.filePath(u"cfg/protect.key"_qs)};
    foundation::RegKeys regKeys{settings, protect};
    platform::DataFolder folder{dir.path()};
    lookfeel::ThemeSettings theme;
    NoticePrompts prompts;
    // The localize function reads kit.texts although kit is only being set up here. It runs when a
    // window is built, and by then kit is complete.
    lookfeel::KitServices kit{lookfeel::tavikProduct(),
                              [](int id) { return QStringLiteral("t%1").arg(id); },
                              theme,
                              folder,
                              prompts,
                              [this](QWidget* w) { lookfeel::ApplyTheme(w, theme, folder); },
                              [this](QWidget* w) { lookfeel::LocalizeForm(w, kit.texts); },
                              {},
                              {},
                              {}};
    // The database function is called at each opening, so a test can change the card sets
    // beforehand.
    dealer::ui::SetChoosers choosers{{kit, regKeys, [this] { return cards.db(); }}};
    dealer::ui::TableDealerWindows windows{{}};
    dealer::testing::DealerHarness h{1};
    QStringList executed;

    ChooserRig()
    {
        windows.setChoosers(&choosers);
        h.dealer.attach(nullptr, &windows);
        const session::apply::CoreExecute dispatch = h.core().execute;
        session::testing::ExecuteStandIn::bind(h.core(), [this, dispatch](const QString& m, session::proto::Origin o) {
            // Only messages without an origin are recorded; those with one are passed on just the
            // same.
            if (!o)
                executed << m;
            return dispatch(m, o);
        });
    }
    // Closing saves the placement, so it has to happen while the settings and the kit still exist.
    ~ChooserRig() { choosers.close(); }

    SetChooserWindow* window() const { return choosers.window(); }
    bool shown() const { return window() && window()->isVisible(); }
    template <typename T>
    T* child(const char* name) const
    {
        return window()->findChild<T*>(QString::fromLatin1(name));
    }
    // A name that matches no list gives an empty result, the same as an empty list. A check for
    // emptiness therefore depends on the name being right.
    QStringList lines(const char* list) const
    {
        QStringList out;
        const auto* l = child<QListWidget>(list);
        for (int i = 0; l && i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    void doubleClick(const char* list, const QString& line) const
    {
        auto* l = child<QListWidget>(list);
        // Among equal lines the first one is taken.
        const QList<QListWidgetItem*> items = l->findItems(line, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << line.toStdString();
        // As a user makes it: a click, then the second press.
        const QPoint at = l->visualItemRect(items.first()).center();
        // The viewport receives the mouse, since the item rectangles are in its coordinates.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }
    void click(const char* button) const { QTest::mouseClick(child<lookfeel::GButton>(button), Qt::LeftButton); }
};

} // namespace

TEST(SetChooserWindow, SealedModeListsTheSetsAndProposesWhatWasChosen)
{
    ChooserRig r;
    // The request runs from the dealer through TableDealerWindows to SetChoosers, so the whole
    // path is tested and not only the window.
    r.h.dealer.sealed().OpenSealedChooser();
    ASSERT_TRUE(r.window());
    EXPECT_EQ(r.window()->objectName(), u"frmSealed"_qs);
    EXPECT_EQ(r.window()->windowTitle(), u"t6015"_qs);
    EXPECT_EQ(r.lines("lstStarterSet"), (QStringList{u"Any"_qs, u"All-Basic-Land"_qs, u"Sample Alpha"_qs}));
    EXPECT_EQ(r.lines("lstBoosterSet"),
              (QStringList{u"Any"_qs, u"Sample Alpha"_qs, u"Sample Beta"_qs, u"Sample Tiny"_qs}));
    // The label was built with the digits 4201; the rig's localizing turned them into "t4201".
    EXPECT_EQ(r.child<QLabel>("Label4")->text(), u"t4201"_qs);
    EXPECT_EQ(r.child<lookfeel::GButton>("cmdAddBooster")->text(), u"t2068"_qs);
    for (const char* name : {"lstStarterSet", "lstStarter", "cmdAddStarter", "cmdRemoveStarter", "cmdOkay"})
        EXPECT_TRUE(r.child<QWidget>(name)->isEnabled()) << name;

    // Nothing chosen: the notice, nothing sent, the window stays.
    r.click("cmdOkay");
    EXPECT_EQ(r.prompts.notices, QStringList{u"t8040"_qs});
    EXPECT_TRUE(r.executed.isEmpty());
    EXPECT_TRUE(r.shown());

    // Three double-clicks on one booster line, then OK: alone, the play starts at once.
    for (int i = 0; i < 3; ++i)
        r.doubleClick("lstBoosterSet", u"Sample Alpha"_qs);
    EXPECT_EQ(r.lines("lstBooster"), QStringList(3, u"Sample Alpha"_qs));
    // The newest line becomes the current one: after three adds that is row 2.
    EXPECT_EQ(r.child<QListWidget>("lstBooster")->currentRow(), 2);
    r.click("cmdOkay");
    // No starter was chosen, so its list is sent empty; the same booster three times stays three
    // entries.
    EXPECT_EQ(r.executed, QStringList{u"=STARTSEALED;I=0;STARTER=;BOOSTER=Sample Alpha,Sample Alpha,Sample Alpha"_qs});
    EXPECT_FALSE(r.shown());
    // Its placement is kept.
    EXPECT_FALSE(r.regKeys.get(u"Sealed"_qs).isEmpty());
}

TEST(SetChooserWindow, ButtonsAddAndRemoveTheSelectedLines)
{
    ChooserRig r;
    r.h.dealer.sealed().OpenSealedChooser();
    ASSERT_TRUE(r.window());
    // Setting the row emits the same signal as a click, so the model learns of the selection. Row
    // 2 is Sample Alpha and row 1 All-Basic-Land.
    r.child<QListWidget>("lstStarterSet")->setCurrentRow(2);
    r.click("cmdAddStarter");
    r.child<QListWidget>("lstStarterSet")->setCurrentRow(1);
    r.click("cmdAddStarter");
    // The chosen list keeps the order of adding, not the order of the set list.
    EXPECT_EQ(r.lines("lstStarter"), (QStringList{u"Sample Alpha"_qs, u"All-Basic-Land"_qs}));
    r.child<QListWidget>("lstStarter")->setCurrentRow(0);
    r.click("cmdRemoveStarter");
    EXPECT_EQ(r.lines("lstStarter"), QStringList{u"All-Basic-Land"_qs});
    // After row 0 of two is removed, the remaining line moves up and is the current one.
    EXPECT_EQ(r.child<QListWidget>("lstStarter")->currentRow(), 0);
    // A double-click in a chosen list removes its line.
    r.doubleClick("lstStarter", u"All-Basic-Land"_qs);
    EXPECT_TRUE(r.lines("lstStarter").isEmpty());
    // Cancel proposes nothing.
    r.click("cmdCancel");
    EXPECT_FALSE(r.shown());
    EXPECT_TRUE(r.executed.isEmpty());
}

TEST(SetChooserWindow, WithoutBoosterSetsOkIsOff)
{
    ChooserRig r;
    // Must happen before the opening, because the window reads its lists only once, in its
    // constructor.
    ASSERT_TRUE(foundation::db::SqlExec(r.cards.db(), u"UPDATE tlkpCardSets SET CommonBooster = 0"_qs).ok());
    r.h.dealer.sealed().OpenSealedChooser();
    ASSERT_TRUE(r.window());
    // A single notice line stands in for the sets.
    EXPECT_EQ(r.lines("lstBoosterSet"), QStringList{u"No CardSets Installed!"_qs});
    EXPECT_FALSE(r.child<QWidget>("cmdOkay")->isEnabled());
    EXPECT_FALSE(r.child<QWidget>("cmdAddBooster")->isEnabled());
    r.doubleClick("lstStarterSet", u"Sample Alpha"_qs);
    // Called directly, as a click on the disabled button would not reach it.
    r.window()->okay();
    EXPECT_TRUE(r.executed.isEmpty());
}

TEST(SetChooserWindow, DraftModeChoosesBoostersOnly)
{
    ChooserRig r;
    QList<QPair<QString, QString>> proposed;
    // In draft mode the call gets the boosters first and the starters second.
    r.windows.openDraftSetChooser([&](const QString& b, const QString& s) { proposed.append({b, s}); });
    ASSERT_TRUE(r.window());
    EXPECT_EQ(r.window()->windowTitle(), u"Select Draft Boosters"_qs);
    for (const char* name : {"lstStarterSet", "lstStarter", "cmdAddStarter", "cmdRemoveStarter"})
        EXPECT_FALSE(r.child<QWidget>(name)->isEnabled()) << name;
    r.doubleClick("lstBoosterSet", u"Any"_qs);
    r.doubleClick("lstBoosterSet", u"Sample Beta"_qs);
    r.click("cmdOkay");
    // One call with the boosters joined by commas in the order of adding, and an empty starter
    // list.
    EXPECT_EQ(proposed, (QList<QPair<QString, QString>>{{u"Any,Sample Beta"_qs, QString()}}));
    EXPECT_FALSE(r.shown());

    // The draft's start closes an open chooser.
    r.windows.openDraftSetChooser({});
    ASSERT_TRUE(r.window());
    r.windows.closeSetChooser();
    EXPECT_FALSE(r.shown());
}

TEST(SetChooserWindow, SelectSetLooksTheChosenLineUpAgain)
{
    ChooserRig r;
    QWidget owner;
    owner.show();
    QStringList chosen;
    dealer::ui::SelectSetWindow* select = dealer::ui::SelectSetWindow::choose(
        {r.kit, r.regKeys, [&r] { return r.cards.db(); }}, &owner, false, [&](const QString& name) { chosen << name; });
    EXPECT_EQ(select->windowTitle(), u"t6010"_qs);
    EXPECT_EQ(select->windowModality(), Qt::WindowModal);
    EXPECT_EQ(select->list()->currentRow(), 0);
    // This list has no "Any" line, so it is one shorter than the chooser's list of booster sets.
    EXPECT_EQ(select->list()->count(), 3);
    // No way out but OK.
    select->reject();
    EXPECT_TRUE(select->isVisible());
    // The set of the chosen line was deleted meanwhile: the empty name.
    select->list()->setCurrentRow(1);
    ASSERT_TRUE(
        foundation::db::SqlExec(r.cards.db(), u"DELETE FROM tlkpCardSets WHERE CardSetName = 'Sample Beta'"_qs).ok());
    QTest::mouseClick(select->okButton(), Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{QString()});
    EXPECT_FALSE(select->isVisible());

    // Declared after its owner and so destroyed before it; the other way round, the owner would
    // delete a child that lives on the stack.
    dealer::ui::SelectSetWindow starters({r.kit, r.regKeys, [&r] { return r.cards.db(); }}, &owner);
    // The mode decides both caption and list: true shows the starter sets, which begin with
    // All-Basic-Land.
    starters.setMode(true);
    EXPECT_EQ(starters.windowTitle(), u"t6011"_qs);
    EXPECT_EQ(starters.list()->item(0)->text(), u"All-Basic-Land"_qs);
    starters.open([&](const QString& name) { chosen << name; });
    starters.accept();
    EXPECT_EQ(chosen.last(), u"All-Basic-Land"_qs);
}
