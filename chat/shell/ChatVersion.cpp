#include "chat/shell/ChatVersion.h"

namespace tavik::chat {

QString ChatAppVersion()
{
    return QStringLiteral("%1.%2.%3").arg(kChatVersionMajor).arg(kChatVersionMinor).arg(kChatVersionRevision);
}

} // namespace tavik::chat
