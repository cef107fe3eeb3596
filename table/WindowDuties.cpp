#include "table/WindowDuties.h"

#include "table/SessionParts.h"
#include "table/TableClosing.h"
#include "table/TableDecks.h"
#include "table/TableProgram.h"
#include "table/TableShared.h"
#include "table/TableWindow.h"
#include "table/WindowLayout.h"
#include "table/cards/CardPointer.h"
#include "table/cards/PlayCards.h"
#include "table/dialogs/ServerMenu.h"

#include "lookfeel/widgets/TrayIcon.h"

namespace tavik::table {

void WindowDuties::reloadTokens()
{
    m_p.shared.program.reloadTokenCards();
    m_p.parts.fillTokenMenus();
}

void WindowDuties::showStatus(const QString&)
{
    // The caption follows the status (the observer's status); so does the tray icon's tip.
    if (lookfeel::Tray* tray = m_p.closing.trayIcon())
        tray->setTrayToolTip(m_p.window.windowTitle());
}

QSize WindowDuties::playAreaPixels() const
{
    return m_p.layout.playArea();
}

void WindowDuties::seatReply(int, const QString&)
{
    // Joined or refused: the hosting and connection entries follow, and so does the caption.
    m_p.serverMenu.refresh();
    m_p.layout.updateStatusCaption();
}

void WindowDuties::virtualWidthChanged(qint32 width)
{
    m_p.window.SetRes(QString::number(width));
}

void WindowDuties::pictureStored(qint32 cardId, bool)
{
    m_p.parts.pictureStored(cardId);
}

void WindowDuties::hoverText()
{
    if (cards::PlayCards* cards = m_p.parts.playCards())
        cards->pointer().hoverTextDuty();
}

void WindowDuties::deferredDeckLoad()
{
    m_p.decks.deferredDeckLoad();
}

} // namespace tavik::table
