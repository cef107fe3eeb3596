#pragma once

#include "lookfeel/automation/WindowCommands.h"

#include <functional>

namespace tavik::platform {
class Automation;
}
namespace tavik::lookfeel {
struct KitServices;
}
namespace tavik::directory {
class DumpSubjects;
}

namespace tavik::chat {

class ChatCore;
class MainWindow;

// TavikChat's commands on its automation socket (a test interface): the kit's window commands
// (ui, view, grab, open, close, key, theme) with the alias chat:<net>:<Channel> for a chat
// window, and
//   connect NET            File, Connect of that network
//   send NET TEXT          SendData ("\001" and "\r\n" in TEXT are the control characters)
//   text NET WINDOW [--runs]  the plain lines of a chat window; --runs: its runs with colour and
//                          bold, italic, underline
//   nicks NET CHANNEL      a channel window's nick list: its rows (text, rank) in display order
//   asks                   the questions waiting for an answer
//   windows                the chat windows in creation order, with their participant counts
//   state                  the networks and the main window's state
//   dump SUBJECT           the directory's state of that subject as JSON (servers, transfers,
//                          xdcc, as their parts register them)
class ChatAutomation {
public:
    ChatAutomation(platform::Automation& automation, MainWindow& main, ChatCore& core, lookfeel::KitServices& kit,
                   const directory::DumpSubjects& dumps);
    lookfeel::UiAutomation& ui() { return m_ui; }
    // Further window aliases (such as dccfile:<id>), asked after chat:<net>:<Channel>.
    void setMoreWindows(std::function<QWidget*(const QString& name)> finder) { m_moreWindows = std::move(finder); }

private:
    lookfeel::UiAutomation m_ui;
    std::function<QWidget*(const QString& name)> m_moreWindows;
};

} // namespace tavik::chat
