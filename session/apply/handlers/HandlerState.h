#pragma once

#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::session::view {
class TablePrompts;
}

namespace tavik::session::apply {

class TableCore;

// What the command handlers keep between messages on one machine, and the program's hooks
// they call. Lives in the table core.
struct HandlerState {
    // Questions to the local user; none: every question is declined.
    view::TablePrompts* prompts = nullptr;
    // Table setting: cards get a log line when tapped, counted or labelled.
    bool ShowTappedMessage = true;
    // Saves the game when the automatic saving is on (saved games); none: nothing.
    std::function<void()> AutoSaveGame;

    // Seat hand-overs asked for and not answered yet: (seat offered, seat asked).
    QSet<QPair<qint16, qint16>> pendingControlRequests;

    // Local actions that answers produced while a message was being dispatched; they run once
    // the outermost dispatch has ended, so a question's answer never overtakes the question.
    QStringList deferred;
    int dispatchDepth = 0;
};

// Hands a local action to the dispatcher now, or after the dispatch under way when there is one.
void postLocalAction(TableCore& core, const QString& message);

// Marks one dispatch; the outermost one runs the deferred local actions when it ends.
class DispatchScope {
public:
    explicit DispatchScope(TableCore& core);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    TableCore& core_;
};

} // namespace tavik::session::apply
