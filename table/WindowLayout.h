#pragma once

// The table window's geometry: the left panel's layout for the screen, the play area (the own
// area and the shared one, pixels), the lines at its edges and the background inside it, and the
// window modes (border, caption, placement). The session's seat changes move the play area; a
// mode change places the window.

#include "table/core/TableLayout.h"

#include <QRect>
#include <QSize>

class QFrame;
class QLabel;
class QMainWindow;
class QWidget;

namespace tavik::table {

class GameMenu;
class LeftPanel;
class SeatViews;
class TableShared;

class WindowLayout {
public:
    struct Parts {
        TableShared& shared;
        QMainWindow& window;
        QWidget* area;
        LeftPanel& panel;
        SeatViews& seats;
        QLabel* background;
        QFrame* lineBottom;
        QFrame* lineRight;
        GameMenu& gameMenu;
    };
    explicit WindowLayout(const Parts& parts);

    const core::LeftPanelLayout& panel() const { return m_panel; }
    QSize myArea() const { return m_myArea; }
    QSize playArea() const { return m_playArea; }
    bool firstLayoutDone() const { return m_firstLayoutDone; }
    int mode() const;

    // The left panel's layout for the screen in force, placed.
    void scalePanel();
    // The first layout: the own area is the whole screen's inner area.
    void firstLayout();
    void relayout();
    // Seats, lines and background inside the play area.
    void fitPlayArea();
    void placeBackground();
    // The session's shared area changed: the play area, the mode entries and the mode.
    void playAreaChanged();
    // Once the session has computed the shared area after a seat change.
    void schedulePlayAreaCheck();
    void setWindowMode(int mode);
    // The border of the mode and the caption from the session's status.
    void updateStatusCaption();

    // The window's place with its border (without one, the inner area's).
    QRect outerGeometry() const;
    QSize innerSize() const;

private:
    void applyModeGeometry(const QRect& frame);
    QSize frameExtra() const;

    Parts m_p;
    core::LeftPanelLayout m_panel;
    QSize m_myArea;   // pixels
    QSize m_playArea; // pixels, the shared area's right and bottom edges
    bool m_firstLayoutDone = false;
    bool m_playAreaCheckPending = false;
};

} // namespace tavik::table
