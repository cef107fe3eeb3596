#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace tavik::foundation {

class RegKeys;

namespace Startup {

inline constexpr int kTwipsPerPixel = 15;

// What a window looks like for its placement: shown normally, maximised or minimised, and its
// outer rectangle (frame included) in twips.
struct PlacementState {
    enum class Show { Normal, Maximized, Minimized };
    Show show = Show::Normal;
    QRect outerTwips;
};

// The value a window's placement is stored as: "Max", or "left;top;width;height" in twips.
// A minimised window stores nothing (nullopt).
std::optional<QString> PlacementValue(const PlacementState& state);

// What restoring a stored value does.
struct PlacementRestore {
    enum class Kind {
        Nothing,  // empty, without ";", or malformed
        Maximize, // "Max"
        Move,     // fixed-border windows keep their own size
        MoveSize,
    };
    Kind kind = Kind::Nothing;
    QRect outerTwips; // left and top always; width and height for MoveSize
};

// Restoring a stored value on a screen of the given size (in twips). Left or top below 0 or at
// or beyond the screen's edge become 0; a negative width or height becomes the screen's.
PlacementRestore RestorePlacementValue(const QString& value, QSize screenTwips, bool fixedBorder);

// A stored rectangle kept inside an area: left or top below 0 or at or beyond the area's edge
// become 0; a negative width or height becomes the area's.
QRect ClampPlacement(QRect stored, QSize areaTwips);

// The window side of placements; the widget adapter lives with the windows.
class PlacementWindow {
public:
    virtual ~PlacementWindow() = default;
    virtual PlacementState placementState() const = 0;
    virtual QSize screenTwips() const = 0;
    virtual bool fixedBorder() const = 0;
    virtual void maximize() = 0;
    virtual void moveTo(int leftTwips, int topTwips) = 0;
    virtual void setOuterGeometry(const QRect& outerTwips) = 0;
};

// Saves and restores a window's placement under Tavik's settings key with the given value name.
void SaveFormPlacement(RegKeys& regKeys, const QString& valueName, const PlacementWindow& window);
void RestoreFormPlacement(const RegKeys& regKeys, const QString& valueName, PlacementWindow& window);

// The windows that have a numeric WindowMode (the table window and the deck editor).
class WindowModeTarget {
public:
    virtual ~WindowModeTarget() = default;
    virtual int windowMode() const = 0;
    virtual void setWindowMode(int mode) = 0;
};

// Gives the window the stored setting WindowMode (default 0); a mode the window does not end up
// in as 0, 2, 4 or 5 becomes 0.
void ApplyWindowMode(const RegKeys& regKeys, WindowModeTarget& window);

} // namespace Startup
} // namespace tavik::foundation
