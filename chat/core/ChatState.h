#pragma once

#include "chat/core/ChatHooks.h"
#include "chat/core/MemberPrefixes.h"
#include "chat/irc/CaseMapping.h"

#include "platform/Clock.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tavik::chat {

class ChatContext;
class ChatSink;
class ChatWindowModel;
class IrcNetwork;

// What the core knows of one network beside the network object: the windows its lines go to,
// the login's progress, what the server announced and the notification block.
struct NetState {
    ChatWindowModel* serverWindow = nullptr;
    ChatWindowModel* target = nullptr;
    ChatWindowModel* lastRouted = nullptr; // SetChannel's last find
    bool MotdDone = false;
    int NickRetryCount = 0;
    QStringList chanModeGroups; // empty until announced
    MemberPrefixes prefixes;
    CaseMapping caseMapping = CaseMapping::Rfc1459;
    // No notification while an own join's lines arrive: set by the join, cleared by the end of
    // the names list, and never outlives the received chunk.
    bool notificationBlock = false;
    // New query windows that others' messages opened in the current interval, when it began,
    // and whether the server window said that more are refused.
    int newQueries = 0;
    qint64 newQueriesSince = 0;
    bool newQueriesNoticed = false;
    // Rounds of automatic reconnects that found no server, since the network was last online.
    int retryRound = 0;
    // "user@host" of NickServ as the server itself announced it (empty: none seen).
    QString servicesAddress;
};

// The state the parts of the chat core share, each holding it by reference: the program's
// context, the sink, the hooks, the clock, the per-network entries and the main window's flags.
// Only the parts change it; the main window writes its own three flags.
class ChatState {
public:
    ChatState(ChatContext& context, ChatSink& sink, ChatHooks hooks);
    ChatState(const ChatState&) = delete;
    ChatState& operator=(const ChatState&) = delete;

    ChatContext& ctx;
    ChatSink& sink;
    ChatHooks hooks;
    // The core's time (a test freezes it).
    platform::Clock clock;
    const QString SessionChallenge;
    // The host of this client's address as the last welcome reported it (all networks).
    QString ExternalHost;

    // Main-window state the messages read and write: a message arrived while minimised (the
    // tray blinks until the window clears it), the File menu's tag of the last notification
    // ("network|channel or nick"), and whether the main window is minimised.
    bool Blink = false;
    QString FileMenuTag;
    bool mainMinimised = false;

    // The network's entries, made when missing.
    NetState& net(int index);
    const NetState* netIf(int index) const;
    int netCount() const { return int(m_nets.size()); }
    IrcNetwork* network(int index) const;
    QString& currentNick(int index);

    // Seconds since 1970 by the clock, and such a time as local date-time text at the offset of
    // the clock's present.
    qint64 now() const { return clock.unixSeconds(); }
    QString UnixTimeToDate(qint64 seconds) const;

    // Per-network state read by other parts.
    int NickRetryCount(int index) const;
    bool MotdDone(int index) const;
    // CHANMODES groups A..D as announced (defaults b, k, l, imnpst).
    QStringList chanModeGroups(int index) const;
    // Member modes and symbols (PREFIX) and nick case mapping (CASEMAPPING) as announced.
    const MemberPrefixes& memberPrefixes(int index) const;
    CaseMapping caseMapping(int index) const;
    ChatWindowModel* serverWindow(int index) const;
    ChatWindowModel* targetWindow(int index) const;

    // Expires with the state: an answer that comes after the core is gone does nothing.
    std::weak_ptr<const bool> lifetime() const { return m_alive; }

private:
    std::vector<std::unique_ptr<NetState>> m_nets;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

} // namespace tavik::chat
