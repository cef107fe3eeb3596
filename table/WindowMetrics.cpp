/*
 * Answers in virtual units, converting the window's pixels with the screen in force. Width and
 * height change their source on the same condition, a session that has a space, so a caller gets
 * both from the session or both from the window.
 */
#include "table/WindowMetrics.h"

#include "table/TableShared.h"
#include "table/WindowLayout.h"
#include "table/core/TableUnits.h"

#include "session/apply/SeatLoading.h"

#include "foundation/ScreenScale.h"

namespace tavik::table {

using core::pxToVirtual;

qint32 WindowMetrics::playAreaLeft() const
{
    return pxToVirtual(m_layout.panel().width, m_shared.screen);
}

qint32 WindowMetrics::playAreaWidth() const
{
    // The session's sizes are virtual units already and are returned without a conversion.
    if (m_shared.session && m_shared.session->space)
        return m_shared.session->space->sharedWidth;
    return pxToVirtual(m_layout.playArea().width(), m_shared.screen);
}

qint32 WindowMetrics::playAreaHeight() const
{
    if (m_shared.session && m_shared.session->space)
        return m_shared.session->space->sharedHeight;
    return pxToVirtual(m_layout.playArea().height(), m_shared.screen);
}

qint32 WindowMetrics::windowInnerHeight() const
{
    const int px = m_layout.firstLayoutDone() ? m_layout.innerSize().height() : m_shared.screenPixels.height();
    return pxToVirtual(px, m_shared.screen);
}

double WindowMetrics::screenScale() const
{
    return m_shared.screen.scale;
}

} // namespace tavik::table
