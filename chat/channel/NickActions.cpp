/*
 * Turns nick-list menu choices into IRC lines and list changes. Actions that depend on the channel
 * look its window up afresh by network index and name, so a window closed in the meantime gives
 * null and no line. The line texts come from NickLines, while the ignore list lives in the shared
 * ChatContext.
 */
#include "chat/channel/NickActions.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatCore.h"
#include "chat/settings/ChatLists.h"

namespace tavik::chat {

NickActions::NickActions(ChatCore& core)
    : m_core(core)
{
}

ChatWindowModel* NickActions::channel(const NickTarget& t) const
{
    ChatWindowModel* w = m_core.findWindow(t.index, t.channel);
    return w && w->isChannel() ? w : nullptr;
}

// An empty line is how NickLines reports that there is nothing to send, for instance for an empty
// topic answer, so it stops here.
void NickActions::send(int index, const QString& line)
{
    if (!line.isEmpty())
        m_core.SendData(index, line);
}

NickMenuState NickActions::state(const NickTarget& t, bool invitePending) const
{
    const ChatWindowModel* w = channel(t);
    if (!w)
        return {};
    const UserInfoPtr who = w->participant(t.nick);
    // Null when the user's own nick is not among the participants, which ownStatusOf turns into
    // None.
    const UserInfoPtr own = w->participant(m_core.state().currentNick(t.index));
    return nickMenuState(ownStatusOf(own.get()), who.get(), who && who->IsTavikChat, invitePending);
}

void NickActions::info(const NickTarget& t)
{
    send(t.index, NickLines::whois(t.nick));
}

void NickActions::kick(const NickTarget& t)
{
    if (channel(t))
        send(t.index, NickLines::kick(t.channel, t.nick));
}

// The mask is built from the host, so an unknown participant or an empty host changes nothing.
// BanList is changed here at once, without waiting for the server's answer; a second call with the
// same mask therefore sends -b.
void NickActions::ban(const NickTarget& t)
{
    ChatWindowModel* w = channel(t);
    const UserInfoPtr who = w ? w->participant(t.nick) : nullptr;
    if (!who || who->Host.isEmpty())
        return;
    const QString mask = banMask(m_core.context().settings.BanMask, t.nick, who->Host);
    const bool listed = w->BanList.contains(mask);
    if (listed)
        w->BanList.remove(mask);
    else
        w->BanList.insert(mask, mask);
    send(t.index, NickLines::ban(t.channel, mask, !listed));
}

void NickActions::kickBan(const NickTarget& t)
{
    ban(t);
    kick(t);
}

void NickActions::saveIgnores()
{
    const ChatContext& ctx = m_core.context();
    SaveIgnoreList(ctx.data, ctx.ignoreList);
}

void NickActions::ignore(const NickTarget& t)
{
    IgnoreList& list = m_core.context().ignoreList;
    // An earlier entry, perhaps a timed one, goes first so that the -1 entry takes its place.
    list.remove(t.nick);
    list.add(t.nick, -1);
    saveIgnores();
}

// Nothing is saved here: finishTempIgnore must follow with the returned value, or the nick's
// earlier entry is lost from the list in memory.
std::optional<qint64> NickActions::beginTempIgnore(const NickTarget& t)
{
    IgnoreList& list = m_core.context().ignoreList;
    const std::optional<qint64> previous = list.expiry(t.nick);
    list.remove(t.nick);
    return previous;
}

void NickActions::finishTempIgnore(const NickTarget& t, std::optional<qint64> previous, const QString& answer)
{
    IgnoreList& list = m_core.context().ignoreList;
    bool whole = false;
    // Text such as "10s" or "1.5" leaves whole false, which leads to the previous entry just as 0
    // or a negative number does.
    const qint64 seconds = answer.trimmed().toLongLong(&whole);
    list.remove(t.nick);
    if (whole && seconds > 0)
        list.add(t.nick, m_core.state().now() + seconds);
    else if (previous)
        list.add(t.nick, *previous);
    saveIgnores();
}

// A participant who isn't found counts as not holding the status, so "+" is sent. Any letter other
// than o or h is judged by Voiced.
void NickActions::toggleStatus(const NickTarget& t, QChar letter)
{
    ChatWindowModel* w = channel(t);
    if (!w)
        return;
    const UserInfoPtr who = w->participant(t.nick);
    bool holds = false;
    if (who)
        holds = letter == QLatin1Char('o') ? who->Oped : letter == QLatin1Char('h') ? who->HOped : who->Voiced;
    send(t.index, NickLines::status(t.channel, letter, t.nick, !holds));
}

void NickActions::ctcp(const NickTarget& t, const QString& word)
{
    const QString nick = withoutStatus(t.nick);
    if (word == QLatin1String("PING"))
        send(t.index, NickLines::ping(nick, m_core.state().now()));
    else
        send(t.index, NickLines::ctcp(nick, word));
}

void NickActions::xdccList(const NickTarget& t)
{
    send(t.index, NickLines::xdccList(t.nick));
}

void NickActions::xdccGet(const NickTarget& t, const QString& answer)
{
    send(t.index, NickLines::xdccGet(t.nick, answer));
}

void NickActions::setTopic(int index, const QString& channel, const QString& answer)
{
    send(index, NickLines::topic(channel, answer));
}

} // namespace tavik::chat
