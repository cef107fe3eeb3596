/*
 * Runs the periodic work of the channel windows from one timer. Each tick lists the channels,
 * finds each one again and gives it to tickChannel, which handles a requested server check and
 * then the advert clock. AskForServers links two ticks: an advert that carried no server sets it,
 * and the next tick clears it and may run the check. The work itself is done by duties looked up
 * in NetworkTimer.
 */
#include "chat/core/ChannelTicker.h"

#include "chat/ChatContext.h"
#include "chat/channel/AdvertClock.h"
#include "chat/core/ChatLink.h"
#include "chat/core/ChatState.h"
#include "chat/core/ChatWindows.h"
#include "chat/core/NetworkTimer.h"

namespace tavik::chat {

ChannelTicker::ChannelTicker(ChatState& state, ChatWindows& windows, ChatLink& link, NetworkTimer& timer)
    : m_state(state)
    , m_windows(windows)
    , m_link(link)
    , m_timer(timer)
{
    m_tick.setInterval(1000);
    // The timer is also the connection's context object, so the connection ends with it and the
    // captured this is not used after the ticker is gone.
    QObject::connect(&m_tick, &QTimer::timeout, &m_tick, [this] { tick(); });
    m_tick.start();
}

void ChannelTicker::setRunning(bool on)
{
    if (on)
        m_tick.start();
    else
        m_tick.stop();
}

void ChannelTicker::tick()
{
    // A duty may make or close windows: the channels are found again one by one.
    std::vector<std::pair<int, QString>> channels;
    for (const auto& w : m_windows.all())
        if (w->isChannel())
            channels.emplace_back(w->Index, w->Channel);
    for (const auto& [index, channel] : channels) {
        ChatWindowModel* w = m_windows.find(index, channel);
        if (w && w->isChannel())
            tickChannel(*w);
    }
}

void ChannelTicker::tickChannel(ChatWindowModel& window)
{
    const int index = window.Index;
    // A copy, because the advertise duty may close the window and the name is needed afterwards to
    // look it up.
    const QString channel = window.Channel;
    const bool connected = m_link.IsChatConnected(index);
    if (window.AskForServers) {
        // Cleared before the connection is considered, so a request that meets an offline network
        // is dropped and not kept for later.
        window.AskForServers = false;
        if (connected) {
            if (const NetworkTimer::ChannelDuty check = m_timer.channelDuty(NetworkTimer::PublicServerCheck)) {
                m_windows.show(&window, QStringLiteral("*** Checking for Public Servers - ") + channel, 19);
                check(index, channel);
            }
        }
    }
    const ChatSettings& settings = m_state.ctx.settings;
    // The clock runs offline too: a tick that falls due then restarts the count without an advert.
    if (!AdvertClock::tick(window.AdvertTicks, window.FirstNotice, settings.NoticeEnabled, settings.NoticeInterval))
        return;
    bool serverWentIn = false;
    if (window.Advertize && connected)
        if (const NetworkTimer::ChannelDuty advertise = m_timer.channelDuty(NetworkTimer::Advertise))
            serverWentIn = advertise(index, channel);
    // The duty may have closed the window.
    ChatWindowModel* still = m_windows.find(index, channel);
    // The address is compared before window is touched, so a closed or replaced window is left
    // alone. serverWentIn is also false when no advert ran, and the check is then asked for as
    // well.
    if (still == &window && settings.QueryServers && !serverWentIn)
        window.AskForServers = true;
}

} // namespace tavik::chat
