#include "apps/Tavik/ProgramAutomation.h"

#include "apps/Tavik/ProgramWindows.h"
#include "lookfeel/automation/ThemeOpeners.h"
#include "platform/Automation.h"

namespace tavik::app {

ProgramAutomation::ProgramAutomation(platform::Automation& automation, ProgramWindows& windows)
{
    m_ui.setFrontWindow([&windows] { return windows.frontWindow(); });
    m_ui.setThemeHooks([&windows](const QString& path) { return windows.loadThemeFile(path); },
                       [&windows] { return windows.themeJson(); });
    lookfeel::registerKitOpeners(m_ui, windows.kit());
    lookfeel::registerThemeOpeners(m_ui, windows.themeWindows());
    lookfeel::registerWindowCommands(automation, m_ui);
}

} // namespace tavik::app
