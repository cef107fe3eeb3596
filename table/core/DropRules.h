#pragma once

// What a drop does: the table's drop handler (a card enters play, a card in play moves with the
// other selected cards, a seat area or the dealer panel moves) and the drop on a zone pile or a
// hand list. Pure over a snapshot of the table; the caller applies the side effects in the order
// of the outcome's fields and hands each message to the dispatcher as a local action.

#include "table/core/DragSession.h"

#include "dealer/panel/PanelLayout.h"

#include <QList>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavik::foundation {
struct ScreenScale;
}
namespace tavik::session::apply {
class TableCore;
}

namespace tavik::table::core {

struct DropCard {
    qint32 number = 0;
    qint16 owner = 0;
    qint32 left = 0; // virtual units
    qint32 top = 0;
    bool selected = false;
};

struct DropTable {
    qint16 localSeat = 0;
    std::function<bool(qint64 seat)> hasControl; // unrestricted
    QList<DropCard> cards;                       // the cards in play, by card number
    double cardWidth = 0;                        // twips
    double cardHeight = 0;
    const foundation::ScreenScale* screen = nullptr;
    bool snap = false;
    QPointF dealerPanelGrab; // the dealer panel's own grab offset, twips

    const DropCard* card(qint32 number) const;
    int cardsSelected() const;
};

// The snapshot of a table's cards in play and control.
DropTable dropTable(const session::apply::TableCore& core, bool snap);

struct DropOutcome {
    // 1. Cards whose Selected flag is cleared before anything is sent.
    QList<qint32> deselect;
    // 2. The viewer's DeckCount after a partial view gave a card, and whether it hides (at 0).
    std::optional<int> viewerDeckCount;
    bool hideViewer = false;
    // 3. The messages, in order.
    QStringList messages;
    // 4. Afterwards: the viewer is unloaded; LastPlayCard is set; the hover text closes.
    bool unloadViewer = false;
    std::optional<qint32> lastPlayCard;
    bool closeHover = false;

    bool operator==(const DropOutcome&) const = default;
};

// A card's centre in virtual units when its top-left corner is at `corner` (window twips).
QPoint dropCentre(const DropTable& t, QPointF corner);

// The table's drop handler: `at` is the drop point in window twips as the target handed it on.
DropOutcome dropOnTable(const DragSession& s, QPointF at, const DropTable& t);

// A drop on the zone pile or hand list `targetWord` (HAND, LIBRARY, ...) of `targetSeat`.
// `pointPx` is the point in the target's own pixels; `targetOriginTwips` the target's own corner
// plus its seat area's corner in window twips (a dropped seat area lands there as on the table).
DropOutcome dropOnZone(const DragSession& s, const QString& targetWord, qint16 targetSeat, QPoint pointPx,
                       QPointF targetOriginTwips, const DropTable& t);

// A drop on the dealer panel: `at` is the point from the panel's corner and `panelCorner` that
// corner, both in window twips; `scale` the panel's design scale and `decks` the deck pictures
// shown. The dragged panel and a seat area land on the table there; anything else a user may drag
// goes into the deck under the point, with no test of a right over that deck.
DropOutcome dropOnDealerPanel(const DragSession& s, QPointF at, QPointF panelCorner, double scale,
                              const dealer::panel::DeckFlags& decks, const DropTable& t);

// The zone word the viewer sends for its viewed zone: the display name upper-cased, "Rem." as
// REMOVED.
QString viewerZoneWord(const QString& displayName);

} // namespace tavik::table::core
