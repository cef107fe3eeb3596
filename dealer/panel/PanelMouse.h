#pragma once

// How the dealer panel turns the mouse on its parts into its own events: every action first
// records the point (panel twips) and the deck under it, then raises the events the panel's host
// handles. A press on a label, the time or the name counts as a press on the deck under the
// point, if any, so it raises MouseDown there and DeckMouseDown only over a deck picture.

#include "dealer/panel/PanelLayout.h"

#include <QList>
#include <QPoint>

namespace tavik::dealer::panel {

enum class PanelPart { Surface, Deck, DeckLabel, Time, Name };

enum class PanelEvent { MouseDown, DeckMouseDown, DeckMouseMove, MouseMove, DeckDoubleClick, DblClick, MUp, MouseUp };

struct Routed {
    QList<PanelEvent> events;
    int deck = -1; // DeckIndex after the action
    QPoint at;     // LastX, LastY: panel twips
    bool operator==(const Routed&) const = default;
};

class PanelMouse {
public:
    // `inPart` is the pointer in the part's own twips, `partIndex` the deck of a deck picture or
    // label; `visible` the deck pictures shown.
    Routed press(PanelPart part, int partIndex, QPoint inPart, const DeckFlags& visible);
    Routed move(PanelPart part, int partIndex, QPoint inPart);
    Routed release(PanelPart part, int partIndex, QPoint inPart);
    Routed doubleClick(PanelPart part, int partIndex, QPoint inPart);

    int deckIndex() const { return m_deck; }
    QPoint last() const { return m_last; }

private:
    Routed routed(QList<PanelEvent> events) const { return {std::move(events), m_deck, m_last}; }
    static QPoint toPanel(PanelPart part, int partIndex, QPoint inPart);

    int m_deck = -1;
    QPoint m_last;
};

} // namespace tavik::dealer::panel
