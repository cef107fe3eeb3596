#pragma once

namespace tavik::foundation {
class SecretMask;
}

namespace tavik::session::net {

// Adds the session's secrets to a log mask: the argument after the ADMIN or SETPASSWORD digest
// in a SRVCOMMAND value, and the text after "Password Set:" (PASSWORD= is masked by every mask).
void addSessionMaskRules(foundation::SecretMask& mask);

} // namespace tavik::session::net
