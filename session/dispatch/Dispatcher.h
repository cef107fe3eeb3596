#pragma once

#include "session/links/MessageExecutor.h"
#include "session/proto/Origin.h"

#include "foundation/TableServices.h"

#include <QString>
#include <QStringList>

namespace tavik::platform {
class Clock;
}

namespace tavik::session::proto {
class MessageFields;
class ParseContext;
} // namespace tavik::session::proto

namespace tavik::session::links {
class Dealer;
class SessionLinks;
} // namespace tavik::session::links

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::session::dispatch {

struct Keyword;

// The one entry of every table change on every machine: parses a message, checks its sender
// and its fields, applies it through the keyword table, forwards it and shows it to the dealer.
// Appliers call execute() again for the messages they generate, so nothing of one call is kept
// in members.
class Dispatcher final : public links::MessageExecutor {
public:
    Dispatcher(apply::TableCore& core, links::SessionLinks& links, links::Dealer& dealer,
               proto::ParseContext& parse, const platform::Clock& clock, foundation::LogLine log);

    bool execute(const QString& text, proto::Origin origin = std::nullopt) override;

    // The messages of one received block in order, stopping after the first that answers True.
    // Returns how many were dispatched.
    int executeBlock(const QStringList& messages, proto::Origin origin);

    // The parse context the messages are read with.
    proto::ParseContext& parseContext() { return parse_; }

private:
    // Checks the fields, runs their effects, applies the message and routes it: one path for
    // seated senders and for the seatless words of a host's connection.
    bool applyAndRoute(const Keyword& keyword, proto::MessageFields& fields, const QString& upper,
                       proto::Origin origin, bool seatless);
    // Forwarding (when forwarded is set; yield: the forwarded word yields on forwarding) and the
    // dealer step of an applied message.
    void route(const proto::MessageFields& fields, proto::Origin origin, const std::optional<QString>& forwarded,
               bool yield, bool toHost, bool toDealer);
    bool unknownWord(const proto::MessageFields& fields, proto::Origin origin);
    void forward(const QString& text, proto::Origin origin, bool yield, bool toHost = true);
    void hostLoop(const QString& text, int excluded, bool yield);
    void log(const QString& line) const;

    apply::TableCore& core_;
    links::SessionLinks& links_;
    links::Dealer& dealer_;
    proto::ParseContext& parse_;
    const platform::Clock& clock_;
    foundation::LogLine log_;
};

} // namespace tavik::session::dispatch
