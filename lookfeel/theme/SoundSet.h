#pragma once

#include <QString>

#include <array>

namespace tavik::platform {
class DataFolder;
}

namespace tavik::lookfeel {

class WavePlayer;
struct ThemeSettings;

// The nine sounds of a sound set, in the order of the sound-set dialog.
enum class SoundKind { Phase, Chat, Reset, Shuffle, Active, HandToGrave, Combat, Defence, Slap };

struct SoundEntry {
    SoundKind kind;
    QString ThemeSettings::*field;
    const char* setting;   // the settings value and the field's name
    const char* fileKey;   // the key a theme file writes
    const char* defaultFile;
    int captionId;         // its label in the sound-set dialog
};

// In the dialog's order: phase, chat, reset, shuffle, active, hand to grave, combat, defence, slap.
const std::array<SoundEntry, 9>& soundSet();
const SoundEntry& soundEntry(SoundKind kind);

// The file of a sound on this machine: a path under the program folder (its text as the theme
// stores it, "\" separators) is found there without regard to letter case; any other path is
// used as it stands. Empty when there is no such regular file.
QString soundFile(const ThemeSettings& theme, SoundKind kind, const QString& programFolder,
                  const platform::DataFolder& dataFolder);

// Plays a sound of the theme (silent while the theme's sounds are off).
void playSound(WavePlayer& player, const ThemeSettings& theme, SoundKind kind, const QString& programFolder,
               const platform::DataFolder& dataFolder);

} // namespace tavik::lookfeel
