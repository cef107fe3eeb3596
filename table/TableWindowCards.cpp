// The table window's cards in play: the observer's card notifications, the card state operation
// of the table services, the hover duty and the pictures of cards by id.
#include "table/TableWindow.h"
#include "table/PileEvents.h"

#include "table/ZoneMenu.h"
#include "table/cards/BigCardView.h"
#include "table/cards/CardImageCache.h"
#include "table/cards/CardMenu.h"
#include "table/cards/PlayCards.h"
#include "table/cards/TableDrops.h"
#include "table/SeatArea.h"

#include "session/apply/TableCore.h"
#include "session/model/TableState.h"
#include "session/net/SessionControl.h"

#include "foundation/cards/CardInfoCache.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace tavik::table {

// Asks the m_cardPictures hook for the card's picture and fits it to size, or paints a titled face
// when there is none. The hook's second argument is true only for widths above 150, so 150 passes
// false and 151 passes true. The result is an image of the requested size in either case.
QImage TableWindow::cardImage(qint32 cardId, QSize size, bool* own) const
{
    bool found = false;
    const QImage picture = m_cardPictures ? m_cardPictures(cardId, size.width() > 150, &found) : QImage();
    // A picture that comes back while found is still false is drawn all the same, but the caller
    // is told that it is not the card's own. The painted face below also reports false.
    if (own)
        *own = found && !picture.isNull();
    // The aspect ratio is given up so that the picture fills the requested size exactly and
    // callers need no centring or padding.
    if (!picture.isNull())
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // No picture: a plain face with the card's title.
    QImage face(size, QImage::Format_RGB32);
    face.fill(QColor(236, 228, 210));
    QPainter p(&face);
    p.setPen(QColor(60, 50, 40));
    // A one pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it is
    // shrunk by one there or those two edges would fall outside the image.
    p.drawRect(face.rect().adjusted(0, 0, -1, -1));
    QFont f = p.font();
    // The title grows with the face but stays readable on small ones: a height of 240 gives 20
    // pixels, while 60 would give 5 and is raised to 8.
    f.setPixelSize(std::max(8, size.height() / 12));
    p.setFont(f);
    const foundation::CardInfoPtr info =
        m_session && m_session->core.records ? m_session->core.records->GetCardInfo(cardId) : nullptr;
    // Without card records, or for an id they do not know, the text is empty and the face shows
    // only its frame.
    p.drawText(face.rect().adjusted(3, 3, -3, -3), Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap,
               info ? info->CardTitle : QString());
    return face;
}

// Builds the card parts anew for the current session, which must be set because it is dereferenced
// without a check. It may run again: the old parts are dropped first, and the seats, menus and
// hooks are then bound to the new ones.
void TableWindow::bindCards()
{
    // Users go before what they were given: the pile events and the cards were handed the big card
    // view, which was itself built on the image cache. The cache is replaced only after all of
    // them are gone.
    m_pileEvents.reset();
    m_drops.reset();
    m_cards.reset();
    m_bigCardView.reset();
    m_cardImages = std::make_unique<cards::CardImageCache>(
        [this](qint32 cardId, QSize size, bool* own) { return cardImage(cardId, size, own); });
    m_bigCardView = std::make_unique<cards::BigCardView>(
        m_bigCard, [this](const QString& name) { return cardLabel(name); }, *m_cardImages, m_session->core.records);
    m_cards = std::make_unique<cards::PlayCards>(cards::PlayCardsParts{
        m_area, m_background, m_session->table, m_session->core, m_ui, m_screen, *m_cardImages, *m_bigCardView,
        [this](const QString& m) {
            // The session is looked up when the message is sent, not when the hook is made, so a
            // message that comes after the session has gone is dropped.
            if (m_session && m_session->execute)
                m_session->execute(m, std::nullopt);
        }, [this]() -> const std::array<QPixmap, 4>& { return m_smallBacks; },
        [this] { return m_panel.width; }});
    m_drops = std::make_unique<cards::TableDrops>(cards::TableDropsParts{
        m_area, m_background, m_session->core, [this] { return m_ui.display.SnapToGrid; },
        [this](const QString& m) {
            if (m_session && m_session->execute)
                m_session->execute(m, std::nullopt);
        },
        [this] {
            if (m_cards)
                m_cards->hideHoverText();
        }});
    for (SeatArea* a : std::as_const(m_seats))
        m_drops->watchSeat(a);
    // Each part that PlayCards reports as made is passed straight to the drops, so m_drops has to
    // exist before this hook can fire.
    m_cards->partMade = [this](QWidget* part, qint32 n, cards::CardPart kind) { m_drops->watchCardPart(part, n, kind); };
    QMenu* form = m_cards->backgroundMenu();
    // The first entry of the background menu is the one that takes a seat, so its position
    // matters. constFirst also needs the menu to have at least one entry.
    QObject::connect(form->actions().constFirst(), &QAction::triggered, this, [this] {
        if (m_session && m_session->control)
            m_session->control->becomePlayer();
    });
    // Both binders read members set above, m_cards for the card menu and m_bigCardView for the
    // pile events, so they cannot run earlier.
    bindCardMenu();
    bindPileEvents();
    // The arguments are ignored and the menu opens at the window's top left corner. popup does not
    // wait for a choice, so the reply is returned while the menu is still open.
    registerMenuKind(QStringLiteral("form"), [this](const QStringList&) {
        m_cards->backgroundMenu()->popup(mapToGlobal(QPoint(0, 0)));
        return QJsonObject{{QStringLiteral("ok"), true}};
    });
}

// Keeps the callback as well as passing it on, so it may be set before or after the card menu is
// built. The pile events read m_showCardInfo at each call and need no update.
void TableWindow::setCardInfoWindow(ShowCardInfo show)
{
    m_showCardInfo = std::move(show);
    if (m_cardMenu)
        m_cardMenu->setInfoWindow(m_showCardInfo);
}

void TableWindow::bindCardMenu()
{
    delete m_cardMenu;
    const auto execute = [this](const QString& m) {
        if (m_session && m_session->execute)
            m_session->execute(m, std::nullopt);
    };
    // The actions reach the cards through m_cards at call time. Without a session or its counter,
    // the new card number is 0.
    core::CardActionParts actions{m_session->core, execute, m_zoneMenu->prompts(),
                                  [this] { return m_session && m_session->newCardNumber ? m_session->newCardNumber() : 0; },
                                  [this] { return m_cards->pictureOrder(); },
                                  [this](qint32 n) { return m_cards->pictureTopLeft(n); },
                                  [this](qint32) { m_cards->markAll(); },
                                  [this](const QString& line) { m_context.log.WriteLog(line); }};
    // The info callback reads m_cardMenu only when it runs, by which time this assignment is done.
    m_cardMenu = new cards::CardMenu(
        {m_session->core, m_ui, actions, [this](qint32 n) { m_cards->showCardInfo(n, m_cardMenu->infoWindow()); }}, this);
    // A new menu starts without the info window given earlier, so the kept callback is handed over
    // again after each rebuild.
    m_cardMenu->setInfoWindow(m_showCardInfo);
    m_cards->cardMenu = [this](qint32 n, QPoint global) { m_cardMenu->open(n, global); };
    registerMenuKind(QStringLiteral("card"), [this](const QStringList& args) { return m_cardMenu->openForAutomation(args); });
}

void TableWindow::bindPileEvents()
{
    m_pileEvents = std::make_unique<PileEvents>(PileEvents::Parts{
        m_session->core, m_ui, *m_zoneMenu, *m_bigCardView,
        [this](const QString& m) {
            if (m_session && m_session->execute)
                m_session->execute(m, std::nullopt);
        },
        [this](qint32 cardId) {
            if (m_showCardInfo)
                m_showCardInfo(cardId);
        }});
    for (SeatArea* a : std::as_const(m_seats))
        m_pileEvents->watch(a);
    // The entry goes through the member, so after a rebuild of m_pileEvents it reaches the new
    // object.
    m_zoneMenu->setShowCardEntry([this](const core::MenuRegister& reg) { m_pileEvents->showCardEntry(reg); });
}

// This and the notifications below are passed on to PlayCards. Those that arrive before bindCards
// has built it are dropped.
void TableWindow::cardEntered(qint32 cardNumber)
{
    if (m_cards)
        m_cards->entered(cardNumber);
}

void TableWindow::cardLeft(qint32 cardNumber)
{
    if (m_cards)
        m_cards->left(cardNumber);
}

void TableWindow::cardMoved(qint32 cardNumber)
{
    if (m_cards)
        m_cards->moved(cardNumber);
}

void TableWindow::cardRefreshed(qint32 cardNumber)
{
    if (m_cards)
        m_cards->refreshed(cardNumber);
}

void TableWindow::cardStateChanged(qint32 cardNumber, qint16 oldState, qint16 newState)
{
    if (m_cards)
        m_cards->stateChanged(cardNumber, oldState, newState);
}

void TableWindow::markAll()
{
    if (m_cards)
        m_cards->markAll();
}

// Unlike the other notifications, an attack is not dropped when there are no cards: the base class
// handles it instead.
void TableWindow::cardAttack(qint32 cardNumber, qint32 kind)
{
    if (m_cards)
        m_cards->cardAttack(cardNumber, kind);
    else
        foundation::TableServices::cardAttack(cardNumber, kind);
}

void TableWindow::hoverTextDuty()
{
    if (m_cards)
        m_cards->hoverTextDuty();
}

} // namespace tavik::table
