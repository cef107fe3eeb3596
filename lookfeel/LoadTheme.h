#pragma once

// Placeholder until themes exist: replaced by the issue of the look-and-feel kit.

#include <QString>

namespace tavik::lookfeel::Modthemes {

// Loads the theme file named by the setting ThemePath. For now it loads nothing and the windows
// keep the toolkit's look; start-up ignores any failure of it.
inline void LoadTheme(const QString& themePath)
{
    Q_UNUSED(themePath);
}

} // namespace tavik::lookfeel::Modthemes
