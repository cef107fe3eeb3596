/*
 * Turns a window's position into one short text setting and back again. Saving takes the window's
 * state through PlacementValue into the settings; restoring parses the stored text, clamps it to
 * the screen and then makes at most one call on the window. The parsing and clamping functions
 * know neither settings nor windows, only the values handed to them. ApplyWindowMode handles a
 * separate, numeric setting.
 */
#include "foundation/startup/Placement.h"

#include "foundation/RegKeys.h"
#include "foundation/startup/SettingValue.h"

#include <QStringList>

namespace tavik::foundation::Startup {

std::optional<QString> PlacementValue(const PlacementState& state)
{
    switch (state.show) {
    // With no value SaveFormPlacement skips its write, so the placement stored before the window
    // was minimised survives.
    case PlacementState::Show::Minimized:
        return std::nullopt;
    case PlacementState::Show::Maximized:
        return QStringLiteral("Max");
    case PlacementState::Show::Normal:
        break;
    }
    const QRect& r = state.outerTwips;
    return QStringLiteral("%1;%2;%3;%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

PlacementRestore RestorePlacementValue(const QString& value, QSize screenTwips, bool fixedBorder)
{
    PlacementRestore out;
    if (value.isEmpty())
        return out;
    if (value == QLatin1String("Max")) {
        out.kind = PlacementRestore::Kind::Maximize;
        return out;
    }
    if (!value.contains(QLatin1Char(';')))
        return out;
    const QStringList parts = value.split(QLatin1Char(';'));
    if (parts.size() != 4)
        return out;
    // Spaces around a part are allowed, but one part that is not a whole number rejects the entire
    // value.
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return out;
    }
    out.kind = fixedBorder ? PlacementRestore::Kind::Move : PlacementRestore::Kind::MoveSize;
    out.outerTwips = ClampPlacement(QRect(n[0], n[1], n[2], n[3]), screenTwips);
    return out;
}

QRect ClampPlacement(QRect stored, QSize areaTwips)
{
    // In an area of 15360 by 11520, a stored (-200, 3000, 6000, -1) becomes (0, 3000, 6000,
    // 11520).
    int left = stored.left(), top = stored.top(), width = stored.width(), height = stored.height();
    if (left < 0 || left >= areaTwips.width())
        left = 0;
    if (top < 0 || top >= areaTwips.height())
        top = 0;
    if (width < 0)
        width = areaTwips.width();
    if (height < 0)
        height = areaTwips.height();
    return QRect(left, top, width, height);
}

void SaveFormPlacement(RegKeys& regKeys, const QString& valueName, const PlacementWindow& window)
{
    if (const std::optional<QString> value = PlacementValue(window.placementState()))
        regKeys.set(valueName, *value);
}

void RestoreFormPlacement(const RegKeys& regKeys, const QString& valueName, PlacementWindow& window)
{
    const PlacementRestore r
        = RestorePlacementValue(regKeys.get(valueName), window.screenTwips(), window.fixedBorder());
    switch (r.kind) {
    case PlacementRestore::Kind::Nothing:
        break;
    case PlacementRestore::Kind::Maximize:
        window.maximize();
        break;
    case PlacementRestore::Kind::Move:
        window.moveTo(r.outerTwips.left(), r.outerTwips.top());
        break;
    case PlacementRestore::Kind::MoveSize:
        window.setOuterGeometry(r.outerTwips);
        break;
    }
}

void ApplyWindowMode(const RegKeys& regKeys, WindowModeTarget& window)
{
    // The mode is read back from the window because the window may settle on another one than it
    // was given. Text without a number arrives here as 0.
    window.setWindowMode(WholeNumber(regKeys.get(QStringLiteral("WindowMode"), QStringLiteral("0"))));
    const int mode = window.windowMode();
    if (mode != 0 && mode != 2 && mode != 4 && mode != 5)
        window.setWindowMode(0);
}

} // namespace tavik::foundation::Startup
