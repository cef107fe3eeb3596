/*
 * Keeps the per-network entries that the chat parts share and answers for networks that have none.
 * Writers call net(), which makes the entry, while the readers go through netIf() and fall back to
 * defaults, so a query never adds one.
 */
#include "chat/core/ChatState.h"

#include "chat/ChatContext.h"
#include "chat/util/ChatHelpers.h"
#include "foundation/crypto/Security.h"

#include <QDateTime>

namespace tavik::chat {

ChatState::ChatState(ChatContext& context, ChatSink& sink, ChatHooks hooks)
    : ctx(context)
    , sink(sink)
    , hooks(std::move(hooks))
    , SessionChallenge(foundation::Security::NewChallenge())
{
}

// The index must not be negative. Entries are held by pointer, so a reference stays valid when the
// table grows. Asking for 2 in an empty table makes three slots but fills just the last.
NetState& ChatState::net(int index)
{
    if (index >= int(m_nets.size()))
        m_nets.resize(size_t(index) + 1);
    auto& slot = m_nets[size_t(index)];
    if (!slot)
        slot = std::make_unique<NetState>();
    return *slot;
}

const NetState* ChatState::netIf(int index) const
{
    return index >= 0 && index < int(m_nets.size()) ? m_nets[size_t(index)].get() : nullptr;
}

IrcNetwork* ChatState::network(int index) const
{
    return ctx.networks.at(index);
}

// Fills the list with empty nicks up to the index: with one nick stored, index 3 appends three.
QString& ChatState::currentNick(int index)
{
    while (ctx.CurrentNicks.size() <= index)
        ctx.CurrentNicks.append(QString());
    return ctx.CurrentNicks[index];
}

QString ChatState::UnixTimeToDate(qint64 seconds) const
{
    return chat::UnixTimeToDate(qint32(seconds), LocalTimeOffset(QDateTime::fromSecsSinceEpoch(now())));
}

int ChatState::NickRetryCount(int index) const
{
    const NetState* s = netIf(index);
    return s ? s->NickRetryCount : 0;
}

bool ChatState::MotdDone(int index) const
{
    const NetState* s = netIf(index);
    return s && s->MotdDone;
}

QStringList ChatState::chanModeGroups(int index) const
{
    const NetState* s = netIf(index);
    QStringList groups = s ? s->chanModeGroups : QStringList();
    if (groups.isEmpty())
        groups = {QStringLiteral("b"), QStringLiteral("k"), QStringLiteral("l"), QStringLiteral("imnpst")};
    // Callers can read all four groups without checking the size.
    while (groups.size() < 4)
        groups.append(QString());
    return groups;
}

const MemberPrefixes& ChatState::memberPrefixes(int index) const
{
    // Static, because a reference to it is returned.
    static const MemberPrefixes defaults;
    const NetState* s = netIf(index);
    return s ? s->prefixes : defaults;
}

CaseMapping ChatState::caseMapping(int index) const
{
    const NetState* s = netIf(index);
    return s ? s->caseMapping : CaseMapping::Rfc1459;
}

ChatWindowModel* ChatState::serverWindow(int index) const
{
    const NetState* s = netIf(index);
    return s ? s->serverWindow : nullptr;
}

ChatWindowModel* ChatState::targetWindow(int index) const
{
    const NetState* s = netIf(index);
    return s ? s->target : nullptr;
}

} // namespace tavik::chat
