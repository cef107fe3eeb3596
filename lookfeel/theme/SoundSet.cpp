/*
 * Ties each sound kind to one table row holding its theme field, settings name, theme-file key,
 * default file and caption. The same table serves the lookup of one sound here and the code that
 * loads and writes themes, so a sound's names stand in one place. Playing goes from the kind to
 * its row, from there to the path in the theme, and through themeLocalFile to a file on this
 * machine.
 */
#include "lookfeel/theme/SoundSet.h"

#include "lookfeel/PlayWave.h"
#include "lookfeel/theme/ThemeFile.h"
#include "lookfeel/theme/ThemeSettings.h"

namespace tavik::lookfeel {

const std::array<SoundEntry, 9>& soundSet()
{
    static const std::array<SoundEntry, 9> entries = {{
        {SoundKind::Phase, &ThemeSettings::SoundPhase, "SoundPhase", "txtSoundPhase", "phase.wav", 5015},
        {SoundKind::Chat, &ThemeSettings::SoundChat, "SoundChat", "txtSoundChat", "chat.wav", 5014},
        {SoundKind::Reset, &ThemeSettings::SoundReset, "SoundReset", "txtSoundReset", "reset.wav", 5013},
        {SoundKind::Shuffle, &ThemeSettings::SoundShuffle, "SoundShuffle", "txtSoundShuffle", "shuffle.wav", 5008},
        {SoundKind::Active, &ThemeSettings::SoundActive, "SoundActive", "txtSoundActive", "active.wav", 5012},
        {SoundKind::HandToGrave, &ThemeSettings::SoundHandToGrave, "SoundHandToGrave", "txtSoundHandToGrave",
         "badluck.wav", 5011},
        {SoundKind::Combat, &ThemeSettings::SoundCombat, "SoundCombat", "txtSoundCombat", "combat.wav", 5010},
        {SoundKind::Defence, &ThemeSettings::SoundDefence, "SoundDefence", "txtSoundDefence", "defence.wav", 5009},
        {SoundKind::Slap, &ThemeSettings::SoundSlap, "SoundSlap", "txtSoundSlap", "slap.wav", 5007},
    }};
    return entries;
}

const SoundEntry& soundEntry(SoundKind kind)
{
    // The kind is used directly as an index, so the rows must keep the enum's order: Shuffle is 3
    // and finds the fourth row.
    return soundSet()[size_t(kind)];
}

QString soundFile(const ThemeSettings& theme, SoundKind kind, const QString& programFolder,
                  const platform::DataFolder& dataFolder)
{
    return themeLocalFile(theme.*soundEntry(kind).field, programFolder, dataFolder);
}

void playSound(WavePlayer& player, const ThemeSettings& theme, SoundKind kind, const QString& programFolder,
               const platform::DataFolder& dataFolder)
{
    // The switch is passed on before each sound, so the player follows the theme handed in now.
    player.setSoundsEnabled(theme.EnableSounds != 0);
    const QString file = soundFile(theme, kind, programFolder, dataFolder);
    if (!file.isEmpty())
        player.PlayWave(file);
}

} // namespace tavik::lookfeel
