#pragma once

#include "chat/theme/ChatTheme.h"
#include "chat/ui/ChatUi.h"
#include "lookfeel/theme/ThemeRules.h"
#include "lookfeel/theme/ThemeSettings.h"

#include <QImage>

#include <optional>
#include <vector>

class QWidget;

namespace tavik::platform {
class DataFolder;
}

namespace tavik::chat {

// A control as the chat theme's rules see it: the kit's facts and its index in a control array
// (the editor's type samples "ChatText"(0..19)).
struct ChatControlFacts {
    lookfeel::ControlFacts control;
    int index = -1;
};

// Only the theme editor and the splash window are always themed; any other window when UseThemes
// and ThemeLoaded are both on. There is no plain mode.
bool chatWindowThemed(const QString& windowName, const ChatTheme& theme);

// The chat theme's assignments for one control. kit is the chat theme in the kit's form
// (kitThemeOf), whose rules serve the rows the chat theme shares with the main program's.
std::vector<lookfeel::ThemeAssignment> chatThemeAssignments(const ChatControlFacts& facts, const QString& windowName,
                                                            const ChatTheme& theme, const lookfeel::ThemeSettings& kit,
                                                            const IrcColorTable& colors);

// The window's own background: TextBG for the main window "frmMDIMain", BG for other themed windows.
std::optional<lookfeel::OleColor> chatWindowBackground(const QString& windowName, const ChatTheme& theme);

// The chat theme in the kit's form, with its button pictures.
lookfeel::ThemeSettings kitThemeOf(const ChatTheme& theme, std::optional<QImage> buttonPicture,
                                   std::optional<QImage> rollOverPicture);
// A picture of the Buttons folder as ButtonStyle or ButtonRollOver names it (its file-name part
// only): none for "No Image", an empty picture for a file that is missing or does not load.
std::optional<QImage> chatButtonPicture(const QString& style, const platform::DataFolder& data);

// Themes one window of the chat program (every control, in creation order). On the theme editor
// "frmTheme" the property "Applying" turns re-entry away and its font boxes get the fonts' text.
void ApplyChatTheme(QWidget* window, const ChatTheme& theme, const platform::DataFolder& data,
                    const IrcColorTable& colors);

// The theme hooks of the chat program's boxes, on the theme in force.
ChatThemeHooks chatThemeHooks(const ChatTheme& theme, const platform::DataFolder& data, const IrcColorTable& colors);

} // namespace tavik::chat
