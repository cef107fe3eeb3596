#pragma once

#include "apps/Tavik/ProgramWindows.h"

#include "deckeditor/ui/DeckEditorHost.h"

#include "foundation/RegKeys.h"
#include "foundation/TableServices.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/SettingValue.h"
#include "session/assembly/SessionProgram.h"
#include "table/TableWindow.h"

#include <QCoreApplication>

namespace tavik::app {

// Tavik's duties for its session: settings are stored, the autosave option is read, and what
// only a window can do goes to the table window's duties once it exists (the token menus, the
// tray's tip, the play area, the server entries, the virtual width, stored pictures, the hover
// text, the deferred deck load). An administrator's close closes the table window; without one
// it ends the program. The table timer's reopening of the deck editor reopens it.
class ProgramSession final : public session::assembly::SessionProgram {
public:
    ProgramSession(foundation::RegKeys& keys, const foundation::AppSettings& settings, ProgramWindows& windows,
                   foundation::LogLine log)
        : m_keys(keys)
        , m_settings(settings)
        , m_windows(windows)
        , m_log(std::move(log))
    {
    }

    // Duty 3: the deck editor closes and opens again (a new layout mode or layout file).
    void reopenDeckEditor() override
    {
        if (deckeditor::DeckEditorHost* editor = m_windows.deckEditor())
            editor->reopen();
    }
    void deferredDeckLoad() override
    {
        if (table::TableWindow* table = m_windows.tableWindow())
            table->duties().deferredDeckLoad();
    }
    void hoverText() override
    {
        if (table::TableWindow* table = m_windows.tableWindow())
            table->duties().hoverText();
    }
    void storeSetting(const QString& name, const QString& value) override { m_keys.set(name, value); }
    void reloadTokens() override
    {
        if (table::TableWindow* table = m_windows.tableWindow())
            table->duties().reloadTokens();
    }
    void showStatus(const QString& text) override
    {
        if (table::TableWindow* table = m_windows.tableWindow())
            table->duties().showStatus(text);
    }
    QSize playAreaPixels() const override
    {
        table::TableWindow* table = m_windows.tableWindow();
        return table ? table->duties().playAreaPixels() : QSize();
    }
    void seatReply(int seat, const QString& reason) override
    {
        if (table::TableWindow* table = m_windows.tableWindow())
            table->duties().seatReply(seat, reason);
    }
    void virtualWidthChanged(qint32 width) override
    {
        if (table::TableWindow* table = m_windows.tableWindow())
            table->duties().virtualWidthChanged(width);
    }
    void pictureStored(qint32 cardId, bool large) override
    {
        if (table::TableWindow* table = m_windows.tableWindow())
            table->duties().pictureStored(cardId, large);
    }
    // The GAME menu's entry stores the option at once; start-up's value until it is stored.
    bool autosave() const override
    {
        return foundation::Startup::BoolSetting(m_keys.get(QStringLiteral("AutoSave")), m_settings.AutoSave);
    }
    // DOWN and RESTART: the table window closes (and starts the program again); without one the
    // program ends.
    void closeProgram(bool restart) override
    {
        if (table::TableWindow* table = m_windows.tableWindow()) {
            table->closing().closeProgram(restart);
            return;
        }
        if (restart && m_log)
            m_log(QStringLiteral("Restart requested: the program ends"));
        QCoreApplication::quit();
    }

private:
    foundation::RegKeys& m_keys;
    const foundation::AppSettings& m_settings;
    ProgramWindows& m_windows;
    foundation::LogLine m_log;
};

} // namespace tavik::app
