#pragma once

namespace tavik::foundation {
class SecretMask;
}

namespace tavik::chat {

// The secrets of IRC lines: what follows PASS, and in a message to a services nick (NickServ,
// ChanServ, MemoServ, Quessa) or a NICKSERV/CHANSERV command every word after IDENTIFY,
// REGISTER, GHOST, RECOVER, RELEASE, SET or LOGIN (any case) becomes "****".
void addChatMaskRules(foundation::SecretMask& mask);

} // namespace tavik::chat
