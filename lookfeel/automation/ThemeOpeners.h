#pragma once

namespace tavik::lookfeel {

class UiAutomation;
class ThemeWindows;

// The openers of the theme windows, shown without waiting: frmSounds, filled as the theme
// editor's sound button shows it, and frmTheme, loaded (or as OK left it) with the null host.
void registerThemeOpeners(UiAutomation& ui, ThemeWindows& windows);

} // namespace tavik::lookfeel
