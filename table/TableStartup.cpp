/*
 * Turns start-up settings and the first layout into a seated local user, then into the roles asked
 * for on the command of those settings. seatLocalUser() fills the session's seat space and own
 * record before it resets the table, and only then reads which seat the user got.
 * startRequestedRoles() relies on that seat when it makes the user a spectator, so it runs second.
 */
#include "table/TableStartup.h"

#include "table/SeatViews.h"
#include "table/TableClosing.h"
#include "table/TableShared.h"
#include "table/WindowLayout.h"
#include "table/core/TableUnits.h"

#include "session/apply/SeatLoading.h"
#include "session/apply/TableCore.h"
#include "session/model/TableState.h"
#include "session/net/SessionControl.h"
#include "session/net/SessionNet.h"

#include "foundation/AppContext.h"
#include "foundation/ScreenScale.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/SettingValue.h"

namespace tavik::table {

using core::pxToVirtual;

void TableStartup::seatLocalUser()
{
    if (!m_shared.session)
        return;
    const TableSession& s = *m_shared.session;
    const foundation::ScreenScale& screen = m_shared.screen;
    if (session::apply::SeatSpace* space = s.space) {
        // Sizes are handed over in virtual units, not pixels, and come from the areas as laid out
        // now, so the layout must have run.
        space->myWidth = pxToVirtual(m_layout.myArea().width(), screen);
        space->myHeight = pxToVirtual(m_layout.myArea().height(), screen);
        space->sharedWidth = pxToVirtual(m_layout.playArea().width(), screen);
        space->sharedHeight = pxToVirtual(m_layout.playArea().height(), screen);
        space->resLimit = m_shared.ui.display.ResolutionLimit != 0;
    }
    if (session::net::OwnRecord* own = s.own) {
        const foundation::RegKeys& keys = m_shared.context.regKeys;
        const foundation::AppSettings* settings = m_shared.settings;
        if (settings)
            own->name = settings->PlayerName;
        // The name falls through three sources: start-up's settings, the stored key, then
        // "Player1". An empty name in the settings counts as none.
        if (own->name.isEmpty())
            own->name = keys.get(QStringLiteral("PlayerName"), QStringLiteral("Player1"));
        own->color = foundation::Startup::WholeNumber(keys.get(QStringLiteral("PlayerColor"), QStringLiteral("4210752")));
        // "Male": any nonzero value means male.
        own->male = settings ? settings->Male != 0
                             : foundation::Startup::WholeNumber(keys.get(QStringLiteral("Male"), QStringLiteral("1"))) != 0;
    }
    // The local seat: seat 0 of an empty table.
    if (s.control)
        s.control->resetTable();
    // Read after the reset, which may change it; a negative value means no local seat, and no life
    // is set.
    const qint16 local = s.table.LocalSeat;
    if (local >= 0 && m_shared.ui.display.DefaultLife != 20)
        m_seats.setLife(local, QString::number(m_shared.ui.display.DefaultLife));
}

void TableStartup::startRequestedRoles()
{
    const foundation::AppSettings* settings = m_shared.settings;
    session::net::SessionControl* control = m_shared.control();
    // Without StartAtLoad the minimise and spectator settings are ignored too. A control also
    // implies a bound session, which the spectator step dereferences.
    if (!settings || !control || !settings->StartAtLoad)
        return;
    // Ports and password go in before startHosting(), so that hosting starts with them.
    control->settings.startPort = settings->StartPort;
    control->settings.localPort = settings->LocalPort;
    control->settings.gamePassword = settings->Password;
    control->startHosting();
    if (settings->StartMinimized)
        m_closing.minimiseWindow();
    if (settings->StartAsSpec && m_shared.session->table.LocalSeat >= 0)
        control->becomeSpectator(m_shared.session->table.LocalSeat);
}

} // namespace tavik::table
