#pragma once

#include "chat/ui/ChatWindow.h"

namespace tavik::chat {

class ChatInputLine;

// The query, server-messages and channel-list window: the message box above the input line
// txtOutgoing.
class PrivateMessageWindow : public ChatWindow {
    Q_OBJECT

public:
    PrivateMessageWindow(ChatWindowContext& context, ChatLog::Kind logKind, QWidget* parent = nullptr);

    ChatInputLine* txtOutgoing = nullptr;
};

} // namespace tavik::chat
