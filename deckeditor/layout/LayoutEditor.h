#pragma once

#include "deckeditor/layout/LayoutControl.h"
#include "deckeditor/layout/LayoutMenu.h"
#include "deckeditor/layout/LayoutRecord.h"
#include "deckeditor/layout/LayoutTable.h"

#include <functional>
#include <optional>

namespace tavik::platform {
class Prompts;
}

namespace tavik::deckeditor::layout {

// What the layout editor asks of the window.
struct LayoutEditorHooks {
    // The window's ApplyActiveLayout.
    std::function<void()> applyActiveLayout;
    std::function<void(int state)> setEditorState;
    // Writes the edit button's value; the button's click comes back as unlockClicked().
    std::function<void(int value)> setUnlockValue;
    // The layout mode switch to its grey state (the custom layout, with its restart question).
    std::function<void()> customMode;
    // The screen width over the layout's RESOLUTION; 0 counts as 1.
    std::function<double()> layoutScale;
};

// Rearranges the window's controls for the custom layout with the mouse: presses in client twips
// pick or move controls, drops place them, the pop-up menu's commands change the edited
// control's record for the current editor state. Every change goes into the active layout only;
// nothing moves until the layout is applied again, except a dropped control.
class LayoutEditor {
public:
    enum Pick {
        None = 0,
        Left = 1,
        Right = 2,
        Top = 4,
        Bottom = 8,
        Width = 1024,
        Height = 2048,
        StopBottom = 4096,
        StopRight = 8192
    };
    // What a press started: nothing, a move of the control, a finished pick question, the menu.
    struct Press {
        enum Kind { Ignored, Move, Picked, Menu } kind = Ignored;
        LayoutControl* control = nullptr;
    };
    // Where a drop put the control and what its record became.
    struct Dropped {
        int top = 0;
        int left = 0;
        QString key;
        QString record;
    };

    LayoutEditor(LayoutWindow& window, LayoutTable& active, platform::Prompts& prompts, int twipsPerPixel,
                 LayoutEditorHooks hooks);

    // The edit button's click with its value (1 pressed).
    void unlockClicked(int value);
    // The button is pressed; the overlay takes the presses while on() and the custom layout holds.
    bool on() const { return m_unlocked; }
    bool editing() const { return m_unlocked && m_customPos; }
    // Esc: switches the editor off when it is on; false when it was off.
    bool escape();

    Press leftPress(int x, int y);
    Press rightPress(int x, int y);
    // A press on the select button at x, y inside it: the right button moves it.
    Press selectPress(bool rightButton, int x, int y);
    Dropped drop(LayoutControl& control, int x, int y);
    // A drop on the Deck Info panel at x, y inside it.
    Dropped dropOnDeckInfo(LayoutControl& control, int x, int y);

    // A command of the pop-up menu by the item's object name; false for an item it does not know.
    bool command(const QString& item);
    const LayoutMenuState& menu() const { return m_menu; }

    int pendingPick() const { return m_pendingPick; }
    bool refreshing() const { return m_refreshing; }
    // The edited control's reference ("frmDataEnv" for the bare window; empty: none).
    const QString& edited() const { return m_edited; }
    int dragX() const { return m_dragX; }
    int dragY() const { return m_dragY; }

private:
    bool accepting() const { return m_window.layoutMode() == 2 || m_customPos; }
    void answerPick(LayoutControl* target);
    void applyPick(int pick, const QString& target);
    // The record of a control for the current state; a control without one gets its present place.
    std::optional<LayoutRecord> recordOf(const QString& reference) const;
    void store(const QString& reference, const LayoutRecord& record, int state = -1);
    // Changes the edited control's record; nothing without an edited control.
    void edit(const std::function<void(LayoutRecord&)>& change);
    void toggle(const char* item, int field);
    void setFlags(int set, int clear);
    void startPick(int pick, const QString& message, const QString& title);
    void setSize();
    void copyTo(int state);
    void showAll();
    void toggleShowMain();
    void clearLayoutMarks();
    void relayout(std::optional<int> state);
    void applyChanges();
    int scaled(int twips, const LayoutRecord& record) const;

    LayoutWindow& m_window;
    LayoutTable& m_active;
    platform::Prompts& m_prompts;
    int m_twipsPerPixel;
    LayoutEditorHooks m_hooks;
    bool m_unlocked = false;
    bool m_customPos = false;
    bool m_refreshing = false;
    int m_pendingPick = None;
    QString m_edited;
    QString m_title;
    int m_dragX = 0;
    int m_dragY = 0;
    LayoutMenuState m_menu;
};

// The controls a press hits, strictly inside: for a left press the first shown control placed on
// the window itself, for a right press also one with an empty or numeric mark.
LayoutControl* LeftPressHit(const std::vector<LayoutControl*>& controls, int x, int y);
LayoutControl* RightPressHit(const std::vector<LayoutControl*>& controls, int x, int y);

} // namespace tavik::deckeditor::layout
