/*
 * Fills a ChatTheme with the colours, fonts and button images of the chat windows. LoadChatTheme
 * resets the theme, then takes either the built-in look or the entries of a theme file, never a
 * mix of both: entryOf cuts a line into key, index and value, and readEntry stores the value in
 * the field the key names. The accessors afterwards answer for every text type, even one out of
 * range. Roles, their names and their built-in colours are tied together by position alone.
 */
#include "chat/theme/ChatTheme.h"

#include "chat/settings/SettingsText.h"
#include "chat/theme/ChatThemeFile.h"
#include "foundation/RegKeys.h"
#include "platform/DataFolder.h"
#include "platform/TextFile.h"

#include <QFileInfo>

namespace tavik::chat {

namespace {

// Indexed by ChatRole, so the order must follow that enum and match kBuiltinRoles below. The names
// are also the tails of the HScroll keys in theme files; renaming one makes existing files lose
// that colour.
const char* const kRoleNames[kChatRoles] = {"Col", "Back", "Frame", "Button", "ButtonText", "BG",
                                            "Text", "TextBG", "Picture", "LabelBG", "LabelText"};

constexpr ChatRgb kBuiltinRoles[kChatRoles] = {
    {32, 104, 147}, {192, 192, 192}, {32, 104, 147}, {95, 95, 95}, {235, 235, 235}, {163, 163, 163},
    {209, 209, 209}, {44, 44, 65}, {32, 104, 147}, {62, 62, 62}, {224, 224, 224},
};

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A whole number within first..last; nothing for any other text.
std::optional<int> wholeIn(const QString& text, int first, int last)
{
    const std::optional<qint32> n = wholeFromText(text);
    if (!n || *n < first || *n > last)
        return std::nullopt;
    return *n;
}

// Text to Boolean as the files write it: "1", "0", "True", "False".
std::optional<bool> flagOf(const QString& text)
{
    // The number is tried first, so any whole number but 0 counts as true, "2" included; other
    // text is left to boolFromText.
    if (const auto n = wholeFromText(text))
        return *n != 0;
    return boolFromText(text);
}

// The index stays empty when the head has no second dash.
struct Entry {
    QString key;
    QString index;
    QString value;
};

// "-key-index:value"; nothing for a line that is not an entry.
std::optional<Entry> entryOf(const QString& line)
{
    // The first colon ends the head. "-ChatTextColor-3:5" gives the key "ChatTextColor", the index
    // "3" and the value "5". A line without a colon is no entry, which is how the caller comes to
    // test for the end mark.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QString head = line.left(colon);
    // The search starts at 1 to step over the dash that opens the line.
    const qsizetype second = head.indexOf(QLatin1Char('-'), 1);
    Entry e;
    e.key = second < 0 ? head.mid(1) : head.mid(1, second - 1);
    if (second >= 0) {
        const qsizetype third = head.indexOf(QLatin1Char('-'), second + 1);
        e.index = third < 0 ? head.mid(second + 1) : head.mid(second + 1, third - second - 1);
    }
    // The value ends at a second colon, if there is one: ":a:b" gives "a".
    const qsizetype next = line.indexOf(QLatin1Char(':'), colon + 1);
    e.value = next < 0 ? line.mid(colon + 1) : line.mid(colon + 1, next - colon - 1);
    return e;
}

void builtin(ChatTheme& theme, const QLocale& locale, const foundation::DecimalProbe& probe)
{
    for (int i = 0; i < kChatRoles; ++i)
        theme.roles[size_t(i)] = kBuiltinRoles[i];
    auto font = [&](const char* text) {
        return std::make_shared<foundation::FontSpec>(
            foundation::FontSpec::parse(QString::fromLatin1(text), locale, probe).value_or(defaultChatFont()));
    };
    theme.GridFont = font("Arial|8|false|false|false|false");
    theme.ButtonFont = font("Tahoma|10|True|True|False|False");
    theme.TextFont = font("Tahoma|9|false|false|false|false");
    for (int i = 0; i < kChatTextTypes; ++i) {
        // Types 0 and 1 get colour 0, types 2 to 14 their own number, and later ones start again
        // from 1: type 15 gets 1, type 20 gets 6.
        theme.ChatTextColors[size_t(i)] = i <= 1 ? 0 : (i <= 14 ? i : i - 14);
        theme.ChatTextFonts[size_t(i)] = theme.TextFont; // the one shared object
    }
    theme.CustomText = true;
}

// An unknown key or a value that does not parse or is out of range changes nothing, so the field
// keeps what the reset or an earlier line gave it. When a key is repeated, the last valid line
// wins.
void readEntry(ChatTheme& theme, const Entry& e, const QLocale& locale, const foundation::DecimalProbe& probe)
{
    auto font = [&](ChatTheme::Font& target) {
        // Puts a new object in place instead of writing into the old one, which other fields or
        // callers may share.
        if (auto parsed = foundation::FontSpec::parse(e.value, locale, probe))
            target = std::make_shared<foundation::FontSpec>(*parsed);
    };
    // Used by the two ChatText keys only, which are skipped when it is missing or out of range;
    // other keys ignore it.
    const std::optional<int> index = wholeIn(e.index, 0, kChatTextTypes - 1);
    if (e.key.startsWith(QLatin1String("HScroll"), Qt::CaseInsensitive)) {
        // The 7 is the length of "HScroll". What follows is a component and a role:
        // "HScrollBlueTextBG" with the value 65 sets blue of role 7 to 65. The role name is
        // compared whole, so "Text" does not catch "TextBG".
        const QString rest = e.key.mid(7);
        static const std::pair<const char*, int> components[] = {{"Red", 0}, {"Green", 1}, {"Blue", 2}};
        for (const auto& [name, component] : components) {
            if (!rest.startsWith(QLatin1String(name), Qt::CaseInsensitive))
                continue;
            const QString roleName = rest.mid(qsizetype(qstrlen(name)));
            for (int r = 0; r < kChatRoles; ++r) {
                if (!same(roleName, kRoleNames[r]))
                    continue;
                if (const auto value = wholeIn(e.value, 0, 255)) {
                    ChatRgb& c = theme.roles[size_t(r)];
                    (component == 0 ? c.red : component == 1 ? c.green : c.blue) = *value;
                }
            }
        }
    } else if (same(e.key, "txtButtonFont")) {
        font(theme.ButtonFont);
    } else if (same(e.key, "txtGridFont")) {
        font(theme.GridFont);
    } else if (same(e.key, "txtTextFont")) {
        font(theme.TextFont);
    } else if (same(e.key, "ChatTextColor")) {
        // The limit of 15 fits the sixteen entries of LoadIrcColors.
        if (const auto value = wholeIn(e.value, 0, 15); value && index)
            theme.ChatTextColors[size_t(*index)] = *value;
    } else if (same(e.key, "ChatTextFont")) {
        if (index)
            font(theme.ChatTextFonts[size_t(*index)]);
    } else if (same(e.key, "chkCustomtxt")) {
        if (const auto on = flagOf(e.value))
            theme.CustomText = *on;
    } else if (same(e.key, "cmdButtonStyle")) {
        theme.ButtonStyle = e.value;
    } else if (same(e.key, "cmdButtonRollOver")) {
        theme.ButtonRollOver = e.value;
    }
}

} // namespace

// The position in the table is the IRC colour number, so entries must not be reordered.
IrcColorTable LoadIrcColors()
{
    return {{{255, 255, 255}, {0, 0, 0}, {0, 0, 127}, {0, 147, 0}, {255, 0, 0}, {127, 0, 1}, {156, 0, 156}, {252, 127, 0},
             {255, 255, 0}, {0, 252, 0}, {0, 147, 147}, {0, 255, 255}, {0, 0, 252}, {255, 0, 255}, {127, 127, 127},
             {210, 210, 210}}};
}

const char* chatRoleName(ChatRole role)
{
    return kRoleNames[int(role)];
}

foundation::FontSpec defaultChatFont()
{
    return {QStringLiteral("MS Sans Serif"), 8, false, false, false, false};
}

// A type out of range is treated as type 0. The fallback is static because a reference is returned
// and must outlive the call when the theme holds no font yet.
const foundation::FontSpec& ChatTheme::typeFont(int type) const
{
    if (type < 0 || type >= kChatTextTypes)
        type = 0;
    static const foundation::FontSpec fallback = defaultChatFont();
    const Font& font = ChatTextFonts[size_t(type)];
    return font ? *font : fallback;
}

int ChatTheme::typeColor(int type) const
{
    if (type < 0 || type >= kChatTextTypes)
        type = 0;
    return ChatTextColors[size_t(type)];
}

// Every text type gets a font object of its own here, unlike the built-in look, where they all
// share one. Old font objects are released, not changed, so whoever still holds one keeps it
// intact.
void ResetChatTheme(ChatTheme& theme)
{
    theme.ButtonFont = std::make_shared<foundation::FontSpec>(defaultChatFont());
    theme.TextFont = std::make_shared<foundation::FontSpec>(defaultChatFont());
    theme.GridFont = std::make_shared<foundation::FontSpec>(defaultChatFont());
    theme.roles.fill(ChatRgb{});
    for (int i = 0; i < kChatTextTypes; ++i) {
        theme.ChatTextFonts[size_t(i)] = std::make_shared<foundation::FontSpec>(defaultChatFont());
        theme.ChatTextColors[size_t(i)] = 0;
    }
    theme.ButtonStyle.clear();
    theme.ButtonRollOver.clear();
    theme.ThemeLoaded = false;
    theme.DecimalProbe.clear();
    theme.SizeFind.clear();
    theme.SizeReplace.clear();
}

void LoadChatTheme(ChatTheme& theme, const ChatThemeEnv& env, const QString& path)
{
    // Comes first so that nothing of the previous theme shows through where the new file is
    // silent; such fields keep the reset values, not the built-in ones.
    ResetChatTheme(theme);
    const foundation::DecimalProbe probe = foundation::DecimalProbe::of(env.locale);
    theme.DecimalProbe = probe.probe;
    theme.SizeFind = probe.find;
    theme.SizeReplace = probe.replace;
    theme.UseThemes = boolFromText(env.regKeys.GetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey,
                                                           QStringLiteral("UseThemes"), true))
                          .value_or(true);

    const QString file = path.isEmpty() ? QString() : chatThemeLocalPath(path, env.dataFolder);
    // An empty path, a missing file, a folder and a failed read all end in the built-in look. A
    // file that can be read but has no valid entries does not.
    const std::optional<QString> content = (file.isEmpty() || !QFileInfo(file).isFile())
        ? std::nullopt
        : platform::TextFile::read(file, platform::TextFile::Encoding::Cp1252);
    if (!content) {
        builtin(theme, env.locale, probe);
    } else {
        for (QString line : content->split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (!line.startsWith(QLatin1Char('-')))
                continue;
            const std::optional<Entry> entry = entryOf(line);
            if (!entry) {
                // Strips the first and last character, so "-END-" in any letter case matches.
                // Lines after it are not read.
                if (same(line.mid(1, line.size() - 2), "END"))
                    break;
                continue;
            }
            readEntry(theme, *entry, env.locale, probe);
        }
    }
    // An empty image name becomes the kNoImage marker, so after loading neither field is empty;
    // chatButtonFileName turns the marker back into an empty name.
    if (theme.ButtonStyle.isEmpty())
        theme.ButtonStyle = kNoImage;
    if (theme.ButtonRollOver.isEmpty())
        theme.ButtonRollOver = kNoImage;
    theme.ThemeLoaded = true;
}

QString chatButtonFileName(const QString& style)
{
    if (style.isEmpty() || style.compare(kNoImage, Qt::CaseInsensitive) == 0)
        return {};
    QString name = style;
    // Either slash may part the folders, and the later one counts: "a\b/c.png" gives "c.png". With
    // neither present both searches give -1 and the name stays whole.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    // A style that ends in a slash leaves no name, and "." or ".." would mean a folder; each gives
    // an empty result, the same as no image.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

} // namespace tavik::chat
