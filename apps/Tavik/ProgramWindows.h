#pragma once

#include "foundation/startup/Startup.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace tavik::table {
class TableWindowPlaceholder;
}
namespace tavik::deckeditor {
class DeckEditorWindow;
}

namespace tavik::app {

// The windows of Tavik as start-up sees them: the screen, the theme, the splash, the deck editor
// and the table window. The program ends when the table window closes, or when the deck editor
// closes while the table window was never started.
class ProgramWindows final : public foundation::Startup::StartupWindows {
public:
    ProgramWindows(foundation::AppContext& context, foundation::db::Database& database,
                   const foundation::AppSettings& settings);
    ~ProgramWindows() override;

    QSize screenPixels() const override;
    QSize twipsPerPixel() const override;
    void loadTheme(const QString& themePath) override;
    void showSplash(const QString& version, const QString& language, const QString& playerName) override;
    void processEvents() override;
    void showDeckEditor() override;
    foundation::TableServices& showTableWindow() override;

    void closeSplash();
    // The window a user would close now: the active one, else the last main window shown.
    QWidget* frontWindow() const;

private:
    foundation::AppContext& m_context;
    foundation::db::Database& m_database;
    const foundation::AppSettings& m_settings;
    QPointer<QWidget> m_splash;
    QList<QPointer<QWidget>> m_windows;
    table::TableWindowPlaceholder* m_table = nullptr;
    deckeditor::DeckEditorWindow* m_deckEditor = nullptr;
};

} // namespace tavik::app
