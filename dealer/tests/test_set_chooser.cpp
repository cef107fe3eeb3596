// The set chooser's rules without widgets: the set lists of the test cards, what each mode
// enables, adding and removing with their selections, OK's lists in each mode's order, the
// layout of the window, and the lookup of one set.

#include "DealerDb.h"

#include "dealer/chooser/CardSetLists.h"
#include "dealer/chooser/ChooserLayout.h"
#include "dealer/chooser/SetChooserModel.h"

#include "foundation/db/SqlUtil.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::dealer::chooser;

namespace {

using Side = SetChooserModel::Side;
using Via = SetChooserModel::Via;
using OkResult = SetChooserModel::OkResult;

// These lists serve twice: as what the database queries must return, order included, and as the
// model's input in the tests below. The model puts "Any" ahead of them, so "Sample Alpha" is row 2
// on the starter side but row 1 on the booster side.
const QStringList kStarters{u"All-Basic-Land"_qs, u"Sample Alpha"_qs};
const QStringList kBoosters{u"Sample Alpha"_qs, u"Sample Beta"_qs, u"Sample Tiny"_qs};

// Records each proposal as a pair in call order, so a test can check the contents and also that no
// call was made. The lambda holds this, so a Calls object must stay in place and outlive the
// model; the tests declare it before the model for that reason.
struct Calls {
    QList<QPair<QString, QString>> made;
    SetChooserModel::Call call()
    {
        return [this](const QString& a, const QString& b) { made.append({a, b}); };
    }
};

} // namespace

TEST(SetChooser, TheTestCardsListStartersAndBoostersByName)
{
    dealer::testing::DealerDb d;
    EXPECT_EQ(starterSets(d.db()).value(), kStarters);
    EXPECT_EQ(boosterSets(d.db()).value(), kBoosters);
    // The lookup of one line: in any case, the stored name; a set deleted meanwhile gives nothing,
    // and a quote in the line is only a character.
    EXPECT_EQ(lookUpSet(d.db(), u"sample beta"_qs), u"Sample Beta"_qs);
    // The whole text is compared as one name and matches no set. Were it pasted into the SQL, the
    // OR part would be true for every row and some name would come back.
    EXPECT_EQ(lookUpSet(d.db(), u"Sample Beta' OR '1'='1"_qs), QString());
    // This runs after the list checks above because it changes the table they read. ASSERT stops
    // the test on failure, since the next lookup means nothing unless the row is gone.
    ASSERT_TRUE(foundation::db::SqlExec(d.db(), u"DELETE FROM tlkpCardSets WHERE CardSetName = 'Sample Beta'"_qs).ok());
    EXPECT_EQ(lookUpSet(d.db(), u"Sample Beta"_qs), QString());
    // A database without booster sets.
    ASSERT_TRUE(foundation::db::SqlExec(d.db(), u"UPDATE tlkpCardSets SET CommonBooster = 0"_qs).ok());
    // No booster sets is a successful result with an empty list, not an error: value() is still
    // read.
    EXPECT_TRUE(boosterSets(d.db()).value().isEmpty());
}

TEST(SetChooser, WhatEachModeAndDatabaseEnables)
{
    // The initialisers below are positional, so a new field must go in at the same place in every
    // case.
    struct Case {
        const char* name;
        ChooserMode mode;
        QStringList starters;
        QStringList boosters;
        QString caption;
        bool ok;
        bool starterButtons;
        bool starterLists;
        bool boosterButtons;
        QStringList starterLines;
        QStringList boosterLines;
    };
    const QStringList any = {u"Any"_qs};
    const QStringList none = {u"No CardSets Installed!"_qs};
    // OK and the booster buttons follow the booster sets alone, in either mode. The starter
    // buttons need sealed mode and starter sets. Draft without starters expects the same as sealed
    // without starters, down to the caption; the draft caption and the disabled starter lists
    // appear only when there are starter sets.
    const QList<Case> cases{
        {"sealed", ChooserMode::Sealed, kStarters, kBoosters, u"6015"_qs, true, true, true, true, any + kStarters,
         any + kBoosters},
        {"sealed without boosters",
         ChooserMode::Sealed,
         kStarters,
         {},
         u"6015"_qs,
         false,
         true,
         true,
         false,
         any + kStarters,
         none},
        {"sealed without starters",
         ChooserMode::Sealed,
         {},
         kBoosters,
         u"6015"_qs,
         true,
         false,
         true,
         true,
         none,
         any + kBoosters},
        {"draft", ChooserMode::Draft, kStarters, kBoosters, u"Select Draft Boosters"_qs, true, false, false, true,
         any + kStarters, any + kBoosters},
        {"draft without starters",
         ChooserMode::Draft,
         {},
         kBoosters,
         u"6015"_qs,
         true,
         false,
         true,
         true,
         none,
         any + kBoosters},
        {"draft without boosters",
         ChooserMode::Draft,
         kStarters,
         {},
         u"Select Draft Boosters"_qs,
         false,
         false,
         false,
         false,
         any + kStarters,
         none},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure below, which would otherwise show only the shared
        // line.
        SCOPED_TRACE(c.name);
        // The caption handed in here is the one the cases expect back unless draft mode replaces
        // it. No call target is needed, as ok() is not used in this test.
        const SetChooserModel m(c.mode, c.starters, c.boosters, u"6015"_qs, {});
        EXPECT_EQ(m.caption(), c.caption);
        EXPECT_EQ(m.okEnabled(), c.ok);
        EXPECT_EQ(m.side(Side::Starter).buttons, c.starterButtons);
        EXPECT_EQ(m.side(Side::Starter).lists, c.starterLists);
        EXPECT_EQ(m.side(Side::Booster).buttons, c.boosterButtons);
        // There is no column for this in Case because the booster lists stay enabled in every
        // case, even with no booster sets.
        EXPECT_TRUE(m.side(Side::Booster).lists);
        EXPECT_EQ(m.side(Side::Starter).sets, c.starterLines);
        EXPECT_EQ(m.side(Side::Booster).sets, c.boosterLines);
        // The first line is selected from the start, so an add without selectSet takes "Any", or
        // the notice when there are no sets.
        EXPECT_EQ(m.side(Side::Starter).setRow, 0);
        EXPECT_EQ(m.side(Side::Booster).setRow, 0);
    }
}

TEST(SetChooser, AddingAndRemovingKeepTheSelectionNearby)
{
    SetChooserModel m(ChooserMode::Sealed, kStarters, kBoosters, u"6015"_qs, {});
    // The same set three times, then another: each new line is selected.
    m.selectSet(Side::Booster, 1);
    // Row 1 is "Sample Alpha", after "Any". The first add goes by the button and the next two by
    // double-click, which must act alike here; adding does not move the selection in the set list.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m.add(Side::Booster, i == 0 ? Via::Button : Via::DoubleClick));
    m.selectSet(Side::Booster, 2);
    EXPECT_TRUE(m.add(Side::Booster, Via::Button));
    EXPECT_EQ(m.side(Side::Booster).chosen,
              (QStringList{u"Sample Alpha"_qs, u"Sample Alpha"_qs, u"Sample Alpha"_qs, u"Sample Beta"_qs}));
    EXPECT_EQ(m.side(Side::Booster).chosenRow, 3);
    // The list text keeps the order of adding and the duplicates, joined by commas without spaces.
    EXPECT_EQ(m.boosterList(), u"Sample Alpha,Sample Alpha,Sample Alpha,Sample Beta"_qs);

    // Removing selects the line before; after the first line, the new first line; none at the end.
    m.selectChosen(Side::Booster, 2);
    // Removing row 2 of four leaves Alpha, Alpha, Beta with row 1 selected.
    EXPECT_TRUE(m.remove(Side::Booster, Via::Button));
    EXPECT_EQ(m.side(Side::Booster).chosenRow, 1);
    m.selectChosen(Side::Booster, 0);
    EXPECT_TRUE(m.remove(Side::Booster, Via::DoubleClick));
    EXPECT_EQ(m.side(Side::Booster).chosenRow, 0);
    EXPECT_EQ(m.side(Side::Booster).chosen, (QStringList{u"Sample Alpha"_qs, u"Sample Beta"_qs}));
    // Alpha goes first and Beta moves up to row 0, still selected, so the second removal needs no
    // new selection and empties the list.
    EXPECT_TRUE(m.remove(Side::Booster, Via::Button));
    EXPECT_TRUE(m.remove(Side::Booster, Via::Button));
    EXPECT_EQ(m.side(Side::Booster).chosenRow, -1);
    // With row -1 there is nothing to remove, and the call reports that by returning false.
    EXPECT_FALSE(m.remove(Side::Booster, Via::Button));

    // Without starter sets the buttons are off, but a double-click adds even the line that says so.
    SetChooserModel bare(ChooserMode::Sealed, {}, kBoosters, u"6015"_qs, {});
    EXPECT_FALSE(bare.add(Side::Starter, Via::Button));
    // Via decides here: the button path respects the disabled buttons, while the double-click path
    // takes the selected row 0, which is the notice, and it reaches the list text unchanged.
    EXPECT_TRUE(bare.add(Side::Starter, Via::DoubleClick));
    EXPECT_EQ(bare.starterList(), u"No CardSets Installed!"_qs);
    // In draft mode the starter side takes nothing either way.
    SetChooserModel draft(ChooserMode::Draft, kStarters, kBoosters, u"6015"_qs, {});
    EXPECT_FALSE(draft.add(Side::Starter, Via::Button));
    EXPECT_FALSE(draft.add(Side::Starter, Via::DoubleClick));
}

TEST(SetChooser, OkProposesTheListsInEachModesOrder)
{
    Calls sealed;
    SetChooserModel m(ChooserMode::Sealed, kStarters, kBoosters, u"6015"_qs, sealed.call());
    // OK is enabled as there are booster sets, but with both chosen lists empty it must return
    // before making a call.
    EXPECT_EQ(m.ok(), OkResult::NothingChosen);
    EXPECT_TRUE(sealed.made.isEmpty());
    m.selectSet(Side::Starter, 2);
    ASSERT_TRUE(m.add(Side::Starter, Via::Button));
    EXPECT_EQ(m.ok(), OkResult::Proposed);
    // Sealed mode passes the starter list first and the booster list second, empty here because no
    // booster was chosen.
    EXPECT_EQ(sealed.made, (QList<QPair<QString, QString>>{{u"Sample Alpha"_qs, QString()}}));

    Calls draft;
    SetChooserModel d(ChooserMode::Draft, kStarters, kBoosters, u"6015"_qs, draft.call());
    // Nothing was selected before this add, so it takes the preselected row 0, "Any".
    ASSERT_TRUE(d.add(Side::Booster, Via::Button));
    d.selectSet(Side::Booster, 2);
    ASSERT_TRUE(d.add(Side::Booster, Via::Button));
    EXPECT_EQ(d.ok(), OkResult::Proposed);
    // In draft mode the booster list comes first and the second text stays empty.
    EXPECT_EQ(draft.made, (QList<QPair<QString, QString>>{{u"Any,Sample Beta"_qs, QString()}}));

    // No booster sets: OK does nothing.
    Calls off;
    SetChooserModel o(ChooserMode::Sealed, kStarters, {}, u"6015"_qs, off.call());
    ASSERT_TRUE(o.add(Side::Starter, Via::Button));
    // A starter set is chosen, so the result comes from the missing booster sets and not from an
    // empty choice.
    EXPECT_EQ(o.ok(), OkResult::Disabled);
    EXPECT_TRUE(off.made.isEmpty());
}

TEST(SetChooser, TheLayoutSharesTheWidthAmongThreeColumns)
{
    const ChooserDesign design;
    // Four gaps of 4 leave 616 - 16 = 600, or 200 for each column, starting at 4, 208 and 412. The
    // height is 420 - 8 = 412. Gaps and button sizes are written out as numbers, so changing those
    // defaults in ChooserDesign breaks these checks.
    const ChooserLayout l = layoutChooser(QSize(616, 420), design);
    EXPECT_EQ(l.starter, QRect(4, 4, 200, 412));
    EXPECT_EQ(l.booster, QRect(208, 4, 200, 412));
    EXPECT_EQ(l.starterDecks, QRect(412, design.starterDecksTop, 200, design.starterDecksHeight));
    EXPECT_EQ(l.boosterPacks, QRect(412, design.boosterPacksTop, 200, design.boosterPacksHeight));
    EXPECT_EQ(l.listWidth, 192);
    EXPECT_EQ(l.setListHeight, 412 - design.setListTop - 4);
    EXPECT_EQ(l.cancel, QRect(616 - 75 - 4, 420 - 25 - 4, 75, 25));
    // The buttons are placed from the right edge: Cancel at 537, then OK one width and one gap
    // further left at 458.
    EXPECT_EQ(l.okay, QRect(616 - 75 - 4 - 75 - 4, 420 - 25 - 4, 75, 25));
    // Rounded thirds; nothing below zero on a window too small for its margins.
    EXPECT_EQ(layoutChooser(QSize(618, 420)).starter.width(), 201);
    // The width would be 10 - 16 = -6 and the height 6 - 8 = -2; both must be held at 0.
    const ChooserLayout tiny = layoutChooser(QSize(10, 6));
    EXPECT_EQ(tiny.starter.width(), 0);
    EXPECT_EQ(tiny.listWidth, 0);
    EXPECT_EQ(tiny.starter.height(), 0);
    EXPECT_EQ(tiny.setListHeight, 0);
}
