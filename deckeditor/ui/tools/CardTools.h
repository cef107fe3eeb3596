#pragma once

#include "deckeditor/tools/CardIdCheck.h"
#include "deckeditor/ui/tools/DeckChooser.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace tavik::lookfeel {
class UiAutomation;
struct KitServices;
} // namespace tavik::lookfeel

namespace tavik::deckeditor {

class CardIdsWindow;
class QueryWindow;
namespace tools {
struct CardToolsHost;
}

// The deck editor's tools that stand alone: the SQL console, the card id checker and the deck
// chooser. The table's menus and the automation socket open them through here; each is shown
// without waiting, owned by the given window.
class CardTools {
public:
    CardTools(tools::CardToolsHost& host, lookfeel::KitServices& kit,
              std::function<tools::CardIdCheck::Lists()> reference);

    QueryWindow* openQuery(QWidget* owner);
    CardIdsWindow* openCardIds(QWidget* owner);
    DeckChooser& chooser() { return m_chooser; }

    // Aliases query, cardids and selectdeck and their openers ("open selectdeck [SEAT]"; without
    // a seat the table's local seat, -1 when no seat is held).
    void registerAutomation(lookfeel::UiAutomation& ui, std::function<int()> localSeat);

private:
    tools::CardToolsHost& m_host;
    lookfeel::KitServices& m_kit;
    std::function<tools::CardIdCheck::Lists()> m_reference;
    DeckChooser m_chooser;
    QPointer<QueryWindow> m_query;
    QPointer<CardIdsWindow> m_cardIds;
};

} // namespace tavik::deckeditor
