#pragma once

#include "session/proto/Origin.h"

#include <QString>

namespace tavik::session::links {

// The one entry of every table change, as the connection code and the administration above the
// dispatcher reach it: a message from a sender goes through the dispatcher's checks, appliers,
// forwarding and dealer step.
class MessageExecutor {
public:
    // True when the message ended the sender's connection, or no further message of the same
    // received block may be processed.
    virtual bool execute(const QString& text, proto::Origin origin = std::nullopt) = 0;

protected:
    ~MessageExecutor() = default;
};

} // namespace tavik::session::links
