/*
 * Passes the chat core's events on to the widgets, in most cases with a single call to the chat
 * area or to a part of the main window. Nick list changes take a detour through a refresh helper,
 * which calls back so the status bar can follow the active channel. Questions are the one thing
 * with state here: each is listed while its box is open and taken off before its answer goes back
 * to the core.
 */
#include "chat/ui/main/MainChatSink.h"

#include "chat/ui/ChannelWindow.h"
#include "chat/ui/ChatUi.h"
#include "chat/ui/main/ChatArea.h"
#include "chat/ui/main/MainWindow.h"
#include "chat/util/BoxButtons.h"

#include <QPointer>

namespace tavik::chat {

MainChatSink::MainChatSink(MainWindow& main, ChatArea& area, ChatUi& ui)
    : m_main(main)
    , m_area(area)
    , m_ui(ui)
    , m_nickRefresh(area, [this](ChatWindowModel& channel) {
        // The status bar counts the active channel's users.
        if (m_area.modelOf(m_area.activeChatWindow()) == &channel)
            m_main.showActivatedServer();
    })
{
}

void MainChatSink::windowOpened(ChatWindowModel& window, bool shown)
{
    m_area.open(window, shown);
}

void MainChatSink::windowShown(ChatWindowModel& window)
{
    m_area.setShown(window, true);
}

void MainChatSink::windowHidden(ChatWindowModel& window)
{
    m_area.setShown(window, false);
}

void MainChatSink::windowRestored(ChatWindowModel& window)
{
    m_area.restore(window);
}

void MainChatSink::captionChanged(ChatWindowModel& window)
{
    m_area.captionChanged(window);
}

void MainChatSink::addText(ChatWindowModel& window, const QString& text, int type, bool topic)
{
    m_area.addText(window, text, type, topic);
}

void MainChatSink::nickListChanged(ChatWindowModel& window)
{
    m_nickRefresh.changed(window);
}

void MainChatSink::networkState(int index, bool checked)
{
    m_main.menus().setNetworkChecked(index, checked);
}

ChatWindowModel* MainChatSink::activeWindow()
{
    // The core's interface asks for a model it may change, so the const of the looked-up pointer
    // is cast away.
    return const_cast<ChatWindowModel*>(m_area.modelOf(m_area.activeChatWindow()));
}

void MainChatSink::ask(const ChatAsk& question, std::function<void(bool, const QString&)> answer)
{
    // Entries are found by id and not by position: with questions 1 and 2 open, answering 2 first
    // removes the right one.
    const int id = m_nextAsk++;
    m_asks.append(OpenAsk{id, question.title, question.text});
    QPointer<QWidget> alive(&m_main);
    // Both branches run this before the answer, so a handler that asks again or reads openAsks()
    // no longer finds its own question. If the main window is gone, the list is left alone but the
    // answer still goes out.
    const auto done = [this, alive, id] {
        if (!alive)
            return;
        for (qsizetype i = 0; i < m_asks.size(); ++i) {
            if (m_asks[i].id == id) {
                m_asks.removeAt(i);
                break;
            }
        }
    };
    if (question.kind == ChatAsk::Kind::YesNo) {
        m_ui.askMessageBox(question.text, 4, question.title, 0, [done, answer](int code) {
            done();
            // Any code other than kBoxYes counts as a no, and the text is empty either way.
            answer(code == kBoxYes, QString());
        });
    } else {
        m_ui.askInput(question.text, question.title, QString(), 0, [done, answer](const QString& text) {
            done();
            // Empty input counts as not accepted.
            answer(!text.isEmpty(), text);
        });
    }
}

void MainChatSink::linkReceived(const QString& link)
{
    m_main.MDIForm_LinkExecute(link);
}

void MainChatSink::lineSent(int, const QString&) {}

void MainChatSink::windowClosed(ChatWindowModel& window)
{
    // The refresh helper drops the model before the area deals with the closing window.
    m_nickRefresh.forget(window);
    m_area.closed(window);
}

void MainChatSink::notify(int, const QString&, const QString& title, const QString& text)
{
    // The core has set the File menu's tag and Blink.
    m_main.hooks().runAlert(&m_main);
    m_main.tray().balloon(title, text);
}

void MainChatSink::statusPanel(int n, const QString& text, const QString& tooltip, const QString& pictureKey)
{
    m_main.statusPanels().setPanel(n, text, tooltip, pictureKey);
}

void MainChatSink::trayBlink(bool blinkPicture)
{
    m_main.tray().blink(blinkPicture, m_main.smallIcons().value(5));
}

void MainChatSink::echoActive(const QString& line)
{
    // Without an active chat window the line is dropped.
    if (ChatWindow* w = m_area.activeChatWindow())
        w->AddText(line);
}

} // namespace tavik::chat

