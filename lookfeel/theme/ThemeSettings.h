#pragma once

#include "foundation/text/FontSpec.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

namespace tavik::lookfeel {

// The twelve colour roles of a theme, in the order of theme files.
enum class ColorRole { Col, Back, Frame, Button, ButtonText, BG, Text, TextBG, Picture, LabelBG, LabelText, GridText };
inline constexpr int kColorRoles = 12;
// "Col", "Back", ... as theme files and the editor's scroll bars name them.
const char* roleName(ColorRole role);

struct RoleColor {
    qint16 red = 0;
    qint16 green = 0;
    qint16 blue = 0;
    bool operator==(const RoleColor&) const = default;
};

// The theme in force: one per program context.
struct ThemeSettings {
    std::array<RoleColor, kColorRoles> roles{};
    RoleColor& role(ColorRole r) { return roles[size_t(r)]; }
    const RoleColor& role(ColorRole r) const { return roles[size_t(r)]; }

    bool CustomText = false;
    bool UseThemes = false;
    QPointer<QObject> OwnerWindow; // owner of the colour dialog
    bool ThemeLoaded = false;
    bool RandomCardBack = false;
    QString BackgroundPath;
    QString ButtonStyle;
    QString ButtonRollOver;
    // nullopt: "No Image"; an empty image: a named file that did not load (it counts as a
    // picture for the theme's rules but draws nothing).
    std::optional<QImage> ButtonPicture;
    std::optional<QImage> RollOverPicture;
    QString DecimalProbe;
    QString SizeFind;
    QString SizeReplace;

    std::optional<foundation::FontSpec> ButtonFont;
    std::optional<foundation::FontSpec> GridFont;
    std::optional<foundation::FontSpec> TextFont;
    QString ThemePath;
    QString CustomColors;
    qint16 EnableSounds = 0; // 0 off; -5 only inside a load
    QString CardBackPath;
    QString SoundPhase;
    QString SoundChat;
    QString SoundReset;
    QString SoundShuffle;
    QString SoundActive;
    QString SoundHandToGrave;
    QString SoundCombat;
    QString SoundDefence;
    QString SoundSlap;
};

} // namespace tavik::lookfeel
