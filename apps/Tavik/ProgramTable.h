/*
 * Passes the table window's requests on to the program's services. The class keeps no state of its
 * own beyond a bundle of references, so whatever a call changes lives in the shared objects. It is
 * handed to ProgramWindows before start-up runs, because the table window is constructed with it.
 * It owns none of the services, so each of them, and this object too, must outlive the table
 * window.
 */
#pragma once

// Tavik's side of the table window: its pictures, sounds, theme and menus, the card information
// window, the token cards, the decks and deck editor, the administration's typed commands and
// the server options in force.

#include "table/TableProgram.h"

#include "foundation/cardsets/CardSetImport.h"

namespace tavik::foundation {
struct AppContext;
struct AppSettings;
class CardInfoCache;
class LanguageTexts;
class Pictures;
}
namespace tavik::foundation::db {
class Database;
}
namespace tavik::lookfeel {
class WavePlayer;
}
namespace tavik::deckeditor {
class CardTools;
class DeckEditorHost;
}
namespace tavik::session::assembly {
class SessionAssembly;
}

namespace tavik::app {

class ProgramWindows;

class ProgramTable final : public table::TableProgram {
public:
    // Filled by position in main.cpp's tableSide, so a member added or moved here needs the same
    // change in that list. As the members are references, copying a Parts copies no service.
    struct Parts {
        foundation::AppContext& context;
        ProgramWindows& windows;
        session::assembly::SessionAssembly& session;
        foundation::LanguageTexts& language;
        foundation::AppSettings& settings;
        foundation::db::Database& database;
        foundation::CardInfoCache& cards;
        foundation::cardsets::CardTable& tokens;
        foundation::Pictures& pictures;
        lookfeel::WavePlayer& sounds;
        deckeditor::CardTools& cardTools;
        deckeditor::DeckEditorHost& deckEditor;
        foundation::DeckSelection& deckSelection;
    };
    explicit ProgramTable(const Parts& parts) : m_p(parts) {}

    void tableClosed() override;
    bool startProgram(const QString& commandLine, const QString& folder) override;
    bool trayAvailable() const override;
    void popupMenu(QMenu* menu, QPoint globalPos) override;
    void applyTheme(QWidget* window) override;
    QString backgroundPath() const override;
    qint32 pickColor(qint32 start) override;
    void playSound(lookfeel::SoundKind kind) override;
    void serverOptionsSaved(const table::core::ServerOptions& options) override;
    QImage cardPicture(qint32 cardId, bool large, bool* own) override;
    void showCardInfo(qint32 cardId) override;
    QList<const foundation::CardInfo*> tokenCards() const override;
    void reloadTokenCards() override;
    // Hands out the shared selection itself, not a copy, so a change made through it is seen by
    // everyone else who holds that object.
    foundation::DeckSelection& deckSelection() override { return m_p.deckSelection; }
    void openDeckChooser(int seat) override;
    void checkLegality(qint16 seat) override;
    void openDeckEditor(int seat) override;
    void adminCommand(const QString& line) override;
    void showReceivedText(const QString& text, bool playSound, std::optional<int> origin) override;

private:
    Parts m_p;
};

} // namespace tavik::app
