#pragma once

// The piles and hand lists of the seat areas besides dragging and the zone menu: a double click on
// a pile draws or opens the zone viewer, a click in a hand list shows the card in the big card
// view, a double click its card information, and the pointer over a pile shows the zone's top card.
// The rules are table/core's PileRules.

#include "table/core/TableUiState.h"

#include "session/view/TableObserver.h"

#include <QList>
#include <QObject>

#include <functional>

namespace tavik::session::apply {
class TableCore;
}

namespace tavik::table {
namespace cards {
class BigCardView;
}

class SeatArea;
class ZoneMenu;

class PileEvents final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        session::apply::TableCore& core;
        core::TableUiState& ui;
        ZoneMenu& zoneMenu;
        cards::BigCardView& bigCard;
        // A local action for the dispatcher.
        std::function<void(const QString&)> execute;
        // The card information window for a card id, modal; empty: none.
        std::function<void(qint32 cardId)> showInfo;
    };
    explicit PileEvents(const Parts& parts, QObject* parent = nullptr);

    // Watches a seat area's piles and hand list.
    void watch(SeatArea* area);
    // The zone menu's Show card entry for its register.
    void showCardEntry(const core::MenuRegister& reg);

    // The events by seat (tests and the automation reach them through the widgets).
    void pileDoubleClicked(qint16 seat, session::view::ZoneKind kind);
    void pilePointerMoved(qint16 seat, session::view::ZoneKind kind);
    void handClicked(qint16 seat, int row);
    void handDoubleClicked(qint16 seat, int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SeatArea* areaOf(qint16 seat) const;

    Parts m_p;
    QList<SeatArea*> m_watched;
};

} // namespace tavik::table
