#pragma once

#include "chat/shell/ChatPlacement.h"

#include <QSize>
#include <QString>

class QMainWindow;
class QWidget;

namespace tavik::chat {

class ChatContext;
class ChatWindow;
class ChatWindowModel;

// Where the main window and the chat windows were, under the chat settings key: saved when a
// window goes, put back when it comes.
class ChatPlacements {
public:
    explicit ChatPlacements(ChatContext& context);

    // The main window's outer rectangle and state; stored is the state the tray remembers.
    void saveMain(QMainWindow& main, ShowState state, ShowState stored);
    void restoreMain(QMainWindow& main);
    // A chat window's frame, named after the model it follows. closing: the program shuts
    // down, so a frame not hidden counts as shown.
    void saveChild(ChatWindow& window, const ChatWindowModel* model, bool closing);
    // innerTwips: the MDI area's size, the limit of a stored rectangle.
    void restoreChild(ChatWindow& window, const ChatWindowModel* model, QSize innerTwips);

private:
    QString name(const ChatWindow& window, const ChatWindowModel* model) const;
    void store(const QString& name, const PlacementSnapshot& snap);
    // The plan of the stored value, or none when it leaves the window where it is.
    PlacementPlan plan(const QString& name, QSize limitsTwips) const;

    ChatContext& m_ctx;
};

} // namespace tavik::chat
