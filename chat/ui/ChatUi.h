#pragma once

#include "foundation/ErrInfo.h"
#include "foundation/winhelpers/ShellOpen.h"

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavik::platform {
class Prompts;
}
namespace tavik::foundation {
class Texts;
}

namespace tavik::chat {

// What the chat theme lends the chat program's windows. Until the chat theme is in force a
// window keeps its look and buttons use the toolkit's font.
struct ChatThemeHooks {
    std::function<void(QWidget*)> applyChatTheme;
    std::function<QFont()> buttonFont;

    void apply(QWidget* window) const
    {
        if (applyChatTheme)
            applyChatTheme(window);
    }
    QFont font() const { return buttonFont ? buttonFont() : QFont(); }
};

// What the nick-list menu's items hand to other parts, each with the network index and the nick.
// An item whose hook is empty is disabled.
struct NickMenuHooks {
    std::function<void(int net, const QString& nick)> gameInvite;     // "Invite to Selected Server"
    std::function<void(int net, const QString& nick)> gameAllowAdmin; // "Allow Admin"
    std::function<void(int net, const QString& nick)> versionAsked;   // the next VERSION answer shows
    std::function<void(int net, const QString& nick)> dccSend;        // a file offer
    std::function<void(int net, const QString& nick)> dccChat;        // a DCC chat
    // An invitation to a game server is pending (unset: none); "Game" hides meanwhile.
    std::function<bool()> invitePending;
};

// The chat program's boxes and the services that go with them, one object per program (no
// globals): message and input boxes, the count of open boxes, the error report and the shell.
//
// Every box has two forms. ShowMessageBox and ShowInputBox wait for the answer in a nested event
// loop, so IRC traffic, timers and other windows go on meanwhile; they are only for handlers the
// user started (a menu, a button, a key), and callers must expect the program's state to have
// changed when they return (hold QPointers, check again). askMessageBox and askInput return at
// once and hand the answer to a callback: everything a peer or a timer starts uses them.
//
// Mode 1 shows the toolkit's own modal boxes (a caller inside a modal window passes it); any
// other mode the themed non-modal windows frmQuestion and frmInputBox. Answers from outside come
// first: a waiting answer of the prompts (the automation socket's, then the script's) answers a
// box without a window, and a box that is open takes the socket's answer given to the oldest
// open question.
class ChatUi {
public:
    ChatUi(platform::Prompts& prompts, const foundation::Texts& texts, foundation::WinTools::StartDetached start);
    ChatUi(const ChatUi&) = delete;
    ChatUi& operator=(const ChatUi&) = delete;

    ChatThemeHooks theme;
    NickMenuHooks nickMenu;

    // The channel options dialog: its part sets the opener and calls channelOptionsClosed when
    // the dialog goes. While one is open (ChannelOptionsOpen) the next request waits for it.
    std::function<void(int net, const QString& channel)> openChannelOptions;
    bool ChannelOptionsOpen = false;
    // Runs then once no channel options dialog is open (at once when none is).
    void whenChannelOptionsClosed(std::function<void()> then);
    void channelOptionsClosed();

    platform::Prompts& prompts() const { return m_prompts; }
    // The window that owns the modal boxes of mode 1 (none: the active window).
    void setOwner(QWidget* owner) { m_owner = owner; }

    // Answer codes 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No (see BoxButtons.h).
    int ShowMessageBox(const QString& question, int buttons, const QString& title = {}, int mode = 0);
    // The typed text, "" when cancelled. position: the window's top left in twips.
    QString ShowInputBox(const QString& question, const QString& title = {}, const QString& defaultAnswer = {},
                         std::optional<QPoint> position = std::nullopt, int mode = 0);

    void askMessageBox(const QString& question, int buttons, const QString& title, int mode,
                       std::function<void(int answer)> answer);
    void askInput(const QString& question, const QString& title, const QString& defaultAnswer, int mode,
                  std::function<void(const QString& answer)> answer);

    // True while two or more themed boxes are open.
    bool SeveralBoxesOpen() const { return m_openBoxes >= 2; }
    int openBoxes() const { return m_openBoxes; }

    // The text with the failure's details (ErrorReporter::Compose), shown in a message box of set
    // 48. Nothing is logged.
    void ReportChatError(const QString& text, const foundation::ErrInfo& error = {});
    // Opens a file or address the way the desktop does; a failure shows text 8094 through
    // ReportChatError unless showError is false.
    bool ShellOpen(const QString& target, const QString& parameters, const QString& folder, bool showError = true);

    // Kept by the themed boxes while they exist.
    void boxOpened() { ++m_openBoxes; }
    void boxClosed() { --m_openBoxes; }

private:
    std::optional<int> scriptedMessage(const QString& question, int buttons);
    std::optional<QString> scriptedInput(const QString& question);
    QWidget* owner() const;

    platform::Prompts& m_prompts;
    foundation::WinTools::ShellOpener m_shell;
    QPointer<QWidget> m_owner;
    int m_openBoxes = 0;
    std::vector<std::function<void()>> m_afterOptions;
};

} // namespace tavik::chat
