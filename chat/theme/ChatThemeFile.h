#pragma once

#include "chat/theme/ChatTheme.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <array>

namespace tavik::platform {
class DataFolder;
}

namespace tavik::chat {

// The colour roles the chat theme editor edits and its files hold, in the editor's order. Col,
// Frame and Picture are not among them: a written file reads them back as black.
inline constexpr std::array<ChatRole, 8> kEditedChatRoles = {
    ChatRole::Back,   ChatRole::Button, ChatRole::ButtonText, ChatRole::Text,
    ChatRole::TextBG, ChatRole::BG,     ChatRole::LabelBG,    ChatRole::LabelText};

// The name of a chat text type as the editor's samples show it ("Normal Text" for a number
// outside 0..19).
QString chatTextTypeName(int type);

// A *.TavikCTheme file of the theme (Windows-1252, CR LF) in the editor's control order:
// "-chkCustomtxt-:1" only when CustomText is on, the three fonts, the twenty types (colour, then
// font), the two picture lists, the 24 bars of kEditedChatRoles, then "-END-". Fonts are written
// in the locale's text form, which LoadChatTheme with the same locale reads back.
QByteArray writeChatThemeFile(const ChatTheme& theme, const QLocale& locale);

// A stored theme path as a file path of this system: a path below the program folder goes
// through the data folder (any case, "\" separators), any other has its "\" turned into "/".
QString chatThemeLocalPath(const QString& stored, const platform::DataFolder& data);

} // namespace tavik::chat
