/*
 * Collects changed channels in a set and redraws them together when one single-shot timer fires,
 * so repeated changes between two passes cost one redraw. changed() fills the set and flush()
 * empties it; forget() drops a closing channel, as the set holds raw pointers.
 */
#include "chat/ui/main/NickListRefresh.h"

#include "chat/ui/ChannelWindow.h"
#include "chat/ui/main/ChatArea.h"

#include "foundation/Check.h"

namespace tavik::chat {

NickListRefresh::NickListRefresh(ChatArea& area, std::function<void(ChatWindowModel&)> shown)
    : m_area(area)
    , m_shown(std::move(shown))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { flush(); });
}

void NickListRefresh::changed(ChatWindowModel& channel)
{
    m_changed.insert(&channel);
    if (m_timer.isActive())
        return;
    // Time since the last pass counts: 150 ms after it the wait is 50 ms, after 200 ms or before
    // any pass 0.
    const qint64 since = m_sinceFlush.isValid() ? m_sinceFlush.elapsed() : kSpacingMs;
    m_timer.start(int(std::max<qint64>(0, kSpacingMs - since)));
}

void NickListRefresh::forget(ChatWindowModel& channel)
{
    m_changed.remove(&channel);
}

void NickListRefresh::flush()
{
    m_sinceFlush.start();
    // Only channels whose windows are still open: a closed one was forgotten.
    for (ChatWindowModel* channel : std::exchange(m_changed, {}))
        if (auto* w = qobject_cast<ChannelWindow*>(m_area.chatWindow(channel))) {
            w->setNicks(channel->nickList());
            TAVIK_CHECK(m_shown, continue);
            m_shown(*channel);
        }
}

} // namespace tavik::chat
