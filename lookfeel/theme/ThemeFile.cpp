/*
 * Turns the text of a theme file into a ThemeSettings and writes a theme's values back as such a
 * file. LoadTheme finds and reads the file, feeds it line by line to readLine, then has afterFile
 * fill the gaps from the settings and load the button pictures; without readable text it goes to
 * loadBuiltin instead. ReadNotes carries what the file itself supplied, so the log speaks only of
 * that. On the way out, themeFileValues collects the values and writeThemeFile builds the lines,
 * with the same key parts, placeholders and sound table that the reader uses.
 */
#include "lookfeel/theme/ThemeFile.h"

#include "foundation/Check.h"
#include "foundation/ScreenScale.h"

#include "foundation/RegKeys.h"
#include "lookfeel/PictureLoader.h"
#include "lookfeel/theme/SoundSet.h"
#include "platform/Cp1252.h"
#include "platform/DataFolder.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace tavik::lookfeel {

namespace {

using foundation::DecimalProbe;
using foundation::FontSpec;

// Indexed by ColorRole, so the order must follow that enum. A colour key is "HScroll", a channel
// and one of these names, as in "HScrollRedButtonText"; reader and writer both build it from here,
// and a changed name would orphan the lines in existing files.
constexpr std::array<const char*, kColorRoles> kRoleNames = {
    "Col", "Back", "Frame", "Button", "ButtonText", "BG", "Text", "TextBG", "Picture", "LabelBG", "LabelText", "GridText"};
constexpr std::array<const char*, 3> kChannels = {"Red", "Green", "Blue"};

// Compared exactly, letter case included. It stands for a button without a picture (nullopt),
// which is a different state from an empty picture, the result for a name that could not be
// loaded.
const QString kNoImage = QStringLiteral("No Image");
const QString kImagesPlaceholder = QStringLiteral("<IMAGES>");
const QString kSoundsPlaceholder = QStringLiteral("<SOUNDS>");

const char* const kBuiltinGridFont = "Arial|8|False|False|False|False";
const char* const kBuiltinButtonFont = "Times New Roman|14|True|True|False|False";
const char* const kBuiltinTextFont = "Tahoma|9|false|false|false|false";
// These two apply when a file was read but gave no usable font and the settings have none either;
// the built-in ones above belong to loadBuiltin. The button font differs between the two cases:
// size 10 here, 14 there.
const char* const kSettingGridFont = "Arial|8|false|false|false|false";
const char* const kSettingButtonFont = "Times New Roman|10|false|false|false|false";

// The number at the start of a text, as the old basic's Val reads it (blanks, a sign, digits,
// a decimal point); nullopt when no digit comes.
std::optional<double> numberAtStart(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    QString digits;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        digits += text.at(i++);
    // Set by a digit on either side of the point, so ".5" is a number while "-" or "." alone is
    // not. Reading stops at the first character that does not fit: "12.5 px" gives 12.5.
    bool any = false;
    // isDigit also accepts the digits of other scripts; the limit of 128 keeps this to 0 to 9.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        digits += text.at(i++);
        any = true;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        digits += text.at(i++);
        while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            digits += text.at(i++);
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(digits, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

qint16 wholeValue(const QString& text)
{
    // A text without a number counts as 0. The clamp comes before the cast because converting a
    // double outside the range of qint16 is undefined; "40000" becomes 32767.
    const double v = numberAtStart(text).value_or(0);
    return qint16(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

QString join(const QString& folder, const QString& rest)
{
    return folder + QLatin1Char('\\') + rest;
}

// Replaces every occurrence of the placeholder (any case) by the text.
QString expandPlaceholder(QString value, const QString& placeholder, const QString& text)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = value.indexOf(placeholder, from, Qt::CaseInsensitive);
        if (at < 0)
            return value;
        value.replace(at, placeholder.size(), text);
        // The search goes on behind the inserted text, so a replacement that itself contained the
        // placeholder could not keep the loop running forever.
        from = at + text.size();
    }
}

// program folder + "\" + sub + "\" as a pattern matching "\" and "/" and any case.
QString collapseFolder(const QString& value, const QString& programFolder, const QString& sub, const QString& placeholder)
{
    QString pattern;
    // The closing separator belongs to the pattern and disappears into the placeholder: with the
    // folder "C:\Tavik", "c:/tavik/images/a.jpg" becomes "<IMAGES>a.jpg". The text that readLine
    // puts back for a placeholder therefore ends in a separator. Other characters are escaped
    // because a folder name may hold ones with a meaning in a pattern, such as "." or "(".
    for (const QChar ch : programFolder + QLatin1Char('\\') + sub + QLatin1Char('\\')) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('/'))
            pattern += QStringLiteral("[\\\\/]");
        else
            pattern += QRegularExpression::escape(QString(ch));
    }
    QString out = value;
    out.replace(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), placeholder);
    return out;
}

// A bare file name of the Buttons folder: no folder part, no "..".
bool bareName(const QString& name)
{
    // Both separators are refused whatever the platform uses, since the name is appended to the
    // Buttons folder. The test for ".." looks anywhere in the name, so "a..bmp" is refused too.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QStringLiteral("..")) && !name.contains(QChar(0));
}

std::optional<QImage> buttonPicture(const QString& name, const ThemeEnv& env)
{
    return themeButtonPicture(name, env.dataFolder);
}

// Reads a font from the settings, where the parts may be separated by commas as well as by "|". A
// stored text that does not parse gives way to the fallback, which is read in the C locale because
// the constants are written that way, whatever locale the user has.
std::optional<FontSpec> settingFont(const ThemeEnv& env, const QString& name, const char* fallback,
                                    const DecimalProbe& probe)
{
    QString text = env.regKeys.get(name, QString::fromLatin1(fallback));
    text.replace(QLatin1Char(','), QLatin1Char('|'));
    auto font = FontSpec::parse(text, env.locale, probe, true);
    if (!font)
        font = FontSpec::parse(QString::fromLatin1(fallback), QLocale::c(), DecimalProbe::of(QLocale::c()), true);
    return font;
}

// With onlyEmpty false every sound is overwritten, as the built-in theme needs; with true only the
// sounds still empty are filled. A sound without a setting gets its default file under the program
// folder's sounds folder.
void settingSounds(ThemeSettings& theme, const ThemeEnv& env, bool onlyEmpty)
{
    for (const SoundEntry& entry : soundSet()) {
        QString& field = theme.*entry.field;
        if (onlyEmpty && !field.isEmpty())
            continue;
        field = env.regKeys.get(QString::fromLatin1(entry.setting),
                                join(env.programFolder, QStringLiteral("sounds\\") + QString::fromLatin1(entry.defaultFile)));
    }
}

void settingEnableSounds(ThemeSettings& theme, const ThemeEnv& env)
{
    theme.EnableSounds = wholeValue(env.regKeys.get(QStringLiteral("EnableSounds"), QStringLiteral("1")));
}

// Sets up the theme when there is no file text to read. Sounds and their switch still come from
// the settings; fonts, colours and pictures are the fixed ones. ThemeLoaded false tells this case
// from a theme that afterFile completed.
void loadBuiltin(ThemeSettings& theme, const ThemeEnv& env)
{
    theme.ThemeLoaded = false;
    settingEnableSounds(theme, env);
    settingSounds(theme, env, false);
    theme.CardBackPath = join(env.programFolder, QStringLiteral("Images\\CardBacks\\Default.jpg"));
    const DecimalProbe c = DecimalProbe::of(QLocale::c());
    theme.GridFont = FontSpec::parse(QString::fromLatin1(kBuiltinGridFont), QLocale::c(), c, true);
    theme.ButtonFont = FontSpec::parse(QString::fromLatin1(kBuiltinButtonFont), QLocale::c(), c, true);
    theme.TextFont = FontSpec::parse(QString::fromLatin1(kBuiltinTextFont), QLocale::c(), c, true);
    theme.BackgroundPath = join(env.programFolder, QStringLiteral("Images\\Default.jpg"));
    theme.ButtonStyle = QStringLiteral("White.bmp");
    theme.ButtonRollOver = QStringLiteral("defaultro.bmp");
    theme.ButtonPicture = buttonPicture(theme.ButtonStyle, env);
    theme.RollOverPicture = buttonPicture(theme.ButtonRollOver, env);
    for (int r = 0; r < kColorRoles; ++r)
        theme.roles[size_t(r)] = builtinRole(ColorRole(r));
    theme.CustomText = true;
}

// What reading a file noticed: how many lines had a key a theme has, and which pictures it named.
struct ReadNotes {
    int known = 0;
    // The flags take the value of the last line with their key and are true only if it was not
    // empty. A picture that afterFile takes from the settings or a default is thus not reported as
    // one the file named.
    bool buttonStyle = false;
    bool buttonRollOver = false;
    bool background = false;
    bool cardBack = false;
};

// One line of a theme file; false when it ends the reading.
bool readLine(ThemeSettings& theme, const ThemeEnv& env, const DecimalProbe& probe, const QString& line,
              ReadNotes& notes)
{
    int& known = notes.known;
    if (!line.startsWith(QLatin1Char('-')))
        return true;
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        // The last character is cut off here as it is from keys: "-END-" has five characters, and
        // the three from the second on are "END". A line without a colon that is not the end mark
        // is skipped and not counted.
        const bool end =
            line.size() >= 2 && line.mid(1, line.size() - 2).compare(QLatin1String("END"), Qt::CaseInsensitive) == 0;
        known += end ? 1 : 0;
        return !end;
    }
    QString key = line.mid(1, colon - 1);
    // The key loses its last character whatever it is: "HScrollRedCol-" becomes "HScrollRedCol",
    // and "txtButtonFont" becomes "txtButtonFon". That is why the names compared below are one
    // letter short.
    key.chop(1);
    // The value runs from the first colon to the end of the line, so a path such as "C:\a.jpg"
    // keeps its own colon.
    const QString value = line.mid(colon + 1);
    auto is = [&key](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };

    if (key.startsWith(QLatin1String("HScroll"), Qt::CaseInsensitive)) {
        for (int r = 0; r < kColorRoles; ++r) {
            for (size_t c = 0; c < kChannels.size(); ++c) {
                // The whole key is compared, so "HScrollRedButtonText" is not taken for the role
                // Button.
                if (!is((QStringLiteral("HScroll") + QLatin1String(kChannels[c]) + QLatin1String(kRoleNames[size_t(r)]))
                            .toLatin1()
                            .constData()))
                    continue;
                // Counted before the number is looked at: a colour line with a bad value still
                // shows that this is a theme file.
                ++known;
                const auto n = numberAtStart(value);
                if (!n)
                    return true;
                // The inner clamp keeps a huge number within what the rounding can turn into an
                // integer, and the outer one sets the real limits. 300 goes to 256 and then 255,
                // -7 to -1 and then 0, and 12.5 rounds to 12.
                const auto v = qint16(std::clamp(foundation::roundHalfEven(std::clamp(*n, -1.0, 256.0)), 0, 255));
                RoleColor& role = theme.roles[size_t(r)];
                (c == 0 ? role.red : c == 1 ? role.green : role.blue) = v;
                return true;
            }
        }
        return true;
    }
    // A font that does not parse leaves the field as it was. If the field is still unset after the
    // last line, afterFile supplies a font.
    auto font = [&](std::optional<FontSpec>& field) {
        if (auto parsed = FontSpec::parse(value, env.locale, probe))
            field = parsed;
    };
    const QString images = join(env.programFolder, QStringLiteral("images\\"));
    // Counted in advance, so each known key below can simply do its work; the last branch takes
    // the count back when no sound key matches either.
    ++known;
    if (is("txtButtonFon"))
        font(theme.ButtonFont);
    else if (is("txtGridFon"))
        font(theme.GridFont);
    else if (is("txtTextFon"))
        font(theme.TextFont);
    else if (is("txtBackgroun"))
        notes.background = !(theme.BackgroundPath = expandPlaceholder(value, kImagesPlaceholder, images)).isEmpty();
    else if (is("txtLargeBlankPat"))
        notes.cardBack = !(theme.CardBackPath = expandPlaceholder(value, kImagesPlaceholder, images)).isEmpty();
    else if (is("cmdButtonStyl"))
        notes.buttonStyle = !(theme.ButtonStyle = value).isEmpty();
    else if (is("cmdButtonRollOve"))
        notes.buttonRollOver = !(theme.ButtonRollOver = value).isEmpty();
    else if (is("chkCustomtx"))
        theme.CustomText = FontSpec::flag(value);
    else if (is("chkRandomCardbac"))
        theme.RandomCardBack = true;
    else if (is("chkEnableSound"))
        theme.EnableSounds = wholeValue(value);
    else {
        const QString sounds = join(env.programFolder, QStringLiteral("Sounds\\"));
        for (const SoundEntry& entry : soundSet()) {
            // The table holds the key as it is written, so it is shortened by one character like
            // the key that was read.
            QString readKey = QString::fromLatin1(entry.fileKey);
            readKey.chop(1);
            if (key.compare(readKey, Qt::CaseInsensitive) == 0) {
                theme.*entry.field = expandPlaceholder(value, kSoundsPlaceholder, sounds);
                return true;
            }
        }
        --known;
    }
    return true;
}

// Older themes and the settings may hold the button style as a number from 0 to 6. "1" gives
// "Red.bmp", and 4 and 6 both give "White.bmp"; a fraction such as "2.5" or a number outside the
// range gives an empty name.
QString oldStyleName(const QString& style)
{
    bool ok = false;
    const double n = QLocale::c().toDouble(style.trimmed(), &ok);
    static const std::array<const char*, 7> names = {"Default.bmp", "Red.bmp",   "Blue.bmp", "Green.bmp",
                                                     "White.bmp",   "Black.bmp", "White.bmp"};
    if (!ok || n != std::floor(n) || n < 0 || n > 6)
        return {};
    return QString::fromLatin1(names[size_t(n)]);
}

bool isNumeric(const QString& text)
{
    bool ok = false;
    QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

// Completes a theme after its lines were read. A field that has a value is kept, apart from a
// numeric button style and a card back picked at random. The pictures are loaded here and not in
// readLine, because only now are the final names known.
void afterFile(ThemeSettings& theme, const ThemeEnv& env, const DecimalProbe& probe)
{
    // LoadTheme puts -5 here before reading, as a mark that no line has set the switch; 0 could
    // not serve, since it means that sounds are off.
    if (theme.EnableSounds == -5)
        settingEnableSounds(theme, env);
    settingSounds(theme, env, true);
    if (theme.BackgroundPath.isEmpty())
        theme.BackgroundPath = env.regKeys.get(QStringLiteral("Background"), join(env.programFolder, QStringLiteral("images\\background.jpg")));
    if (theme.ButtonStyle.isEmpty())
        theme.ButtonStyle = env.regKeys.get(QStringLiteral("ButtonStyle"), QStringLiteral("0"));
    if (theme.CardBackPath.isEmpty())
        theme.CardBackPath = join(env.programFolder, QStringLiteral("Images\\CardBacks\\Default.jpg"));

    // This must follow the step that fills in an empty style, since its default is the number "0",
    // which becomes "Default.bmp" here.
    if (isNumeric(theme.ButtonStyle))
        theme.ButtonStyle = oldStyleName(theme.ButtonStyle);
    // A style that ended up empty gives an empty picture and not nullopt, which is kept for "No
    // Image".
    theme.ButtonPicture = theme.ButtonStyle.isEmpty() ? std::optional<QImage>(QImage()) : buttonPicture(theme.ButtonStyle, env);
    if (theme.ButtonRollOver.isEmpty())
        theme.ButtonRollOver = QStringLiteral("Defaultro.bmp");
    theme.RollOverPicture = buttonPicture(theme.ButtonRollOver, env);

    // The names are listed from the real folder but stored under the program folder's text, the
    // form themeLocalFile resolves again later. A pick replaces the card back the file named.
    if (theme.RandomCardBack) {
        const QString folder = env.dataFolder.resolve(QStringLiteral("Images\\CardBacks"));
        const QStringList backs = folder.isEmpty()
            ? QStringList()
            : QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        // With an empty folder or no random source, the card back chosen above stays. The clamp
        // keeps the index inside the list even if the source returns a number outside 0 to n-1.
        if (!backs.isEmpty() && env.randomNumber) {
            const int pick = std::clamp(env.randomNumber(int(backs.size())), 0, int(backs.size()) - 1);
            theme.CardBackPath = join(env.programFolder, QStringLiteral("Images\\CardBacks\\") + backs.at(pick));
        }
    }
    // Fonts are filled only while unset, so one read from the file wins over the settings. The
    // text font has no setting here and goes straight to its fixed default.
    if (!theme.GridFont)
        theme.GridFont = settingFont(env, QStringLiteral("GridFont"), kSettingGridFont, probe);
    if (!theme.ButtonFont)
        theme.ButtonFont = settingFont(env, QStringLiteral("ButtonFont"), kSettingButtonFont, probe);
    if (!theme.TextFont)
        theme.TextFont = FontSpec::parse(QStringLiteral("Tahoma|9|false|false|false|false"), QLocale::c(),
                                         DecimalProbe::of(QLocale::c()));
    theme.ThemeLoaded = true;
}

} // namespace

const char* roleName(ColorRole role)
{
    return kRoleNames[size_t(role)];
}

RoleColor builtinRole(ColorRole role)
{
    // The rows follow ColorRole just as kRoleNames does: the first, 170, 0, 4, belongs to "Col". A
    // new role needs a row here and a name there at the same place.
    static const std::array<RoleColor, kColorRoles> builtin = {{{170, 0, 4},
                                                               {183, 183, 174},
                                                               {184, 177, 177},
                                                               {122, 122, 122},
                                                               {60, 0, 1},
                                                               {134, 134, 134},
                                                               {255, 240, 240},
                                                               {94, 0, 2},
                                                               {209, 209, 209},
                                                               {123, 28, 30},
                                                               {255, 255, 255},
                                                               {45, 0, 1}}};
    return builtin[size_t(role)];
}

std::optional<QImage> themeButtonPicture(const QString& name, const platform::DataFolder& dataFolder)
{
    // This comes before the test for a bare name: "No Image" would pass that test and be looked up
    // as a file.
    if (name == kNoImage)
        return std::nullopt;
    if (!bareName(name))
        return QImage();
    const QString file = dataFolder.resolve(platform::Folder::Buttons + QLatin1Char('\\') + name);
    return loadThemePicture(file);
}

QString themeLocalFile(const QString& stored, const QString& programFolder, const platform::DataFolder& dataFolder)
{
    // Qt's file functions do not accept a path with a NUL in it, so such a text is turned away
    // before it reaches them.
    if (stored.isEmpty() || stored.contains(QChar(0)))
        return {};
    QString file;
    const QString prefix = programFolder;
    // A separator must follow the prefix, or a neighbouring folder would match: with "C:\Tavik",
    // the path "C:\Tavik2\a.wav" is not under the program folder, while "c:\tavik\sounds\a.wav"
    // leaves "sounds\a.wav" to resolve.
    if (!prefix.isEmpty() && stored.size() > prefix.size() && stored.startsWith(prefix, Qt::CaseInsensitive)
        && (stored.at(prefix.size()) == QLatin1Char('\\') || stored.at(prefix.size()) == QLatin1Char('/'))) {
        file = dataFolder.resolve(stored.mid(prefix.size() + 1));
    } else {
        QString local = stored;
        local.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A relative path leaves the file empty and so gives no result; it is not looked up in the
        // current directory.
        if (QDir::isAbsolutePath(local))
            file = QDir::cleanPath(local);
    }
    // Folders and other things that are not regular files count as missing, so callers need to
    // test only for an empty text.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return {};
    return file;
}

namespace {

void logThemeProblem(const ThemeEnv& env, const QString& file, const QString& what)
{
    // Calling an empty std::function throws, so the log is tested before it is used.
    TAVIK_CHECK(env.log, return );
    env.log(QStringLiteral("Theme file ") + file + QStringLiteral(": ") + what);
}

// The file's text, or nullopt with the reason (empty for a file that is simply not there).
std::optional<QString> readThemeText(const QString& file, QString& problem)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        // An absent file leaves the problem empty, and LoadTheme then falls back to the built-in
        // theme without a log line.
        problem = QFileInfo::exists(file) ? QStringLiteral("cannot be read") : QString();
        return std::nullopt;
    }
    // The size is checked on the open file before reading, and the read is bounded all the same.
    if (in.size() > kMaxThemeFileBytes) {
        problem = QStringLiteral("%1 bytes, more than the %2 a theme may have").arg(in.size()).arg(kMaxThemeFileBytes);
        return std::nullopt;
    }
    // Asking for one byte above the limit shows whether the file has grown since its size was
    // taken; a read of just the limit would pass a cut-off theme as a whole one.
    const QByteArray bytes = in.read(kMaxThemeFileBytes + 1);
    if (in.error() != QFileDevice::NoError || bytes.size() > kMaxThemeFileBytes) {
        problem = QStringLiteral("cannot be read whole");
        return std::nullopt;
    }
    return platform::Cp1252::decode(bytes);
}

// The pictures the file names that cannot be shown, "what: name (why)".
QStringList missingPictures(const ThemeSettings& theme, const ThemeEnv& env, const ReadNotes& notes)
{
    QStringList out;
    const auto button = [&](const char* what, const QString& name, const std::optional<QImage>& picture) {
        // nullopt means the theme wants no picture, and a picture that is not null was loaded;
        // neither is a problem to report.
        if (!picture || !picture->isNull())
            return;
        QString why = QStringLiteral("not a file of the Buttons folder");
        // The theme keeps only the empty picture and not the cause, so the file is loaded once
        // more to learn it. The text above stays when the name has a folder part or no such file
        // exists.
        if (bareName(name)) {
            const QString file = env.dataFolder.resolve(platform::Folder::Buttons + QLatin1Char('\\') + name);
            if (!file.isEmpty() && QFileInfo(file).isFile())
                loadThemePicture(file, &why);
        }
        out << QLatin1String(what) + QStringLiteral(": ") + name + QStringLiteral(" (") + why + u')';
    };
    if (notes.buttonStyle)
        button("button picture", theme.ButtonStyle, theme.ButtonPicture);
    if (notes.buttonRollOver)
        button("roll-over picture", theme.ButtonRollOver, theme.RollOverPicture);
    // Background and card back are held as paths only, so they are loaded here just to test them,
    // and the picture is dropped.
    const auto path = [&](const char* what, const QString& stored) {
        const QString file = themeLocalFile(stored, env.programFolder, env.dataFolder);
        QString why = QStringLiteral("not found");
        if (!file.isEmpty() && !loadThemePicture(file, &why).isNull())
            return;
        out << QLatin1String(what) + QStringLiteral(": ") + stored + QStringLiteral(" (") + why + u')';
    };
    if (notes.background)
        path("background", theme.BackgroundPath);
    // With random card backs the path may be the one afterFile picked, so it is no longer the
    // file's own.
    if (notes.cardBack && !theme.RandomCardBack)
        path("card back", theme.CardBackPath);
    return out;
}

} // namespace

QImage loadThemePicture(const QString& file, QString* problem)
{
    const QFileInfo info(file);
    QString why;
    QImage picture;
    // The order matters: the size is tested before LoadPicture, so that a file over the limit is
    // not decoded.
    if (file.isEmpty() || !info.isFile())
        why = QStringLiteral("not found");
    else if (info.size() > kMaxThemePictureBytes)
        why = QStringLiteral("%1 bytes, more than the %2 a theme picture may have")
                  .arg(info.size())
                  .arg(kMaxThemePictureBytes);
    else if ((picture = LoadPicture(file)).isNull())
        why = QStringLiteral("not a picture");
    // Written on success too, as an empty text, so a caller's earlier reason does not survive a
    // picture that loads.
    if (problem)
        *problem = why;
    return picture;
}

void LoadTheme(ThemeSettings& theme, const ThemeEnv& env, const QString& path)
{
    const DecimalProbe probe = DecimalProbe::of(env.locale);
    // The probe comes from the locale and is kept in the theme; the same one serves to parse the
    // fonts of the file and of the settings below.
    theme.DecimalProbe = probe.probe;
    theme.SizeFind = probe.find;
    theme.SizeReplace = probe.replace;
    theme.UseThemes = FontSpec::flag(env.regKeys.get(QStringLiteral("UseThemes"), QStringLiteral("False")));
    // Marks the switch as not set by the file; afterFile looks for this value, and loadBuiltin
    // overwrites it.
    theme.EnableSounds = -5;

    const QString file = themeLocalFile(path, env.programFolder, env.dataFolder);
    QString problem;
    // A path that leads to no file here is handled like an absent one: no text, no problem, and so
    // no log line.
    const std::optional<QString> text = file.isEmpty() ? std::nullopt : readThemeText(file, problem);
    if (!text) {
        if (!problem.isEmpty())
            logThemeProblem(env, file, problem + QStringLiteral("; the built-in theme is used"));
        loadBuiltin(theme, env);
        return;
    }
    ReadNotes notes;
    const QStringList lines = text->split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Splitting at LF leaves the CR of a CR LF ending on the line, where it would become part
        // of a name or path and stop "-END-" from being recognised.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!readLine(theme, env, probe, line, notes))
            break;
    }
    afterFile(theme, env, probe);
    // A file without a single theme line (a picture or a text chosen by mistake) is read as
    // before, which leaves the settings' values; the log says what it was.
    if (notes.known == 0) {
        logThemeProblem(env, file, QStringLiteral("no theme line in it; the settings' values are used"));
        return;
    }
    const QStringList missing = missingPictures(theme, env, notes);
    if (!missing.isEmpty())
        logThemeProblem(env, file,
                        QStringLiteral("pictures that cannot be shown: ") + missing.join(QStringLiteral("; ")));
}

ThemeFileValues themeFileValues(const ThemeSettings& theme, const QLocale& locale)
{
    ThemeFileValues values;
    values.roles = theme.roles;
    values.customText = theme.CustomText;
    values.randomCardBack = theme.RandomCardBack;
    values.buttonStyle = theme.ButtonStyle;
    values.buttonRollOver = theme.ButtonRollOver;
    auto fontText = [&locale](const std::optional<FontSpec>& font) { return font ? font->text(locale) : QString(); };
    values.buttonFont = fontText(theme.ButtonFont);
    values.gridFont = fontText(theme.GridFont);
    values.textFont = fontText(theme.TextFont);
    values.background = theme.BackgroundPath;
    values.cardBack = theme.CardBackPath;
    // A theme may hold another nonzero number for the switch; playSound treats all of them as on,
    // and so the file gets 1.
    values.enableSounds = theme.EnableSounds != 0 ? 1 : 0;
    // Filled by position in soundSet, and writeThemeFile takes the keys by the same position.
    for (size_t i = 0; i < soundSet().size(); ++i)
        values.sounds[i] = theme.*soundSet()[i].field;
    return values;
}

QByteArray writeThemeFile(const ThemeFileValues& values, const QString& programFolder)
{
    QStringList lines;
    auto line = [&lines](const QString& key, const QString& value) {
        lines << QLatin1Char('-') + key + QLatin1Char(':') + value;
    };
    for (int r = 0; r < kColorRoles; ++r) {
        const RoleColor& role = values.roles[size_t(r)];
        const std::array<int, 3> components = {role.red, role.green, role.blue};
        // The "-" closing each colour key is the character readLine cuts off; without it the key
        // would lose a letter of the role name and match nothing.
        for (size_t c = 0; c < kChannels.size(); ++c)
            line(QStringLiteral("HScroll") + QLatin1String(kChannels[c]) + QLatin1String(kRoleNames[size_t(r)])
                     + QLatin1Char('-'),
                 QString::number(components[c]));
    }
    if (values.customText)
        line(QStringLiteral("chkCustomtxt"), QStringLiteral("1"));
    // Written only when ticked: readLine turns random card backs on for the mere presence of this
    // key, whatever its value, so a line with "0" would switch them on.
    if (values.randomCardBack)
        line(QStringLiteral("chkRandomCardback"), QStringLiteral("1"));
    line(QStringLiteral("cmdButtonStyle"), values.buttonStyle);
    line(QStringLiteral("cmdButtonRollOver"), values.buttonRollOver);
    const QString images = QStringLiteral("Images");
    line(QStringLiteral("txtButtonFont"), collapseFolder(values.buttonFont, programFolder, images, kImagesPlaceholder));
    line(QStringLiteral("txtGridFont"), collapseFolder(values.gridFont, programFolder, images, kImagesPlaceholder));
    line(QStringLiteral("txtTextFont"), collapseFolder(values.textFont, programFolder, images, kImagesPlaceholder));
    line(QStringLiteral("txtBackground"), collapseFolder(values.background, programFolder, images, kImagesPlaceholder));
    line(QStringLiteral("txtLargeBlankPath"), collapseFolder(values.cardBack, programFolder, images, kImagesPlaceholder));
    line(QStringLiteral("chkEnableSounds"), QString::number(values.enableSounds));
    // The key is written in full from the table, and readLine shortens both sides before
    // comparing. A sound outside the program's Sounds folder keeps its whole path.
    for (size_t i = 0; i < soundSet().size(); ++i)
        line(QString::fromLatin1(soundSet()[i].fileKey),
             collapseFolder(values.sounds[i], programFolder, QStringLiteral("Sounds"), kSoundsPlaceholder));
    // Must stay last, since LoadTheme stops at this line and ignores what follows.
    lines << QStringLiteral("-END-");
    return platform::Cp1252::encode(platform::TextFile::joinLines(lines));
}

} // namespace tavik::lookfeel
