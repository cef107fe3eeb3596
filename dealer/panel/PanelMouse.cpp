/*
 * Translates a pointer action on one part into panel coordinates, updates the remembered deck and
 * point, and returns the events to raise. The deck outlives the action that set it, so what a move
 * or double click on the bare surface means depends on what came before. Each handler updates both
 * members before calling routed(), which copies them into the result.
 */
#include "dealer/panel/PanelMouse.h"

namespace tavik::dealer::panel {

// A point (10, 20) inside deck 3 becomes (1210, 2300), as that deck starts at (1200, 2280).
// Surface points are panel points already and pass unchanged.
QPoint PanelMouse::toPanel(PanelPart part, int partIndex, QPoint inPart)
{
    switch (part) {
    case PanelPart::Deck:
        return deckRect(partIndex).topLeft() + inPart;
    case PanelPart::DeckLabel:
        return deckLabelRect(partIndex).topLeft() + inPart;
    case PanelPart::Time:
        return timeRect().topLeft() + inPart;
    case PanelPart::Name:
        return nameRect().topLeft() + inPart;
    case PanelPart::Surface:
        break;
    }
    return inPart;
}

Routed PanelMouse::press(PanelPart part, int partIndex, QPoint inPart, const DeckFlags& visible)
{
    m_last = toPanel(part, partIndex, inPart);
    switch (part) {
    case PanelPart::Surface:
        m_deck = -1;
        return routed({PanelEvent::MouseDown});
    case PanelPart::Deck:
        m_deck = partIndex;
        break;
    case PanelPart::DeckLabel:
    case PanelPart::Time:
    case PanelPart::Name:
        // These parts may lie over a deck picture, so the deck is searched at the panel point just
        // stored in m_last.
        m_deck = overDeck(m_last, visible);
        break;
    }
    return routed({m_deck == -1 ? PanelEvent::MouseDown : PanelEvent::DeckMouseDown});
}

Routed PanelMouse::move(PanelPart part, int partIndex, QPoint inPart)
{
    m_last = toPanel(part, partIndex, inPart);
    if (part == PanelPart::Deck) {
        m_deck = partIndex;
        return routed({PanelEvent::DeckMouseMove});
    }
    // No hit test here: the deck from an earlier action still counts, so moves stay DeckMouseMove
    // until a press on the surface, or on a label or header part with no deck beneath, sets it to
    // -1.
    if (part == PanelPart::Surface)
        return routed({m_deck >= 0 ? PanelEvent::DeckMouseMove : PanelEvent::MouseMove});
    return routed({});
}

Routed PanelMouse::release(PanelPart part, int partIndex, QPoint inPart)
{
    m_last = toPanel(part, partIndex, inPart);
    if (part == PanelPart::Deck) {
        // Remembers the deck but raises nothing; a release raises events only on the surface.
        m_deck = partIndex;
        return routed({});
    }
    if (part == PanelPart::Surface)
        return routed({PanelEvent::MUp, PanelEvent::MouseUp});
    return routed({});
}

Routed PanelMouse::doubleClick(PanelPart part, int partIndex, QPoint inPart)
{
    m_last = toPanel(part, partIndex, inPart);
    if (part == PanelPart::Deck)
        m_deck = partIndex;
    else if (part != PanelPart::Surface)
        return routed({});
    return routed({m_deck >= 0 ? PanelEvent::DeckDoubleClick : PanelEvent::DblClick});
}

} // namespace tavik::dealer::panel
