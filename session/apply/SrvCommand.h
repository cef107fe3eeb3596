#pragma once

#include "session/apply/ApplyCall.h"

namespace tavik::session::apply {

// The SRVCOMMAND entry of the dispatcher. Never forwarded. On a client, the host's
// "VALUE=DISCONNECTED" shows its T field in the table log with sound. Everywhere else the VALUE
// goes to the session's administration commands (the links' AdminPort): a local action as the own user's command, a
// connection's as that connection's, with the link rules for connections that hold no seat.
ApplyResult applySrvCommand(ApplyCall& call);

} // namespace tavik::session::apply
