/*
 * Sizes, places, shows and enables the window's controls from the active table's records for the
 * current editor state. ApplyActiveLayout loads the table when it is nearly empty, then passes
 * each control to ApplyLayout, which sets the size first, then the place, then any stretch.
 * Placing and stretching can go through readyTarget back into ApplyLayout, so a target may come
 * later in the window's list than the control that needs it. A control's tag holds the state it
 * was last laid out for, and m_inProgress ends the recursion when references form a circle.
 */
#include "deckeditor/layout/LayoutEngine.h"

#include "deckeditor/layout/LayoutRecord.h"

#include <cmath>

namespace tavik::deckeditor::layout {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Rounds to the nearest whole twip, halves away from zero: 100.5 gives 101 and -100.5 gives -101.
int twips(double v)
{
    return int(std::lround(v));
}

// Marks a control as being laid out for as long as it lives.
class InProgress {
public:
    // The destructor clears the mark on whichever way ApplyLayout is left. Copying is deleted
    // because the end of a copy would clear the mark while the control is still being laid out.
    InProgress(std::set<const LayoutControl*>& set, const LayoutControl* c)
        : m_set(set)
        , m_c(c)
    {
        m_set.insert(c);
    }
    ~InProgress() { m_set.erase(m_c); }
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;

private:
    std::set<const LayoutControl*>& m_set;
    const LayoutControl* m_c;
};

} // namespace

const char* const LayoutEngine::kMainMenus[6] = {"mnuMainFile", "mnuMainDeck",   "mnuMainDeckCards",
                                                 "mnuMainCard", "mnuMainSearch", "mnuMainUtilities"};

LayoutEngine::LayoutEngine(LayoutWindow& window, LayoutTable& active,
                           std::function<std::optional<LayoutTable>()> readCustom)
    : m_window(window)
    , m_active(active)
    , m_readCustom(std::move(readCustom))
{
}

// Falls back to 1 when RESOLUTION is absent, not a number, zero or negative, so the divisor below
// is positive. A screen of 28800 twips with RESOLUTION 19200 gives 1.5.
double LayoutEngine::layoutScale() const
{
    const LayoutValue* resolution = m_active.find(QStringLiteral("RESOLUTION"));
    const std::optional<double> r = resolution ? NumberOf(resolution->toText()) : std::nullopt;
    if (!r || *r <= 0)
        return 1.0;
    // A single-precision factor.
    return double(float(m_window.screenWidthTwips() / *r));
}

LayoutControl* LayoutEngine::FindLayoutControl(const QString& reference) const
{
    for (LayoutControl* c : m_window.controls()) {
        if (sameName(c->reference(), reference))
            return c;
    }
    return nullptr;
}

void LayoutEngine::ApplyActiveLayout()
{
    if (m_window.layoutMode() != 2)
        return;
    // Fewer than two entries counts as not loaded. If no table can be read either, the layout
    // starts empty and ApplyLayout adds default records from the controls as they stand.
    if (m_active.size() < 2)
        m_active = m_readCustom ? m_readCustom().value_or(LayoutTable{}) : LayoutTable{};
    const LayoutValue* showMain = m_active.find(QStringLiteral("SHOWMAIN"));
    const bool show = showMain && BooleanOf(showMain->toText()).value_or(false);
    for (const char* menu : kMainMenus) {
        if (LayoutControl* c = FindLayoutControl(QString::fromLatin1(menu) + QStringLiteral(".-1")))
            c->setVisible(show);
    }
    for (LayoutControl* c : m_window.controls())
        ApplyLayout(*c);
    m_window.showCurrentCard();
}

// ApplyLayout may decline, for instance when the target is already in progress, so the caller gets
// the control in whatever place it has then. Null when no control has the reference.
LayoutControl* LayoutEngine::readyTarget(const QString& reference)
{
    LayoutControl* target = FindLayoutControl(reference);
    if (target && target->tag() != QString::number(m_window.editorState()))
        ApplyLayout(*target);
    return target;
}

// The source's reference sits in the field after matchField: 9 for the width, 11 for the height.
// No source means the client's length, a source without a record gives 0, and a record without a
// number there gives nothing, which leaves the control's size alone. The source's own scaling flag
// decides the factor, so its 3000 at scale 1.5 gives 4500.
std::optional<int> LayoutEngine::matchedLength(const LayoutRecord& record, int matchField, int lengthField,
                                               int clientLength) const
{
    const QString& source = record.fields[size_t(matchField + 1)];
    if (source.isEmpty())
        return clientLength;
    // The source's record, not the source control: it need not be laid out yet.
    const LayoutValue* value = m_active.find(LayoutKey(m_window.editorState(), source));
    if (!value)
        return 0;
    const LayoutRecord sourceRecord = LayoutRecord::parse(value->toText());
    const std::optional<double> length = sourceRecord.number(lengthField);
    if (!length)
        return std::nullopt;
    const double s = (sourceRecord.flags() & LayoutRecord::ScaleWithResolution) ? layoutScale() : 1.0;
    return twips(*length * s);
}

void LayoutEngine::ApplyLayout(LayoutControl& control)
{
    // With A attached to B and B to A, laying out A reaches B, which asks for A again; this return
    // lets B use A's present place.
    if (m_inProgress.contains(&control))
        return;
    const QString state = QString::number(m_window.editorState());
    if (!sameName(control.container(), kWindowName) && !sameName(control.container(), kDeckInfoName))
        return;
    const QString tag = control.tag();
    // A tag that is neither empty nor numeric keeps the control out of the layout. A numeric tag
    // of another state does not, so a state change lays the control out again.
    if ((!tag.isEmpty() && !IsNumeric(tag)) || tag == state)
        return;
    const QString key = LayoutKey(m_window.editorState(), control.reference());
    const LayoutValue* value = m_active.find(key);
    // The new record describes the control as it is now, so nothing has to move. The tag stays
    // unset for this state; a later call finds the record and applies it. Menu items get no
    // record.
    if (!value) {
        if (control.kind() != ControlKind::MenuItem)
            m_active.add(key, LayoutValue::text(LayoutRecord::defaultRecord(control.top(), control.left(),
                                                                            control.width(), control.height(),
                                                                            control.visible(), control.enabled())));
        return;
    }
    const InProgress mark(m_inProgress, &control);
    LayoutRecord record = LayoutRecord::parse(value->toText());
    if (record.spellOutTargets())
        m_active.set(key, LayoutValue::text(record.toText()));

    if (const auto visible = record.boolean(4))
        control.setVisible(*visible);
    if (const auto enabled = record.boolean(5))
        control.setEnabled(*enabled);
    int flags = record.flags();
    const double s = (flags & LayoutRecord::ScaleWithResolution) ? layoutScale() : 1.0;
    // place() compares the remaining flags with exact values, so the scaling bit has to go once s
    // is known; left in, an attached control would match no case.
    flags &= ~LayoutRecord::ScaleWithResolution;

    const QRect client = m_window.client();
    // The Deck Info boxes take their width from the panel.
    const bool widthFromPanel =
        sameName(control.name(), QStringLiteral("cmbDeck")) || sameName(control.name(), QStringLiteral("txtDeck"));
    // A match takes precedence over the record's own width, for the Deck Info boxes too; only the
    // record's plain width is ignored for them.
    if (record.isTrue(8)) {
        if (const auto w = matchedLength(record, 8, 2, client.width()))
            control.setWidth(*w);
    } else if (!widthFromPanel) {
        if (const auto w = record.number(2))
            control.setWidth(twips(*w * s));
    }
    if (record.isTrue(10)) {
        if (const auto h = matchedLength(record, 10, 3, client.height()))
            control.setHeight(*h);
    } else if (const auto h = record.number(3)) {
        control.setHeight(twips(*h * s));
    }

    place(control, record, flags, s);

    // Never past the client's right or bottom edge; the place stays.
    if (control.top() + control.height() > client.height())
        control.setHeight(client.height() - control.top());
    if (control.left() + control.width() > client.width())
        control.setWidth(client.width() - control.left());
    // Runs after placing and clipping because it measures from the final top and left, and
    // replaces the size set so far.
    stretch(control, record);
    // From here on ApplyLayout skips the control for this state, and readyTarget uses it as it
    // stands.
    control.setTag(state);
    if (sameName(control.name(), kDeckInfoName))
        fitDeckInfoRows(control);
}

void LayoutEngine::place(LayoutControl& control, const LayoutRecord& record, int flags, double s)
{
    const auto field = [&record](int i) { return record.number(i); };
    constexpr int kAttach =
        LayoutRecord::AttachLeft | LayoutRecord::AttachRight | LayoutRecord::AttachTop | LayoutRecord::AttachBottom;
    // Without an attachment both coordinates come from the record, scaled. A field without a
    // number leaves that coordinate unchanged.
    if (!(flags & kAttach)) {
        if (const auto top = field(0))
            control.setTop(twips(*top * s));
        if (const auto left = field(1))
            control.setLeft(twips(*left * s));
        return;
    }
    const int w = control.width();
    const int h = control.height();
    // Offsets that turn a target's edges into the control's left. For a target at 1000 with width
    // 500 and a control 200 wide, l1 is 800 and l2 is 1500, just outside either side.
    // AlignRightEdges makes l2 1300, so the right edges meet; AlignLeftEdges makes l1 1000, so the
    // left edges meet. The vertical pair works the same way.
    int a = -w, b = w;
    if (flags & LayoutRecord::AlignRightEdges) {
        b = 0;
        flags &= ~LayoutRecord::AlignRightEdges;
    } else if (flags & LayoutRecord::AlignLeftEdges) {
        a = 0;
        b = 0;
        flags &= ~LayoutRecord::AlignLeftEdges;
    }
    int c = -h, d = h;
    if (flags & LayoutRecord::AlignBottomEdges) {
        d = 0;
        flags &= ~LayoutRecord::AlignBottomEdges;
    } else if (flags & LayoutRecord::AlignTopEdges) {
        c = 0;
        d = 0;
        flags &= ~LayoutRecord::AlignTopEdges;
    }
    const QRect client = m_window.client();
    // The two anchors on one axis: before and after the target.
    const auto anchors = [this](const QString& target, int clientStart, int clientLength, int length, int offset,
                                int extra, bool horizontal) -> std::pair<int, int> {
        // Against the window the control stays inside the client area and the alignment offsets
        // are not used: a client starting at 0 with width 12000 and a control 2000 wide give 0 and
        // 10000.
        if (sameName(target, kWindowName))
            return {clientStart, clientStart + clientLength - length};
        LayoutControl* t = target.isEmpty() ? nullptr : readyTarget(target);
        // A target that is empty or not found puts the control at 0 on an attached axis.
        if (!t)
            return {0, 0};
        const int first = (horizontal ? t->left() : t->top()) + offset;
        return {first, first + (horizontal ? t->width() : t->height()) + extra};
    };
    const auto [l1, l2] = anchors(record.horizontalTarget(), client.left(), client.width(), w, a, b, true);
    const auto [t1, t2] = anchors(record.verticalTarget(), client.top(), client.height(), h, c, d, false);
    // On an axis without an attachment the record's number is taken as it is, even when the record
    // scales with the resolution.
    const auto unscaled = [&field](int i) { return field(i) ? std::optional<int>(twips(*field(i))) : std::nullopt; };
    std::optional<int> left, top;
    // Bit 1 takes l1 and bit 2 takes l2; bit 4 takes t1 and bit 8 takes t2. Other combinations,
    // such as 3 for both sides at once, set neither coordinate.
    switch (flags) {
    case 5:
        left = l1;
        top = t1;
        break;
    case 9:
        left = l1;
        top = t2;
        break;
    case 6:
        left = l2;
        top = t1;
        break;
    case 10:
        left = l2;
        top = t2;
        break;
    case 1:
        left = l1;
        top = unscaled(0);
        break;
    case 2:
        left = l2;
        top = unscaled(0);
        break;
    case 4:
        left = unscaled(1);
        top = t1;
        break;
    case 8:
        left = unscaled(1);
        top = t2;
        break;
    default:
        break;
    }
    if (left)
        control.setLeft(*left);
    if (top)
        control.setTop(*top);
}

void LayoutEngine::stretch(LayoutControl& control, const LayoutRecord& record)
{
    const QRect client = m_window.client();
    // Gives 0 when there is no stop control; the callers treat 0 or less as no stop and run to the
    // client's edge.
    const auto stop = [this](const QString& reference, bool vertical) {
        LayoutControl* c = reference.isEmpty() ? nullptr : readyTarget(reference);
        return c ? (vertical ? c->top() : c->left()) : 0;
    };
    // With top 1000 and a stop control at 6000 the height becomes 5000; without a stop, in a
    // client 9000 high, it becomes 8000.
    if (record.isTrue(12)) {
        const int s = stop(record.fields[14], true);
        control.setHeight((s > 0 ? s : client.height()) - control.top());
    }
    if (record.isTrue(13)) {
        const int s = stop(record.fields[15], false);
        control.setWidth((s > 0 ? s : client.width()) - control.left());
    }
}

void LayoutEngine::fitDeckInfoRows(const LayoutControl& frame)
{
    constexpr int kMargin = 60;
    for (LayoutControl* c : m_window.controls()) {
        if (sameName(c->name(), QStringLiteral("lblDeck"))) {
            // A label shrinks only when it passes the panel's right edge, while the boxes below
            // are refitted each time: a panel 5000 wide and a box at 1200 give 3740.
            if (c->left() + c->width() > frame.width())
                c->setWidth(frame.width() - c->left() - kMargin);
        } else if (sameName(c->name(), QStringLiteral("txtDeck")) || sameName(c->name(), QStringLiteral("cmbDeck"))) {
            c->setWidth(frame.width() - c->left() - kMargin);
        }
    }
}

} // namespace tavik::deckeditor::layout
