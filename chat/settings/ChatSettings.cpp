/*
 * Keeps chat settings in fields and in the current user's registry key, where they all are stored
 * as text. A typical setter changes its field and writes the value at once, so there is no
 * separate save step. The store overloads turn numbers and switches into text and end in the text
 * overload; the read overloads go the other way, each given a default and the field to fill.
 */
#include "chat/settings/ChatSettings.h"

#include "chat/settings/SettingsText.h"

namespace tavik::chat {

using foundation::Hive;
using foundation::kChatSettingsKey;

// The registry object is held by reference and must outlive this one.
ChatSettings::ChatSettings(foundation::RegKeys& reg)
    : m_reg(reg)
{
}

void ChatSettings::store(const QString& name, const QString& value)
{
    m_reg.SetRegValue(Hive::CurrentUser, kChatSettingsKey, name, value);
}

// A string literal passed as the value would land here, since C++ prefers pointer to bool over a
// conversion to QString; text must be passed as a QString.
void ChatSettings::store(const QString& name, bool value)
{
    store(name, boolText(value));
}

void ChatSettings::store(const QString& name, qint32 value)
{
    store(name, QString::number(value));
}

void ChatSettings::read(const QString& name, bool defaultValue, bool& field) const
{
    const QString text = m_reg.GetRegValue(Hive::CurrentUser, kChatSettingsKey, name, boolText(defaultValue));
    // Text that boolFromText rejects leaves the field at its previous value, not at defaultValue,
    // so what the field held before the call matters.
    if (const auto v = boolFromText(text))
        field = *v;
}

void ChatSettings::read(const QString& name, qint32 defaultValue, qint32& field) const
{
    const QString text =
        m_reg.GetRegValue(Hive::CurrentUser, kChatSettingsKey, name, QString::number(defaultValue));
    // The same rule as for switches: a rejected number changes nothing.
    if (const auto v = wholeFromText(text))
        field = *v;
}

void ChatSettings::read(const QString& name, const QString& defaultValue, QString& field) const
{
    // Text needs no conversion, so this form overwrites the field every time.
    field = m_reg.GetRegValue(Hive::CurrentUser, kChatSettingsKey, name, defaultValue);
}

std::pair<qint32, qint32> ChatSettings::splitPortRange(const QString& range)
{
    // "5000-5010" has its dash at 4 and gives 5000 and 5010. Without a dash, as in "5000", the
    // number is not used and the result is 1024 and 1100. With a dash, each half falls back by
    // itself, so one unreadable half does not discard the other.
    const qsizetype dash = range.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {1024, 1100};
    const auto first = wholeFromText(range.left(dash));
    const auto last = wholeFromText(range.mid(dash + 1));
    return {first.value_or(1024), last.value_or(1100)};
}

// The one name serves as field, setter suffix and registry value name. Renaming a field here
// therefore also changes where its value is stored, and a value saved under the old name is no
// longer reached. The field's own type picks the store overload.
#define TAVIK_CHAT_SETTER(Type, Name)                                                              \
    void ChatSettings::set##Name(Type value)                                                        \
    {                                                                                              \
        Name = value;                                                                              \
        store(QStringLiteral(#Name), Name);                                                        \
    }

// Each line expands to a whole function definition. Settings that need more than assign and store
// have a setter written out below.
TAVIK_CHAT_SETTER(bool, AllowBalloon)
TAVIK_CHAT_SETTER(bool, AllowBalloonSound)
TAVIK_CHAT_SETTER(bool, UpdateDB)
TAVIK_CHAT_SETTER(bool, WriteLog)
TAVIK_CHAT_SETTER(bool, UseAdvancedLog)
TAVIK_CHAT_SETTER(bool, IndividualLog)
TAVIK_CHAT_SETTER(bool, TimeStampChat)
TAVIK_CHAT_SETTER(bool, MinimizeToTray)
TAVIK_CHAT_SETTER(const QString&, PlayerName)
TAVIK_CHAT_SETTER(const QString&, Alternate1)
TAVIK_CHAT_SETTER(const QString&, Alternate2)
TAVIK_CHAT_SETTER(const QString&, ChatPassword)
TAVIK_CHAT_SETTER(const QString&, Email)
TAVIK_CHAT_SETTER(bool, RegisterNicks)
TAVIK_CHAT_SETTER(bool, EnableIgnore)
TAVIK_CHAT_SETTER(bool, QueryServers)
TAVIK_CHAT_SETTER(bool, ShortStyleAd)
TAVIK_CHAT_SETTER(bool, ListViewIcon)
TAVIK_CHAT_SETTER(qint32, NoticeInterval)
TAVIK_CHAT_SETTER(bool, NoticeEnabled)
TAVIK_CHAT_SETTER(bool, AutoShowServerList)
TAVIK_CHAT_SETTER(const QString&, ThemePath)
TAVIK_CHAT_SETTER(bool, AutoAdvertise)
TAVIK_CHAT_SETTER(qint32, BanMask)
TAVIK_CHAT_SETTER(bool, AutoConnectOnInvite)
TAVIK_CHAT_SETTER(bool, AutoReconnect)
TAVIK_CHAT_SETTER(bool, ShowSplash)
TAVIK_CHAT_SETTER(bool, EnableXDCC)
TAVIK_CHAT_SETTER(qint32, MaxXDCCClients)
TAVIK_CHAT_SETTER(qint32, XDCCRateLimit)
TAVIK_CHAT_SETTER(bool, CloseDCCWindows)
TAVIK_CHAT_SETTER(qint32, DCCRateDefault)
TAVIK_CHAT_SETTER(const QString&, DownloadsDirectory)
TAVIK_CHAT_SETTER(const QString&, UploadsDirectory)
TAVIK_CHAT_SETTER(qint32, DCCDefaultPacket)

#undef TAVIK_CHAT_SETTER

void ChatSettings::setCustomMessage(const QString& value)
{
    CustomMessage = value;
    // Colons are replaced in the field before it is stored, so memory and registry hold the same
    // text: "Hi: all" becomes "Hi- all" in both.
    CustomMessage.replace(QLatin1Char(':'), QLatin1Char('-'));
    store(QStringLiteral("CustomMessage"), CustomMessage);
}

void ChatSettings::setDCCPortRange(const QString& value)
{
    DCCPortRange = value;
    // The ports are derived from the range here so that they follow each change. The range is
    // stored as given even when the ports fell back: "5000" stays "5000" beside 1024 and 1100.
    std::tie(DCCFirstPort, DCCLastPort) = splitPortRange(value);
    store(QStringLiteral("DCCPortRange"), DCCPortRange);
}

void ChatSettings::storeConnectOnStart(bool value)
{
    // Only the registry value is written; unlike the setters above, this changes no field.
    store(QStringLiteral("ConnectOnStart"), value);
}

} // namespace tavik::chat
