#pragma once

#include <QString>

namespace tavik::foundation {
class RegKeys;
}

namespace tavik::chat {

class ChatWindowModel;

// A channel's own settings under the chat settings key, "Advertise_<network>:<channel>" (default
// on) and "HideNotices_<network>:<channel>" (default off), read into the model's Advertize and
// HideNotices.
void readChannelSettings(const foundation::RegKeys& reg, const QString& networkName, ChatWindowModel& channel);

// The status bar's second panel for an active channel window: "Users: " and the count of the nick
// list, then, when the channel has more than one mode, "     Modes: " and the letters.
QString channelPanelText(const ChatWindowModel& channel);

} // namespace tavik::chat
