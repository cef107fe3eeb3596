#pragma once

#include "chat/logs/ChatLog.h"
#include "chat/render/LineRender.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <deque>

#include <functional>
#include <memory>

class QTextEdit;
class QVBoxLayout;

namespace tavik::chat {

class ChatLanguageTexts;
class ChatSettings;
class ChatWindow;

// What a chat window needs of the main window: which child is active, and the look of the
// unread marker (the "Look" icon and a highlighted tab, or the main icon and a plain tab).
// The main window implements it; tests fake it.
class ChatWindowHost {
public:
    virtual ~ChatWindowHost() = default;
    virtual bool isActiveChild(const ChatWindow& window) const = 0;
    virtual void showUnread(ChatWindow& window, bool unread) = 0;
};

// Opens a link of the chat text (already checked by openableLink).
using LinkOpener = std::function<void(const QUrl& url)>;
// The desktop's URL handler.
LinkOpener desktopLinkOpener();

// What every chat window of one program shares.
struct ChatWindowContext {
    const ChatTheme& theme;
    const IrcColorTable& colors;
    const ChatSettings& settings;
    const platform::DataFolder& data;
    ChatWindowHost* host = nullptr;
    const ChatLanguageTexts* texts = nullptr; // language-neutral lines
    LinkOpener openLink;
    std::function<QTime()> now; // the time of stamps (default: the local time)
};

// The members the channel, query, server-messages, channel-list and DCC chat windows share: the
// network index, Channel (also the Tag and caption), AddText, the log, the unread marker and the
// message box txtIncoming. The window kinds differ in a few steps of AddText, which are virtual;
// this base behaves as the query window.
class ChatWindow : public QWidget {
    Q_OBJECT
public:
    ChatWindow(ChatWindowContext& context, ChatLog::Kind logKind, QWidget* parent = nullptr);
    ~ChatWindow() override;

    qint16 Index = 0;
    QString Tag;
    const QString& Channel() const { return m_channel; }
    // Sets the Tag and the caption too.
    virtual void setChannel(const QString& channel);

    // Renders one line (IRC codes, stamps, links) into the message box, or into the topic box of a
    // window that has one when topic is true (other windows ignore the flag). The line is logged
    // with its codes when WriteLog is on.
    void AddText(const QString& textmsg, bool topic = false, int type = 0, bool skipBlink = false);
    // The batched way for a flood of lines: the line is logged (written with its batch) and
    // marks the window unread at once, and is rendered with the other queued lines by
    // flushPending, in one layout. Queued lines past the scrollback bound are dropped unrendered,
    // as the bound would trim them anyway.
    void queueText(const QString& textmsg, int type);
    // Renders queued lines until the deadline passes; true when none is left. The view follows
    // the end when it was at the end, else it keeps its place.
    bool flushPending(const QDeadlineTimer& deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool hasPending() const { return !m_pending.empty(); }

    // Re-lays the window out (the main window calls it when it is resized).
    virtual void Resize();

    // The unread marker: set by a line that arrives while the window is not active; a tick of the
    // one-second timer toggles BlinkPhase (" Look!" in the caption and the highlighted tab while
    // off); focus or activation clears it.
    bool Blink = false;
    bool BlinkPhase = false;
    void blinkTick();
    void clearMarker();

    bool HideNotices = false;
    // The topics shown, as received (with their IRC codes).
    QStringList Topics;

    QTextEdit* txtIncoming = nullptr;
    ChatLog* log();

protected:
    struct TrimLimits {
        int above;
        int drop;
    };
    virtual TrimLimits trimLimits() const;
    virtual bool raisesMarker(bool skipBlink) const;
    virtual bool handlesNeutralLines() const { return false; }
    virtual bool hidesType(int type) const;
    virtual QTextEdit* topicBox() const { return nullptr; }
    virtual bool isChannelList() const;
    // Step 10: the window's own status after a line.
    virtual void afterLine() {}

    // Double-clicks on this box open its links.
    void watchLinks(QTextEdit* box);
    QVBoxLayout* layout() const { return m_layout; }

    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct Pending {
        QString text;
        int type = 0;
        QTime at;
    };
    void acceptLine(bool skipBlink);
    void renderLine(const QString& textmsg, bool topic, int type, QTime at);
    void insertRuns(QTextEdit* box, const std::vector<ChatRun>& runs);
    void trim();
    // The lines of the message box beyond the scrollback bound go, oldest first.
    void trimLines();
    int scrollbackLines() const;
    QTime now() const;
    void openLinkAt(QTextEdit* box, const QPoint& pos);
    QString captionWithoutLook() const;

    ChatWindowContext& m_context;
    ChatLog::Kind m_logKind;
    QString m_channel;
    QVBoxLayout* m_layout = nullptr;
    std::unique_ptr<ChatLog> m_log;
    QTimer m_chatTimer;
    std::deque<Pending> m_pending;
    bool m_batching = false;
    double m_lineNs = 50'000; // what rendering a queued line cost lately, layout included
};

} // namespace tavik::chat
