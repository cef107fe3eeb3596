/*
 * Gathers one JSON snapshot by asking the parts for their present state, keeping nothing between
 * calls. Keys that depend on something optional, such as the port, the viewer and the group around
 * the cards, are left out when it is absent, so a reader has to test for them. Lengths taken from
 * the layout are pixels.
 */
#include "table/WindowView.h"

#include "table/ChatBox.h"
#include "table/GameMenu.h"
#include "table/LeftPanel.h"
#include "table/SeatViews.h"
#include "table/SessionParts.h"
#include "table/TableKeys.h"
#include "table/TableShared.h"
#include "table/WindowLayout.h"
#include "table/ZoneViewer.h"
#include "table/cards/BigCardView.h"
#include "table/cards/PlayCards.h"

#include "session/net/SessionControl.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>

namespace tavik::table {

namespace {

// Written as place and size, not as two corners: a rectangle from (10, 20) to (109, 69) gives [10,
// 20, 100, 50], since QRect counts both edge pixels.
QJsonArray rectJson(const QRect& r)
{
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

// The token cards of the token menu, by colour submenu, as their entries show them.
QJsonArray tokenMenuJson(const QMenu* tokens)
{
    QJsonArray out;
    // Only direct children are taken, so a menu nested deeper is not listed as a colour of its
    // own.
    for (const QMenu* sub : tokens->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        for (const QAction* a : sub->actions()) {
            // Hidden entries are skipped. A visible entry Soldier in a submenu named green gives
            // "green:Soldier".
            if (a->isVisible())
                out.append(sub->objectName() + u':' + a->text());
        }
    }
    return out;
}

} // namespace

QJsonObject WindowView::viewJson() const
{
    const WindowLayout& layout = m_p.layout;
    const LeftPanel& panel = m_p.panel;
    QJsonObject o;
    o.insert(QStringLiteral("mode"), layout.mode());
    // The port appears only while a control exists and is hosting.
    if (const session::net::SessionControl* control = m_p.shared.control(); control && control->hosting())
        o.insert(QStringLiteral("port"), int(control->listeningPort()));
    o.insert(QStringLiteral("geometry"), rectJson(layout.outerGeometry()));
    // The corner is fixed at 0, 0; only the size tells anything.
    o.insert(QStringLiteral("inner"), rectJson(QRect(QPoint(0, 0), layout.innerSize())));
    o.insert(QStringLiteral("left"), layout.panel().width);
    // Until they are set, these sizes read -1, -1, the values of an invalid QSize.
    o.insert(QStringLiteral("myArea"), QJsonArray{layout.myArea().width(), layout.myArea().height()});
    o.insert(QStringLiteral("playArea"), QJsonArray{layout.playArea().width(), layout.playArea().height()});
    o.insert(QStringLiteral("background"), rectJson(m_p.background.geometry()));
    // Read from a dynamic property of the widget; if it was never set, the text is empty.
    o.insert(QStringLiteral("bigCard"), panel.bigCard()->property("shows").toString());
    o.insert(QStringLiteral("phase"), panel.phase()->currentText());
    o.insert(QStringLiteral("combat"), panel.combat()->currentText());
    // The limit of 20 lines keeps the view from growing with the chat.
    o.insert(QStringLiteral("chat"), panel.chat()->lastLines(20));
    if (const ZoneViewer* viewer = m_p.parts.zoneViewer())
        o.insert(QStringLiteral("viewer"), viewer->viewJson());
    // The GAME menu as opening it now would show it.
    m_p.keys.refreshGameMenu();
    o.insert(QStringLiteral("gameMenu"), m_p.gameMenu.stateJson());
    o.insert(QStringLiteral("seats"), m_p.seats.viewJson());
    if (const cards::PlayCards* cards = m_p.parts.playCards()) {
        o.insert(QStringLiteral("cards"), cards->viewJson());
        o.insert(QStringLiteral("hoverCard"), int(m_p.shared.ui.hoverCard));
        // The big card view is used without a null test of its own, so it has to exist whenever
        // the cards do.
        o.insert(QStringLiteral("bigCardId"), int(m_p.parts.bigCardView()->cardId()));
        o.insert(QStringLiteral("tokens"), tokenMenuJson(cards->tokenMenu()));
    }
    return o;
}

} // namespace tavik::table
