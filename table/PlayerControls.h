#pragma once

// The player controls of the table window: the left panel's turn, phase, combat, untap, dice and
// coin controls, every seat's life buttons, life menus and life editor, the seat area's middle
// click and name double click, and the token menus of the table's right-click menu. What each
// does is the player actions'; this wires the widgets to them and opens the life editor and the
// player picker.

#include "table/core/PlayerActions.h"
#include "table/core/TableUiState.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QComboBox;
class QMenu;

namespace tavik::foundation {
struct AppContext;
struct ScreenScale;
struct CardInfo;
}

namespace tavik::table {

class SeatArea;
class TableProgram;

class PlayerControls final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        foundation::AppContext& context;
        session::apply::TableCore& core;
        // A local action for the dispatcher.
        std::function<void(const QString&)> execute;
        core::ZonePrompts& prompts;
        std::function<qint32()> newCardNumber;
        core::TableUiState& ui;
        const foundation::ScreenScale& screen;
        // The window's client area: seat areas, token anchors and the play area are placed in it.
        QWidget* area;
        // Themes the windows of the controls (the life editor, the player picker).
        TableProgram& program;
    };
    PlayerControls(const Parts& parts, QWidget* window);
    ~PlayerControls() override;

    core::PlayerActions& actions() { return m_actions; }

    // Connects the left panel's buttons and lists (found by their names).
    void bindLeftPanel(QWidget* panel);
    // The life buttons, life label, name and area mouse of a seat area.
    void watch(SeatArea* area);
    // Fills the token menu (mnuFormToken) from the token cards; once, when the window loads.
    void fillTokenMenus(QMenu* tokens, const QList<const foundation::CardInfo*>& records);
    // The combat list shows an index: the phase list turns red during combat.
    void combatShown(int index);

    QMenu* lifeMenu(bool plus) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLifeMenus();
    void clearTokenMenus();
    // The player picker at a point of the client area (twips); the seat chosen or -1.
    qint16 choose(const QList<core::SeatChoice>& seats, QPoint twips, bool keepInside);
    void openLifeEditor(SeatArea* area);
    // A window's global top-left for its top-left at a point of the client area (pixels), kept
    // inside the play area when asked.
    QPoint placed(QPoint areaPx, QSize size, bool keepInside) const;
    QPoint twipsOf(const QWidget* w) const;
    void paintPhaseList(bool red);
    void paintRed();

    Parts m_p;
    QWidget* m_window;
    core::PlayerActions m_actions;
    QPointer<QComboBox> m_phase;
    QPointer<QComboBox> m_combat;
    QPointer<QMenu> m_lifePlus;
    QPointer<QMenu> m_lifeMinus;
    qint16 m_lifeSeat = -1; // the tag of the life menus
    QList<QPointer<QMenu>> m_tokenMenus;
    bool m_phaseRed = false;
    bool m_paintingPhase = false;
    QPalette m_phaseThemed;
};

} // namespace tavik::table
