// The layout editor without widgets: hit tests on fake controls, drops at the client's edges and
// with scaled records, the pick questions and their answers, the record commands, Set Size, copies
// to other states, switching, relayouts, and the pop-up menu's state for a table of records.
#include "deckeditor/layout/LayoutEditor.h"
#include "deckeditor/layout/tests/FakeControls.h"
#include "platform/Prompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <tuple>

using namespace tavik::deckeditor::layout;
using tavik::deckeditor::layout::testing::FakeControl;
using tavik::deckeditor::layout::testing::FakeWindow;
using Answer = tavik::platform::Prompts::Answer;

namespace {

// Prompts that answer from a script: a test queues answers and inputs beforehand and afterwards
// reads what was asked. Each question takes the front of its queue, so the order of the queue must
// be the order of the questions.
class Answers final : public tavik::platform::NullPrompts {
public:
    std::deque<Answer> answers;
    std::deque<QString> inputs;
    QStringList texts;
    QStringList titles;
    QStringList defaults;

    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) override
    {
        // Recorded before the queue is looked at, so a message without a scripted answer is still
        // seen by the tests.
        texts << text;
        titles << title;
        // With nothing queued the base class decides; plain notices therefore need no script.
        if (answers.empty())
            return NullPrompts::message(text, buttons, icon, title);
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        texts << prompt;
        titles << title;
        // The text the prompt is filled with; the Set Size test reads the control's present size
        // from it.
        defaults << defaultText;
        // No scripted input gives an empty text.
        if (inputs.empty())
            return {};
        const QString a = inputs.front();
        inputs.pop_front();
        return a;
    }
};

QString record(int flags, const QString& targets = QStringLiteral("frmDataEnv:frmDataEnv"))
{
    // Holds the same place as the fixture's search button (top 600, left 3000, 1500 by 450) and 16
    // fields, so that parse and toText give back this very text and tests can compare whole
    // records. Matches are on with sources, stretches are off without stops, which lets a test see
    // either of them change.
    return QStringLiteral("600;3000;1500;450;True;True;%1;%2;True;gridDecks.-1;True;cmdNew.-1;False;False;;")
        .arg(flags)
        .arg(targets);
}

// A window of a few controls: a hidden grid over the search button, the search button, a Deck
// Info row whose own coordinates fall inside the panel, the panel, a menu item and a row source.
struct Fixture {
    // Must stand before the control references below: members are built in the order of
    // declaration, and those references come from w.add(). The order of the controls matters as
    // well, as hit tests go through the list from its start: the grid comes before the search
    // button and the row before the panel, so each would be hit first if nothing ruled it out.
    FakeWindow w;
    LayoutTable active;
    Answers prompts;
    // What the layoutScale hook returns; tests change it before a drop or Set Size, and also try
    // 0.
    double scale = 1;
    int applied = 0;
    // Logs the calls that change the state or the mode in their order: the state number, or -2 for
    // the switch to the custom layout, which no editor state uses here.
    std::vector<int> states;
    // Optional because it is made at the end of the constructor, once the hooks exist; they
    // capture this, so a fixture must stay where it was built.
    std::optional<LayoutEditor> editor;
    FakeControl& grid = w.add(QStringLiteral("gridCards"), -1, QRect(2000, 0, 4000, 3000));
    FakeControl& search = w.add(QStringLiteral("cmdSearch"), -1, QRect(3000, 600, 1500, 450));
    FakeControl& row = w.add(QStringLiteral("txtDeck"), 1, QRect(9100, 300, 3000, 400));
    FakeControl& frame = w.add(QStringLiteral("fraDeckInfo"), -1, QRect(9000, 0, 4000, 8000));
    FakeControl& item = w.add(QStringLiteral("mnuMainFile"), -1, QRect(0, 0, 20000, 20000));
    FakeControl& source = w.add(QStringLiteral("adodcCards"), -1, QRect(0, 0, 20000, 20000));

    explicit Fixture(int mode = 2)
    {
        w.mode = mode;
        grid.shown = false;
        row.holder = kDeckInfoName;
        item.k = ControlKind::MenuItem;
        source.k = ControlKind::DataControl;
        // A text as tag, against the numeric tags that the fake layout puts on widgets; the tests
        // tell the two kinds apart.
        source.t = QStringLiteral("rows");
        active.set(QStringLiteral("0.cmdSearch.-1"), LayoutValue::text(record(0)));
        LayoutEditorHooks hooks;
        // Places nothing: it counts the call and tags the widgets with the state, as a trace a
        // test can look for. Menu items and data controls keep their tags.
        hooks.applyActiveLayout = [this] {
            ++applied;
            for (LayoutControl* c : w.controls()) {
                if (c->kind() == ControlKind::Widget)
                    c->setTag(QString::number(w.state));
            }
        };
        hooks.setEditorState = [this](int s) {
            w.state = s;
            states.push_back(s);
        };
        // Passes the value straight back to the editor, so setting the unlock button counts as a
        // click on it. The editor is reached through the optional, which is filled by the time a
        // hook runs.
        hooks.setUnlockValue = [this](int v) { editor->unlockClicked(v); };
        // Only logs the call; the window's mode stays what the test set.
        hooks.customMode = [this] { states.push_back(-2); };
        hooks.layoutScale = [this] { return scale; };
        editor.emplace(w, active, prompts, 15, std::move(hooks));
    }
    LayoutRecord recordOf(const char* key) const
    {
        const LayoutValue* v = active.find(QString::fromLatin1(key));
        // A missing key gives a record of empty fields, so a test that expects a value fails in
        // its comparison instead of reading through null.
        return v ? LayoutRecord::parse(v->toText()) : LayoutRecord{};
    }
    // A right press on the search button: it becomes the edited control.
    void editSearch() { ASSERT_EQ(editor->rightPress(3500, 800).control, &search); }
};

} // namespace

TEST(LayoutEditor, HitTestsTakeTheFirstControlStrictlyInside)
{
    Fixture f;
    struct Case {
        int x, y;
        const FakeControl* left;
        const FakeControl* right;
    };
    // The search button spans 3000 to 4500 across and 600 to 1050 down, so each of the four edge
    // cases lies on exactly one bound and well inside the other direction.
    const Case cases[] = {
        // The hidden grid lies over the button: the button is hit.
        {3500, 800, &f.search, &f.search},
        // The bounds themselves are outside.
        {3000, 800, nullptr, nullptr},
        {3500, 600, nullptr, nullptr},
        {4500, 800, nullptr, nullptr},
        {3500, 1050, nullptr, nullptr},
        // A Deck Info row is not on the window: the panel is hit.
        {9500, 500, &f.frame, &f.frame},
        // Menu items and row sources cover everything and are never hit.
        {15000, 15000, nullptr, nullptr},
    };
    // Both hit tests see the same scene; in these cases no widget has a tag, so the two must
    // agree.
    for (const Case& c : cases) {
        EXPECT_EQ(LeftPressHit(f.w.controls(), c.x, c.y), c.left) << c.x << "," << c.y;
        EXPECT_EQ(RightPressHit(f.w.controls(), c.x, c.y), c.right) << c.x << "," << c.y;
    }
    // A mark that is text keeps a control from the menu, a numeric one does not.
    f.search.t = QStringLiteral("2");
    EXPECT_EQ(RightPressHit(f.w.controls(), 3500, 800), &f.search);
    // This tag is where the two hit tests part: a left press may still move the control, a right
    // press passes it by.
    f.search.t = QStringLiteral("rows");
    EXPECT_EQ(LeftPressHit(f.w.controls(), 3500, 800), &f.search);
    EXPECT_EQ(RightPressHit(f.w.controls(), 3500, 800), nullptr);
    // Outside mode 2 and with the editor never switched on, presses do nothing.
    Fixture off(0);
    EXPECT_EQ(off.editor->leftPress(3500, 800).kind, LayoutEditor::Press::Ignored);
    EXPECT_EQ(off.editor->rightPress(3500, 800).kind, LayoutEditor::Press::Ignored);
}

TEST(LayoutEditor, DropsStayInTheClientAndScaleWithTheResolution)
{
    struct Case {
        int x, y;
        int flags;
        double scale;
        // Where the control itself must end, in twips of the client. The two texts after it are
        // what the record must hold: the same place, divided by the scale if flag 16 is set and
        // the scale is not 0.
        int top, left;
        const char* fieldTop;
        const char* fieldLeft;
    };
    // Grabbed 200 twips right and 100 down of the button's corner; the client is 15000 x 12000.
    const Case cases[] = {
        {5200, 2100, 0, 1, 2000, 5000, "2000", "5000"},       {100, 50, 0, 1, 0, 0, "0", "0"},
        {30000, 20000, 0, 1, 12000, 15000, "12000", "15000"}, {5200, 2100, 16, 2, 2000, 5000, "1000", "2500"},
        {5200, 2100, 16, 0, 2000, 5000, "2000", "5000"},      {30000, 20000, 16, 4, 12000, 15000, "3000", "3750"},
    };
    // For 5200, 2100 the grab offset is taken off: left 5200 - 200 = 5000 and top 2100 - 100 =
    // 2000; with flag 16 and scale 2 the record gets 2500 and 1000. At 100, 50 both would be
    // negative and become 0. At 30000, 20000 they stop at 15000 and 12000, stored at scale 4 as
    // 3750 and 3000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Fixture f;
        f.scale = c.scale;
        f.active.set(QStringLiteral("0.cmdSearch.-1"), LayoutValue::text(record(c.flags)));
        // The press must come before the drop, as it sets the grab offset: 3200 - 3000 = 200 and
        // 700 - 600 = 100.
        const auto press = f.editor->leftPress(3200, 700);
        ASSERT_EQ(press.kind, LayoutEditor::Press::Move);
        ASSERT_EQ(press.control, &f.search);
        EXPECT_EQ(f.editor->dragX(), 200);
        EXPECT_EQ(f.editor->dragY(), 100);
        const LayoutEditor::Dropped d = f.editor->drop(f.search, c.x, c.y);
        EXPECT_EQ(std::pair(f.search.y, f.search.x), std::pair(c.top, c.left));
        // A dropped control stays disabled, as controls do while the layout is edited.
        EXPECT_FALSE(f.search.on);
        const LayoutRecord r = f.recordOf("0.cmdSearch.-1");
        EXPECT_EQ(r.fields[0], QLatin1String(c.fieldTop));
        EXPECT_EQ(r.fields[1], QLatin1String(c.fieldLeft));
        // What drop reports is the text that was stored, not a second version of it.
        EXPECT_EQ(d.record, r.toText());
        // The rest of the record stays.
        EXPECT_EQ(r.fields[2], QLatin1String("1500"));
        EXPECT_EQ(r.fields[9], QLatin1String("gridDecks.-1"));
    }
    // A drop on the Deck Info panel counts from the panel's corner; the select button's own
    // press point is the grab offset, and only its right button moves it.
    Fixture f;
    // Added after the editor was made, and still found by its press: the editor works on the
    // window's present list.
    auto& select = f.w.add(QStringLiteral("cmdSelect"), -1, QRect(60, 60, 900, 750));
    EXPECT_EQ(f.editor->selectPress(false, 30, 40).kind, LayoutEditor::Press::Ignored);
    const auto press = f.editor->selectPress(true, 30, 40);
    ASSERT_EQ(press.control, &select);
    // The panel's corner is at left 9000, top 0. With the offset of 30 and 40 that gives 9000 +
    // 500 - 30 = 9470 and 0 + 1000 - 40 = 960.
    const LayoutEditor::Dropped d = f.editor->dropOnDeckInfo(select, 500, 1000);
    EXPECT_EQ(std::pair(d.top, d.left), std::pair(960, 9470));
    EXPECT_EQ(d.key, QStringLiteral("0.cmdSelect.-1"));
    // The button had no record, so the drop makes one from its size and states with no flags.
    EXPECT_TRUE(d.record.startsWith(QStringLiteral("960;9470;900;750;True;True;0;")));
}

TEST(LayoutEditor, AttachingOneSideClearsTheOther)
{
    // first and second are opposite sides attached one after the other; only the flag of the
    // second may remain. onControl says whether the target is the panel or the bare window.
    struct Case {
        const char* first;
        const char* second;
        bool onControl;
        int flags;
        const char* targets;
    };
    const Case cases[] = {
        {"mnuLayoutAttachleft", "mnuLayoutAttachRight", true, 2, "fraDeckInfo.-1:frmDataEnv"},
        {"mnuLayoutAttachRight", "mnuLayoutAttachleft", true, 1, "fraDeckInfo.-1:frmDataEnv"},
        {"mnuLayoutAttachleft", "mnuLayoutAttachRight", false, 2, "frmDataEnv:frmDataEnv"},
        {"mnuLayoutAttachRight", "mnuLayoutAttachleft", false, 1, "frmDataEnv:frmDataEnv"},
        {"mnuLayoutAttachTop", "mnuLayoutAttachBottom", true, 8, "frmDataEnv:fraDeckInfo.-1"},
        {"mnuLayoutAttachBottom", "mnuLayoutAttachTop", false, 4, "frmDataEnv:frmDataEnv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + (c.onControl ? " control" : " window"));
        Fixture f;
        // A target that is one field for both sides is spelt out first.
        f.active.set(QStringLiteral("0.cmdSearch.-1"), LayoutValue::text(record(16, QString())));
        f.editSearch();
        // After the first round of the first case the flags are 16 + 1; the second takes 1 away
        // and sets 2, leaving 18. Both rounds pick the same target, so the target field shows that
        // only its own half is written: the horizontal one for left and right, the vertical one
        // for top and bottom.
        for (const char* item : {c.first, c.second}) {
            ASSERT_TRUE(f.editor->command(QString::fromLatin1(item)));
            // The command changes no side yet: it only starts a pick, which the next left press
            // completes.
            EXPECT_NE(f.editor->pendingPick(), 0);
            // Queued after the command, because the command already shows a text of its own and a
            // message takes the answer at the front.
            f.prompts.answers = {Answer::Yes};
            // 9500, 500 lies on the panel, which spans 9000 to 13000 across; 14000, 11000 lies on
            // no control.
            EXPECT_EQ(f.editor->leftPress(c.onControl ? 9500 : 14000, c.onControl ? 500 : 11000).kind,
                      LayoutEditor::Press::Picked);
        }
        const LayoutRecord r = f.recordOf("0.cmdSearch.-1");
        // Flag 16 has nothing to do with the sides and must come through both picks.
        EXPECT_EQ(r.flags(), 16 | c.flags);
        EXPECT_EQ(r.fields[7], QLatin1String(c.targets));
        EXPECT_EQ(f.editor->pendingPick(), 0);
    }
    // The question names the edited control and the target without its index.
    Fixture f;
    f.editSearch();
    f.editor->command(QStringLiteral("mnuLayoutAttachTop"));
    EXPECT_EQ(f.prompts.texts.last(), QStringLiteral("Please Left Click the Control you would like to attach to"));
    EXPECT_EQ(f.prompts.titles.last(), QStringLiteral("Attach Top"));
    f.prompts.answers = {Answer::Yes};
    // The question is put by the left press, so the texts are read only after it.
    f.editor->leftPress(9500, 500);
    EXPECT_EQ(f.prompts.texts.last(), QStringLiteral("To you want to Attach the last Control ( cmdSearch ) to this "
                                                     "control: fraDeckInfo\nYes = Attach , No = Select another "
                                                     "Control, Cancel = Cancel Attach"));
    EXPECT_EQ(f.prompts.titles.last(), QStringLiteral("Attach Top"));
}

TEST(LayoutEditor, MatchAndStopPicksOnTheWindow)
{
    Fixture f;
    f.editSearch();
    // Match Width on the bare window: the source is empty, the client's width.
    f.editor->command(QStringLiteral("mnuLayoutMatchWidth"));
    f.prompts.answers = {Answer::Yes};
    f.editor->leftPress(14000, 11000);
    LayoutRecord r = f.recordOf("0.cmdSearch.-1");
    // Field 8 was True from the start; it is field 9, until now gridDecks.-1, that shows the pick
    // was carried out.
    EXPECT_EQ(r.fields[8], QLatin1String("True"));
    EXPECT_EQ(r.fields[9], QString());
    // The height's source is a pick of its own and stays.
    EXPECT_EQ(r.fields[11], QLatin1String("cmdNew.-1"));

    // A stop pick on the bare window asks nothing and stays; the next control completes it.
    f.editor->command(QStringLiteral("mnuLayoutStretchStopRightAt"));
    EXPECT_EQ(f.prompts.texts.last(), QStringLiteral("Please Left Click the Control you would like to Stretch  to"));
    // The count is kept to prove that the press on the window adds no question; the text alone
    // could not show it if the same one came twice.
    const int asked = int(f.prompts.texts.size());
    EXPECT_EQ(f.editor->leftPress(14000, 11000).kind, LayoutEditor::Press::Ignored);
    EXPECT_EQ(f.prompts.texts.size(), asked);
    EXPECT_EQ(f.editor->pendingPick(), LayoutEditor::StopRight);
    f.prompts.answers = {Answer::Yes};
    f.editor->leftPress(9500, 500);
    r = f.recordOf("0.cmdSearch.-1");
    // Picking a stop also turns on the stretch it belongs to, which the record had as False.
    EXPECT_EQ(r.fields[13], QLatin1String("True"));
    EXPECT_EQ(r.fields[15], QLatin1String("fraDeckInfo.-1"));
    EXPECT_EQ(f.prompts.titles.last(), QStringLiteral("Stretch Width"));
    EXPECT_EQ(f.editor->pendingPick(), 0);
}

TEST(LayoutEditor, NoPicksAgainAndCancelForgetsTheControl)
{
    Fixture f;
    f.editSearch();
    f.editor->command(QStringLiteral("mnuLayoutMatchHeight"));
    f.prompts.answers = {Answer::No};
    f.editor->leftPress(9500, 500);
    // No leaves both the pick and the record as they were, so the next left press asks again
    // without a new command.
    EXPECT_EQ(f.editor->pendingPick(), LayoutEditor::Height);
    EXPECT_EQ(f.recordOf("0.cmdSearch.-1").fields[11], QLatin1String("cmdNew.-1"));
    f.prompts.answers = {Answer::Yes};
    f.editor->leftPress(9500, 500);
    EXPECT_EQ(f.recordOf("0.cmdSearch.-1").fields[11], QLatin1String("fraDeckInfo.-1"));

    // Cancel: no pick and no edited control; commands change nothing until a right press.
    const QString before = f.active.find(QStringLiteral("0.cmdSearch.-1"))->toText();
    f.editor->command(QStringLiteral("mnuLayoutAttachleft"));
    f.prompts.answers = {Answer::Cancel};
    f.editor->leftPress(9500, 500);
    EXPECT_EQ(f.editor->pendingPick(), 0);
    EXPECT_EQ(f.editor->edited(), QString());
    // One item of each kind: a state, an alignment, a clearing and a copy. Without an edited
    // control each must leave the table alone, the copy also adding no key for state 2.
    for (const char* item : {"mnuLayoutVisible", "mnuLayoutAlignTop", "mnuLayoutMatchClear", "mnuLayoutCopyInfo"})
        f.editor->command(QString::fromLatin1(item));
    EXPECT_EQ(f.active.find(QStringLiteral("0.cmdSearch.-1"))->toText(), before);
    EXPECT_FALSE(f.active.contains(QStringLiteral("2.cmdSearch.-1")));
    // The right press names an edited control again, after which the same Visible item takes
    // effect.
    f.editSearch();
    f.editor->command(QStringLiteral("mnuLayoutVisible"));
    EXPECT_EQ(f.recordOf("0.cmdSearch.-1").fields[4], QLatin1String("False"));
    // A left press with no pick moves the control instead.
    EXPECT_EQ(f.editor->leftPress(3500, 800).kind, LayoutEditor::Press::Move);
}

TEST(LayoutEditor, RecordCommands)
{
    struct Case {
        const char* item;
        int flagsBefore;
        int flagsAfter;
        // Field and its value afterwards (-1: none).
        int field;
        const char* value;
    };
    // Item names and flag names do not pair up word for word: mnuLayoutAlignTop sets 128, which
    // the record calls AlignBottomEdges, and mnuLayoutAlignLeft sets 32, AlignRightEdges. Setting
    // one side of an axis clears the other and leaves the other axis alone, as 64 + 256 becoming
    // 32 + 256 shows. Clear Attaches turns 1 + 8 + 16 + 32 into 16 + 32.
    const Case cases[] = {
        {"mnuLayoutVisible", 0, 0, 4, "False"},
        {"mnuLayoutEnabled", 0, 0, 5, "False"},
        {"mnuLayoutStretchToBottom", 0, 0, 12, "True"},
        {"mnuLayoutStretchToRight", 0, 0, 13, "True"},
        {"mnuLayoutResize", 16 | 1, 1, -1, nullptr},
        {"mnuLayoutResize", 2, 16 | 2, -1, nullptr},
        // Clear Attaches keeps the targets.
        {"mnuLayoutAttachClear", 1 | 8 | 16 | 32, 16 | 32, 7, "frmDataEnv:frmDataEnv"},
        {"mnuLayoutAlignTop", 256 | 1, 128 | 1, -1, nullptr},
        {"mnuLayoutAlignBottom", 128, 256, -1, nullptr},
        {"mnuLayoutAlignVClear", 128 | 64, 64, -1, nullptr},
        {"mnuLayoutAlignLeft", 64 | 256, 32 | 256, -1, nullptr},
        {"mnuLayoutAlignRight", 32, 64, -1, nullptr},
        {"mnuLayoutAlignHClear", 32 | 128, 128, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Fixture f;
        f.active.set(QStringLiteral("0.cmdSearch.-1"), LayoutValue::text(record(c.flagsBefore)));
        f.editSearch();
        ASSERT_TRUE(f.editor->command(QString::fromLatin1(c.item)));
        const LayoutRecord r = f.recordOf("0.cmdSearch.-1");
        // Checked in every case, so an item that writes a field, such as Visible, must also leave
        // the flags alone.
        EXPECT_EQ(r.flags(), c.flagsAfter);
        // Cases with field -1 change flags only and have no text to compare.
        if (c.field >= 0) {
            EXPECT_EQ(r.fields[size_t(c.field)], QLatin1String(c.value));
        }
    }
    // Clear Matches keeps the sources; a toggled item toggles again from its new check mark.
    Fixture f;
    f.editSearch();
    f.editor->command(QStringLiteral("mnuLayoutMatchClear"));
    f.editor->command(QStringLiteral("mnuLayoutStretchToRight"));
    // No right press in between: the second command has to go by the mark the first one left, or
    // it would write True twice.
    f.editor->command(QStringLiteral("mnuLayoutStretchToRight"));
    const LayoutRecord r = f.recordOf("0.cmdSearch.-1");
    EXPECT_EQ(r.fields[8], QLatin1String("False"));
    EXPECT_EQ(r.fields[9], QLatin1String("gridDecks.-1"));
    EXPECT_EQ(r.fields[10], QLatin1String("False"));
    EXPECT_EQ(r.fields[11], QLatin1String("cmdNew.-1"));
    EXPECT_EQ(r.fields[13], QLatin1String("False"));
    // An item the editor does not know is reported as not handled.
    EXPECT_FALSE(f.editor->command(QStringLiteral("mnuLayoutNothing")));
}

TEST(LayoutEditor, SetSizeAsksInPixelsAndStoresTwips)
{
    struct Case {
        int flags;
        double scale;
        const char* width;
        const char* height;
    };
    // With flag 16 and scale 2 the record holds half the size, 750 and 1500; a scale of 0 is not
    // divided by and stores the full size.
    const Case cases[] = {{0, 1, "1500", "3000"}, {16, 2, "750", "1500"}, {16, 0, "1500", "3000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Fixture f;
        f.scale = c.scale;
        f.active.set(QStringLiteral("0.cmdSearch.-1"), LayoutValue::text(record(c.flags)));
        f.editSearch();
        // The first input is no number and leaves the width at 1500 twips; the second gives 200 *
        // 15 = 3000 for the height. A bad width therefore does not keep the height from being
        // asked.
        f.prompts.inputs = {QStringLiteral("abc"), QStringLiteral("200")};
        f.editor->command(QStringLiteral("mnuLayoutSetSize"));
        // An assertion that ends the test, as the next line reads the first text by its index.
        ASSERT_EQ(f.prompts.texts.size(), 2);
        EXPECT_EQ(f.prompts.texts[0], QStringLiteral("Set the Width of cmdSearch in pixels"));
        EXPECT_EQ(f.prompts.titles, QStringList({QStringLiteral("Set Width"), QStringLiteral("Set Height")}));
        // The present size in pixels: 1500 / 15 = 100 and 450 / 15 = 30.
        EXPECT_EQ(f.prompts.defaults, QStringList({QStringLiteral("100"), QStringLiteral("30")}));
        // The control itself gets the full size whatever the scale; only the record is divided.
        EXPECT_EQ(std::pair(f.search.w, f.search.h), std::pair(1500, 3000));
        const LayoutRecord r = f.recordOf("0.cmdSearch.-1");
        EXPECT_EQ(r.fields[2], QLatin1String(c.width));
        EXPECT_EQ(r.fields[3], QLatin1String(c.height));
    }
    // On the bare window nothing is asked.
    Fixture f;
    // The press makes the window the edited item, which has no size to set.
    f.editor->rightPress(14000, 11000);
    f.editor->command(QStringLiteral("mnuLayoutSetSize"));
    EXPECT_TRUE(f.prompts.texts.isEmpty());
}

TEST(LayoutEditor, CopyToAStateOverwritesOnlyThatRecord)
{
    // The window is in state 1, so records for states 0 and 2 are both foreign to it. Their flags
    // differ (0, 4 and 8) so that a copy to the wrong key, or in the wrong direction, shows.
    Fixture f;
    f.w.state = 1;
    f.active.set(QStringLiteral("1.cmdSearch.-1"), LayoutValue::text(record(4)));
    f.active.set(QStringLiteral("2.cmdSearch.-1"), LayoutValue::text(record(8)));
    // A short record of another control in the target state; its text must stay as it is, without
    // even being filled up to 16 fields.
    f.active.set(QStringLiteral("2.fraDeckInfo.-1"), LayoutValue::text(QStringLiteral("1;2;3;4")));
    f.editSearch();
    // A copy to the state being edited would change nothing, and the menu leaves it out.
    EXPECT_FALSE(f.editor->menu().item(QStringLiteral("mnuLayoutCopySearch")).visible);
    f.editor->command(QStringLiteral("mnuLayoutCopyInfo"));
    EXPECT_EQ(f.active.find(QStringLiteral("2.cmdSearch.-1"))->toText(), record(4));
    EXPECT_EQ(f.active.find(QStringLiteral("2.fraDeckInfo.-1"))->toText(), QStringLiteral("1;2;3;4"));
    EXPECT_EQ(f.active.find(QStringLiteral("0.cmdSearch.-1"))->toText(), record(0));
    // A control without a record copies its present place.
    ASSERT_EQ(f.editor->rightPress(9500, 500).control, &f.frame);
    f.editor->command(QStringLiteral("mnuLayoutCopyEdit"));
    // defaultRecord writes 12 fields while the stored text has 16, so the expected text goes
    // through parse and toText to be filled up in the same way.
    EXPECT_EQ(f.active.find(QStringLiteral("0.fraDeckInfo.-1"))->toText(),
              LayoutRecord::parse(LayoutRecord::defaultRecord(0, 9000, 4000, 8000, true, true)).toText());
}

TEST(LayoutEditor, SwitchingRelayoutsAndWindowCommands)
{
    Fixture f;
    // The test goes on with this one fixture to the built-in case at its end, so each step starts
    // from what the one before it left behind.
    f.editor->unlockClicked(1);
    EXPECT_TRUE(f.editor->editing());
    EXPECT_EQ(f.prompts.texts, QStringList{QStringLiteral("Press the esacpe key (Esc) to exit the layout editor")});
    EXPECT_EQ(f.prompts.titles, QStringList{QStringLiteral("Layout Editor")});
    // Switching on disables the widgets, the row on the panel among them, but not the menu item or
    // the data control.
    EXPECT_FALSE(f.search.on);
    EXPECT_FALSE(f.row.on);
    EXPECT_TRUE(f.item.on);
    EXPECT_TRUE(f.source.on);

    // Right press on the bare window: only the window-wide commands.
    ASSERT_EQ(f.editor->rightPress(14000, 11000).kind, LayoutEditor::Press::Menu);
    EXPECT_EQ(f.editor->edited(), kWindowName);
    const LayoutMenuState& menu = f.editor->menu();
    for (const char* hidden :
         {"mnuLayoutVisible", "mnuLayoutEnabled", "mnuLayoutResize", "mnuLayoutAttach", "mnuLayoutSetSize",
          "mnuLayoutStretch", "mnuLayoutAlign", "mnuLayoutMatch", "mnuLayoutCopy", "mnuLayoutStateEdit"})
        EXPECT_FALSE(menu.item(QString::fromLatin1(hidden)).visible) << hidden;
    for (const char* shown : {"mnuLayoutShowMain", "mnuLayoutShowAll", "mnuLayoutRefresh", "mnuLayoutStateSearch",
                              "mnuLayoutStateInfo", "mnuLayoutApply", "mnuLayoutSave", "mnuLayoutExit"})
        EXPECT_TRUE(menu.item(QString::fromLatin1(shown)).visible) << shown;
    EXPECT_EQ(menu.item(QStringLiteral("MnuLayoutTitle")).caption, kWindowName);

    // A state command lays the window out again and switches off and on without the message.
    f.editor->command(QStringLiteral("mnuLayoutStateInfo"));
    // The state goes through the hook once, and the layout is applied once for it.
    EXPECT_EQ(f.states, std::vector<int>{2});
    EXPECT_EQ(f.applied, 1);
    // Still the one text from the first switch.
    EXPECT_EQ(f.prompts.texts.size(), 1);
    // Disabled again after the switch off and on, which had enabled the controls on its way.
    EXPECT_FALSE(f.search.on);
    EXPECT_TRUE(f.editor->on());
    EXPECT_FALSE(f.editor->refreshing());

    // Show All Items shows every control and empties numeric marks; the row source keeps its own.
    f.search.shown = false;
    f.editor->command(QStringLiteral("mnuLayoutShowAll"));
    EXPECT_TRUE(f.search.shown);
    EXPECT_TRUE(f.grid.shown);
    EXPECT_EQ(f.search.t, QString());
    EXPECT_EQ(f.source.t, QStringLiteral("rows"));

    // Apply Changes disables again what it laid out, once the layout gave it back its state.
    f.search.on = true;
    f.editor->command(QStringLiteral("mnuLayoutApply"));
    EXPECT_EQ(f.applied, 2);
    EXPECT_FALSE(f.search.on);

    // SHOWMAIN is added when missing and toggled from the item's mark.
    f.editor->command(QStringLiteral("mnuLayoutShowMain"));
    EXPECT_EQ(f.active.find(QStringLiteral("SHOWMAIN"))->toText(), QStringLiteral("True"));
    f.editor->command(QStringLiteral("mnuLayoutShowMain"));
    EXPECT_EQ(f.active.find(QStringLiteral("SHOWMAIN"))->toText(), QStringLiteral("False"));

    // Esc and Exit switch off and enable every control; Esc while off is left to the window.
    EXPECT_TRUE(f.editor->escape());
    EXPECT_FALSE(f.editor->on());
    EXPECT_TRUE(f.search.on);
    EXPECT_TRUE(f.row.on);
    EXPECT_FALSE(f.editor->escape());

    // In a built-in mode the switch goes to the custom layout first.
    Fixture builtIn(1);
    // The hook is called instead of the window being edited in mode 1: the log holds only -2 and
    // the search button stays enabled, though one text is shown.
    builtIn.editor->unlockClicked(1);
    EXPECT_EQ(builtIn.states, std::vector<int>{-2});
    EXPECT_TRUE(builtIn.search.on);
    EXPECT_EQ(builtIn.prompts.texts.size(), 1);
}

TEST(LayoutMenu, StateFollowsTheRecord)
{
    struct Case {
        // A std::string, as the cases join flag sums into it and the trace prints it when a check
        // fails.
        std::string record;
        int state;
        bool showMain;
        // name, shown, checked, caption (none: unchanged).
        std::vector<std::tuple<const char*, bool, bool, const char*>> items;
    };
    // The three records stand for nothing set, one side of each pair, and the other side: the
    // flags are 0, then 185, then 326. In the second, "cmdNew.-1:gridDecks.-1" gives its
    // horizontal half to mnuLayoutAttachlbl2 and its vertical half to mnuLayoutAttachlbl1. A match
    // that is on names its source, the window if that is empty; in the third the source x is there
    // but the match is off, so the caption is plain "Width". Each case hides the entries for its
    // own state.
    const Case cases[] = {
        {"1;2;3;4;True;False;0;:;False;;False;;False;False;;",
         0,
         false,
         {{"mnuLayoutVisible", true, true, "Visible"},
          {"mnuLayoutEnabled", true, false, "Enabled"},
          {"mnuLayoutResize", true, false, nullptr},
          {"mnuLayoutShowMain", true, false, nullptr},
          {"mnuLayoutAttachlbl2", false, false, nullptr},
          {"mnuLayoutAttachlbl1", false, false, nullptr},
          {"mnuLayoutAttachleft", true, false, "Left"},
          {"mnuLayoutAlignVClear", true, true, "OutSide Virtical"},
          {"mnuLayoutAlignHClear", true, true, "OutSide Horizontal"},
          {"mnuLayoutAlignTop", true, false, "Align To Top side"},
          {"mnuLayoutMatchWidth", true, false, "Width"},
          {"mnuLayoutMatchHeight", true, false, "Height"},
          {"mnuLayoutStretchStopBottomAt", true, false, "Stretch to Top of"},
          {"mnuLayoutStretchStopRightAt", true, false, "Stretch to Left of"},
          {"mnuLayoutStateEdit", false, false, nullptr},
          {"mnuLayoutStateSearch", true, false, "Search"},
          {"mnuLayoutCopyEdit", false, false, nullptr},
          {"mnuLayoutCopyInfo", true, false, "Info State"},
          {"MnuLayoutTitle", true, false, "cmdSearch"}}},
        {"1;2;3;4;False;True;" + std::to_string(1 | 8 | 16 | 128 | 32)
             + ";cmdNew.-1:gridDecks.-1;True;;True;gridCards.-1;True;False;lblCount.-1;cmdSave.-1",
         1,
         true,
         {{"mnuLayoutVisible", true, false, nullptr},
          {"mnuLayoutEnabled", true, true, nullptr},
          {"mnuLayoutResize", true, true, "Resize With Resolution"},
          {"mnuLayoutShowMain", true, true, "Show/Hide Main Menu"},
          {"mnuLayoutAttachlbl2", true, false, "Attached to cmdNew.-1"},
          {"mnuLayoutAttachlbl1", true, false, "Attached to gridDecks.-1"},
          {"mnuLayoutAttachleft", true, true, nullptr},
          {"mnuLayoutAttachRight", true, false, "Right"},
          {"mnuLayoutAttachTop", true, false, "Top"},
          {"mnuLayoutAttachBottom", true, true, "Bottom"},
          {"mnuLayoutAlignTop", true, true, nullptr},
          {"mnuLayoutAlignBottom", true, false, "Align to Bottom side"},
          {"mnuLayoutAlignVClear", true, false, nullptr},
          {"mnuLayoutAlignLeft", true, true, "Align to Left Side"},
          {"mnuLayoutAlignRight", true, false, "Align to Right Side"},
          {"mnuLayoutAlignHClear", true, false, nullptr},
          {"mnuLayoutMatchWidth", true, true, "frmDataEnv: Width"},
          {"mnuLayoutMatchHeight", true, true, "gridCards.-1: Height"},
          {"mnuLayoutStretchToBottom", true, true, "To Bottom"},
          {"mnuLayoutStretchToRight", true, false, "To Right"},
          {"mnuLayoutStretchStopBottomAt", true, false, "Stretch to Top of : lblCount.-1"},
          {"mnuLayoutStretchStopRightAt", true, false, "Stretch to Left of : cmdSave.-1"},
          {"mnuLayoutStateEdit", true, false, "Deck Edit"},
          {"mnuLayoutStateSearch", false, false, nullptr},
          {"mnuLayoutCopySearch", false, false, nullptr},
          {"mnuLayoutCopyEdit", true, false, "Edit State"}}},
        {"1;2;3;4;True;True;" + std::to_string(2 | 4 | 256 | 64) + ";a.1:b.2;False;x;False;y;False;True;;",
         2,
         false,
         {{"mnuLayoutAttachleft", true, false, nullptr},
          {"mnuLayoutAttachRight", true, true, nullptr},
          {"mnuLayoutAttachTop", true, true, nullptr},
          {"mnuLayoutAttachBottom", true, false, nullptr},
          {"mnuLayoutAlignBottom", true, true, nullptr},
          {"mnuLayoutAlignRight", true, true, nullptr},
          {"mnuLayoutAlignVClear", true, false, nullptr},
          {"mnuLayoutMatchWidth", true, false, "Width"},
          {"mnuLayoutStretchToRight", true, true, nullptr},
          {"mnuLayoutStateInfo", false, false, nullptr},
          {"mnuLayoutCopyInfo", false, false, nullptr},
          {"mnuLayoutCopySearch", true, false, nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Kept in a variable because MenuStateFor takes a pointer, where null would mean the bare
        // window.
        const LayoutRecord record = LayoutRecord::parse(QString::fromStdString(c.record));
        const LayoutMenuState menu = MenuStateFor(&record, QStringLiteral("cmdSearch"), c.showMain, c.state);
        // Only the entries listed in a case are looked at; the others may have any state.
        for (const auto& [name, shown, checked, caption] : c.items) {
            const LayoutMenuItem& i = menu.item(QString::fromLatin1(name));
            EXPECT_EQ(i.visible, shown) << name;
            EXPECT_EQ(i.checked, checked) << name;
            // Null means that the case says nothing about the caption, not that it should be
            // empty.
            if (caption) {
                EXPECT_EQ(i.caption, QString::fromLatin1(caption)) << name;
            }
        }
    }
}
