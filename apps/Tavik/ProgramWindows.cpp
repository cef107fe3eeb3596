#include "apps/Tavik/ProgramWindows.h"

#include "deckeditor/ui/DeckEditorPlaceholder.h"
#include "lookfeel/LoadTheme.h"
#include "lookfeel/Splash.h"
#include "table/TableWindowPlaceholder.h"

#include <QApplication>
#include <QScreen>

#include <cmath>

namespace tavik::app {

ProgramWindows::ProgramWindows(foundation::AppContext& context, foundation::db::Database& database,
                               const foundation::AppSettings& settings)
    : m_context(context), m_database(database), m_settings(settings)
{
}

ProgramWindows::~ProgramWindows()
{
    closeSplash();
    delete m_deckEditor;
    delete m_table;
}

QSize ProgramWindows::screenPixels() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

QSize ProgramWindows::twipsPerPixel() const
{
    // 1440 twips make an inch.
    const QScreen* screen = QGuiApplication::primaryScreen();
    auto twips = [](double dpi) { return dpi > 0 ? std::max(1, int(std::lround(1440.0 / dpi))) : 15; };
    if (!screen)
        return QSize(15, 15);
    return QSize(twips(screen->logicalDotsPerInchX()), twips(screen->logicalDotsPerInchY()));
}

void ProgramWindows::loadTheme(const QString& themePath)
{
    lookfeel::Modthemes::LoadTheme(themePath);
}

void ProgramWindows::showSplash(const QString& version, const QString& language, const QString& playerName)
{
    closeSplash();
    auto* splash = new lookfeel::Splash(version, language, playerName);
    m_splash = splash;
    splash->show();
}

void ProgramWindows::closeSplash()
{
    if (m_splash)
        m_splash->close();
}

void ProgramWindows::processEvents()
{
    QApplication::processEvents();
}

void ProgramWindows::showDeckEditor()
{
    if (!m_deckEditor) {
        m_deckEditor = new deckeditor::DeckEditorWindow;
        m_deckEditor->setClosedHook([this] {
            if (!m_settings.TableWindowStarted)
                QCoreApplication::quit();
        });
    }
    m_windows.append(m_deckEditor);
    m_deckEditor->show();
    if (m_splash)
        m_splash->raise();
}

foundation::TableServices& ProgramWindows::showTableWindow()
{
    if (!m_table) {
        m_table = new table::TableWindowPlaceholder(m_context, m_database);
        m_table->setClosedHook([] { QCoreApplication::quit(); });
        m_windows.append(m_table);
        m_table->show();
        // The splash stays in front of the window that opened after it.
        if (m_splash)
            m_splash->raise();
        m_table->load();
    }
    return *m_table;
}

QWidget* ProgramWindows::frontWindow() const
{
    QWidget* active = QApplication::activeWindow();
    if (active && active != m_splash && active->isVisible())
        return active;
    for (auto it = m_windows.crbegin(); it != m_windows.crend(); ++it) {
        if (*it && (*it)->isVisible())
            return *it;
    }
    return nullptr;
}

} // namespace tavik::app
