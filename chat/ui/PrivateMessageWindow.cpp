#include "chat/ui/PrivateMessageWindow.h"

#include "chat/ui/ChatInputLine.h"

#include <QVBoxLayout>

namespace tavik::chat {

PrivateMessageWindow::PrivateMessageWindow(ChatWindowContext& context, ChatLog::Kind logKind, QWidget* parent)
    : ChatWindow(context, logKind, parent)
    , txtOutgoing(new ChatInputLine(this))
{
    layout()->addWidget(txtOutgoing);
}

} // namespace tavik::chat
