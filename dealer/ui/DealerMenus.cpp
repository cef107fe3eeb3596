/*
 * Connects the dealer to the table window's menus. The handlers registered here read the dealer's
 * state when they are used, turn the choice into a message through the panel functions and pass it
 * to sendAction; they do not change the state themselves. The dealer menu is rebuilt each time it
 * opens, and the game entries each time their submenu is about to show. The registered handlers
 * hold this, so the destructor has to replace or clear them.
 */
#include "dealer/ui/DealerMenus.h"

#include "table/GameMenu.h"
#include "table/MenuEntries.h"
#include "table/SeatArea.h"
#include "table/TableWindow.h"
#include "table/ZoneMenu.h"
#include "table/core/TableUnits.h"

#include "session/apply/TableCore.h"

#include <QJsonArray>
#include <QMenu>

namespace tavik::dealer::ui {

DealerMenus::DealerMenus(const DealerTableParts& parts)
    : m_p(parts)
    , m_dealer(new QMenu(QStringLiteral("Dealer"), &parts.window))
{
    m_dealer->setObjectName(QStringLiteral("mnuDealer"));
    table::TableWindow& window = parts.window;
    if (table::ZoneMenu* zone = window.parts().zoneMenu())
        zone->setDealerDraw([this](int deck) { dealerDraw(deck); });
    window.menus().add(QStringLiteral("dealer"), [this](const QStringList&) { return openForAutomation(); });
    table::GameMenu& game = window.gameMenu();
    game.setHandler(QStringLiteral("mnuMainDealerDeactivate"), [this] {
        const DealerState& s = m_p.state;
        if (const auto m = panel::deactivateMessage(m_p.core.table.LocalSeat, s.panel.visible, s.DealerActive))
            sendAction(m_p, *m);
    });
    // The submenu is found by its object name and may be absent; fillGames then does nothing.
    m_gameDealer = game.findChild<QMenu*>(QStringLiteral("mnuMainDealer"));
    if (m_gameDealer)
        connect(m_gameDealer, &QMenu::aboutToShow, this, &DealerMenus::fillGames);
    // Fills the entries once now, so that they exist before the submenu is first opened.
    fillGames();
}

DealerMenus::~DealerMenus()
{
    table::TableWindow& window = m_p.window;
    if (table::ZoneMenu* zone = window.parts().zoneMenu())
        zone->setDealerDraw({});
    // Under the same name goes an answer that captures nothing, since the constructor's handler
    // would call into this destroyed object.
    window.menus().add(QStringLiteral("dealer"), [](const QStringList&) {
        return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("no dealer")}};
    });
    window.gameMenu().setHandler(QStringLiteral("mnuMainDealerDeactivate"), {});
    // The window is the menu's parent and would otherwise keep it until the window itself is
    // destroyed.
    delete m_dealer;
    // The game entries belong to the GAME submenu, which outlives this object, so they are removed
    // one by one. actions() returns a copy of the list, so deleting an action does not disturb the
    // loop.
    if (m_gameDealer)
        for (QAction* a : m_gameDealer->actions())
            if (a->objectName() == u"mnuMainDealerGames")
                delete a;
}

void DealerMenus::build(const panel::DealerMenuModel& m)
{
    // clear() deletes the menu's own actions, and their connections go with them.
    m_dealer->clear();
    QAction* deal = m_dealer->addAction(QStringLiteral("Deal"));
    deal->setObjectName(QStringLiteral("mnuDealerDeal"));
    deal->setVisible(m.deal);
    connect(deal, &QAction::triggered, this, [this] { sendAction(m_p, panel::dealMessage(m_p.core.table.LocalSeat)); });
    for (qsizetype i = 0; i < m.states.size(); ++i) {
        const panel::DealerMenuItem& item = m.states[i];
        QAction* a = m_dealer->addAction(item.caption.isEmpty() ? QStringLiteral("<State>") : item.caption);
        a->setObjectName(QStringLiteral("mnuDealerState"));
        // The index counts hidden states too, so it matches the position in the model and not the
        // visible row.
        a->setProperty("index", static_cast<int>(i));
        a->setData(item.tag);
        a->setVisible(item.visible);
        // The tag is copied because item refers into the model, which may be gone by the time the
        // entry is chosen.
        const QString tag = item.tag;
        connect(a, &QAction::triggered, this, [this, tag] {
            if (const auto message = panel::stateMessage(m_p.core.table.LocalSeat, tag))
                sendAction(m_p, *message);
        });
    }
}

panel::DealerMenuModel DealerMenus::openDealerMenu(QPoint globalPos)
{
    const panel::DealerMenuModel m = panel::dealerMenu(m_p.state, localUser(m_p));
    // When the model does not open the menu, the entries of the last build stay as they were.
    if (!m.opens)
        return m;
    build(m);
    table::popupAt(m_dealer, globalPos, popupHook);
    return m;
}

QJsonObject DealerMenus::openForAutomation()
{
    const panel::DealerMenuModel m = openDealerMenu(m_p.window.mapToGlobal(QPoint(0, 0)));
    QJsonArray states;
    // The states are listed whether or not the menu opened, hidden ones included with their flag.
    for (const panel::DealerMenuItem& item : m.states)
        states.append(QJsonObject{{QStringLiteral("caption"), item.caption},
                                  {QStringLiteral("tag"), item.tag},
                                  {QStringLiteral("visible"), item.visible}});
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("opens"), m.opens},
            {QStringLiteral("deal"), m.deal},
            {QStringLiteral("states"), states}};
}

void DealerMenus::dealerDraw(int deck)
{
    // Below the local seat's area: 30 pixels right of its left edge, 50 below its bottom.
    const qint16 seat = m_p.core.table.LocalSeat;
    const table::SeatArea* area = m_p.window.seats().seat(seat);
    // Without an area for the seat the rectangle is empty at 0,0, so the point before conversion
    // is 30,50.
    const QRect r = area ? area->geometry() : QRect();
    const foundation::ScreenScale& screen = m_p.core.table.Screen();
    const QPoint at(table::core::pxToVirtual(r.left() + 30, screen),
                    table::core::pxToVirtual(r.top() + r.height() + 50, screen));
    if (const auto message = panel::deckDrawEntry(m_p.state, deck, seat, at))
        sendAction(m_p, *message);
}

void DealerMenus::fillGames()
{
    if (!m_gameDealer)
        return;
    // Only entries with this name go; the deactivate entry and others in the submenu stay, and the
    // new entries are added after them.
    for (QAction* a : m_gameDealer->actions())
        if (a->objectName() == u"mnuMainDealerGames")
            delete a;
    const QList<panel::GameEntry> entries = panel::gameEntries(m_p.gamesFolder ? m_p.gamesFolder() : QString());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const panel::GameEntry entry = entries[i];
        QAction* a = m_gameDealer->addAction(entry.caption);
        a->setObjectName(QStringLiteral("mnuMainDealerGames"));
        a->setProperty("index", static_cast<int>(i));
        a->setData(entry.tag);
        connect(a, &QAction::triggered, this, [this, entry] { chooseGame(entry); });
    }
}

void DealerMenus::chooseGame(const panel::GameEntry& entry)
{
    const auto message = panel::gameEntryMessage(entry, m_p.core.table.LocalSeat);
    // An entry that yields no message sends nothing; its error text is logged if there is a log.
    if (!message) {
        if (m_p.log)
            m_p.log(message.error().text);
        return;
    }
    sendAction(m_p, *message);
}

} // namespace tavik::dealer::ui
