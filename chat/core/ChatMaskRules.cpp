#include "chat/core/ChatMaskRules.h"

#include "foundation/log/SecretMask.h"

namespace tavik::chat {

void addChatMaskRules(foundation::SecretMask& mask)
{
    mask.addRule(QStringLiteral("^(\\s*PASS\\s+).+$"), QStringLiteral("\\1****"));
    // The first word after the keyword, then (through \G) each following word in turn.
    mask.addRule(QStringLiteral("((?:^|[\\s:])(?:(?:PRIVMSG|NOTICE)\\s+(?:NickServ|ChanServ|MemoServ|Quessa)\\s+:?|"
                                "(?:NICKSERV|CHANSERV)\\s+:?)\\s*(?:IDENTIFY|REGISTER|GHOST|RECOVER|RELEASE|SET|LOGIN)"
                                "|(?!^)\\G)(\\s+)\\S+"),
                 QStringLiteral("\\1\\2****"));
}

} // namespace tavik::chat
