#pragma once

#include "directory/ui/DccFileWindow.h"

#include <QList>
#include <QPointer>

namespace tavik::platform {
class Automation;
}
namespace tavik::lookfeel {
class UiAutomation;
}

namespace tavik::chat {

// The program's file-transfer windows: a receive window for every accepted offer, a send window
// for the nick-list menu's Send (it fills that hook of the ChatUi), and their automation:
//   dcc send NET NICK PATH   the menu's Send, PATH chosen, Send File pressed
//   window alias dccfile:<id> for ui, grab and close (id as "dump transfers" lists it)
class DccWindows {
public:
    DccWindows(ChatCore& core, directory::DccFiles& files, ChatUi& ui);
    // The windows still open go, and offers open no more windows.
    ~DccWindows();
    DccWindows(const DccWindows&) = delete;
    DccWindows& operator=(const DccWindows&) = delete;

    directory::DccFileWindow* openReceive(const directory::DccFiles::Accepted& offer);
    directory::DccFileWindow* openSend(int network, const QString& nick);
    // "dccfile:<id>": the window of that transfer, or none.
    QWidget* find(const QString& name) const;

    void registerCommands(platform::Automation& automation);

private:
    directory::DccFileWindow* shown(directory::DccFileWindow* window);

    directory::DccFileWindow::Context m_ctx;
    QList<QPointer<directory::DccFileWindow>> m_windows;
};

} // namespace tavik::chat
