/*
 * Turns each of the four acting calls into a Call value in one shared list, so a test can check
 * their order across kinds as well as their contents. The static builders at the end make the
 * expected values with the same fields the overrides fill in, and texts() narrows the list to one
 * kind when targets do not matter. Recording a call does not change the state answers; a test
 * changes them through the fields.
 */
#pragma once

#include "foundation/TableServices.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

namespace tavik::foundation::testing {

// A TableServices that records every call in order and answers the state questions from its
// public fields.
class RecordingTableServices final : public TableServices {
public:
    // The order matters: PrintTo uses the value as an index into its array of names, so a new kind
    // needs its name at the same place there.
    enum class Kind { Execute, ServerSend, ClientSend, AddText };
    struct Call {
        Kind kind;
        QString text;
        // Empty for a message to the host and for calls made without an origin or sender. Empty is
        // not equal to 0, so the two stay distinct in comparisons.
        std::optional<int> target; // origin, connection or sender
        bool playSound = false;

        bool operator==(const Call&) const = default;

        // GoogleTest finds this friend through its argument type and uses it in failure messages.
        // A message "X" to connection 3 prints as serverSend("X", 3).
        friend void PrintTo(const Call& call, std::ostream* os)
        {
            static const char* const names[] = {"execute", "serverSend", "clientSend", "addText"};
            *os << names[static_cast<int>(call.kind)] << "(\"" << call.text.toStdString() << "\"";
            // Tests for presence, not for the value, so a target of 0 is printed too.
            if (call.target)
                *os << ", " << *call.target;
            if (call.playSound)
                *os << ", sound";
            *os << ")";
        }
    };

    void execute(const QString& message, std::optional<int> origin = std::nullopt) override
    {
        calls.append({Kind::Execute, message, origin, false});
    }
    void serverSend(int connection, const QString& message) override
    {
        calls.append({Kind::ServerSend, message, connection, false});
    }
    void clientSend(const QString& message) override { calls.append({Kind::ClientSend, message, std::nullopt, false}); }
    void addText(const QString& text, bool playSound, std::optional<int> sender = std::nullopt) override
    {
        calls.append({Kind::AddText, text, sender, playSound});
    }
    bool isHosting() const override { return hosting; }
    bool isConnectedClient() const override { return connectedClient; }
    bool isLiveConnection(int index) const override { return liveConnections.contains(index); }
    QStringList seatVersions() const override { return versions; }
    bool adminConnectPending() const override { return adminPending; }

    // The texts of the calls of one kind, in order.
    QStringList texts(Kind kind) const
    {
        QStringList out;
        for (const Call& call : calls) {
            if (call.kind == kind)
                out << call.text;
        }
        return out;
    }

    static Call executed(const QString& message, std::optional<int> origin = std::nullopt)
    {
        return {Kind::Execute, message, origin, false};
    }
    static Call sentTo(int connection, const QString& message) { return {Kind::ServerSend, message, connection, false}; }
    static Call sentToHost(const QString& message) { return {Kind::ClientSend, message, std::nullopt, false}; }
    static Call added(const QString& text, bool playSound, std::optional<int> sender = std::nullopt)
    {
        return {Kind::AddText, text, sender, playSound};
    }

    // Grows with each recorded call and is not emptied here; a test that checks in stages must
    // clear it itself.
    QList<Call> calls;
    bool hosting = false;
    bool connectedClient = false;
    bool adminPending = false;
    QSet<int> liveConnections;
    QStringList versions;
};

} // namespace tavik::foundation::testing
