/*
 * Replaces an open deck chooser with a fresh one for the given seat; with a negative seat the
 * decks can be viewed but OK is off.
 */
#include "deckeditor/ui/tools/DeckChooser.h"

#include "deckeditor/tools/CardToolsHost.h"
#include "deckeditor/ui/tools/SelectDeckWindow.h"
#include "lookfeel/widgets/GButton.h"

namespace tavik::deckeditor {

SelectDeckWindow* DeckChooser::openFromTable(int localSeat, QWidget* owner)
{
    tools::AnnounceViewingDecks(m_host);
    if (m_window)
        m_window->close();
    m_window = new SelectDeckWindow(m_host, m_kit, owner);
    m_window->okButton()->setEnabled(localSeat >= 0);
    m_window->Pindex = localSeat;
    m_window->show();
    return m_window;
}

} // namespace tavik::deckeditor
