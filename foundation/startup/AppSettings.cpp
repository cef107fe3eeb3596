/*
 * Reads single settings from the stored values into fields and renders the whole state as JSON.
 * The read helpers differ in how they treat text that does not convert: a boolean falls back on
 * the field's present value, a number becomes 0, and text is taken over as it is. A caller must
 * therefore have filled a boolean field before reading it. The JSON side changes nothing in the
 * settings and replaces passwords on the way out.
 */
#include "foundation/startup/AppSettings.h"

#include "foundation/RegKeys.h"
#include "foundation/crypto/Md5.h"
#include "foundation/log/SecretMask.h"
#include "foundation/startup/CommandLine.h"
#include "foundation/startup/SettingValue.h"

namespace tavik::foundation {

QJsonObject AppSettings::toJson() const
{
    // The JSON keys repeat the field names letter for letter, odd spellings included, so renaming
    // one breaks whoever looks it up. QJsonObject sorts its keys, so the order of the inserts does
    // not show in the output. A new field appears only once it is added here.
    QJsonObject o;
    o.insert(QStringLiteral("UseAdvancedLog"), UseAdvancedLog);
    o.insert(QStringLiteral("MakeLog"), MakeLog);
    o.insert(QStringLiteral("UseThemes"), UseThemes);
    o.insert(QStringLiteral("PlayerName"), PlayerName);
    o.insert(QStringLiteral("ThemePath"), ThemePath);
    o.insert(QStringLiteral("ShowSplash"), ShowSplash);
    o.insert(QStringLiteral("AutoSave"), AutoSave);
    o.insert(QStringLiteral("ResoutionWidth"), ResoutionWidth);
    o.insert(QStringLiteral("Male"), Male);
    o.insert(QStringLiteral("MessageLevel"), MessageLevel);
    o.insert(QStringLiteral("TimeStampChat"), TimeStampChat);
    o.insert(QStringLiteral("CheckPublicIP"), CheckPublicIP);
    o.insert(QStringLiteral("IPAddressSite"), IPAddressSite);
    o.insert(QStringLiteral("SquelchList"), SquelchList);
    o.insert(QStringLiteral("KickInactiveInX"), KickInactiveInX);
    o.insert(QStringLiteral("Version"), Version);
    o.insert(QStringLiteral("SearchDir"), SearchDir);
    o.insert(QStringLiteral("CDImageDir"), CDImageDir);
    o.insert(QStringLiteral("DecksPath"), DecksPath);
    o.insert(QStringLiteral("AvatarsEnabled"), AvatarsEnabled);
    o.insert(QStringLiteral("AllowCommands"), AllowCommands);
    o.insert(QStringLiteral("StartAsSpec"), StartAsSpec);
    // Only the digest leaves the program; a new field that holds a password needs the same
    // treatment.
    o.insert(QStringLiteral("ServerPass"), Digest(ServerPass));
    o.insert(QStringLiteral("StartMinimized"), StartMinimized);
    o.insert(QStringLiteral("StartAtLoad"), StartAtLoad);
    o.insert(QStringLiteral("MinimizeToTray"), MinimizeToTray);
    o.insert(QStringLiteral("DisconnectSetting"), DisconnectSetting);
    o.insert(QStringLiteral("Password"), Digest(Password));
    o.insert(QStringLiteral("LocalIP"), LocalIP);
    o.insert(QStringLiteral("LocalPort"), LocalPort);
    o.insert(QStringLiteral("MakeServerInfoFile"), MakeServerInfoFile);
    o.insert(QStringLiteral("ServerInfomationInterval"), ServerInfomationInterval);

    o.insert(QStringLiteral("StoredPlayerName"), StoredPlayerName);
    o.insert(QStringLiteral("ScreenWidthPx"), ScreenWidthPx);
    o.insert(QStringLiteral("ScreenHeightPx"), ScreenHeightPx);
    o.insert(QStringLiteral("MaxPlayerIndex"), MaxPlayerIndex);
    o.insert(QStringLiteral("MaxSpectatorIndex"), MaxSpectatorIndex);
    // The kept line may carry the passwords of "-SERVE", "-ADMIN" and "-CONNECT": masked as in the log.
    SecretMask mask;
    // A new mask knows only the PASSWORD= rule, so the command line rules must be added before
    // apply(). With them "-ADMIN abc" is shown as "-ADMIN ***".
    Startup::AddCommandLineMaskRules(mask);
    // The mask works on a copy: the field itself must stay in clear, because CommandLinePass3()
    // takes the connect password from it.
    o.insert(QStringLiteral("KeptCommandLine"), mask.apply(KeptCommandLine));
    o.insert(QStringLiteral("DeckEditorOnly"), DeckEditorOnly);
    o.insert(QStringLiteral("ExtraInstances"), ExtraInstances);
    o.insert(QStringLiteral("StartPort"), StartPort);
    o.insert(QStringLiteral("SpectateRequested"), SpectateRequested);
    o.insert(QStringLiteral("TableWindowStarted"), TableWindowStarted);
    o.insert(QStringLiteral("DatabaseDir"), DatabaseDir);
    o.insert(QStringLiteral("ImageDir"), ImageDir);
    return o;
}

namespace Startup {

void ReadBool(const RegKeys& regKeys, const QString& name, bool defaultValue, bool& field)
{
    const QString text = regKeys.GetRegValue(Hive::CurrentUser, kTavikSettingsKey, name, defaultValue);
    // The field goes in as the fallback and comes back unchanged when the text is neither a
    // boolean nor a number.
    field = BoolSetting(text, field);
}

void ReadNumber(const RegKeys& regKeys, const QString& name, int defaultValue, int& field)
{
    // There is no fallback here: text without a leading number overwrites the field with 0, not
    // with the default.
    field = WholeNumber(regKeys.GetRegValue(Hive::CurrentUser, kTavikSettingsKey, name, defaultValue));
}

void ReadText(const RegKeys& regKeys, const QString& name, const QString& defaultValue, QString& field)
{
    field = regKeys.get(name, defaultValue);
}

} // namespace Startup
} // namespace tavik::foundation
