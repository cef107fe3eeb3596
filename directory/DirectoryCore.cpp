/*
 * Ties the directory to one chat core. The constructor puts the dispatcher on the core's CTCP hook
 * and registers the tick duties; the destructor takes them off again. Long replies leave through
 * the continue codec, whose last id is kept in the shared state, and the network tick clears the
 * buffers of closed connections.
 */
#include "directory/DirectoryCore.h"

#include "directory/DirectoryLog.h"

#include "chat/core/ChatCore.h"
#include "chat/irc/IrcText.h"
#include "chat/networks/IrcNetwork.h"

namespace tavik::directory {

namespace {

constexpr int kNetworkSteps[] = {chat::NetworkTimer::HiddenSenders, chat::NetworkTimer::CardRequests,
                                 chat::NetworkTimer::ServerInfo, chat::NetworkTimer::Invitation,
                                 chat::NetworkTimer::Refresh};
constexpr int kChannelSteps[] = {chat::NetworkTimer::PublicServerCheck, chat::NetworkTimer::Advertise};

} // namespace

// The files object is built before the dispatcher, which keeps a reference to it when no other
// handoff is given; the member order in the class must stay so.
DirectoryCore::DirectoryCore(chat::ChatCore& core, DirectoryState& state, DccHandoff* dcc)
    : m_core(core)
    , m_state(state)
    , m_files(core)
    , m_dispatcher(core, state, dcc ? *dcc : m_files)
{
    // The hooks are copied, changed in one place and set again, so those set by others stay.
    chat::ChatHooks hooks = core.hooks();
    hooks.ctcpProcess = [this](int index, const QString& text, const QString& nick, const QString& extra) {
        m_dispatcher.process(index, text, nick, extra);
    };
    core.setHooks(std::move(hooks));
    registerDuties();
    m_dumps.add(QStringLiteral("transfers"), [this] { return m_files.dump(); });
}

// The hook and the duties hold this, and the core lives on, so each must be emptied here or the
// next message or tick would call into a destroyed object. A new duty needs its line here too.
DirectoryCore::~DirectoryCore()
{
    chat::ChatHooks hooks = m_core.hooks();
    hooks.ctcpProcess = {};
    m_core.setHooks(std::move(hooks));
    chat::NetworkTimer& timer = m_core.timer();
    for (int step : kNetworkSteps)
        timer.registerNetworkDuty(step, {});
    for (int step : kChannelSteps)
        timer.registerChannelDuty(step, {});
    timer.registerXdccTotals({});
}

void DirectoryCore::registerDuties()
{
    chat::NetworkTimer& timer = m_core.timer();
    for (int step : kNetworkSteps)
        timer.registerNetworkDuty(step, [this, step](int index) { networkTick(step, index); });
    for (int step : kChannelSteps)
        timer.registerChannelDuty(
            step, [this, step](int index, const QString& channel) { return channelTick(step, index, channel); });
    // No transfers yet: nothing to count.
    timer.registerXdccTotals([] { return chat::XdccTotals{}; });
}

bool DirectoryCore::sendLong(int network, const QString& nick, const QString& payload)
{
    const chat::IrcNetwork* net = m_core.state().network(network);
    // A network that is not known gets 245 as its message length.
    const int messageLen = net ? net->MessageLen : 245;
    // The encoder must match the encoding given to SendData below, or the measured chunk lengths
    // would not be those that leave.
    const auto split = ContinueCodec::split(
        nick, payload, messageLen, m_core.state().now(), m_state.LastContinueId,
        [](const QString& line) { return chat::IrcText::encode(line, chat::LineEncoding::Cp1252); });
    if (!split) {
        qCWarning(lcDirectory).noquote() << QStringLiteral("network %1: %2").arg(network).arg(split.error().text);
        return false;
    }
    // A reply sent as one NOTICE has id 0 and must not overwrite the last id: after 1001, a reset
    // to 0 could let a later split in the same second use 1001 again.
    if (split->id != 0)
        m_state.LastContinueId = split->id;
    m_core.SendData(network, split->lines, chat::LineEncoding::Cp1252);
    return true;
}

void DirectoryCore::networkTick(int step, int network)
{
    // Every network's tick: a closed connection's unfinished long messages go.
    if (step == chat::NetworkTimer::HiddenSenders && m_state.ContinueBuffers && !m_core.IsChatConnected(network))
        m_state.ContinueBuffers->dropNetwork(network);
    // The server-list, card-request, invitation and refresh steps come with those parts.
}

bool DirectoryCore::channelTick(int step, int network, const QString& channel)
{
    // The public-server check and the advertising come with the server list: no server goes in.
    Q_UNUSED(step);
    Q_UNUSED(network);
    Q_UNUSED(channel);
    // Tells the timer that this step did nothing for the channel.
    return false;
}

} // namespace tavik::directory
