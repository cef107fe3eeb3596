#pragma once

// The table's side of the dealer panel's events: a left press drags the panel or a deck through
// the table's drags, a right press opens the dealer menu or a deck's zone menu, a double click
// draws, the pointer over a deck shows its top card large, and a drop on the panel goes into the
// deck under the point. The automation's drop reaches the panel as "dealer:D" and "dealerpanel".

#include "dealer/ui/DealerTableParts.h"

#include <QObject>

#include <QMimeData>

namespace tavik::dealer::ui {

class DealerMenus;
class DealerPanel;

class DealerPanelEvents final : public QObject {
    Q_OBJECT
public:
    DealerPanelEvents(const DealerTableParts& parts, DealerPanel& panel, DealerMenus& menus);

private:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at);
    void deckMouseDown(int deck, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at);
    void deckDoubleClick(int deck);
    void deckMouseMove(int deck);
    void dropped(const QMimeData* data, QPoint at, bool* taken);
    void registerEndpoints();

    DealerTableParts m_p;
    DealerPanel& m_panel;
    DealerMenus& m_menus;
};

} // namespace tavik::dealer::ui
