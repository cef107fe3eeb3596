/*
 * Carries out what the mouse does on the dealer panel, using the table window's drags, menus and
 * large card view. The constructor connects the panel's signals to the handlers here and registers
 * two named places with the table's drags. A left press only arms a drag on the panel, which
 * starts it itself once the pointer has moved far enough; a right press opens a menu at once.
 * Points arrive in design twips and are scaled to pixels or table twips before they leave.
 */
#include "dealer/ui/DealerPanelEvents.h"

#include "dealer/ui/DealerMenus.h"
#include "dealer/ui/DealerPanel.h"

#include "table/TableWindow.h"
#include "table/ZoneMenu.h"
#include "table/cards/BigCardView.h"
#include "table/cards/TableDrops.h"
#include "table/core/DropRules.h"
#include "table/core/TableUnits.h"

#include "session/apply/TableCore.h"

#include <QLabel>

namespace tavik::dealer::ui {

namespace {

// Adds 1 for Shift, 2 for Control and 4 for Alt, so Shift with Alt gives "5" and no key gives "0".
QString modsNumber(Qt::KeyboardModifiers mods)
{
    return QString::number((mods & Qt::ShiftModifier ? 1 : 0) + (mods & Qt::ControlModifier ? 2 : 0)
                           + (mods & Qt::AltModifier ? 4 : 0));
}

} // namespace

DealerPanelEvents::DealerPanelEvents(const DealerTableParts& parts, DealerPanel& panel, DealerMenus& menus)
    : m_p(parts)
    , m_panel(panel)
    , m_menus(menus)
{
    connect(&panel, &DealerPanel::mouseDown, this, &DealerPanelEvents::mouseDown);
    connect(&panel, &DealerPanel::deckMouseDown, this, &DealerPanelEvents::deckMouseDown);
    connect(&panel, &DealerPanel::deckDoubleClick, this, &DealerPanelEvents::deckDoubleClick);
    connect(&panel, &DealerPanel::deckMouseMove, this, &DealerPanelEvents::deckMouseMove);
    connect(&panel, &DealerPanel::dropped, this, &DealerPanelEvents::dropped);
    registerEndpoints();
}

void DealerPanelEvents::mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at)
{
    // toPixels takes a rectangle, so the point goes through as the corner of one without size.
    const QPoint px = panel::toPixels(QRect(at, QSize()), m_panel.scale()).topLeft();
    if (button == Qt::LeftButton) {
        // The panel itself is dragged; its drop on the table becomes MOVEDEALER.
        table::core::DragSession s;
        s.kind = table::core::DragKind::DealerPanel;
        // Converted from pixels, the grab offset is in the table's twips and already includes the
        // panel's scale, unlike `at`.
        s.grab = QPointF(table::core::pxToTwips(px.x()), table::core::pxToTwips(px.y()));
        s.mods = modsNumber(mods);
        // The picture is a snapshot of the panel, and px as its hot spot keeps the grabbed point
        // under the pointer.
        m_panel.arm({s, &m_panel, m_panel.grab(), px});
    } else if (button == Qt::RightButton) {
        m_menus.openDealerMenu(m_panel.mapToGlobal(px));
    }
}

void DealerPanelEvents::deckMouseDown(int deck, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at)
{
    const qint16 seat = m_p.core.table.LocalSeat;
    // A left press on a deck the rules forbid dragging arms nothing and fails the right-button
    // test as well, so it has no effect.
    if (button == Qt::LeftButton && panel::mayDragDeck(m_p.state, deck, seat)) {
        table::core::DragSession s;
        s.kind = table::core::DragKind::DealerImage;
        s.index = deck;
        s.mods = modsNumber(mods);
        QLabel* image = m_panel.deckImage(deck);
        // The dragged picture takes the size of a small card back, or the deck label's size if
        // that back has none.
        const QSize card = m_p.window.backs().small()[0].size();
        m_panel.arm({s, image, image->pixmap().scaled(card.isEmpty() ? image->size() : card), QPoint()});
    } else if (button == Qt::RightButton && panel::mayOpenDeckMenu(m_p.state)) {
        if (table::ZoneMenu* menu = m_p.window.parts().zoneMenu()) {
            const QPoint px = panel::toPixels(QRect(at, QSize()), m_panel.scale()).topLeft();
            menu->open(static_cast<qint16>(deck), QStringLiteral("DEALER"), m_panel.mapToGlobal(px));
        }
    }
}

void DealerPanelEvents::deckDoubleClick(int deck)
{
    // The rules return no message when this seat may not act on the deck or there is nothing to
    // do, and then nothing is sent.
    if (const auto message = panel::deckDoubleClick(m_p.state, deck, m_p.core.table.LocalSeat))
        sendAction(m_p, *message);
}

void DealerPanelEvents::deckMouseMove(int deck)
{
    const auto d = m_p.state.dealerDeck(deck);
    table::cards::BigCardView* big = m_p.window.parts().bigCardView();
    // The visibility test keeps a face-down card from being revealed by hovering over its deck.
    if (d && big && d->GetCount() > 0 && d->IsVisible(m_p.core.table.LocalSeat))
        big->show(d->GetCard(1).value_or(0));
}

void DealerPanelEvents::dropped(const QMimeData* data, QPoint at, bool* taken)
{
    table::cards::TableDrops* drops = m_p.window.parts().tableDrops();
    const auto s = drops ? drops->session(data) : std::nullopt;
    // Returning here leaves *taken as the caller set it, false, so the panel refuses the drop.
    if (!s)
        return;
    const double scale = m_panel.scale();
    // Design twips become table twips by the scale: 300 at scale 1.5 is 450. The panel's corner is
    // brought into the same unit below, measured from the central widget.
    const QPointF atTwips = QPointF(at) * scale;
    const QPoint corner = m_panel.mapTo(m_p.window.centralWidget(), QPoint(0, 0));
    const QPointF cornerTwips(table::core::pxToTwips(corner.x()), table::core::pxToTwips(corner.y()));
    const table::core::DropTable t = table::core::dropTable(m_p.core, m_p.window.ui().display.SnapToGrid);
    *taken = drops->apply(table::core::dropOnDealerPanel(*s, atTwips, cornerTwips, scale, m_panel.visibleDecks(), t));
}

void DealerPanelEvents::registerEndpoints()
{
    table::cards::TableDrops* drops = m_p.window.parts().tableDrops();
    if (!drops)
        return;
    using Endpoint = table::cards::TableDrops::Endpoint;
    // The callbacks are stored in the table's drags and may outlive the panel, so they hold a
    // guarded pointer and test it on each call.
    const QPointer<DealerPanel> panel(&m_panel);
    drops->registerEndpoint(QStringLiteral("dealer"), [panel](const QString& arg) -> std::optional<Endpoint> {
        bool ok = false;
        const int deck = arg.toInt(&ok);
        // "3" finds deck 3, while text that is no number or an index out of range finds no image
        // and so no endpoint.
        QLabel* image = ok && panel ? panel->deckImage(deck) : nullptr;
        if (!image || image->isHidden() || panel->isHidden())
            return std::nullopt;
        return Endpoint{image, {}, Qt::LeftButton};
    });
    drops->registerEndpoint(QStringLiteral("dealerpanel"), [panel](const QString&) -> std::optional<Endpoint> {
        if (!panel || panel->isHidden())
            return std::nullopt;
        return Endpoint{panel.data(), {}, Qt::LeftButton};
    });
}

} // namespace tavik::dealer::ui
