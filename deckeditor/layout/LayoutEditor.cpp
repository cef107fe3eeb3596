/*
 * Lets the user rearrange the deck editor window by mouse and menu, writing every change as a text
 * record into the active layout table. A right press chooses the edited control and builds the
 * menu state, and menu commands then change that control's record for the current editor state.
 * Some commands need a second control: they leave a pick pending, which the next accepted left
 * press answers through a question. Without a pending pick, a left press starts a drag that a drop
 * turns into a stored position. Most record edits show only once the layout is applied again,
 * while drags and size changes also move the control at once.
 */
#include "deckeditor/layout/LayoutEditor.h"

#include "foundation/Check.h"
#include "platform/Prompts.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tavik::deckeditor::layout {

using platform::Prompts;

namespace {

// Menu items and data controls are left out of hit tests, marking and enabling; only widgets take
// part.
bool placeable(const LayoutControl& c)
{
    return c.kind() == ControlKind::Widget;
}

// Points on the edge do not count: a control at left 100 and width 50 is hit for x from 101 to
// 149.
bool strictlyInside(const LayoutControl& c, int x, int y)
{
    return c.top() < y && y < c.top() + c.height() && c.left() < x && x < c.left() + c.width();
}

// Controls held by a frame are passed over, because the hit tests compare the press with top and
// left as positions on the window itself. The name is compared without regard to case.
bool onWindow(const LayoutControl& c)
{
    return c.container().compare(kWindowName, Qt::CaseInsensitive) == 0;
}

// The spelling of yes and no in a record's fields and in the SHOWMAIN entry, which rightPress
// reads back through BooleanOf.
QString word(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The questions of the picks: title, the texts before and after the edited control's name, and
// the line under them.
struct PickQuestion {
    int pick;
    const char* title;
    const char* before;
    const char* after;
    const char* choices;
};

// One row for each pick that startPick is given. A pick without a row here is dropped by
// answerPick without asking, so a new pick needs a row as well as a case in applyPick.
constexpr PickQuestion kQuestions[] = {
    {LayoutEditor::Left, "Attach Left", "To you want to Attach the last Control ( ",
     " ) to this control: ", "Yes = Attach , No = Select another Control, Cancel = Cancel Attach"},
    {LayoutEditor::Right, "Attach Right", "To you want to Attach the last Control ( ",
     " ) to this control: ", "Yes = Attach , No = Select another Control, Cancel = Cancel Attach"},
    {LayoutEditor::Top, "Attach Top", "To you want to Attach the last Control ( ",
     " ) to this control: ", "Yes = Attach , No = Select another Control, Cancel = Cancel Attach"},
    {LayoutEditor::Bottom, "Attach Bottom", "To you want to Attach the last Control ( ",
     " ) to this control: ", "Yes = Attach , No = Select another Control, Cancel = Cancel Attach"},
    {LayoutEditor::Width, "Match Width", "To you want to match the last Control ( ",
     " ) to the width of control: ", "Yes = Match , No = Select another Control, Cancel = Cancel Attach"},
    {LayoutEditor::Height, "Match Height", "To you want to match the last Control ( ",
     " ) to the height of control: ", "Yes = Attach , No = Select another Control, Cancel = Cancel Attach"},
    {LayoutEditor::StopBottom, "Stretch Width", "To you want Stretch the last Control ( ",
     " ) to the top side of control: ", "Yes = Match , No = Select another Control, Cancel = Cancel Stretch"},
    {LayoutEditor::StopRight, "Stretch Width", "To you want Stretch the last Control ( ",
     " ) to the left side of control: ", "Yes = Match , No = Select another Control, Cancel = Cancel Stretch"},
};

} // namespace

// The first match in declared order wins where controls overlap, even if another one is drawn
// above it. Returns null when the press falls on no control, which leftPress may take as the
// window.
LayoutControl* LeftPressHit(const std::vector<LayoutControl*>& controls, int x, int y)
{
    for (LayoutControl* c : controls) {
        if (placeable(*c) && c->visible() && onWindow(*c) && strictlyInside(*c, x, y))
            return c;
    }
    return nullptr;
}

// Like LeftPressHit, but a control whose tag holds other text than a number is skipped and the
// search goes on, so a control declared later under the same point can still be found.
LayoutControl* RightPressHit(const std::vector<LayoutControl*>& controls, int x, int y)
{
    for (LayoutControl* c : controls) {
        if (placeable(*c) && c->visible() && onWindow(*c) && strictlyInside(*c, x, y)
            && (c->tag().isEmpty() || IsNumeric(c->tag())))
            return c;
    }
    return nullptr;
}

// The table, window and prompts are held by reference and must outlive the editor. The pixel size
// is kept at 1 or more because setSize divides by it, and custom positioning starts on only when
// the window is already in layout mode 2.
LayoutEditor::LayoutEditor(LayoutWindow& window, LayoutTable& active, platform::Prompts& prompts, int twipsPerPixel,
                           LayoutEditorHooks hooks)
    : m_window(window)
    , m_active(active)
    , m_prompts(prompts)
    , m_twipsPerPixel(std::max(1, twipsPerPixel))
    , m_hooks(std::move(hooks))
    , m_customPos(window.layoutMode() == 2)
{
    TAVIK_CHECK(
        m_hooks.applyActiveLayout, m_hooks.applyActiveLayout = [] {});
    TAVIK_CHECK(
        m_hooks.setEditorState, m_hooks.setEditorState = [](int) {});
    TAVIK_CHECK(
        m_hooks.setUnlockValue, m_hooks.setUnlockValue = [this](int value) { unlockClicked(value); });
    TAVIK_CHECK(
        m_hooks.customMode, m_hooks.customMode = [] {});
    TAVIK_CHECK(
        m_hooks.layoutScale, m_hooks.layoutScale = [] { return 1.0; });
}

// Reacts to the unlock control's value, where 1 unlocks and any other value locks. In mode 2 it
// switches all widgets off or on; in another mode it leaves the change to the customMode hook.
void LayoutEditor::unlockClicked(int value)
{
    m_unlocked = value == 1;
    if (m_window.layoutMode() == 2) {
        m_customPos = m_unlocked;
        // Disabled controls leave their presses to the editor.
        for (LayoutControl* c : m_window.controls()) {
            if (placeable(*c))
                c->setEnabled(!m_customPos);
        }
    } else {
        m_hooks.customMode();
    }
    // relayout unlocks again as part of its work, and m_refreshing keeps it from showing this
    // message each time.
    if (m_unlocked && !m_refreshing)
        m_prompts.message(QStringLiteral("Press the esacpe key (Esc) to exit the layout editor"), Prompts::Buttons::Ok,
                          Prompts::Icon::None, QStringLiteral("Layout Editor"));
}

// Returns true only when there was something to leave. The lock goes through the hook rather than
// being set here, so the unlock control and the editor stay in step.
bool LayoutEditor::escape()
{
    if (!m_unlocked)
        return false;
    m_hooks.setUnlockValue(0);
    return true;
}

// Serves two purposes: with no pick pending it begins a drag, otherwise the control under the
// press is the answer to the pick. The control being edited stays the one from the last right
// press in both cases.
LayoutEditor::Press LayoutEditor::leftPress(int x, int y)
{
    if (!accepting())
        return {};
    LayoutControl* hit = LeftPressHit(m_window.controls(), x, y);
    if (m_pendingPick == None) {
        if (!hit)
            return {};
        // Keeps where inside the control it was grabbed, so it does not jump on the drop. Grabbed
        // at x 1500 with left 1200 the offset is 300, and a drop at x 2000 gives left 1700.
        m_dragX = x - hit->left();
        m_dragY = y - hit->top();
        hit->raise();
        return {Press::Move, hit};
    }
    // A stop control must be a control: the window does not end a stretch.
    if (!hit && (m_pendingPick == StopBottom || m_pendingPick == StopRight))
        return {};
    answerPick(hit);
    return {Press::Picked, hit};
}

// Asks about the chosen target; null stands for the window. Yes applies the pick, No waits for
// another left press, and Cancel also forgets the edited control, so record commands do nothing
// until the next right press.
void LayoutEditor::answerPick(LayoutControl* target)
{
    const int pick = m_pendingPick;
    // Cleared before the question so that Yes, Cancel and an unknown pick all end it; only No puts
    // it back.
    m_pendingPick = None;
    const PickQuestion* q = nullptr;
    for (const PickQuestion& p : kQuestions) {
        if (p.pick == pick)
            q = &p;
    }
    TAVIK_CHECK(q, return );
    const QString text = QString::fromLatin1(q->before) + m_title + QString::fromLatin1(q->after)
                         + (target ? target->name() : kWindowName) + QLatin1Char('\n')
                         + QString::fromLatin1(q->choices);
    switch (m_prompts.message(text, Prompts::Buttons::YesNoCancel, Prompts::Icon::Question,
                              QString::fromLatin1(q->title))) {
    case Prompts::Answer::Yes:
        // Matching the window leaves the source empty: the client's length.
        applyPick(pick, target ? target->reference() : (pick == Width || pick == Height ? QString() : kWindowName));
        break;
    case Prompts::Answer::No:
        m_pendingPick = pick;
        break;
    default:
        m_edited.clear();
        break;
    }
}

// Writes a confirmed pick into the edited control's record. The target is a reference, the
// window's name, or empty for matching the window's width or height.
void LayoutEditor::applyPick(int pick, const QString& target)
{
    edit([pick, &target](LayoutRecord& r) {
        // Attaching to one side releases the opposite side. Both axes share field 7 as
        // horizontal:vertical, so the other axis's target must be read and written back: attaching
        // left to gridDecks.-1 while the vertical target is frmDataEnv gives
        // "gridDecks.-1:frmDataEnv".
        const auto attach = [&r, &target](int set, int clear, bool horizontal) {
            r.fields[6] = QString::number((r.flags() | set) & ~clear);
            r.spellOutTargets();
            const QString h = horizontal ? target : r.horizontalTarget();
            const QString v = horizontal ? r.verticalTarget() : target;
            r.fields[7] = h + QLatin1Char(':') + v;
        };
        switch (pick) {
        // Left, Right, Top and Bottom serve both as pick numbers and as flag bits in field 6, so
        // their values cannot be changed on their own without altering the meaning of stored
        // records.
        case Left:
            return attach(Left, Right, true);
        case Right:
            return attach(Right, Left, true);
        case Top:
            return attach(Top, Bottom, false);
        case Bottom:
            return attach(Bottom, Top, false);
        case Width:
        case Height: {
            // A match keeps its switch and its source side by side: 8 and 9 for the width, 10 and
            // 11 for the height.
            const size_t field = pick == Width ? 8 : 10;
            r.fields[field] = word(true);
            r.fields[field + 1] = target;
            return;
        }
        case StopBottom:
        case StopRight: {
            // The stretch switches come first and their stop controls after them, so the target
            // lies two fields on: 12 goes with 14 for the bottom, 13 with 15 for the right.
            const size_t field = pick == StopBottom ? 12 : 13;
            r.fields[field] = word(true);
            r.fields[field + 2] = target;
            return;
        }
        default:
            return;
        }
    });
}

// Chooses what the menu commands act on. A press outside the eligible controls selects the window,
// whose name in m_edited makes edit, toggle and copyTo do nothing. A missing or unreadable
// SHOWMAIN counts as false.
LayoutEditor::Press LayoutEditor::rightPress(int x, int y)
{
    if (!accepting())
        return {};
    const int state = m_window.editorState();
    const LayoutValue* showMain = m_active.find(QStringLiteral("SHOWMAIN"));
    const bool menus = showMain && BooleanOf(showMain->toText()).value_or(false);
    LayoutControl* hit = RightPressHit(m_window.controls(), x, y);
    if (!hit) {
        m_title = kWindowName;
        m_edited = kWindowName;
        m_menu = MenuStateFor(nullptr, m_title, menus, state);
        return {Press::Menu, nullptr};
    }
    m_title = hit->name();
    m_edited = hit->reference();
    const std::optional<LayoutRecord> record = recordOf(m_edited);
    m_menu = MenuStateFor(record ? &*record : nullptr, m_title, menus, state);
    return {Press::Menu, hit};
}

// The press position itself becomes the drag offset, with no control's corner taken off. Only the
// right button starts a move, and it moves the first widget named cmdSelect wherever the press
// fell.
LayoutEditor::Press LayoutEditor::selectPress(bool rightButton, int x, int y)
{
    m_dragX = x;
    m_dragY = y;
    if (!rightButton)
        return {};
    for (LayoutControl* c : m_window.controls()) {
        if (c->name() == QLatin1String("cmdSelect") && placeable(*c))
            return {Press::Move, c};
    }
    return {};
}

// Turns a length on screen into the one to record. Records marked to scale hold it divided by the
// layout scale, so 3000 twips at 1.25 is stored as 2400; others hold it unchanged. A scale of 0
// counts as 1 to avoid the division by zero.
int LayoutEditor::scaled(int twips, const LayoutRecord& record) const
{
    if (!(record.flags() & LayoutRecord::ScaleWithResolution))
        return twips;
    double s = m_hooks.layoutScale();
    if (s == 0)
        s = 1.0;
    return int(std::lround(twips / s));
}

LayoutEditor::Dropped LayoutEditor::drop(LayoutControl& control, int x, int y)
{
    const QRect client = m_window.client();
    // Only the top left corner is kept within the client area, so the control may still reach past
    // the right or bottom edge. The inner max keeps the upper bound from falling below 0, which
    // std::clamp does not allow.
    const int top = std::clamp(y - m_dragY, 0, std::max(0, client.height()));
    const int left = std::clamp(x - m_dragX, 0, std::max(0, client.width()));
    LayoutRecord record = recordOf(control.reference()).value_or(LayoutRecord{});
    control.setTop(top);
    control.setLeft(left);
    control.setEnabled(false);
    // The record gets the lengths after scaled, while the control and the returned position keep
    // the screen lengths. The record's own flags decide, so it has to be loaded before this point.
    record.fields[0] = QString::number(scaled(top, record));
    record.fields[1] = QString::number(scaled(left, record));
    store(control.reference(), record);
    return {top, left, LayoutKey(m_window.editorState(), control.reference()), record.toText()};
}

// The point arrives relative to the Deck Info frame; adding the frame's corner makes it a window
// position for drop. Without such a frame the point is used as it is.
LayoutEditor::Dropped LayoutEditor::dropOnDeckInfo(LayoutControl& control, int x, int y)
{
    for (const LayoutControl* c : m_window.controls()) {
        if (c->name().compare(kDeckInfoName, Qt::CaseInsensitive) == 0)
            return drop(control, x + c->left(), y + c->top());
    }
    return drop(control, x, y);
}

// A stored entry for the current editor state comes first. Failing that, a record is made from how
// the widget stands now, without being stored; the window or an unknown reference gives none.
std::optional<LayoutRecord> LayoutEditor::recordOf(const QString& reference) const
{
    if (const LayoutValue* value = m_active.find(LayoutKey(m_window.editorState(), reference)))
        return LayoutRecord::parse(value->toText());
    for (const LayoutControl* c : m_window.controls()) {
        if (placeable(*c) && c->reference().compare(reference, Qt::CaseInsensitive) == 0)
            return LayoutRecord::parse(
                LayoutRecord::defaultRecord(c->top(), c->left(), c->width(), c->height(), c->visible(), c->enabled()));
    }
    return std::nullopt;
}

// A negative state means the current one. This changes only the table: the control itself moves
// when the layout is next applied.
void LayoutEditor::store(const QString& reference, const LayoutRecord& record, int state)
{
    m_active.set(LayoutKey(state < 0 ? m_window.editorState() : state, reference), LayoutValue::text(record.toText()));
}

// The shared path for record changes: load, change the copy, store the whole record. A control
// without an entry gains one here, built from its present place, at its first edit.
void LayoutEditor::edit(const std::function<void(LayoutRecord&)>& change)
{
    if (m_edited.isEmpty() || m_edited == kWindowName)
        return;
    std::optional<LayoutRecord> record = recordOf(m_edited);
    if (!record)
        return;
    change(*record);
    store(m_edited, *record);
}

void LayoutEditor::toggle(const char* item, int field)
{
    // Tested here as well as in edit, since otherwise the check mark would flip with no control to
    // record it for.
    if (m_edited.isEmpty() || m_edited == kWindowName)
        return;
    LayoutMenuItem& i = m_menu.item(QString::fromLatin1(item));
    i.checked = !i.checked;
    const bool on = i.checked;
    edit([field, on](LayoutRecord& r) { r.fields[size_t(field)] = word(on); });
}

// Clearing comes last, so a bit given in both stays off. With 64 set, setFlags(32, 64) goes from
// 64 to 96 and then to 32, replacing one alignment by its opposite.
void LayoutEditor::setFlags(int set, int clear)
{
    edit([set, clear](LayoutRecord& r) { r.fields[6] = QString::number((r.flags() | set) & ~clear); });
}

// From here the next accepted left press answers the pick instead of starting a drag. Starting
// another pick replaces one still waiting.
void LayoutEditor::startPick(int pick, const QString& message, const QString& title)
{
    m_pendingPick = pick;
    m_prompts.message(message, Prompts::Buttons::Ok, Prompts::Icon::None, title);
}

// Runs the menu item of that name and returns false for an unknown one. The table is built anew at
// each call, and the lambdas copy the two message texts but reach the editor through this.
bool LayoutEditor::command(const QString& item)
{
    const QString attach = QStringLiteral("Please Left Click the Control you would like to attach to");
    const QString match = QStringLiteral("Please Left Click the Control you would like to Match");
    const QHash<QString, std::function<void()>> commands = {
        {QStringLiteral("mnuLayoutVisible"), [this] { toggle("mnuLayoutVisible", 4); }},
        {QStringLiteral("mnuLayoutEnabled"), [this] { toggle("mnuLayoutEnabled", 5); }},
        {QStringLiteral("mnuLayoutResize"),
         [this] {
             const int scale = LayoutRecord::ScaleWithResolution;
             // The check mark decides the direction: checked takes the scale bit out of the flags,
             // unchecked puts it in.
             const bool was = m_menu.item(QStringLiteral("mnuLayoutResize")).checked;
             setFlags(was ? 0 : scale, was ? scale : 0);
         }},
        {QStringLiteral("mnuLayoutStretchToBottom"), [this] { toggle("mnuLayoutStretchToBottom", 12); }},
        {QStringLiteral("mnuLayoutStretchToRight"), [this] { toggle("mnuLayoutStretchToRight", 13); }},
        {QStringLiteral("mnuLayoutAttachleft"), [=, this] { startPick(Left, attach, QStringLiteral("Attach Left")); }},
        {QStringLiteral("mnuLayoutAttachRight"),
         [=, this] { startPick(Right, attach, QStringLiteral("Attach Right")); }},
        {QStringLiteral("mnuLayoutAttachTop"), [=, this] { startPick(Top, attach, QStringLiteral("Attach Top")); }},
        {QStringLiteral("mnuLayoutAttachBottom"),
         [=, this] { startPick(Bottom, attach, QStringLiteral("Attach Bottom")); }},
        {QStringLiteral("mnuLayoutAttachClear"), [this] { setFlags(0, Left | Right | Top | Bottom); }},
        // 128 and 256 line the top or bottom edges up, 32 and 64 the left or right ones.
        {QStringLiteral("mnuLayoutAlignTop"), [this] { setFlags(128, 256); }},
        {QStringLiteral("mnuLayoutAlignBottom"), [this] { setFlags(256, 128); }},
        {QStringLiteral("mnuLayoutAlignVClear"), [this] { setFlags(0, 128 | 256); }},
        {QStringLiteral("mnuLayoutAlignLeft"), [this] { setFlags(32, 64); }},
        {QStringLiteral("mnuLayoutAlignRight"), [this] { setFlags(64, 32); }},
        {QStringLiteral("mnuLayoutAlignHClear"), [this] { setFlags(0, 32 | 64); }},
        {QStringLiteral("mnuLayoutMatchWidth"), [=, this] { startPick(Width, match, QStringLiteral("Match Width")); }},
        {QStringLiteral("mnuLayoutMatchHeight"),
         [=, this] { startPick(Height, match, QStringLiteral("Match Height")); }},
        {QStringLiteral("mnuLayoutMatchClear"),
         [this] {
             // Only the switches are turned off; the source names in fields 9 and 11 remain in the
             // record.
             edit([](LayoutRecord& r) {
                 r.fields[8] = word(false);
                 r.fields[10] = word(false);
             });
         }},
        {QStringLiteral("mnuLayoutStretchStopBottomAt"),
         [this] {
             startPick(StopBottom, QStringLiteral("Please Left Click the control you would like to stretch to"),
                       QStringLiteral("Stretch To Top"));
         }},
        {QStringLiteral("mnuLayoutStretchStopRightAt"),
         [this] {
             startPick(StopRight, QStringLiteral("Please Left Click the Control you would like to Stretch  to"),
                       QStringLiteral("Stretch to left"));
         }},
        {QStringLiteral("mnuLayoutSetSize"), [this] { setSize(); }},
        {QStringLiteral("mnuLayoutCopyEdit"), [this] { copyTo(0); }},
        {QStringLiteral("mnuLayoutCopySearch"), [this] { copyTo(1); }},
        {QStringLiteral("mnuLayoutCopyInfo"), [this] { copyTo(2); }},
        {QStringLiteral("mnuLayoutShowAll"), [this] { showAll(); }},
        {QStringLiteral("mnuLayoutShowMain"), [this] { toggleShowMain(); }},
        {QStringLiteral("mnuLayoutRefresh"), [this] { relayout(std::nullopt); }},
        {QStringLiteral("mnuLayoutStateEdit"), [this] { relayout(0); }},
        {QStringLiteral("mnuLayoutStateSearch"), [this] { relayout(1); }},
        {QStringLiteral("mnuLayoutStateInfo"), [this] { relayout(2); }},
        {QStringLiteral("mnuLayoutApply"), [this] { applyChanges(); }},
        {QStringLiteral("mnuLayoutExit"), [this] { m_hooks.setUnlockValue(0); }},
    };
    const auto it = commands.constFind(item);
    if (it == commands.cend())
        return false;
    (*it)();
    return true;
}

// Resizes the edited control at once and records the result. The reference is split at its dot, as
// txtDeck and 3 for "txtDeck.3"; the window's name has no index, so it finds no control and
// nothing is asked.
void LayoutEditor::setSize()
{
    const QString name = m_edited.section(QLatin1Char('.'), 0, 0);
    bool numbered = false;
    const int index = m_edited.section(QLatin1Char('.'), 1).toInt(&numbered);
    LayoutControl* control = nullptr;
    for (LayoutControl* c : m_window.controls()) {
        if (c->kind() != ControlKind::MenuItem && numbered && c->index() == index
            && c->name().compare(name, Qt::CaseInsensitive) == 0) {
            control = c;
            break;
        }
    }
    if (!control)
        return;
    // Shows and takes pixels but works in twips: at 15 twips a pixel, 1200 is offered as 80 and an
    // answer of 100 becomes 1500. An answer that is no number leaves that side as it is, and the
    // other is still asked for.
    const auto ask = [this, &control](const QString& side, int twips) -> std::optional<int> {
        const QString answer =
            m_prompts.input(QStringLiteral("Set the %1 of ").arg(side) + control->name() + QStringLiteral(" in pixels"),
                            QStringLiteral("Set ") + side, QString::number(twips / m_twipsPerPixel));
        const std::optional<double> n = NumberOf(answer);
        if (!n)
            return std::nullopt;
        return int(std::lround(*n)) * m_twipsPerPixel;
    };
    if (const auto width = ask(QStringLiteral("Width"), control->width()))
        control->setWidth(*width);
    if (const auto height = ask(QStringLiteral("Height"), control->height()))
        control->setHeight(*height);
    // Read back from the control rather than taken from the answers, because a widget refuses a
    // negative length and keeps its size. The record then holds the size it really has.
    const int width = control->width();
    const int height = control->height();
    edit([this, width, height](LayoutRecord& r) {
        r.fields[2] = QString::number(scaled(width, r));
        r.fields[3] = QString::number(scaled(height, r));
    });
}

// Copies the record for the current editor state to another one, 0 for edit, 1 for search and 2
// for info, replacing what was stored there.
void LayoutEditor::copyTo(int state)
{
    if (m_edited.isEmpty() || m_edited == kWindowName)
        return;
    if (const std::optional<LayoutRecord> record = recordOf(m_edited))
        store(m_edited, *record, state);
}

// Makes every widget visible without touching the table, so records keep their own visibility.
// Numeric marks are cleared, which counts those controls as not laid out; other tag text stays.
void LayoutEditor::showAll()
{
    for (LayoutControl* c : m_window.controls()) {
        if (!placeable(*c))
            continue;
        if (IsNumeric(c->tag()))
            c->setTag(QString());
        c->setVisible(true);
    }
}

void LayoutEditor::toggleShowMain()
{
    LayoutMenuItem& i = m_menu.item(QStringLiteral("mnuLayoutShowMain"));
    i.checked = !i.checked;
    m_active.set(QStringLiteral("SHOWMAIN"), LayoutValue::text(word(i.checked)));
}

// Needed before a layout is applied again, as a numeric tag says the control is already laid out.
// Tags with other text are left alone because they keep their controls out of the layout.
void LayoutEditor::clearLayoutMarks()
{
    for (LayoutControl* c : m_window.controls()) {
        if (placeable(*c) && IsNumeric(c->tag()))
            c->setTag(QString());
    }
}

// Lays the window out afresh, first switching the editor state if one is given. The unlock hook
// must reach unlockClicked before it returns, or m_refreshing is already false and the Esc message
// appears.
void LayoutEditor::relayout(std::optional<int> state)
{
    m_refreshing = true;
    clearLayoutMarks();
    if (state)
        m_hooks.setEditorState(*state);
    m_hooks.applyActiveLayout();
    // Off and on again: every control enabled, then disabled for the editor.
    m_hooks.setUnlockValue(0);
    m_hooks.setUnlockValue(1);
    m_refreshing = false;
}

// Applies the table without changing the editor state or the unlock value. The controls that carry
// a numeric mark afterwards are disabled, so that their presses go to the editor.
void LayoutEditor::applyChanges()
{
    clearLayoutMarks();
    m_hooks.applyActiveLayout();
    for (LayoutControl* c : m_window.controls()) {
        if (placeable(*c) && IsNumeric(c->tag()))
            c->setEnabled(false);
    }
}

} // namespace tavik::deckeditor::layout
