/*
 * Owns the chat windows of all networks and decides which one an incoming line belongs to.
 * SetChannel or targetServer stores the window in the network's state as target, and UpdateUser
 * then works on that target, so routing has to come first. Text and window changes are stored in
 * the model and passed to the sink, while nick list changes are collected until flushNickLists.
 * The network states hold plain pointers to windows, which close must clear before a window is
 * destroyed.
 */
#include "chat/core/ChatWindows.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatConnect.h"
#include "chat/core/ChatLink.h"
#include "chat/core/ChatSink.h"
#include "chat/core/ChatState.h"
#include "chat/irc/IrcCompose.h"
#include "chat/irc/IrcText.h"

#include <QStringBuilder>

namespace tavik::chat {

ChatWindows::ChatWindows(ChatState& state, ChatLink& link)
    : m_state(state)
    , m_link(link)
{
}

ChatWindows::~ChatWindows() = default;

// The returned pointer stays owned by the window list and is good until close. The window takes
// its network's case mapping while still empty, and the sink is told only once the window is in
// the list and can be found.
ChatWindowModel* ChatWindows::create(ChatWindowModel::Kind kind, int index, const QString& channel, bool shown)
{
    auto w = std::make_unique<ChatWindowModel>(kind, index, channel, ++m_windowSerial);
    w->Tag = channel;
    w->setCaseMapping(m_state.net(index).caseMapping);
    w->visible = shown;
    ChatWindowModel* raw = w.get();
    m_windows.push_back(std::move(w));
    m_state.sink.windowOpened(*raw, shown);
    return raw;
}

// Does nothing for a window that is not in the list. PART is sent only for a channel still joined;
// UpdateNick clears Joined when the user's own part or quit arrives.
void ChatWindows::close(ChatWindowModel* window)
{
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (it->get() != window)
            continue;
        if (window->isChannel() && window->Joined)
            m_link.SendData(window->Index, ChatConnect::partLine(window->Channel));
        for (int i = 0; i < m_state.netCount(); ++i) {
            if (!m_state.netIf(i))
                continue;
            // The order matters: when the server window itself closes, serverWindow is null by the
            // time target is set from it, so target becomes null too. For another window, target
            // falls back to the server window.
            NetState& s = m_state.net(i);
            if (s.serverWindow == window)
                s.serverWindow = nullptr;
            if (s.target == window)
                s.target = s.serverWindow;
            if (s.lastRouted == window)
                s.lastRouted = nullptr;
        }
        // Taken out of the list before the sink hears of it, so lookups no longer find the window,
        // yet the object lives until windowClosed has returned.
        std::unique_ptr<ChatWindowModel> gone = std::move(*it);
        m_windows.erase(it);
        m_state.sink.windowClosed(*gone);
        return;
    }
}

ChatWindowModel* ChatWindows::find(int index, const QString& channel) const
{
    for (const auto& w : m_windows)
        if (w->Index == index && w->Channel == channel)
            return w.get();
    return nullptr;
}

// Tag and index have to match exactly; an empty channel accepts the first window with that tag.
ChatWindowModel* ChatWindows::FindChannel(int index, const QString& tag, const QString& channel) const
{
    for (const auto& w : m_windows) {
        if (w->Tag != tag || w->Index != index)
            continue;
        if (channel.isEmpty() || w->Channel == channel)
            return w.get();
    }
    return nullptr;
}

ChatWindowModel* ChatWindows::findQuery(int index, const QString& nick, Qt::CaseSensitivity cs) const
{
    for (const auto& w : m_windows)
        if (w->kind == ChatWindowModel::Kind::Query && w->Index == index && w->Channel.compare(nick, cs) == 0)
            return w.get();
    return nullptr;
}

// An existing window is returned as it is, even when hidden; showing it is up to reveal.
ChatWindowModel* ChatWindows::openQuery(int index, const QString& nick, Qt::CaseSensitivity cs)
{
    if (ChatWindowModel* w = findQuery(index, nick, cs))
        return w;
    return create(ChatWindowModel::Kind::Query, index, nick, true);
}

// Repeated calls cost nothing once the window exists, so code that writes to the server window
// calls this first each time, in case the user has closed it.
void ChatWindows::LoadServerMessages(int index)
{
    NetState& s = m_state.net(index);
    if (s.serverWindow)
        return;
    s.serverWindow = create(ChatWindowModel::Kind::Query, index, ChatWindowModel::kServerMessages, true);
}

void ChatWindows::targetServer(int index)
{
    LoadServerMessages(index);
    NetState& s = m_state.net(index);
    s.target = s.serverWindow;
}

void ChatWindows::SetChannel(int index, const QString& channel, bool shutOffRmodes, const QString& messageType)
{
    // 403 is the IRC reply for a channel that does not exist, so it must not open a window for it.
    if (channel.isEmpty() || messageType == QLatin1String("403"))
        return;
    NetState& s = m_state.net(index);
    ChatWindowModel* found = nullptr;
    // Successive lines often concern the same channel, so the last window is tried before the
    // search. This relies on close and on a query's rename resetting lastRouted, as it would
    // otherwise dangle or carry another name.
    if (s.lastRouted && IrcText::sameText(s.lastRouted->Channel, channel)) {
        found = s.lastRouted;
    } else {
        for (const auto& w : m_windows) {
            if (w->Index == index && w->Channel.compare(channel, Qt::CaseInsensitive) == 0) {
                found = w.get();
                break;
            }
        }
    }
    if (found) {
        s.lastRouted = found;
        s.target = found;
        if (shutOffRmodes)
            found->Rmodes = false;
        return;
    }
    // Closing a joined channel sends PART, and the server's answer arrives when the window is
    // gone. Without this branch the answer would open the channel again; it goes to the server
    // window instead.
    if (messageType == QLatin1String("PART")) {
        targetServer(index);
        return;
    }
    s.target = create(ChatWindowModel::Kind::Channel, index, channel, true);
}

// A line that names no channel is routed to the active window, provided that is a channel of the
// same network. Otherwise the target stays as it was.
void ChatWindows::activeChannelRule(LineContext& c)
{
    if (!c.channel.isEmpty())
        return;
    ChatWindowModel* a = m_state.sink.activeWindow();
    if (a && a->isChannel() && a->Index == c.index)
        SetChannel(c.index, a->Channel, false, c.line.command);
}

void ChatWindows::show(ChatWindowModel* window, const QString& text, int type, bool topic)
{
    if (!window)
        return;
    if (topic)
        window->Topic = text;
    m_state.sink.addText(*window, text, type, topic);
}

void ChatWindows::showServer(int index, const QString& text, int type)
{
    LoadServerMessages(index);
    show(m_state.serverWindow(index), text, type);
}

void ChatWindows::reveal(ChatWindowModel* window)
{
    if (!window || window->visible)
        return;
    window->visible = true;
    m_state.sink.windowShown(*window);
}

void ChatWindows::flushNickLists()
{
    for (const auto& w : m_windows) {
        if (w->nicksDirty) {
            // Cleared before the call, so a change made while the sink handles it is kept for the
            // next flush. Several changes between two flushes cost one notification. The sink must
            // not open or close windows here, as the list is being walked.
            w->nicksDirty = false;
            m_state.sink.nickListChanged(*w);
        }
    }
}

void ChatWindows::setCaseMapping(int index, CaseMapping mapping)
{
    NetState& s = m_state.net(index);
    if (s.caseMapping == mapping)
        return;
    // Stored in the network's state too, since create reads it there for windows opened later.
    s.caseMapping = mapping;
    for (const auto& w : m_windows)
        if (w->Index == index)
            w->setCaseMapping(mapping);
}

void ChatWindows::sendVersionRequest(int index, const QString& nick)
{
    // Asked on the client's own: paced with the rest, skipped behind a long queue.
    m_link.SendData(index, IrcCompose::ctcpRequest(nick, QStringLiteral("VERSION")), LineEncoding::Auto,
                    SendKind::Automatic);
}

// Empty for anything but a channel and for nicks that are not participants.
QString ChatWindows::statusPrefix(const ChatWindowModel* window, const QString& nick, const QString& letters) const
{
    if (!window || !window->isChannel())
        return {};
    const UserInfoPtr u = window->participant(nick);
    return u ? m_state.memberPrefixes(window->Index).symbolAmong(*u, letters) : QString();
}

void ChatWindows::setNickEntry(ChatWindowModel* window, const QString& nick, const clsUserInformation& info)
{
    window->setNick(nick, info, m_state.memberPrefixes(window->Index));
}

// Works on the network's current target and does nothing unless that is a channel. A known user's
// record is updated in place, so holders of the shared pointer see the change; member modes are
// not copied from info, and the nick list is left alone.
void ChatWindows::UpdateUser(int index, const QString& userName, const clsUserInformation& info)
{
    ChatWindowModel* w = m_state.targetWindow(index);
    if (userName.isEmpty() || !w || !w->isChannel())
        return;
    if (const UserInfoPtr stored = w->participant(userName)) {
        stored->Connected = true;
        if (!IrcText::sameText(stored->Host, info.Host))
            stored->Host = info.Host; // kept when the same, so the line's own text is not held
        // Has to run before the assignment below, as it compares with the old value: the request
        // goes out only when the flag turns from false to true, not on each line.
        if (info.IsTavikChat && stored->IsTavikChat != info.IsTavikChat)
            sendVersionRequest(index, userName);
        stored->IsTavikChat = info.IsTavikChat;
        stored->IsCorvChat = info.IsCorvChat;
        stored->Serving = info.Serving;
        stored->NetworkIndex = qint16(index);
        return;
    }
    // A copy of its own, so later changes to the stored record do not reach the caller's info.
    auto rec = std::make_shared<clsUserInformation>(info);
    rec->NetworkIndex = qint16(index);
    w->ChatParticipants.insert(userName, rec);
    if (rec->IsTavikChat || rec->IsCorvChat)
        sendVersionRequest(index, userName);
}

// Carries a part, quit or nick change through the network's windows. The meaning of arguments
// depends on the action: the channel for a part, the new nick for a nick change. A quit reaches
// each channel that has the nick, a part just the channel named.
void ChatWindows::UpdateNick(int index, const QString& nick, int action, const QString& arguments, const QString& message)
{
    // Windows may be added while walking (none are today), so walk by position.
    for (size_t i = 0; i < m_windows.size(); ++i) {
        ChatWindowModel* w = m_windows[i].get();
        if (w->isChannel()) {
            if (w->Index != index || !w->ChatParticipants.contains(nick))
                continue;
            // Worked out for each window, because a nick change updates the current nick in the
            // first window that handles it. In later windows own is then false, which is harmless,
            // as the update is already done.
            const bool own = nick == m_state.currentNick(index);
            if (action == PartAction || action == QuitAction) {
                if (action == PartAction && w->Channel != arguments)
                    continue;
                if (action == PartAction)
                    show(w, QLatin1String("* ") % nick % QLatin1String(" Has left ") % w->Channel % QLatin1String(": ") % message, 12);
                else
                    show(w, QLatin1String("* ") % nick % QLatin1String(" Has left IRC(") % w->Channel % QLatin1String("): ") % message, 12);
                w->ChatParticipants.remove(nick);
                w->removeNick(nick);
                // After the user's own departure the member list is no longer kept current by the
                // server, so it is emptied rather than left stale.
                if (own) {
                    w->ChatParticipants.clear();
                    w->clearNicks();
                    // Left already: closing the window sends no second PART.
                    w->Joined = false;
                }
            } else if (action == NickChange) {
                show(w, QLatin1String("* ") % nick % QLatin1String(" is now known as ") % arguments, 15);
                // Taken out first and stored again under the new nick, so the same record, with
                // its modes, moves over. This also works when only the case of the nick changes.
                const UserInfoPtr rec = w->ChatParticipants.take(nick);
                if (own)
                    m_state.currentNick(index) = arguments;
                w->ChatParticipants.insert(arguments, rec);
                // The entry keeps its symbol and rank under the new nick.
                w->renameNick(nick, arguments);
            }
        } else if (w->kind == ChatWindowModel::Kind::Query && w->Index == index) {
            if (action == PartAction && w->Channel == nick) {
                show(w, QStringLiteral("* ") + nick + QStringLiteral(" Has left ") + arguments + QStringLiteral(": ") + message, 12);
            } else if (action == QuitAction && w->Channel == nick) {
                show(w, QStringLiteral("*** ") + nick + QStringLiteral(" Has Disconnected"), 12);
            } else if (action == NickChange) {
                if (w->Channel == nick) {
                    // Lookups go by Channel and Tag, so both follow the new nick, or the next
                    // message would open a second window. lastRouted is dropped because it is
                    // matched by the window's name.
                    w->Channel = arguments;
                    w->Tag = arguments;
                    w->caption = arguments;
                    m_state.net(index).lastRouted = nullptr;
                    m_state.sink.captionChanged(*w);
                }
                // Covers a change of the user's own nick that no earlier window has handled, for
                // instance when no channel is open. If a channel came first, the current nick is
                // already the new one and no line is shown here.
                if (w->isServerMessages() && nick == m_state.currentNick(index)) {
                    m_state.currentNick(index) = arguments;
                    show(w, QStringLiteral("* ") + nick + QStringLiteral(" is now known as ") + arguments, 15);
                }
            }
        }
    }
}

} // namespace tavik::chat
