#pragma once

#include "foundation/text/FontSpec.h"

#include <QLocale>
#include <QString>

#include <array>
#include <memory>

namespace tavik::foundation {
class RegKeys;
}
namespace tavik::platform {
class DataFolder;
}

namespace tavik::chat {

// An RGB colour of the chat program's theme and renderers.
struct ChatRgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const ChatRgb&) const = default;
};

// The 16 IRC colour numbers 0 to 15 as RGB.
using IrcColorTable = std::array<ChatRgb, 16>;
IrcColorTable LoadIrcColors();

// The eleven colour roles of the chat theme, in the order the file names them.
enum class ChatRole { Col, Back, Frame, Button, ButtonText, BG, Text, TextBG, Picture, LabelBG, LabelText };
inline constexpr int kChatRoles = 11;
inline constexpr int kChatTextTypes = 20;
const char* chatRoleName(ChatRole role);

// TavikChat's theme: window colours and fonts, and a colour (an IRC colour number) and a font for
// each of the 20 chat text types. One per program context.
struct ChatTheme {
    // Fonts are shared objects: in the built-in theme TextFont and the 20 type fonts are one font,
    // so a change of one is a change of all; a theme file gives each its own.
    using Font = std::shared_ptr<foundation::FontSpec>;

    std::array<ChatRgb, kChatRoles> roles{};
    ChatRgb& role(ChatRole r) { return roles[size_t(r)]; }
    const ChatRgb& role(ChatRole r) const { return roles[size_t(r)]; }

    Font ButtonFont;
    Font TextFont;
    Font GridFont;
    std::array<Font, kChatTextTypes> ChatTextFonts{};
    std::array<int, kChatTextTypes> ChatTextColors{};
    bool CustomText = false;
    bool UseThemes = true;
    // File names in the Buttons folder, or "No Image"; pictures are loaded by the windows.
    QString ButtonStyle;
    QString ButtonRollOver;
    bool ThemeLoaded = false;
    QString DecimalProbe;
    QString SizeFind;
    QString SizeReplace;

    // The font and the colour number of a text type (type 0 for a number outside 0..19).
    const foundation::FontSpec& typeFont(int type) const;
    int typeColor(int type) const;
};

inline const QString kNoImage = QStringLiteral("No Image");

// The font a new default font of the toolkit has.
foundation::FontSpec defaultChatFont();

// Clears the theme: default fonts (each its own), colours 0, no pictures, ThemeLoaded False;
// CustomText and UseThemes keep their values.
void ResetChatTheme(ChatTheme& theme);

// What loading the chat theme needs of the program.
struct ChatThemeEnv {
    const foundation::RegKeys& regKeys; // the chat settings (UseThemes)
    const platform::DataFolder& dataFolder;
    QLocale locale;
};

// Reads a *.TavikCTheme file (Windows-1252, CR LF or LF) into the theme, after a reset. A missing
// file gives the built-in chat theme. Never fails: lines and values it cannot use are skipped.
void LoadChatTheme(ChatTheme& theme, const ChatThemeEnv& env, const QString& path);

// The file of the Buttons folder that a ButtonStyle or ButtonRollOver names: only its file-name
// part counts (theme files are traded between users); "No Image", an empty name and "."/".." name
// none.
QString chatButtonFileName(const QString& style);

} // namespace tavik::chat
