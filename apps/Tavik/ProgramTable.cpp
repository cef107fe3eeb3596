/*
 * Carries out what the table window asks of the program, mostly by passing the call to the
 * windows, the session, the pictures or the deck tools held in m_p. It also copies saved server
 * options into the running session and hands out the token cards. The session's administration can
 * be null, so it is tested at each use.
 */
#include "apps/Tavik/ProgramTable.h"

#include "apps/Tavik/ProgramWindows.h"

#include "deckeditor/ui/DeckEditorHost.h"
#include "deckeditor/ui/tools/CardTools.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Pictures.h"
#include "foundation/cardsets/CardSetImport.h"
#include "foundation/lang/LanguageTexts.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/Startup.h"
#include "lookfeel/PictureLoader.h"
#include "lookfeel/PlayWave.h"
#include "lookfeel/color/PickColor.h"
#include "lookfeel/theme/SoundSet.h"
#include "session/assembly/SessionAssembly.h"
#include "session/decks/LegalityChecker.h"
#include "table/CardInfoWindow.h"
#include "table/MenuEntries.h"
#include "table/TableWindow.h"
#include "table/core/ServerDialogRules.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>

namespace tavik::app {

void ProgramTable::tableClosed()
{
    QCoreApplication::quit();
}

bool ProgramTable::startProgram(const QString& commandLine, const QString& folder)
{
    return foundation::Startup::StartProgramCopy(commandLine, folder);
}

bool ProgramTable::trayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void ProgramTable::popupMenu(QMenu* menu, QPoint globalPos)
{
    table::popupAt(menu, globalPos, {});
}

void ProgramTable::applyTheme(QWidget* window)
{
    m_p.windows.applyTheme(window);
}

QString ProgramTable::backgroundPath() const
{
    return m_p.windows.theme().BackgroundPath;
}

qint32 ProgramTable::pickColor(qint32 start)
{
    return static_cast<qint32>(lookfeel::PickColor(static_cast<lookfeel::OleColor>(start), m_p.windows.colors()));
}

void ProgramTable::playSound(lookfeel::SoundKind kind)
{
    const platform::DataFolder& folder = m_p.context.dataFolder;
    lookfeel::playSound(m_p.sounds, m_p.windows.theme(), kind, folder.root(), folder);
}

void ProgramTable::serverOptionsSaved(const table::core::ServerOptions& o)
{
    // The options go to two places: the program's settings, and the running session, whose ticker,
    // control and admin commands have settings of their own. Changing only the first would leave
    // those on the old values. MinimizeToTray has no counterpart among the session settings set
    // here.
    foundation::AppSettings& s = m_p.settings;
    s.KickInactiveInX = o.kickInactiveInX;
    s.AllowCommands = o.allowCommands;
    s.MinimizeToTray = o.minimizeToTray;
    s.ServerPass = o.serverPass;
    m_p.session.ticker.settings.kickInactiveInX = o.kickInactiveInX;
    m_p.session.control.settings.serverPass = o.serverPass;
    if (session::admin::SessionAdmin* admin = m_p.session.admin())
        admin->commands.settings.AllowCommands = o.allowCommands;
}

QImage ProgramTable::cardPicture(qint32 cardId, bool large, bool* own)
{
    // A large picture is asked for at 312 by 445 and a small one at 75 by 105; own goes through to
    // the loader unchanged.
    return lookfeel::ShowCardPicture(m_p.pictures, cardId, large ? QSize(312, 445) : QSize(75, 105), false, false, own);
}

void ProgramTable::showCardInfo(qint32 cardId)
{
    table::CardInfoWindow info(m_p.cards, m_p.pictures, m_p.windows.kit().texts, m_p.windows.tableWindow());
    applyTheme(&info);
    // The card is set before exec, which blocks until the dialog is closed.
    info.SetCard(cardId);
    info.exec();
}

QList<const foundation::CardInfo*> ProgramTable::tokenCards() const
{
    QList<const foundation::CardInfo*> records;
    // The list borrows its pointers from m_p.tokens. Fetch it again after reloadTokenCards, which
    // can replace the records behind them.
    for (const foundation::CardInfoPtr& r : m_p.tokens)
        records.append(r.get());
    return records;
}

void ProgramTable::reloadTokenCards()
{
    foundation::cardsets::CardSetImporter importer(m_p.context, m_p.database, m_p.cards, m_p.session.tableServices);
    importer.LoadTokens(m_p.tokens);
}

void ProgramTable::openDeckChooser(int seat)
{
    m_p.cardTools.chooser().openFromTable(seat, m_p.windows.tableWindow());
}

void ProgramTable::checkLegality(qint16 seat)
{
    session::assembly::SessionAssembly& s = m_p.session;
    session::decks::LegalityChecker::of(s.stack.core, s.net.links().cardExchange).CheckDeckLegality(seat);
}

void ProgramTable::openDeckEditor(int seat)
{
    m_p.deckEditor.openFromTable(seat);
}

void ProgramTable::adminCommand(const QString& line)
{
    // Without an administration the line is dropped and the caller is not told.
    if (session::admin::SessionAdmin* admin = m_p.session.admin())
        admin->commands.RunAdminCommand(line);
}

void ProgramTable::showReceivedText(const QString& text, bool playSound, std::optional<int> origin)
{
    m_p.language.ShowReceivedText(text, playSound, origin);
}

} // namespace tavik::app
