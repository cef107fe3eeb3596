/*
 * Opens the card tool windows on request and keeps at most one query window and one card id window
 * at a time. The two open methods reuse a window while it exists and build one otherwise; the deck
 * chooser goes through DeckChooser, which builds a new window on each call. The automation openers
 * run these same paths, with the front window as owner.
 */
#include "deckeditor/ui/tools/CardTools.h"

#include "deckeditor/ui/tools/CardIdsWindow.h"
#include "deckeditor/ui/tools/QueryWindow.h"
#include "deckeditor/ui/tools/SelectDeckWindow.h"
#include "lookfeel/automation/WindowCommands.h"
#include "platform/Automation.h"

#include <QJsonObject>

namespace tavik::deckeditor {

CardTools::CardTools(tools::CardToolsHost& host, lookfeel::KitServices& kit,
                     std::function<tools::CardIdCheck::Lists()> reference)
    : m_host(host), m_kit(kit), m_reference(std::move(reference)), m_chooser(host, kit)
{
}

QueryWindow* CardTools::openQuery(QWidget* owner)
{
    // The guarded pointer turns null once the window is destroyed, so a closed console is built
    // anew; the owner counts only at creation.
    if (!m_query)
        m_query = new QueryWindow(m_host, m_kit, owner);
    m_query->show();
    m_query->raise();
    return m_query;
}

CardIdsWindow* CardTools::openCardIds(QWidget* owner)
{
    if (!m_cardIds)
        m_cardIds = new CardIdsWindow(m_host, m_kit, m_reference, owner);
    m_cardIds->show();
    m_cardIds->raise();
    return m_cardIds;
}

void CardTools::registerAutomation(lookfeel::UiAutomation& ui, std::function<int()> localSeat)
{
    ui.registerAlias(QStringLiteral("query"), QStringLiteral("frmQuery"));
    ui.registerAlias(QStringLiteral("cardids"), QStringLiteral("frmCardIDs"));
    ui.registerAlias(QStringLiteral("selectdeck"), QStringLiteral("frmSelectDeck"));
    auto opened = [](QWidget* w) { return QJsonObject{{QStringLiteral("opened"), w->objectName()}}; };
    // The openers keep this object and ui by reference, so both must live as long as the openers
    // can be called.
    const auto query = [this, &ui, opened](const QStringList&) { return opened(openQuery(ui.frontWindow())); };
    const auto cardIds = [this, &ui, opened](const QStringList&) { return opened(openCardIds(ui.frontWindow())); };
    const auto selectDeck = [this, &ui, opened, localSeat](const QStringList& args) {
        bool ok = false;
        // No argument takes the local seat, or -1 when no seat function was given; "2" gives seat
        // 2 and "abc" the usage error.
        const int seat = args.isEmpty() ? (localSeat ? localSeat() : -1) : args.first().toInt(&ok);
        if (!args.isEmpty() && !ok)
            return platform::Automation::error(QStringLiteral("open selectdeck [SEAT]"));
        return opened(m_chooser.openFromTable(seat, ui.frontWindow()));
    };
    for (const auto& [names, opener] : {std::pair{QStringList{QStringLiteral("query"), QStringLiteral("frmQuery")}, lookfeel::UiAutomation::Opener(query)},
                                        std::pair{QStringList{QStringLiteral("cardids"), QStringLiteral("frmCardIDs")}, lookfeel::UiAutomation::Opener(cardIds)},
                                        std::pair{QStringList{QStringLiteral("selectdeck"), QStringLiteral("frmSelectDeck")}, lookfeel::UiAutomation::Opener(selectDeck)}})
        for (const QString& name : names)
            ui.registerOpener(name, opener);
}

} // namespace tavik::deckeditor
