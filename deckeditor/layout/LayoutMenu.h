#pragma once

#include <QHash>
#include <QString>

#include <span>

namespace tavik::deckeditor::layout {

struct LayoutRecord;

// An entry of the layout editor's pop-up menu: its object name, its caption and the submenu that
// holds it (none: the menu itself). A submenu is an entry whose name others give as their parent;
// an entry without a name is a separator.
struct LayoutMenuEntry {
    const char* name;
    const char* caption;
    const char* parent;
    bool checkable;
};

// Every entry in the order the menu shows them.
std::span<const LayoutMenuEntry> LayoutMenuEntries();

// How one entry shows: whether it is shown, its check mark and its caption.
struct LayoutMenuItem {
    bool visible = true;
    bool checked = false;
    QString caption;
    bool operator==(const LayoutMenuItem&) const = default;
};

// The menu as it pops up: every named entry of LayoutMenuEntries().
class LayoutMenuState {
public:
    LayoutMenuState();
    const LayoutMenuItem& item(const QString& name) const;
    LayoutMenuItem& item(const QString& name);
    const QHash<QString, LayoutMenuItem>& items() const { return m_items; }

private:
    QHash<QString, LayoutMenuItem> m_items;
};

// The menu for a control with its record for the current editor state, or for the bare window
// (no record: only the window-wide commands). title: the control's name, or the window's.
LayoutMenuState MenuStateFor(const LayoutRecord* record, const QString& title, bool showMain, int editorState);

} // namespace tavik::deckeditor::layout
