#pragma once

#include "lookfeel/automation/WindowCommands.h"

namespace tavik::platform {
class Automation;
}

namespace tavik::app {

class ProgramWindows;

// Tavik's window commands on its automation socket: ui, view, grab, open (the kit's shared
// windows), close, key and theme; the table's exec (a local action), dump and menu. Window code adds its own actions, aliases and openers to ui().
class ProgramAutomation {
public:
    ProgramAutomation(platform::Automation& automation, ProgramWindows& windows);
    lookfeel::UiAutomation& ui() { return m_ui; }

private:
    // exec, dump, menu and the table's view.
    void registerTableCommands(platform::Automation& automation, ProgramWindows& windows);

    lookfeel::UiAutomation m_ui;
};

} // namespace tavik::app
