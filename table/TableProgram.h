#pragma once

// What the table window needs of its program, as one seam the program implements (Tavik's
// ProgramTable) and tests fake. Every duty is pure, so a program that builds a table window
// cannot leave one out.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

class QMenu;
class QWidget;

namespace tavik::foundation {
struct CardInfo;
struct DeckSelection;
}
namespace tavik::lookfeel {
enum class SoundKind;
}
namespace tavik::table::core {
struct ServerOptions;
}

namespace tavik::table {

class TableProgram {
public:
    virtual ~TableProgram() = default;

    // The window has closed for good: the program ends.
    virtual void tableClosed() = 0;
    // Starts the program again (the kept command line, the working folder); false when it could
    // not be started.
    virtual bool startProgram(const QString& commandLine, const QString& folder) = 0;
    // Whether a tray can show the icon.
    virtual bool trayAvailable() const = 0;
    // Pops the GAME menu up at a global point.
    virtual void popupMenu(QMenu* menu, QPoint globalPos) = 0;
    // The theme in force on a window of the table (its dialogs, the zone viewer, the life editor).
    virtual void applyTheme(QWidget* window) = 0;
    // The theme's background picture; empty: none.
    virtual QString backgroundPath() const = 0;
    // The colour chooser of the personal options: the chosen colour (0x00BBGGRR), or the given
    // one when cancelled.
    virtual qint32 pickColor(qint32 start) = 0;
    // Plays a sound of the sound set.
    virtual void playSound(lookfeel::SoundKind kind) = 0;
    // The server options the user stored, put in force for the running program (beyond the
    // session control's administration password, which the window sets).
    virtual void serverOptionsSaved(const core::ServerOptions& options) = 0;

    // A card's picture (small or large); a null image: none, the card's title is drawn. own: the
    // card's own picture was found (not its colour frame).
    virtual QImage cardPicture(qint32 cardId, bool large, bool* own) = 0;
    // The card information window (frmCardInfo) for a card id, shown modally.
    virtual void showCardInfo(qint32 cardId) = 0;
    // The token cards the token menus are filled from.
    virtual QList<const foundation::CardInfo*> tokenCards() const = 0;
    // The token cards read again (a seat reset); the menus are filled afterwards.
    virtual void reloadTokenCards() = 0;

    // Decks in a seat: the program's chosen deck, the deck chooser opened for a seat, the
    // legality check of a seat, the deck editor opened for a seat.
    virtual foundation::DeckSelection& deckSelection() = 0;
    virtual void openDeckChooser(int seat) = 0;
    virtual void checkLegality(qint16 seat) = 0;
    virtual void openDeckEditor(int seat) = 0;

    // A typed "/" line for the administration commands of the local user.
    virtual void adminCommand(const QString& line) = 0;
    // A numbered text of a middle-dot segment (the language texts' ShowReceivedText).
    virtual void showReceivedText(const QString& text, bool playSound, std::optional<int> origin) = 0;
};

} // namespace tavik::table
