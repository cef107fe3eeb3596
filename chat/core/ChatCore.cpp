#include "chat/core/ChatCore.h"

#include "chat/ChatContext.h"
#include "chat/core/ChatCoreState.h"
#include "chat/core/ChatMaskRules.h"
#include "chat/networks/IrcNetwork.h"
#include "chat/settings/ChatLists.h"
#include "chat/util/ChatHelpers.h"
#include "foundation/crypto/Security.h"
#include "foundation/log/SecretMask.h"
#include "foundation/startup/AppVersion.h"
#include "platform/Cp1252.h"

#include <QDateTime>
#include <QTimer>

namespace tavik::chat {

namespace {

// Every sent line reaches the sink through here, its secrets masked by the chat's rules, so no
// sink (trace, log or window) ever sees a password.
void traceSent(ChatSink& sink, int index, const QString& line)
{
    static const foundation::SecretMask mask = [] {
        foundation::SecretMask m;
        addChatMaskRules(m);
        return m;
    }();
    sink.lineSent(index, mask.apply(line));
}

} // namespace

ChatCore::ChatCore(ChatContext& context, ChatSink& sink, ChatHooks hooks)
    : SessionChallenge(foundation::Security::NewChallenge())
    , m_ctx(context)
    , m_sink(sink)
    , m_hooks(std::move(hooks))
    , m_now([] { return QDateTime::currentSecsSinceEpoch(); })
{
    const auto add = [this](std::initializer_list<const char*> commands, Handler h, bool scan = true) {
        for (const char* c : commands)
            m_handlers.insert(QString::fromLatin1(c), Command{h, scan});
    };
    add({"001"}, &ChatCore::onWelcome);
    add({"005"}, &ChatCore::onFeatures);
    add({"221"}, &ChatCore::onUserModes, false);
    add({"301"}, &ChatCore::onAway);
    add({"307", "311", "312", "317", "318", "319", "378"}, &ChatCore::onWhois);
    add({"321", "322", "323"}, &ChatCore::onChannelList, false);
    add({"324"}, &ChatCore::onChannelModes);
    add({"329"}, &ChatCore::onCreationTime);
    add({"332"}, &ChatCore::onTopicReply);
    add({"333"}, &ChatCore::onTopicSetter);
    add({"353"}, &ChatCore::onNames);
    add({"366"}, &ChatCore::onEndOfNames);
    add({"367"}, &ChatCore::onBanList);
    add({"368"}, &ChatCore::onEndOfBanList);
    add({"372", "375", "376", "422"}, &ChatCore::onMotd);
    add({"433"}, &ChatCore::onNickInUse);
    add({"290", "292", "704", "705", "706"}, &ChatCore::onHelp);
    // A message's one-word text may come without ":"; it never names the channel.
    add({"PRIVMSG", "NOTICE"}, &ChatCore::onHook, false);
    add({"SILENCE", "271", "272"}, &ChatCore::onHook);
    add({"JOIN"}, &ChatCore::onJoin);
    add({"PART"}, &ChatCore::onPart);
    add({"QUIT"}, &ChatCore::onQuit);
    add({"NICK"}, &ChatCore::onNick);
    add({"KICK"}, &ChatCore::onKick);
    add({"MODE"}, &ChatCore::onMode, false);
    add({"TOPIC"}, &ChatCore::onTopic);
    add({"INVITE"}, &ChatCore::onInvite, false);
    m_ownRunner = std::make_unique<ShortcutLineRunner>(*this);
    fillMessageHooks();
    for (auto it = m_handlers.cbegin(); it != m_handlers.cend(); ++it) {
        const IrcLine probe = parseIrcLine(it.key());
        if (probe.numeric >= 0)
            m_numerics[size_t(probe.numeric)] = it.value();
        else if (probe.known != IrcCommand::Other)
            m_known[size_t(probe.known)] = it.value();
    }
    ApplyNetworks();
}

ChatCore::~ChatCore() = default;

IrcNetwork* ChatCore::network(int Index) const
{
    return m_ctx.networks.at(Index);
}

ChatCore::NetState& ChatCore::makeState(int Index)
{
    if (Index >= int(m_nets.size()))
        m_nets.resize(size_t(Index) + 1);
    auto& slot = m_nets[size_t(Index)];
    if (!slot) {
        slot = std::make_unique<NetState>();
        slot->conn = std::make_unique<IrcConnection>(Index);
        if (m_paceMs >= 0)
            slot->conn->setPaceMs(m_paceMs);
        IrcConnection* conn = slot->conn.get();
        connect(conn, &IrcConnection::connected, this, [this, Index] { onConnected(Index); });
        connect(conn, &IrcConnection::closed, this, [this, Index] { onClosed(Index); });
        connect(conn, &IrcConnection::failed, this,
                [this, Index](int error, const QString& text) { onFailed(Index, error, text); });
        connect(conn, &IrcConnection::dataArrived, this, [this, Index](const QByteArray& d) { ChatExecute(Index, d); });
        connect(conn, &IrcConnection::lineSent, this, [this, Index](const QString& line) { traceSent(m_sink, Index, line); });
    }
    return *slot;
}

const ChatCore::NetState* ChatCore::stateIf(int Index) const
{
    return Index >= 0 && Index < int(m_nets.size()) ? m_nets[size_t(Index)].get() : nullptr;
}

QString& ChatCore::currentNick(int Index)
{
    while (m_ctx.CurrentNicks.size() <= Index)
        m_ctx.CurrentNicks.append(QString());
    return m_ctx.CurrentNicks[Index];
}

void ChatCore::setPaceMs(int ms)
{
    m_paceMs = ms;
    for (auto& s : m_nets)
        if (s)
            s->conn->setPaceMs(ms);
}

void ChatCore::ApplyNetworks()
{
    const int count = m_ctx.networks.size();
    while (m_ctx.CurrentNicks.size() < count)
        m_ctx.CurrentNicks.append(QString());
    while (m_ctx.AttemptServers.size() < count)
        m_ctx.AttemptServers.append(QString());
    while (m_ctx.AttemptPorts.size() < count)
        m_ctx.AttemptPorts.append(0);
    for (int i = 0; i < count; ++i) {
        state(i);
        if (i >= int(m_tickTimers.size())) {
            auto t = std::make_unique<QTimer>();
            t->setInterval(1000);
            QObject::connect(t.get(), &QTimer::timeout, this, [this, i] { ChatTimerTick(i); });
            if (m_timersRunning)
                t->start();
            m_tickTimers.push_back(std::move(t));
        }
        if (IrcNetwork* n = network(i))
            m_sink.networkState(i, n->connected());
        if (m_ctx.CurrentNicks.at(i).isEmpty())
            m_ctx.CurrentNicks[i] = m_ctx.reg.GetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey,
                                                          QStringLiteral("PlayerName"), QString());
    }
}

void ChatCore::setTimersRunning(bool on)
{
    m_timersRunning = on;
    for (auto& t : m_tickTimers) {
        if (on)
            t->start();
        else
            t->stop();
    }
}

void ChatCore::setHooks(ChatHooks hooks)
{
    m_hooks = std::move(hooks);
    fillMessageHooks();
}

ChatWindowModel* ChatCore::createWindow(ChatWindowModel::Kind kind, int Index, const QString& channel, bool shown)
{
    auto w = std::make_unique<ChatWindowModel>(kind, Index, channel, ++m_windowSerial);
    w->Tag = channel;
    w->setCaseMapping(state(Index).caseMapping);
    w->visible = shown;
    ChatWindowModel* raw = w.get();
    m_windows.push_back(std::move(w));
    m_sink.windowOpened(*raw, shown);
    return raw;
}

void ChatCore::closeWindow(ChatWindowModel* window)
{
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (it->get() != window)
            continue;
        if (window->isChannel() && window->Joined)
            SendData(window->Index, partLine(window->Channel));
        for (auto& s : m_nets) {
            if (!s)
                continue;
            if (s->serverWindow == window)
                s->serverWindow = nullptr;
            if (s->target == window)
                s->target = s->serverWindow;
            if (s->lastRouted == window)
                s->lastRouted = nullptr;
        }
        std::unique_ptr<ChatWindowModel> gone = std::move(*it);
        m_windows.erase(it);
        m_sink.windowClosed(*gone);
        return;
    }
}

ChatWindowModel* ChatCore::serverWindow(int Index) const
{
    const NetState* s = stateIf(Index);
    return s ? s->serverWindow : nullptr;
}

ChatWindowModel* ChatCore::targetWindow(int Index) const
{
    const NetState* s = stateIf(Index);
    return s ? s->target : nullptr;
}

ChatWindowModel* ChatCore::findWindow(int Index, const QString& channel) const
{
    for (const auto& w : m_windows)
        if (w->Index == Index && w->Channel == channel)
            return w.get();
    return nullptr;
}

int ChatCore::NickRetryCount(int Index) const
{
    const NetState* s = stateIf(Index);
    return s ? s->NickRetryCount : 0;
}

bool ChatCore::MotdDone(int Index) const
{
    const NetState* s = stateIf(Index);
    return s && s->MotdDone;
}

QStringList ChatCore::chanModeGroups(int Index) const
{
    const NetState* s = stateIf(Index);
    QStringList groups = s ? s->chanModeGroups : QStringList();
    if (groups.isEmpty())
        groups = {QStringLiteral("b"), QStringLiteral("k"), QStringLiteral("l"), QStringLiteral("imnpst")};
    while (groups.size() < 4)
        groups.append(QString());
    return groups;
}

const MemberPrefixes& ChatCore::memberPrefixes(int Index) const
{
    static const MemberPrefixes defaults;
    const NetState* s = stateIf(Index);
    return s ? s->prefixes : defaults;
}

CaseMapping ChatCore::caseMapping(int Index) const
{
    const NetState* s = stateIf(Index);
    return s ? s->caseMapping : CaseMapping::Rfc1459;
}

void ChatCore::setCaseMapping(int Index, CaseMapping mapping)
{
    NetState& s = state(Index);
    if (s.caseMapping == mapping)
        return;
    s.caseMapping = mapping;
    for (const auto& w : m_windows)
        if (w->Index == Index)
            w->setCaseMapping(mapping);
}

void ChatCore::show(ChatWindowModel* window, const QString& text, int type, bool topic)
{
    if (!window)
        return;
    if (topic)
        window->Topic = text;
    m_sink.addText(*window, text, type, topic);
}

void ChatCore::showServer(int Index, const QString& text, int type)
{
    LoadServerMessages(Index);
    show(serverWindow(Index), text, type);
}

void ChatCore::flushNickLists()
{
    for (const auto& w : m_windows) {
        if (w->nicksDirty) {
            w->nicksDirty = false;
            m_sink.nickListChanged(*w);
        }
    }
}

void ChatCore::setNetworkCheck(int Index, bool on)
{
    m_sink.networkState(Index, on);
}

void ChatCore::LoadServerMessages(int Index)
{
    NetState& s = state(Index);
    if (s.serverWindow)
        return;
    s.serverWindow = createWindow(ChatWindowModel::Kind::Query, Index, ChatWindowModel::kServerMessages, true);
}

bool ChatCore::IsChatConnected(int Index) const
{
    if (m_sendSeam)
        return network(Index) != nullptr;
    const NetState* s = stateIf(Index);
    return s && s->conn->isConnected();
}

bool ChatCore::AnyNetworkConnected() const
{
    for (int i = 0; i < m_ctx.networks.size(); ++i)
        if (IrcNetwork* n = network(i); n && n->connected())
            return true;
    return false;
}

IrcConnection* ChatCore::connection(int Index) const
{
    const NetState* s = stateIf(Index);
    return s ? s->conn.get() : nullptr;
}

void ChatCore::SendData(int Index, const QString& TextMsg, LineEncoding encoding)
{
    if (Index < 0)
        return;
    if (m_sendSeam) {
        if (TextMsg.isEmpty())
            return;
        for (QString piece : TextMsg.split(QStringLiteral("\r\n"))) {
            piece.remove(QLatin1Char('\r'));
            piece.remove(QLatin1Char('\n'));
            piece.remove(QChar(0));
            if (encoding == LineEncoding::Cp1252)
                piece = platform::Cp1252::decode(IrcText::encode(piece, encoding));
            m_sendSeam(Index, piece);
            traceSent(m_sink, Index, piece);
        }
        return;
    }
    state(Index).conn->sendPaced(TextMsg, encoding);
}

void ChatCore::handOverLink(const QString& link)
{
    m_sink.linkReceived(link);
}

QString ChatCore::UnixTimeToDate(qint64 seconds) const
{
    return chat::UnixTimeToDate(qint32(seconds), LocalTimeOffset(QDateTime::fromSecsSinceEpoch(m_now())));
}

void ChatCore::shutdown(std::function<void()> done)
{
    for (int i = 0; i < int(m_nets.size()); ++i) {
        IrcNetwork* net = network(i);
        if (!net || !m_nets[size_t(i)])
            continue;
        // Online: quit; attempting: cancel. A socket still registering has nothing to quit, and a
        // click would start a new attempt, so it is closed here.
        if ((net->connected() && IsChatConnected(i)) || net->IRCConnecting)
            fileConnectNetwork_Click(i);
        else if (IsChatConnected(i))
            m_nets[size_t(i)]->conn->closeLocal();
    }
    auto finish = [this, done = std::move(done)] {
        for (auto& s : m_nets)
            if (s)
                s->conn->closeLocal();
        SaveIgnoreList(m_ctx.data, m_ctx.ignoreList);
        m_ctx.networks.saveAndClear(m_ctx.data);
        if (done)
            done();
    };
    auto waited = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [this, waited, poll, finish] {
        bool open = false;
        for (int i = 0; i < int(m_nets.size()); ++i)
            open = open || IsChatConnected(i);
        if (!open || *waited >= kShutdownWaitMs) {
            auto last = finish;
            *poll = nullptr; // breaks the self-reference; nothing captured is used after this
            last();
            return;
        }
        *waited += 50;
        QTimer::singleShot(50, this, [poll] {
            if (*poll)
                (*poll)();
        });
    };
    (*poll)();
}

} // namespace tavik::chat
