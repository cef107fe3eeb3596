#pragma once

#include "chat/networks/Networks.h"
#include "chat/settings/ChatLists.h"
#include "chat/settings/ChatSettings.h"
#include "chat/shortcuts/CommandShortcuts.h"
#include "foundation/RegKeys.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"

#include <QList>
#include <QStringList>

namespace tavik::chat {

// Everything one TavikChat instance shares between its parts; passed by reference, never global,
// so a test process can hold several.
class ChatContext {
public:
    ChatContext(const platform::DataFolder& data, foundation::RegKeys& reg, platform::Prompts& prompts);
    ChatContext(const ChatContext&) = delete;
    ChatContext& operator=(const ChatContext&) = delete;

    const platform::DataFolder& data;
    foundation::RegKeys& reg;
    platform::Prompts& prompts;

    ChatSettings settings;
    Networks networks;
    // By network index: the nick in use on that network.
    QStringList CurrentNicks;
    // By network index: the server and port of the connection attempt under way.
    QStringList AttemptServers;
    QList<qint32> AttemptPorts;
    IgnoreList ignoreList;
    GlobalAutoJoins globalAutoJoins;
    CommandShortcuts commandShortcuts;
};

} // namespace tavik::chat
