#pragma once

// The zone viewer (dlgLibrary) without its widgets: which zone it shows and how many of its top
// cards, its rows, buttons and selection, and what its buttons, keys, find box, drops and closing
// hand to the dispatcher. The dialog shows this state and forwards its events here.

#include "table/core/DragSession.h"
#include "table/core/DropRules.h"
#include "table/core/TableUiState.h"

#include "session/view/TableObserver.h"

#include "foundation/TextId.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tavik::session::apply {
class TableCore;
}
namespace tavik::session::model {
class Zone;
}

namespace tavik::table::core {

class ZoneActions;
class ZonePrompts;

// The viewer's buttons.
enum class ViewerButton { Draw, ToGraveyard, ToLibrary, ToBottom, ToRemoved, ToTempStack, ToSideboard, ShowInfo, Cancel };
inline constexpr int kViewerButtons = int(ViewerButton::Cancel) + 1;

// The control name ("cmdDraw" ...) and the caption text a button has when the viewer loads.
QString viewerButtonName(ViewerButton b);
int viewerButtonCaption(ViewerButton b);
// The Ctrl key that runs a button (A info, B bottom, C close, D draw, G, L, R, S, T); none: 0.
int viewerButtonKey(ViewerButton b);
// The texts of the position list cmbMoveTo: top, TI=1 .. TI=4, bottom.
inline constexpr foundation::TextIdRange kMoveToTexts(7013, 7018);

// The find box drops control characters other than backspace as they are typed.
bool findBoxAccepts(QChar c);

// The zone shown: a seat's zone or a dealer deck.
struct ViewerZone {
    std::optional<int> dealerDeck;
    qint16 seat = 0;
    session::view::ZoneKind kind = session::view::ZoneKind::Library;
    bool operator==(const ViewerZone&) const = default;
};

struct ViewerRow {
    qint32 cardId = 0;
    QString cost;
    QString title;
    bool operator==(const ViewerRow&) const = default;
};

struct ViewerState {
    std::optional<ViewerZone> deck;
    qint32 DeckCount = -1; // shown top cards; -1 all
    qint32 answered = 0;   // the top cards asked for when the view opened (announced on closing)
    qint16 Index = 0;      // the seat the zone belongs to (the local seat for a dealer deck)
    bool dragOn = false;
    bool DlgOpen = false;
    bool shown = false;    // on screen
    QString tag;           // "DEALER:" and the deck for a dealer deck
    QString caption = QStringLiteral("Library");
    QList<ViewerRow> rows;
    int selected = -1;     // row from 0; -1 none
    std::optional<int> scrollTo; // a row the list scrolls to (taken by the dialog)
    std::array<bool, kViewerButtons> visible{};
    std::array<int, kViewerButtons> captions{};
    int moveTo = 0;        // cmbMoveTo's entry
    QString findText;
};

struct ViewerParts {
    session::apply::TableCore& core;
    // A local action for the dispatcher.
    std::function<void(const QString&)> execute;
    ZonePrompts& prompts;
    // The zone menu's entries and the register they read: the shuffle after a full view.
    ZoneActions& zoneActions;
    MenuRegister& deckMenu;
    // The "AutoShuffle" option.
    std::function<bool()> autoShuffle;
    // The big card view and the card information window for a card id.
    std::function<void(qint32 cardId)> showBigCard = {};
    std::function<void(qint32 cardId)> showInfo = {};
    // The viewer opened once the how-many question was answered (the answer may come later).
    std::function<void()> opened = {};
};

class ViewerModel {
public:
    explicit ViewerModel(ViewerParts parts);

    const ViewerState& state() const { return m_s; }
    // The zone object shown; null when none.
    std::shared_ptr<const session::model::Zone> zone() const;
    // The viewed zone's word as the messages name it (LIBRARY, GRAVEYARD ...; REMOVED for "Rem.").
    QString zoneWord() const;
    bool isPartialView() const { return m_s.DeckCount != -1; }

    // The zone menu's Show entry for its register (a seat's zone, or "DEALER:d").
    void showEntry(const MenuRegister& reg);
    // Opens the viewer on a zone, asking how many top cards to show.
    void DeckShow(const ViewerZone& zone, qint16 seat);
    // Fills the rows from the zone.
    void DeckUpdate();
    // A zone changed: the rows follow when it is the one shown.
    void DeckUpdateIfShown(qint16 seat, session::view::ZoneKind kind);
    void dealerDeckChanged(int deck);

    void select(int row);
    void setMoveTo(int entry) { m_s.moveTo = entry; }
    void setFindText(const QString& text) { m_s.findText = text; }
    std::optional<int> takeScroll();

    // A row was clicked: the big card view.
    void rowClicked(int row);
    void press(ViewerButton b);
    // Moves the selected card to the target zone word, or to the bottom of the shown zone.
    void MoveSelected(const QString& target, bool bottom = false);
    // A key released on the list, and in the find box.
    void listKeyUp(int key, Qt::KeyboardModifiers mods);
    void findKeyUp(int key, Qt::KeyboardModifiers mods);

    // The right button on a row starts a drag out of the list (none: no drag).
    std::optional<DragSession> dragStart(int row, Qt::KeyboardModifiers mods);
    // The viewer as a drag source sees it.
    ViewerSnapshot snapshot() const;
    // A drop on the list; rowUnder is the row under the point (none: below the rows), pointPx the
    // point in the list's pixels.
    DropOutcome dropOnList(const DragSession& s, std::optional<int> rowUnder, QPoint pointPx, const DropTable& t) const;
    // Applies a drop outcome that concerns the viewer: counts down and hides before the messages,
    // hands them on, and closes afterwards.
    void applyDrop(const DropOutcome& o);
    void beforeMessages(const DropOutcome& o);
    void afterMessages(const DropOutcome& o);

    // Closing: the announcement, the shuffle of a fully viewed own library, DlgOpen cleared.
    void close();

private:
    void resetButtons();
    void announceOpen(qint32 answer, qint32 count);
    void answerCount(ViewerZone zone, qint16 seat, qint32 count);
    bool controls(qint16 seatOrTo) const;
    void searchFind(int key, Qt::KeyboardModifiers mods);
    void reselect(int row);
    QString zoneName() const;

    ViewerParts m_p;
    ViewerState m_s;
};

} // namespace tavik::table::core
