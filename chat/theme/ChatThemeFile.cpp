/*
 * Turns a chat theme into the bytes of a theme file, gives the text types their display names and
 * maps stored theme paths to paths of this system. The writer gathers one "-key-index:value" line
 * per setting in a single string and encodes it once at the end. Nothing is kept between calls, so
 * the functions can be called in any order.
 */
#include "chat/theme/ChatThemeFile.h"

#include "platform/Cp1252.h"
#include "platform/DataFolder.h"

#include <QDir>

namespace tavik::chat {

namespace {

// The position is the text type's number, so the order must match the indexes of ChatTextColors
// and ChatTextFonts: 3 is "Voice Text".
const char* const kTypeNames[kChatTextTypes] = {
    "Normal Text", "Your Text",   "Operator Text", "Voice Text",  "Server Notice", "Channel Notice", "Action Text",
    "Mode Text",   "Notify Text", "Topic Text",    "Wallop Text", "Join Text",     "PartText",       "Highlight Text",
    "Kick Text",   "Nick Text",   "Service Text",  "Invite Text", "Info Text",     "Info2 Text"};

// Same order as the values array in writeChatThemeFile, which is indexed by the same channel
// number.
const char* const kChannels[3] = {"Red", "Green", "Blue"};

// An unset font is written as the default font, so a theme without font objects still gives a
// complete file.
QString fontText(const ChatTheme::Font& font, const QLocale& locale)
{
    return (font ? *font : defaultChatFont()).text(locale);
}

} // namespace

QString chatTextTypeName(int type)
{
    return QString::fromLatin1(kTypeNames[type >= 0 && type < kChatTextTypes ? type : 0]);
}

QByteArray writeChatThemeFile(const ChatTheme& theme, const QLocale& locale)
{
    QString out;
    // With an empty index the second dash is followed directly by the colon, as in
    // "-txtGridFont-:"; type 3 with colour 12 gives "-ChatTextColor-3:12".
    auto line = [&out](const QString& key, const QString& index, const QString& value) {
        out += QLatin1Char('-') + key + QLatin1Char('-') + index + QLatin1Char(':') + value + QStringLiteral("\r\n");
    };
    if (theme.CustomText)
        line(QStringLiteral("chkCustomtxt"), {}, QStringLiteral("1"));
    line(QStringLiteral("txtButtonFont"), {}, fontText(theme.ButtonFont, locale));
    line(QStringLiteral("txtGridFont"), {}, fontText(theme.GridFont, locale));
    line(QStringLiteral("txtTextFont"), {}, fontText(theme.TextFont, locale));
    for (int i = 0; i < kChatTextTypes; ++i) {
        line(QStringLiteral("ChatTextColor"), QString::number(i), QString::number(theme.ChatTextColors[size_t(i)]));
        line(QStringLiteral("ChatTextFont"), QString::number(i), fontText(theme.ChatTextFonts[size_t(i)], locale));
    }
    line(QStringLiteral("cmdButtonStyle"), {}, theme.ButtonStyle);
    line(QStringLiteral("cmdButtonRollOver"), {}, theme.ButtonRollOver);
    // Writes three lines per role. The key joins "HScroll", the channel and the role's name, and
    // the index stays empty.
    for (const ChatRole role : kEditedChatRoles) {
        const ChatRgb& c = theme.role(role);
        const int values[3] = {c.red, c.green, c.blue};
        for (int channel = 0; channel < 3; ++channel)
            line(QStringLiteral("HScroll") + QLatin1String(kChannels[channel]) + QLatin1String(chatRoleName(role)), {},
                 QString::number(values[channel]));
    }
    out += QStringLiteral("-END-\r\n");
    return platform::Cp1252::encode(out);
}

QString chatThemeLocalPath(const QString& stored, const platform::DataFolder& data)
{
    const QString& root = data.root();
    // The character after the root must be a separator: with root "C:/Tavik", "C:/Tavik2/a" also
    // starts with the root but is not below it. The size test comes first because it keeps at()
    // inside the string.
    if (!root.isEmpty() && stored.size() > root.size() && stored.startsWith(root, Qt::CaseInsensitive)
        && (stored.at(root.size()) == QLatin1Char('\\') || stored.at(root.size()) == QLatin1Char('/'))) {
        const QString relative = stored.mid(root.size() + 1);
        const QString found = data.resolve(relative);
        if (!found.isEmpty())
            return found;
        // An empty result from resolve still has to yield a path, so the relative part is put
        // below the root with its separators turned.
        return QDir(root).filePath(QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')));
    }
    return QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace tavik::chat
