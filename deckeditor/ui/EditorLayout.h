#pragma once

#include "deckeditor/layout/LayoutControl.h"
#include "deckeditor/layout/LayoutEngine.h"
#include "deckeditor/layout/LayoutFiles.h"
#include "deckeditor/layout/LayoutTable.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMainWindow;
class QMenu;

namespace tavik::foundation {
struct ScreenScale;
}

namespace tavik::deckeditor {

namespace editor {
class DeckEditorCore;
}
namespace tools {
struct CardToolsHost;
}
class FlexGridView;

// The layout mode switch: a click toggles checked (mode 1) and unchecked (mode 0), from grey
// (mode 2) it becomes checked; only code makes it grey.
class ModeCheckBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

struct EditorLayoutParts {
    QMainWindow& window;
    QWidget& central;
    QWidget& deckInfo;
    editor::DeckEditorCore& core;
    tools::CardToolsHost& host;
    // The screen's scale; none: 1.
    const foundation::ScreenScale* screen = nullptr;
    // The theme's grid font size (mode 1); none or 0: the fonts stay.
    std::function<double()> gridFontSize;
    // The card list's current card into the picture.
    std::function<void()> showCurrentCard;
};

// How the deck editor window lays itself out: the layout mode and its switch, the two built-in
// layouts at every resize of the client area, the custom layout from the Layouts folder, the
// layout marks and the layout files' commands. The window makes it after its controls and owns it.
class EditorLayout final : public QObject, private layout::LayoutWindow {
public:
    explicit EditorLayout(EditorLayoutParts parts);
    ~EditorLayout() override;

    // Puts the window's controls in their made places and takes their order; reads the mode.
    void build();
    int mode() const { return m_mode; }
    // Creation and loading: the mode from DeckEditorMode, its captions, the custom layout read
    // and the main menus shown as it says.
    void readMode();
    // Activation: every numeric mark emptied, then the custom layout applied.
    void activated();
    void applyActiveLayout();
    // The mode switch's click and the status menu item.
    void modeClicked();
    void statusMenuClicked();
    // Load Layout File, Save Layout and Save Layout As (the layout editor's menu).
    void loadLayoutFile();
    void saveLayout();
    void saveLayoutAs();
    // The mode switch to its grey state: the custom layout, stored, and the restart question.
    void switchToCustom();
    // What the layout editor works on: the controls, the active layout and its scale.
    layout::LayoutWindow& layoutWindow() { return *this; }
    layout::LayoutTable& activeTable() { return m_active; }
    double layoutScale() const { return m_engine.layoutScale(); }
    // A restart of the editor (the new mode, a loaded layout file): the program closes it and
    // opens it again.
    void setRestartHook(std::function<void()> restart) { m_restart = std::move(restart); }
    const layout::LayoutTable& activeLayout() const { return m_active; }
    // Every control's Tag by reference.
    QJsonObject tags() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // LayoutWindow
    const std::vector<layout::LayoutControl*>& controls() const override { return m_order; }
    QRect client() const override;
    int screenWidthTwips() const override;
    int editorState() const override;
    int layoutMode() const override { return m_mode; }
    void showCurrentCard() override;

    void resized();
    void layOutBuiltIn();
    void scaleRows(double k);
    void showMode();
    void showMainMenus(bool show);
    std::optional<layout::LayoutTable> readCustom();
    layout::LayoutControl* control(const QString& reference) const;
    QString text(int id) const;
    void reportSaved(bool ok);

    EditorLayoutParts m_parts;
    int m_twipsPerPixel;
    std::vector<std::unique_ptr<layout::LayoutControl>> m_controls;
    std::vector<layout::LayoutControl*> m_order;
    layout::LayoutTable m_active;
    layout::LayoutEngine m_engine;
    layout::LayoutFiles m_files;
    ModeCheckBox* m_modeBox = nullptr;
    QLabel* m_modeLabel = nullptr;
    int m_mode = 0;
    bool m_rowsScaled = false;
    bool m_upgradeDeclined = false;
    // A corrupt Custom.del was set aside and no other file chosen yet.
    bool m_customSetAside = false;
    std::function<void()> m_restart;
};

} // namespace tavik::deckeditor
