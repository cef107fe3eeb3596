/*
 * Builds the menus, card views, drop handling and viewer that work on one session, and wires them
 * to each other and to the seat areas. bind() tears down the old set and makes a new one in a
 * fixed order, since later parts hold references to earlier ones. Most links are lambdas that look
 * up a part or the session control when they run, which lets parts refer to others made after
 * them. Messages from all these parts go out through shared.execute. The remaining methods pass
 * news on to the parts there are and do nothing before the first bind.
 */
#include "table/SessionParts.h"

#include "table/GameMenu.h"
#include "table/LeftPanel.h"
#include "table/MenuKinds.h"
#include "table/PileEvents.h"
#include "table/PlayerControls.h"
#include "table/PlayerMenu.h"
#include "table/SeatArea.h"
#include "table/SeatViews.h"
#include "table/TableProgram.h"
#include "table/TableShared.h"
#include "table/WindowLayout.h"
#include "table/ZoneMenu.h"
#include "table/ZoneViewer.h"
#include "table/cards/BigCardView.h"
#include "table/cards/CardBacks.h"
#include "table/cards/CardFaces.h"
#include "table/cards/CardImageCache.h"
#include "table/cards/CardMenu.h"
#include "table/cards/CardPointer.h"
#include "table/cards/PlayCards.h"
#include "table/cards/TableDrops.h"

#include "session/apply/TableCore.h"
#include "session/model/TableState.h"
#include "session/net/SessionControl.h"

#include "foundation/AppContext.h"
#include "foundation/HookList.h"
#include "foundation/cards/CardInfoCache.h"

#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>

namespace tavik::table {

SessionParts::SessionParts(const Parts& parts) : m_p(parts) {}

// Defaulted here, where the headers of the parts held by unique_ptr are included, because deleting
// them needs their full types. The menus, the controls and the viewer are not deleted by it.
SessionParts::~SessionParts() = default;

// Can be called again for a new session. shared.session must be set by then, as the steps below
// use it unchecked. On the first call there is nothing to take down, and deleting a null pointer
// does nothing.
void SessionParts::bind()
{
    // The parts that ask the zone menu's boxes go before it.
    delete m_viewer;
    m_viewer = nullptr;
    delete m_playerMenu;
    m_playerMenu = nullptr;
    delete m_controls;
    m_controls = nullptr;
    delete m_cardMenu;
    m_cardMenu = nullptr;
    // Users go before what they use: the pile events and the played cards both hold the big card
    // view, so it goes last of the four. The image cache stays until bindCards replaces it, when
    // both of its users are gone.
    m_pileEvents.reset();
    m_drops.reset();
    m_cards.reset();
    m_bigCardView.reset();
    delete m_zoneMenu;
    m_zoneMenu = nullptr;

    // The zone menu comes first because the card menu, controls, player menu and viewer take its
    // prompts or actions. The viewer comes last, since it sets hooks on the drops and on the zone
    // menu.
    bindZoneMenu();
    bindCards();
    bindControls();
    bindPlayerMenu();
    bindViewer();
}

// Returns 0 when there is no session or it has no number source. The parts get this as a callback,
// so the session is looked up at each request.
qint32 SessionParts::newCardNumber() const
{
    const auto& s = m_p.shared.session;
    return s && s->newCardNumber ? s->newCardNumber() : 0;
}

void SessionParts::bindZoneMenu()
{
    TableShared& shared = m_p.shared;
    m_zoneMenu = new ZoneMenu({shared.context, shared.session->core, [&shared](const QString& m) { shared.execute(m); },
                               shared.ui},
                              &m_p.window);
    // The menu is its own context, so when bind() deletes it the connection goes too and the
    // captured pointer is not used afterwards. The other watch calls here follow the same pattern.
    m_p.seats.watch(m_zoneMenu, [menu = m_zoneMenu](SeatArea* a) { menu->watch(a); });
    // Reads the member when called, not a pointer kept from now, so after another bind it reaches
    // the new menu.
    m_p.menus.add(QStringLiteral("deck"), [this](const QStringList& args) { return m_zoneMenu->openForAutomation(args); });
}

void SessionParts::bindCards()
{
    TableShared& shared = m_p.shared;
    const auto execute = [&shared](const QString& m) { shared.execute(m); };
    const cards::CardFaces& faces = m_p.faces;
    // Made before the big card view and the played cards, which both keep to this one cache.
    m_cardImages = std::make_unique<cards::CardImageCache>(
        [&faces](qint32 cardId, QSize size, bool* own) { return faces.face(cardId, size, own); });
    LeftPanel& panel = m_p.panel;
    m_bigCardView = std::make_unique<cards::BigCardView>(
        panel.bigCard(), [&panel](const QString& name) { return panel.cardLabel(name); }, *m_cardImages,
        shared.session->core.records);
    const cards::CardBacks& backs = m_p.backs;
    const WindowLayout& layout = m_p.layout;
    // The lambda for the backs names its return type because a plain one would return a copy of
    // the whole array of pixmaps. The panel's width is asked for when needed, so a changed layout
    // is picked up.
    m_cards = std::make_unique<cards::PlayCards>(cards::PlayCardsParts{
        m_p.area, m_p.background, shared.session->table, shared.session->core, shared.ui, shared.screen, *m_cardImages,
        *m_bigCardView, execute, [&backs]() -> const std::array<QPixmap, 4>& { return backs.small(); },
        [&layout] { return layout.panel().width; }});
    // The snap setting is read at each use, so changing it needs no new binding.
    m_drops = std::make_unique<cards::TableDrops>(cards::TableDropsParts{
        m_p.area, m_p.background, shared.session->core, [&shared] { return shared.ui.display.SnapToGrid; }, execute,
        [this] { m_cards->pointer().hideHoverText(); }});
    m_p.seats.watch(m_drops.get(), [drops = m_drops.get()](SeatArea* a) { drops->watchSeat(a); });
    // Played cards are made as the game goes on, so each new part is reported here and handed to
    // the drops. Without this hook a new card would not be watched for dragging.
    m_cards->pointer().partMade = [this](QWidget* part, qint32 n, cards::CardPart kind) {
        m_drops->watchCardPart(part, n, kind);
    };
    QMenu* form = m_cards->backgroundMenu();
    // Tied to the menu's first entry by position, so the menu must not be empty and that entry
    // must stay first. With no session control the click does nothing.
    QObject::connect(form->actions().constFirst(), &QAction::triggered, form, [&shared] {
        if (session::net::SessionControl* control = shared.control())
            control->becomePlayer();
    });
    // These two wait until now because they use the played cards and the big card view made above.
    bindCardMenu();
    bindPileEvents();
    m_p.menus.add(QStringLiteral("form"), [this](const QStringList&) {
        // popup() returns at once without waiting for a choice, so the answer means that the menu
        // was opened. It appears at the window's top left corner, and the arguments are not used.
        m_cards->backgroundMenu()->popup(m_p.window.mapToGlobal(QPoint(0, 0)));
        return QJsonObject{{QStringLiteral("ok"), true}};
    });
}

void SessionParts::bindCardMenu()
{
    TableShared& shared = m_p.shared;
    // Gives the card actions their view of the table as callbacks, so they don't depend on the
    // widgets. The number passed to the seventh one is ignored: all cards are marked again, not
    // just that one.
    core::CardActionParts actions{shared.session->core,
                                  [&shared](const QString& m) { shared.execute(m); },
                                  m_zoneMenu->prompts(),
                                  [this] { return newCardNumber(); },
                                  [this] { return m_cards->pictureOrder(); },
                                  [this](qint32 n) { return m_cards->pictureTopLeft(n); },
                                  [this](qint32) { m_cards->markAll(); },
                                  [&shared](const QString& line) { shared.context.log.WriteLog(line); }};
    TableProgram& program = shared.program;
    // The menu knows a card by its number on the table, while the program's window wants a card
    // ID; showCardInfo sits between them and calls back with the ID.
    m_cardMenu = new cards::CardMenu({shared.session->core, shared.ui, actions,
                                      [this, &program](qint32 n) {
                                          m_cards->showCardInfo(n, [&program](qint32 id) { program.showCardInfo(id); });
                                      }},
                                     &m_p.window);
    // Closes the circle between the two: the pointer existed before the menu, so it is told only
    // now where to send its request.
    m_cards->pointer().cardMenu = [this](qint32 n, QPoint global) { m_cardMenu->open(n, global); };
    m_p.menus.add(QStringLiteral("card"), [this](const QStringList& args) { return m_cardMenu->openForAutomation(args); });
}

void SessionParts::bindPileEvents()
{
    TableShared& shared = m_p.shared;
    TableProgram& program = shared.program;
    m_pileEvents = std::make_unique<PileEvents>(PileEvents::Parts{shared.session->core, shared.ui, *m_zoneMenu,
                                                                  *m_bigCardView,
                                                                  [&shared](const QString& m) { shared.execute(m); },
                                                                  [&program](qint32 id) { program.showCardInfo(id); }});
    m_p.seats.watch(m_pileEvents.get(), [events = m_pileEvents.get()](SeatArea* a) { events->watch(a); });
    // The zone menu is older than the pile events, which take it as a part, so its entry for
    // showing a card is filled in afterwards.
    m_zoneMenu->setShowCardEntry([this](const core::MenuRegister& reg) { m_pileEvents->showCardEntry(reg); });
}

void SessionParts::bindControls()
{
    TableShared& shared = m_p.shared;
    m_controls = new PlayerControls({shared.context, shared.session->core,
                                     [&shared](const QString& m) { shared.execute(m); }, m_zoneMenu->prompts(),
                                     [this] { return newCardNumber(); }, shared.ui, shared.screen, m_p.area,
                                     shared.program},
                                    &m_p.window);
    m_controls->bindLeftPanel(m_p.panel.panel());
    m_p.seats.watch(m_controls, [controls = m_controls](SeatArea* a) { controls->watch(a); });
}

void SessionParts::bindPlayerMenu()
{
    TableShared& shared = m_p.shared;
    // Must be asked before addPersonalOptions runs, since that puts the entry in. findChild also
    // searches submenus, so the entry is found inside mnuMoreOptions.
    const bool first = !m_p.gameMenu.findChild<QAction*>(QStringLiteral("mnuChangeName"));
    // Hosting, kicking and the spectator mode are asked for at the moment of use, because the
    // session control can be absent. In that case kick and becomeSpectator do nothing and the mode
    // reads as 0.
    PlayerMenu::Parts parts{shared.session->core,
                            shared.ui,
                            m_zoneMenu->prompts(),
                            shared.context.regKeys,
                            [&shared](const QString& m) { shared.execute(m); },
                            shared.session->own,
                            [&shared] { return shared.services().isHosting(); },
                            [this](qint16 seat) { m_zoneMenu->actions().ShuffleLibrary(seat); },
                            [&shared](qint16 seat) {
                                if (session::net::SessionControl* control = shared.control())
                                    control->kick(seat);
                            },
                            [&shared](qint16 seat) {
                                if (session::net::SessionControl* control = shared.control())
                                    control->becomeSpectator(seat);
                            },
                            [&shared](qint32 start) { return shared.program.pickColor(start); },
                            [&shared] {
                                const session::net::SessionControl* control = shared.control();
                                return control ? control->settings.spectatorMode : 0;
                            }};
    m_playerMenu = new PlayerMenu(parts, &m_p.window);
    m_p.seats.watch(m_playerMenu, [menu = m_playerMenu](SeatArea* a) { menu->watch(a); });
    // The personal options go into the GAME menu once; later bindings make them again with the
    // new menu object (their actions belong to it).
    if (QMenu* more = m_p.gameMenu.findChild<QMenu*>(QStringLiteral("mnuMoreOptions"))) {
        if (!first) {
            // A name that isn't found gives null, which delete accepts, so entries that went with
            // the old menu object do no harm. Deleting an action also takes it out of the menu,
            // which prevents doubled entries.
            for (const char* name : {"mnuChangeName", "mnuOptionsMale", "mnuChangeColor", "mnuOptionsAllowSaving"})
                delete more->findChild<QAction*>(QString::fromLatin1(name));
        }
        m_playerMenu->addPersonalOptions(*more, shared.context.texts);
    }
    m_p.menus.add(QStringLiteral("player"), [this](const QStringList& args) { return m_playerMenu->openForAutomation(args); });
}

void SessionParts::bindViewer()
{
    TableShared& shared = m_p.shared;
    // The drops are passed as a lookup, not as a pointer, so the viewer asks for the current ones
    // each time.
    m_viewer = new ZoneViewer({shared.context.texts, shared.session->core,
                               [&shared](const QString& m) { shared.execute(m); }, m_zoneMenu->prompts(),
                               m_zoneMenu->actions(), shared.ui.menus[QStringLiteral("deck")],
                               [&shared] { return shared.ui.display.AutoShuffle; }, [this] { return m_drops.get(); },
                               [this](qint32 cardId) { m_bigCardView->show(cardId); }, shared.program},
                              &m_p.window);
    // Show opens the viewer (Show card has its own hook, the pile events).
    m_zoneMenu->setShowEntry([this](const core::MenuRegister& reg) { m_viewer->showEntry(reg); });
    // Lets the zone menu ask about the viewer, which is made after it and so can't be among its
    // constructor's parts.
    m_zoneMenu->setViewerOpen([this] { return m_viewer->isOpen(); });
    // A row dragged out of the viewer counts its partial view down and closes it at 0.
    m_drops->viewer.counted = [this](int deckCount, bool hide) {
        // The count and the hide flag are packed as a drop outcome so that the viewer's model
        // handles them as it would any other. The model changes first and sync() then brings the
        // window in line with it.
        core::DropOutcome o;
        o.viewerDeckCount = deckCount;
        o.hideViewer = hide;
        m_viewer->model().beforeMessages(o);
        m_viewer->sync();
    };
    m_drops->viewer.unload = [this] {
        m_viewer->model().close();
        m_viewer->sync();
    };
    // The automation's drop: "viewer:ROW" as a source, "viewerrow:ROW" as a target (rows from 1).
    const auto row = [this](const QString& arg, bool source) -> std::optional<cards::TableDrops::Endpoint> {
        // For "viewer:3" the argument is "3" and row 3 is looked up. Text that isn't a number, or
        // a row with no point, gives no endpoint.
        bool ok = false;
        const int r = arg.toInt(&ok);
        const auto at = ok ? m_viewer->rowPoint(r, source) : std::nullopt;
        if (!at)
            return std::nullopt;
        // The point belongs to the list's viewport, not to the list itself. A source is dragged
        // with the right button; a target carries the left.
        return cards::TableDrops::Endpoint{m_viewer->list()->viewport(), *at, source ? Qt::RightButton : Qt::LeftButton};
    };
    m_drops->registerEndpoint(QStringLiteral("viewer"), [row](const QString& arg) { return row(arg, true); });
    m_drops->registerEndpoint(QStringLiteral("viewerrow"), [row](const QString& arg) { return row(arg, false); });
}

void SessionParts::fillTokenMenus()
{
    // May be called before the first bind, when neither the controls nor the cards exist; both are
    // needed, as one fills the other's menu.
    if (!m_controls || !m_cards)
        return;
    m_controls->fillTokenMenus(m_cards->tokenMenu(), m_p.shared.program.tokenCards());
}

// Takes a card ID, not a number on the table. Both views are told, because the same card can lie
// on the table and be shown large at once.
void SessionParts::pictureStored(qint32 cardId)
{
    if (m_cards)
        m_cards->pictureStored(cardId);
    if (m_bigCardView)
        m_bigCardView->pictureStored(cardId);
}

// Collects the hooks that nobody has set, each under the name of the part given just before it.
// Parts that don't exist yet are skipped, so before the first bind no hook is reported, which
// doesn't mean that all are set.
QStringList SessionParts::unsetHooks() const
{
    foundation::HookList list;
    if (m_cards) {
        list.owner(QStringLiteral("CardPointer"));
        m_cards->pointer().listHooks(list);
    }
    if (m_drops) {
        list.owner(QStringLiteral("TableDrops"));
        m_drops->viewer.listHooks(list);
    }
    if (m_zoneMenu) {
        list.owner(QStringLiteral("ZoneMenu"));
        m_zoneMenu->listHooks(list);
    }
    return list.unset();
}

} // namespace tavik::table
