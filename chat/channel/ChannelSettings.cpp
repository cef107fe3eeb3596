/*
 * Loads a channel's two flags from the registry into its model and builds the status panel text
 * from the model's nicks and modes.
 */
#include "chat/channel/ChannelSettings.h"

#include "chat/core/ChatWindowModel.h"
#include "chat/settings/SettingsText.h"
#include "foundation/RegKeys.h"

namespace tavik::chat {

namespace {

// The default serves twice: handed to GetRegValue as text, and as the result when the text that
// comes back is no boolean.
bool readFlag(const foundation::RegKeys& reg, const QString& name, bool defaultValue)
{
    const QString text =
        reg.GetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey, name, boolText(defaultValue));
    return boolFromText(text).value_or(defaultValue);
}

} // namespace

void readChannelSettings(const foundation::RegKeys& reg, const QString& networkName, ChatWindowModel& channel)
{
    const QString suffix = networkName + QLatin1Char(':') + channel.Channel;
    channel.Advertize = readFlag(reg, QStringLiteral("Advertise_") + suffix, true);
    channel.HideNotices = readFlag(reg, QStringLiteral("HideNotices_") + suffix, false);
}

QString channelPanelText(const ChatWindowModel& channel)
{
    QString text = QStringLiteral("Users: ") + QString::number(channel.nickList().size());
    // A single mode is left out, so the letters appear from two on.
    if (channel.Modes.size() > 1)
        text += QStringLiteral("     Modes: ") + channel.Modes.keys().join(QString());
    return text;
}

} // namespace tavik::chat
