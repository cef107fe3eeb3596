#pragma once

// The table window's modes: which stored modes come back at start, what each mode's window
// looks like and where it goes, the remembered windowed placement, and how the mode entries
// follow the shared play area.

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace tavik::table::core {

enum WindowMode : int {
    kModeFullScreen = 0,
    kModeTray = 1,
    kModeTitleBar = 2,
    kModePlayArea = 3,
    kModeWindowed = 4,
    kModeAboveTaskBar = 5,
};

// A stored mode other than 0, 2, 4 and 5 starts in full screen.
int startWindowMode(int stored);

// The menu entry of a mode ("mnuMainFullscreen" ...), empty for none.
QString modeEntryName(int mode);

// Border and caption of a mode: 0 and 5 frameless without caption, 2 and 3 a fixed frame with the
// status text as caption, 4 a sizable frame with it.
struct ModeLook {
    bool frameless = false;
    bool sizable = false;
    bool caption = false;
};
ModeLook modeLook(int mode);
QString captionFor(int mode, const QString& statusText);

// The screen as the window sees it: the whole screen and the height above the task bar, pixels.
struct ScreenArea {
    QSize screen;
    int workHeight = 0;
};

// The mode in force and the placement it remembers when it leaves windowed mode.
class WindowModeState {
public:
    int mode = kModeFullScreen;
    // The windowed placement (outer frame, pixels).
    QRect windowed;

    // The first layout remembers the normal window's placement (a negative top becomes 0).
    void rememberWindowed(QRect frame);

    // Enters a mode: leaving mode 4 remembers the present frame; gives the frame the window takes,
    // or none when it keeps its geometry (mode 1; modes 2 and 5 while the window is not in the
    // normal state). frameExtra: frame size less inner size (mode 3 sizes the inner area).
    std::optional<QRect> enter(int newMode, QRect presentFrame, bool normalState, QSize frameExtra, QSize playArea,
                               const ScreenArea& screen);
};

// The mode entries after the shared play area changed: with the own area narrower than the
// shared one the play-area entry shows, the windowed one hides and modes 3 and 4 fall back to
// full screen; otherwise both show, and the play-area mode is taken when its entry is checked or
// "DefaultPlayArea" is on.
struct PlayAreaEntries {
    bool playAreaShown = false;
    bool windowedShown = true;
    std::optional<int> takeMode;
};
PlayAreaEntries playAreaEntries(int myWidth, int sharedWidth, int mode, bool playAreaChecked, bool defaultPlayArea);

} // namespace tavik::table::core
