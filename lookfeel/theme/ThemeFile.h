#pragma once

#include "lookfeel/theme/ThemeSettings.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <functional>

namespace tavik::foundation {
class RegKeys;
}
namespace tavik::platform {
class DataFolder;
}

namespace tavik::lookfeel {

// What loading a theme needs of the program.
struct ThemeEnv {
    const foundation::RegKeys& regKeys;      // Tavik's settings (UseThemes, sound and font fallbacks)
    const platform::DataFolder& dataFolder;  // where files open, components matched loosely
    QString programFolder;                   // its text; paths join with "\" as stored data does
    QLocale locale;                          // writes and reads font sizes
    std::function<int(int n)> randomNumber;  // 0..n-1, for random card backs
    std::function<void(const QString& line)> log; // the program's log, for files that are refused
};

// The largest theme file and the largest theme picture read; a larger file is refused before a
// byte of it is read (a theme is a few kilobytes, its pictures a few hundred).
constexpr qint64 kMaxThemeFileBytes = 4 * 1024 * 1024;
constexpr qint64 kMaxThemePictureBytes = 16 * 1024 * 1024;

// Reads a theme file into the theme: a missing file, one over kMaxThemeFileBytes or one with no
// theme line at all gives the built-in theme (ThemeLoaded False); otherwise every line read
// replaces its field, nothing being cleared first, and the settings fill what the file left empty.
// Never fails. A refused file, or pictures it names that cannot be loaded, give one log line
// naming the file and what was wrong.
//   Lines: "-" key ":" value; the key read lacks its last character (files write
//   "-HScrollRedCol-:170"); "-END-" (any case) ends the reading; other lines are skipped.
//   Colours: the number at the value's start, to the nearest whole number (halves to even),
//   clamped to 0..255; no number leaves the component unchanged.
//   Pictures: ButtonStyle and ButtonRollOver are bare names in the Buttons folder; a name with a
//   folder part, or one naming no loadable file, gives an empty picture. Other paths of the file
//   are kept as text; files open read-only, regular files only.
void LoadTheme(ThemeSettings& theme, const ThemeEnv& env, const QString& path);

// The built-in colour of a role.
RoleColor builtinRole(ColorRole role);

// A button picture of the theme: none for "No Image", else the picture of the named file of the
// Buttons folder (a bare name, found without regard to case), or an empty picture when there is
// no such loadable file.
std::optional<QImage> themeButtonPicture(const QString& name, const platform::DataFolder& dataFolder);

// A picture of a theme: a null image for a file that is missing, over kMaxThemePictureBytes or
// no picture; `problem` (when given) then says which.
QImage loadThemePicture(const QString& file, QString* problem = nullptr);

// A path as a theme holds it (the program folder's text and "\"-separated components, or a
// whole path of this machine) as a regular file here, or empty.
QString themeLocalFile(const QString& stored, const QString& programFolder, const platform::DataFolder& dataFolder);

// What the theme editor's controls hold, in the form a theme file writes them.
struct ThemeFileValues {
    std::array<RoleColor, kColorRoles> roles{};
    bool customText = false;
    bool randomCardBack = false;
    QString buttonStyle;
    QString buttonRollOver;
    QString buttonFont;
    QString gridFont;
    QString textFont;
    QString background;
    QString cardBack;
    int enableSounds = 1;
    std::array<QString, 9> sounds; // in the sound set's order
};

// The values of a theme (fonts in the locale's text form; no font: an empty box).
ThemeFileValues themeFileValues(const ThemeSettings& theme, const QLocale& locale);

// A theme file's bytes (Windows-1252, CR LF): the 36 colour lines (roles in order, red, green,
// blue), the ticked check boxes, the two button lists, the three fonts, the background and the
// card back (program folder + "\Images\" written "<IMAGES>"), the sounds switch, the nine sounds
// (program folder + "\Sounds\" written "<SOUNDS>"), then "-END-". Placeholders match "\" and "/"
// and any letter case.
QByteArray writeThemeFile(const ThemeFileValues& values, const QString& programFolder);

} // namespace tavik::lookfeel
