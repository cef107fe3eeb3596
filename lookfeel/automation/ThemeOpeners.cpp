/*
 * Puts two entries into the automation's opener table, through which a test brings up the sound
 * window and the theme editor by name. Both lambdas hold references to the arguments, so these
 * must outlive the registered openers.
 */
#include "lookfeel/automation/ThemeOpeners.h"

#include "lookfeel/automation/WindowCommands.h"
#include "lookfeel/windows/SoundsWindow.h"
#include "lookfeel/windows/ThemeEditor.h"
#include "lookfeel/windows/ThemeWindows.h"

#include <QJsonObject>

#include <memory>

namespace tavik::lookfeel {

void registerThemeOpeners(UiAutomation& ui, ThemeWindows& windows)
{
    ui.registerOpener(QStringLiteral("frmSounds"), [&windows](const QStringList&) {
        SoundsWindow& sounds = windows.sounds();
        sounds.show(); // the showing fills it from the theme in force
        sounds.raise();
        return QJsonObject{{QStringLiteral("opened"), sounds.objectName()}};
    });
    // setHost gets a bare pointer; the copy of the shared pointer in the lambda keeps the host
    // alive as long as the opener is registered.
    auto host = std::make_shared<NullThemeEditorHost>();
    ui.registerOpener(QStringLiteral("frmTheme"), [&ui, &windows, host](const QStringList&) {
        ThemeEditor& editor = windows.editor(ui.frontWindow());
        editor.setHost(host.get());
        editor.centreOnOwner();
        editor.show();
        editor.raise();
        return QJsonObject{{QStringLiteral("opened"), editor.objectName()}};
    });
}

} // namespace tavik::lookfeel
