/*
 * Describes the layout editor's pop-up menu as data and works out how it looks for one control or
 * for the bare window. The fixed entry list gives names, captions and the submenu an entry belongs
 * to; LayoutMenuState starts from it with every named entry shown and unchecked. MenuStateFor then
 * overwrites visibility, checks and captions from the record's flags and fields. It changes
 * neither the record nor the layout, so the state has to be built anew after a record changes.
 */
#include "deckeditor/layout/LayoutMenu.h"

#include "deckeditor/layout/LayoutControl.h"
#include "deckeditor/layout/LayoutRecord.h"

namespace tavik::deckeditor::layout {

namespace {

// The captions keep the words users of earlier versions know, spelling included.
constexpr LayoutMenuEntry kEntries[] = {
    {"MnuLayoutTitle", "frmDataEnv", nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {"mnuLayoutVisible", "Visible", nullptr, true},
    {"mnuLayoutEnabled", "Enabled", nullptr, true},
    {"mnuLayoutResize", "Resize With Resolution", nullptr, true},
    {"mnuLayoutAttach", "Attach", nullptr, false},
    {"mnuLayoutAttachlbl2", "Attached to ", "mnuLayoutAttach", false},
    {"mnuLayoutAttachleft", "Left", "mnuLayoutAttach", true},
    {"mnuLayoutAttachRight", "Right", "mnuLayoutAttach", true},
    {nullptr, nullptr, "mnuLayoutAttach", false},
    {"mnuLayoutAttachlbl1", "Attached to ", "mnuLayoutAttach", false},
    {"mnuLayoutAttachTop", "Top", "mnuLayoutAttach", true},
    {"mnuLayoutAttachBottom", "Bottom", "mnuLayoutAttach", true},
    {nullptr, nullptr, "mnuLayoutAttach", false},
    {"mnuLayoutAttachClear", "Clear Attaches", "mnuLayoutAttach", false},
    {"mnuLayoutAlign", "Align", nullptr, false},
    {"mnuLayoutAlignTop", "Align To Top side", "mnuLayoutAlign", true},
    {"mnuLayoutAlignBottom", "Align to Bottom side", "mnuLayoutAlign", true},
    {"mnuLayoutAlignVClear", "OutSide Virtical", "mnuLayoutAlign", true},
    {nullptr, nullptr, "mnuLayoutAlign", false},
    {"mnuLayoutAlignLeft", "Align to Left Side", "mnuLayoutAlign", true},
    {"mnuLayoutAlignRight", "Align to Right Side", "mnuLayoutAlign", true},
    {"mnuLayoutAlignHClear", "OutSide Horizontal", "mnuLayoutAlign", true},
    {"mnuLayoutStretch", "Stretch", nullptr, false},
    {"mnuLayoutStretchToBottom", "To Bottom", "mnuLayoutStretch", true},
    {"mnuLayoutStretchToRight", "To Right", "mnuLayoutStretch", true},
    {nullptr, nullptr, "mnuLayoutStretch", false},
    {"mnuLayoutStretchStopBottomAt", "Stop Bottom At", "mnuLayoutStretch", false},
    {"mnuLayoutStretchStopRightAt", "Stop Right at", "mnuLayoutStretch", false},
    {"mnuLayoutMatch", "Match", nullptr, false},
    {"mnuLayoutMatchWidth", "Width", "mnuLayoutMatch", true},
    {"mnuLayoutMatchHeight", "Height", "mnuLayoutMatch", true},
    {nullptr, nullptr, "mnuLayoutMatch", false},
    {"mnuLayoutMatchClear", "Clear Matches", "mnuLayoutMatch", false},
    {"mnuLayoutSetSize", "Set Size", nullptr, false},
    {"mnuLayoutCopy", "Copy to..", nullptr, false},
    {"mnuLayoutCopyEdit", "Edit State", "mnuLayoutCopy", false},
    {"mnuLayoutCopySearch", "Search State", "mnuLayoutCopy", false},
    {"mnuLayoutCopyInfo", "Info State", "mnuLayoutCopy", false},
    {nullptr, nullptr, nullptr, false},
    {"mnuLayoutShowMain", "Show/Hide Main Menu", nullptr, true},
    {"mnuLayoutShowAll", "Show All Items", nullptr, false},
    {"mnuLayoutRefresh", "Refresh Current State", nullptr, false},
    {"mnuLayoutState", "State", nullptr, false},
    {"mnuLayoutStateEdit", "Deck Edit", "mnuLayoutState", false},
    {"mnuLayoutStateSearch", "Search", "mnuLayoutState", false},
    {"mnuLayoutStateInfo", "Deck Info", "mnuLayoutState", false},
    {"mnuLayoutApply", "Apply Changes", nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {"mnuLayoutLoadFile", "Load Layout File", nullptr, false},
    {"mnuLayoutSaveAs", "Save Layout As...", nullptr, false},
    {"mnuLayoutSave", "Save Layout", nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {"mnuLayoutExit", "Exit Layout Editor", nullptr, false},
};

// The entries only a control's menu shows.
constexpr const char* kControlOnly[] = {"mnuLayoutVisible", "mnuLayoutEnabled", "mnuLayoutResize",
                                        "mnuLayoutAttach",  "mnuLayoutSetSize", "mnuLayoutStretch",
                                        "mnuLayoutAlign",   "mnuLayoutMatch",   "mnuLayoutCopy"};

QString fromLatin1(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

// The span refers to the constant array, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const LayoutMenuEntry> LayoutMenuEntries()
{
    return kEntries;
}

LayoutMenuState::LayoutMenuState()
{
    // Entries without a name are separators; they have no state and cannot be looked up.
    for (const LayoutMenuEntry& e : kEntries) {
        if (e.name)
            m_items.insert(fromLatin1(e.name), LayoutMenuItem{true, false, fromLatin1(e.caption)});
    }
}

// An unknown name gives a shared hidden item with an empty caption, so a caller can ask for any
// name without testing first.
const LayoutMenuItem& LayoutMenuState::item(const QString& name) const
{
    static const LayoutMenuItem none{false, false, QString()};
    const auto it = m_items.constFind(name);
    return it == m_items.cend() ? none : *it;
}

// Unlike the const form, this one adds an entry for a name it does not know, so a misspelled name
// goes unnoticed while the real item keeps its default.
LayoutMenuItem& LayoutMenuState::item(const QString& name)
{
    return m_items[name];
}

// A null record stands for the bare window: the title, the main menu check and the state entries
// are still set, and the entries meant for a control are hidden.
LayoutMenuState MenuStateFor(const LayoutRecord* record, const QString& title, bool showMain, int editorState)
{
    LayoutMenuState menu;
    const auto set = [&menu](const char* name, bool checked, const QString& caption = {}) {
        LayoutMenuItem& i = menu.item(fromLatin1(name));
        i.checked = checked;
        // Leaving the argument out gives a null string, which keeps the caption from the entry
        // list. An empty string that is not null would replace it.
        if (!caption.isNull())
            i.caption = caption;
    };
    menu.item(QStringLiteral("MnuLayoutTitle")).caption = title;
    set("mnuLayoutShowMain", showMain);
    // The states other than the current one, and copies to them.
    const char* const states[] = {"mnuLayoutStateEdit", "mnuLayoutStateSearch", "mnuLayoutStateInfo"};
    const char* const copies[] = {"mnuLayoutCopyEdit", "mnuLayoutCopySearch", "mnuLayoutCopyInfo"};
    // The position in both arrays is the editor state: 0 edit, 1 search, 2 info. In state 1 the
    // Search entries of both submenus are hidden and the other two remain, so keep the arrays in
    // this order.
    for (int s = 0; s < 3; ++s) {
        menu.item(fromLatin1(states[s])).visible = s != editorState;
        menu.item(fromLatin1(copies[s])).visible = s != editorState;
    }
    if (!record) {
        // Only top-level entries are named here. Those beneath them, such as mnuLayoutAttachleft,
        // keep their own visible value, so whoever shows the menu has to leave out a hidden
        // entry's submenu with it.
        for (const char* name : kControlOnly)
            menu.item(fromLatin1(name)).visible = false;
        return menu;
    }
    const int flags = record->flags();
    const auto flag = [flags](int f) { return (flags & f) != 0; };
    set("mnuLayoutVisible", record->isTrue(4));
    set("mnuLayoutEnabled", record->isTrue(5));
    set("mnuLayoutResize", flag(LayoutRecord::ScaleWithResolution));

    const QString attached = QStringLiteral("Attached to ");
    const bool horizontal = flag(LayoutRecord::AttachLeft) || flag(LayoutRecord::AttachRight);
    const bool vertical = flag(LayoutRecord::AttachTop) || flag(LayoutRecord::AttachBottom);
    // The whole item is replaced: the label shows only while its axis is attached and is never
    // checked. mnuLayoutAttachlbl2 stands above Left and Right, mnuLayoutAttachlbl1 above Top and
    // Bottom; a horizontal target txtDeck.0 reads "Attached to txtDeck.0".
    menu.item(QStringLiteral("mnuLayoutAttachlbl2")) = {horizontal, false, attached + record->horizontalTarget()};
    menu.item(QStringLiteral("mnuLayoutAttachlbl1")) = {vertical, false, attached + record->verticalTarget()};
    set("mnuLayoutAttachleft", flag(LayoutRecord::AttachLeft));
    set("mnuLayoutAttachRight", flag(LayoutRecord::AttachRight));
    set("mnuLayoutAttachTop", flag(LayoutRecord::AttachTop));
    set("mnuLayoutAttachBottom", flag(LayoutRecord::AttachBottom));

    // The menu names the side of the attached edge on which the control lies, while the flag names
    // the edges that meet, so the words are opposite. Attached to a target's bottom with
    // AlignBottomEdges, the control sits above that edge, and Align To Top side is checked.
    // Likewise AlignLeftEdges on a left attachment puts the control to the right of the edge. With
    // neither flag on an axis the OutSide entry is checked, matching the engine's offsets that
    // place the control next to its target.
    const bool alignTop = flag(LayoutRecord::AlignBottomEdges);
    const bool alignBottom = flag(LayoutRecord::AlignTopEdges);
    const bool alignLeft = flag(LayoutRecord::AlignRightEdges);
    const bool alignRight = flag(LayoutRecord::AlignLeftEdges);
    set("mnuLayoutAlignTop", alignTop);
    set("mnuLayoutAlignBottom", alignBottom);
    set("mnuLayoutAlignVClear", !alignTop && !alignBottom);
    set("mnuLayoutAlignLeft", alignLeft);
    set("mnuLayoutAlignRight", alignRight);
    set("mnuLayoutAlignHClear", !alignLeft && !alignRight);

    // The caption carries the source in front of the word: with field 8 true and fraMain.0 in
    // field 9 it reads "fraMain.0: Width". An empty source shows the window's name, since the
    // engine then matches the client area. Without a match the plain word stands.
    const auto matched = [record](int field, const QString& word) {
        if (!record->isTrue(field))
            return word;
        const QString& source = record->fields[size_t(field + 1)];
        return (source.isEmpty() ? kWindowName : source) + QStringLiteral(": ") + word;
    };
    set("mnuLayoutMatchWidth", record->isTrue(8), matched(8, QStringLiteral("Width")));
    set("mnuLayoutMatchHeight", record->isTrue(10), matched(10, QStringLiteral("Height")));

    set("mnuLayoutStretchToBottom", record->isTrue(12));
    set("mnuLayoutStretchToRight", record->isTrue(13));
    // The caption depends on the stop field alone, so a stored stop control is shown even while
    // the stretch itself is off. With cmdOk.0 in field 14 it reads "Stretch to Top of : cmdOk.0".
    // The bottom stops at that control's top and the right side at its left, as the engine's
    // stretch measures them.
    const auto stop = [record](int field, const QString& words) {
        const QString& control = record->fields[size_t(field)];
        return control.isEmpty() ? words : words + QStringLiteral(" : ") + control;
    };
    set("mnuLayoutStretchStopBottomAt", false, stop(14, QStringLiteral("Stretch to Top of")));
    set("mnuLayoutStretchStopRightAt", false, stop(15, QStringLiteral("Stretch to Left of")));
    return menu;
}

} // namespace tavik::deckeditor::layout
