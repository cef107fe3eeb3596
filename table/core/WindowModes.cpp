/*
 * Decides what the table window should look like and where it should go, as plain values: the
 * functions return modes, entry names, looks and rectangles, and the caller applies them. Only
 * WindowModeState keeps anything between calls, namely the mode in force and the last windowed
 * frame, which enter() saves on leaving windowed mode and returns on coming back.
 */
#include "table/core/WindowModes.h"

#include "foundation/ScreenScale.h"

namespace tavik::table::core {

int startWindowMode(int stored)
{
    switch (stored) {
    case kModeFullScreen:
    case kModeTitleBar:
    case kModeWindowed:
    case kModeAboveTaskBar:
        return stored;
    default:
        return kModeFullScreen;
    }
}

QString modeEntryName(int mode)
{
    switch (mode) {
    case kModeFullScreen:
        return QStringLiteral("mnuMainFullscreen");
    case kModeTray:
        return QStringLiteral("mnuMainMinimize");
    case kModeTitleBar:
        return QStringLiteral("mnuMainFullscreenTitlebar");
    case kModePlayArea:
        return QStringLiteral("mnuMainPlayArea");
    case kModeWindowed:
        return QStringLiteral("mnuMainWindowed");
    case kModeAboveTaskBar:
        return QStringLiteral("mnuMainFullscreenStartbar");
    default:
        return {};
    }
}

ModeLook modeLook(int mode)
{
    switch (mode) {
    case kModeFullScreen:
    case kModeAboveTaskBar:
        return {true, false, false};
    case kModeWindowed:
        return {false, true, true};
    default:
        return {false, false, true};
    }
}

QString captionFor(int mode, const QString& statusText)
{
    return modeLook(mode).caption ? statusText : QString();
}

void WindowModeState::rememberWindowed(QRect frame)
{
    // Moves the frame and keeps its size: top -8 with height 600 becomes top 0, still 600 high.
    if (frame.top() < 0)
        frame.moveTop(0);
    windowed = frame;
}

std::optional<QRect> WindowModeState::enter(int newMode, QRect presentFrame, bool normalState, QSize frameExtra,
                                            QSize playArea, const ScreenArea& screen)
{
    // Must run before mode is overwritten below, since it compares the old mode with the new one.
    // Entering windowed mode again keeps the remembered frame.
    if (newMode != kModeWindowed && mode == kModeWindowed)
        windowed = presentFrame;
    mode = newMode;
    switch (newMode) {
    case kModeFullScreen:
        return QRect(QPoint(0, 0), screen.screen);
    case kModeTitleBar:
    case kModeAboveTaskBar:
        // The mode has already changed here; only the geometry is left alone.
        if (!normalState)
            return std::nullopt;
        return QRect(0, 0, screen.screen.width(), screen.workHeight);
    case kModePlayArea: {
        const int w = playArea.width() + frameExtra.width();
        const int h = playArea.height() + frameExtra.height();
        // Centres the outer frame. On a 1920x1080 screen a frame of 1016x739 goes to x 452 and y
        // 170, as 170.5 rounds to the even number.
        return QRect(foundation::roundHalfEven(screen.screen.width() / 2.0 - w / 2.0),
                     foundation::roundHalfEven(screen.screen.height() / 2.0 - h / 2.0), w, h);
    }
    case kModeWindowed:
        return windowed;
    default:
        return std::nullopt;
    }
}

PlayAreaEntries playAreaEntries(int myWidth, int sharedWidth, int mode, bool playAreaChecked, bool defaultPlayArea)
{
    PlayAreaEntries e;
    // Equal widths count as fitting and take the branch below.
    if (myWidth < sharedWidth) {
        e.playAreaShown = true;
        e.windowedShown = false;
        if (mode == kModePlayArea || mode == kModeWindowed)
            e.takeMode = kModeFullScreen;
        return e;
    }
    e.playAreaShown = true;
    e.windowedShown = true;
    if (playAreaChecked || defaultPlayArea)
        e.takeMode = kModePlayArea;
    return e;
}

} // namespace tavik::table::core
