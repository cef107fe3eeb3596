#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

namespace tavik::chat {

class ChatArea;
class ChatWindowModel;

// Redraws channel nick lists at most every kSpacingMs: a flood of joins, parts and mode changes
// costs each channel a few redraws a second, not one per line. (A redraw shares the core's list,
// so the core's next change copies it once: that is what the spacing bounds.)
class NickListRefresh final : public QObject {
public:
    static constexpr int kSpacingMs = 200;

    // shown runs after each redraw with the channel redrawn.
    NickListRefresh(ChatArea& area, std::function<void(ChatWindowModel&)> shown);

    // The channel's list changed: its window redraws on the next pass.
    void changed(ChatWindowModel& channel);
    // The channel's window closed: nothing is redrawn for it.
    void forget(ChatWindowModel& channel);

private:
    void flush();

    ChatArea& m_area;
    std::function<void(ChatWindowModel&)> m_shown;
    QTimer m_timer;
    QElapsedTimer m_sinceFlush;
    QSet<ChatWindowModel*> m_changed;
};

} // namespace tavik::chat
