#pragma once

#include "deckeditor/layout/LayoutEditor.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QMainWindow;
class QWidget;

namespace tavik::platform {
class Prompts;
}

namespace tavik::lookfeel {
class GButton;
}

namespace tavik::deckeditor {

class EditorLayout;
class LayoutOverlay;
class LayoutPopupMenu;

struct LayoutEditorUiParts {
    QMainWindow& window;
    QWidget& central;
    EditorLayout& layout;
    platform::Prompts& prompts;
    // The editor state the state commands set.
    std::function<void(int state)> setEditorState;
};

// The layout editor on the deck editor window: the edit button (cmdUnlock) and its menu item,
// the overlay that turns mouse events into the editor's presses and drops, the bare client
// area's presses in the custom layout, the select button's right-button move and the pop-up
// menu mnuLayout. The window makes it after its layout and owns it.
class LayoutEditorUi final : public QObject {
public:
    // The edit button, made where the window makes its other buttons (their order is the layout's).
    static lookfeel::GButton* addUnlockButton(QWidget& central);

    explicit LayoutEditorUi(LayoutEditorUiParts parts);
    ~LayoutEditorUi() override;

    // The edit button is pressed: the window's activation leaves the layout alone.
    bool on() const { return m_editor->on(); }
    // Esc: switches the editor off; false when it was off.
    bool escape() { return m_editor->escape(); }
    layout::LayoutEditor& editor() { return *m_editor; }
    // The active layout's entries and the editor's state, for the automation socket.
    QJsonObject automationState() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void unlockClicked();
    void showOverlay(bool shown);
    void press(Qt::MouseButton button, QPoint at);
    void startMove(layout::LayoutControl& control);
    void move(QPoint at);
    void release(QPoint at);
    void command(const QString& item);
    int twips(int pixels) const { return pixels * m_twipsPerPixel; }

    struct Move {
        layout::LayoutControl* control = nullptr;
        QPoint grab;
        QSize size;
    };

    LayoutEditorUiParts m_parts;
    int m_twipsPerPixel;
    QPointer<lookfeel::GButton> m_unlock;
    QPointer<QWidget> m_select;
    QPointer<LayoutOverlay> m_overlay;
    std::unique_ptr<LayoutPopupMenu> m_menu;
    std::unique_ptr<layout::LayoutEditor> m_editor;
    std::optional<Move> m_move;
};

} // namespace tavik::deckeditor
