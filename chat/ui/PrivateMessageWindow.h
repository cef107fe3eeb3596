#pragma once

#include "chat/ui/ChatWindow.h"

namespace tavik::chat {

class ChatInputLine;

// frmPrivateMessage: the query, server-messages and channel-list window, the message box above
// the input line txtOutgoing (laid out by privateMessageLayout). Keys that reach the window while
// the input line lacks the focus go to the input line's window keys.
class PrivateMessageWindow : public ChatWindow {
    Q_OBJECT

public:
    PrivateMessageWindow(ChatWindowContext& context, ChatLog::Kind logKind, QWidget* parent = nullptr);

    ChatInputLine* txtOutgoing = nullptr;

    void Resize() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Its caption names the network too: the channel list is known by its Channel.
    bool isChannelList() const override;
};

} // namespace tavik::chat
