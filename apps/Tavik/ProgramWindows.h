#pragma once

#include "foundation/ScreenScale.h"
#include "foundation/TableServices.h"
#include "foundation/startup/Startup.h"
#include "lookfeel/KitServices.h"
#include "lookfeel/color/PickColor.h"
#include "lookfeel/windows/ThemeWindows.h"
#include "lookfeel/theme/ThemeSettings.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tavik::table {
class TableProgram;
class TableWindow;
namespace core {
struct ViewRelay;
}
} // namespace tavik::table
namespace tavik::session::assembly {
class SessionAssembly;
}
namespace tavik::deckeditor {
class DeckEditorHost;
}
namespace tavik::foundation {
class LanguageTexts;
class Pictures;
}
namespace tavik::lookfeel {
class WavePlayer;
}

namespace tavik::app {

class ProgramDealerTable;

// The windows of Tavik as start-up sees them: the screen, the theme, the splash, the deck editor
// and the table window. The program ends when the table window closes, or when the deck editor
// closes while the table window was never started. It owns the theme in force and the services
// of the kit's shared windows.
class ProgramWindows final : public foundation::Startup::StartupWindows {
public:
    ProgramWindows(foundation::AppContext& context, foundation::db::Database& database,
                   const foundation::AppSettings& settings);
    ~ProgramWindows() override;

    QSize screenPixels() const override;
    QSize twipsPerPixel() const override;
    // Loads the theme file into the theme in force (failures ignored); the sounds switch and the
    // blank card follow it.
    void loadTheme(const QString& themePath) override;
    void showSplash(const QString& version, const QString& language, const QString& playerName) override;
    void processEvents() override;
    void showDeckEditor() override;
    foundation::TableServices& showTableWindow() override;

    // The program's deck editor: shown by start-up for "-DE" and by the table; each showing
    // registers and themes it; closing it ends the program when the table window never started.
    void setDeckEditor(deckeditor::DeckEditorHost* host);
    deckeditor::DeckEditorHost* deckEditor() const { return m_deckEditor; }
    // The game session the table window shows, built at start-up with the relay as its view; the
    // table window takes the relay over once it exists.
    void setSession(session::assembly::SessionAssembly* session, table::core::ViewRelay* relay,
                    foundation::ScreenScale* screen);
    // The program's side of the table window, which it is built with.
    void setTableProgram(table::TableProgram* program) { m_tableProgram = program; }
    // The dealer's side of the table window, placed once the window is bound and detached
    // before it goes.
    void setDealerTable(ProgramDealerTable* dealer) { m_dealerTable = dealer; }
    ProgramDealerTable* dealerTable() const { return m_dealerTable; }
    // The table window once it has started; null before.
    table::TableWindow* tableWindow() const { return m_table; }
    // The table window goes (the program ends): the session shows no window from now on.
    void closeTableWindow();
    session::assembly::SessionAssembly* session() const { return m_session; }
    void closeSplash();
    // The window a user would close now: the active one, else the last main window shown.
    QWidget* frontWindow() const;

    lookfeel::ThemeSettings& theme() { return m_theme; }
    lookfeel::KitServices& kit() { return m_kit; }
    // The colour chooser's owner and custom colours ("CustomColors" of Tavik's settings).
    lookfeel::ColorChooserContext& colors() { return m_colors; }
    // The sound-set dialog and the theme editor (showThemeEditor), kept until the program ends.
    lookfeel::ThemeWindows& themeWindows() { return m_themeWindows; }
    // The theme in force on one window, and on every window of the program.
    void applyTheme(QWidget* window);
    void applyThemeToAll();
    // A theme file chosen as the theme editor's Load does: themes on (also in the settings), the
    // file becomes the theme path for this run, then every window takes it. False when there
    // is no such file.
    bool loadThemeFile(const QString& path);
    // The theme in force, for the automation socket (roles as [r, g, b]).
    QJsonObject themeJson() const;

    // Random card backs draw from the program's generator.
    void setRandom(std::function<int(int)> randomNumber) { m_random = std::move(randomNumber); }
    // Objects that follow the theme: the sounds switch and the blank card.
    void setThemeFollowers(lookfeel::WavePlayer* sounds, foundation::Pictures* pictures);
    // The language texts that render the table log's numbered texts.
    void setLanguage(foundation::LanguageTexts* language) { m_language = language; }
    // Start-up's settings as the options dialog changes them.
    void setAppSettings(foundation::AppSettings* settings) { m_appSettings = settings; }

private:
    void themeChanged();
    void addOptionsEntry();
    // The GAME menu's entries the program serves: about, theme editor, saved games.
    void addGameMenuEntries();
    // The table window made for the session and its screen, bound to the session.
    table::TableWindow* makeTableWindow();
    void bindTableWindow();

    foundation::AppContext& m_context;
    foundation::db::Database& m_database;
    const foundation::AppSettings& m_settings;
    lookfeel::ThemeSettings m_theme;
    lookfeel::KitServices m_kit;
    lookfeel::ColorChooserContext m_colors;
    lookfeel::ThemeWindows m_themeWindows;
    std::function<int(int)> m_random;
    lookfeel::WavePlayer* m_sounds = nullptr;
    foundation::LanguageTexts* m_language = nullptr;
    foundation::AppSettings* m_appSettings = nullptr;
    foundation::Pictures* m_pictures = nullptr;
    QString m_playerName;
    QPointer<QWidget> m_splash;
    QList<QPointer<QWidget>> m_windows;
    table::TableWindow* m_table = nullptr;
    session::assembly::SessionAssembly* m_session = nullptr;
    table::core::ViewRelay* m_relay = nullptr;
    foundation::ScreenScale* m_screen = nullptr;
    foundation::ScreenScale m_ownScreen; // without a session's screen
    deckeditor::DeckEditorHost* m_deckEditor = nullptr;
    table::TableProgram* m_tableProgram = nullptr;
    ProgramDealerTable* m_dealerTable = nullptr;
    // The table services without a session: no local seat, every message logged and dropped.
    foundation::NullTableServices m_noSession;
};

} // namespace tavik::app
