/*
 * Tracks at most one chooser through a QPointer, which becomes null by itself once a closed window
 * is deleted; open() reuses a visible one of the same mode and otherwise closes it and builds a
 * new one.
 */
#include "dealer/ui/SetChoosers.h"

#include "dealer/ui/SetChooserWindow.h"

namespace tavik::dealer::ui {

SetChoosers::~SetChoosers()
{
    delete m_window.data();
}

void SetChoosers::open(chooser::ChooserMode mode, chooser::SetChooserModel::Call call)
{
    if (m_window && m_window->isVisible() && m_window->model().mode() == mode) {
        // The new call is dropped here: the open window keeps the one it was built with.
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    close();
    m_window = new SetChooserWindow(m_services, mode, std::move(call), m_owner);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void SetChoosers::close()
{
    if (!m_window)
        return;
    if (m_window->isVisible())
        m_window->close();
    else
        m_window->deleteLater();
    // Both branches delete later, so the pointer is cleared now and open() can store the next
    // window at once.
    m_window = nullptr;
}

} // namespace tavik::dealer::ui
