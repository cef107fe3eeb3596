#pragma once

#include "deckeditor/ui/tools/SelectDeckWindow.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace tavik::lookfeel {
struct KitServices;
}

namespace tavik::deckeditor {

namespace tools {
struct CardToolsHost;
}

// Opens the deck chooser the way the table's load-deck menu item does.
class DeckChooser {
public:
    DeckChooser(tools::CardToolsHost& host, lookfeel::KitServices& kit) : m_host(host), m_kit(kit) {}

    // Announces that the local user views decks, enables OK only for a player seat (0 or more),
    // sets Pindex and shows the chooser without waiting.
    SelectDeckWindow* openFromTable(int localSeat, QWidget* owner = nullptr);
    SelectDeckWindow* window() const { return m_window; }

private:
    tools::CardToolsHost& m_host;
    lookfeel::KitServices& m_kit;
    QPointer<SelectDeckWindow> m_window;
};

} // namespace tavik::deckeditor
