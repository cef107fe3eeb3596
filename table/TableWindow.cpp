/*
 * Builds the table window, wires its parts together and runs them through start-up. The
 * constructor makes widgets and parts without a session; bindSession() lends one, and
 * showAndFinishStartup() then loads, shows and lays out the window, seats the local user and
 * starts the requested roles. The parts share m_shared, so a session bound there reaches them all
 * at once. Later window events and SetRes() mostly pass to the layout and closing parts.
 */
#include "table/TableWindow.h"

#include "table/ChatLine.h"
#include "table/GameMenu.h"
#include "table/SeatArea.h"
#include "table/TableProgram.h"
#include "table/cards/PlayCards.h"
#include "table/core/TableUnits.h"
#include "table/dialogs/ServerMenu.h"

#include "session/apply/TableCore.h"

#include "foundation/AppContext.h"
#include "foundation/ScreenScale.h"
#include "foundation/crypto/Md5.h"
#include "foundation/db/Database.h"
#include "foundation/db/Patch.h"
#include "lookfeel/widgets/GButton.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>

#include <exception>

namespace tavik::table {

namespace {

// The area becomes the central widget, so the main window owns it and sizes it.
QWidget* makeArea(QMainWindow* window)
{
    auto* area = new QWidget(window);
    area->setObjectName(QStringLiteral("playArea"));
    // A click on the table takes the focus out of the chat input, so the shortcuts see the keys.
    area->setFocusPolicy(Qt::ClickFocus);
    window->setCentralWidget(area);
    return area;
}

// Created before its siblings in the area, so it starts beneath them; scaled contents stretch the
// picture to whatever size the label is given.
QLabel* makeBackground(QWidget* area)
{
    auto* background = new QLabel(area);
    background->setObjectName(QStringLiteral("imgBackground"));
    background->setScaledContents(true);
    return background;
}

// The grey lines at the play area's bottom and right edges.
QFrame* makeLine(QWidget* area, const char* name)
{
    // A plain filled rectangle: no frame is drawn, and the grey shows only because the background
    // is filled from the palette's Window colour.
    auto* line = new QFrame(area);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor(160, 160, 160));
    line->setPalette(p);
    return line;
}

} // namespace

// Members are built in the header's declaration order, and many take references to earlier ones,
// so moving a declaration can hand a part something not yet constructed. The server menu gets
// functions for services and control because the session is bound later. Widgets held by pointer
// are children of the window and are deleted by the base class, after the parts held by value are
// gone.
TableWindow::TableWindow(const TableWindowParts& parts, QWidget* parent)
    : QMainWindow(parent)
    , m_shared(parts)
    , m_area(makeArea(this))
    , m_backgroundLabel(makeBackground(m_area))
    , m_lineBottom(makeLine(m_area, "lineBottom"))
    , m_lineRight(makeLine(m_area, "lineRight"))
    , m_panel(m_area)
    , m_gameMenu(new GameMenu(parts.context.texts, this))
    , m_serverMenu(new dialogs::ServerMenu({parts.context, this,
                                            [this]() -> foundation::TableServices& { return m_shared.services(); },
                                            [this] { return m_shared.control(); }, parts.settings, parts.program},
                                           *m_gameMenu))
    , m_backs(parts.cardBackFile)
    , m_faces(m_shared)
    , m_background(m_backgroundLabel, parts.program)
    , m_seats({m_shared, m_area, m_panel, m_backgroundLabel, m_backs, m_faces})
    , m_layout({m_shared, *this, m_area, m_panel, m_seats, m_backgroundLabel, m_lineBottom, m_lineRight, *m_gameMenu})
    , m_parts({m_shared, *this, m_area, m_panel, m_backgroundLabel, m_seats, *m_gameMenu, m_backs, m_faces, m_layout,
               m_menus})
    , m_decks(m_shared, m_parts, this)
    , m_chat(m_shared, m_panel)
    , m_options(m_shared, *this, *m_gameMenu, m_parts)
    , m_keys({m_shared, *this, *m_gameMenu, m_panel, m_chat, m_parts})
    , m_closing(m_shared, *this, *m_gameMenu, m_layout, m_keys)
    , m_startup(m_shared, m_layout, m_seats, m_closing)
    , m_observer({m_seats, m_parts, m_chat, m_panel, m_layout, *m_serverMenu})
    , m_prompts(this, parts.context.texts, &parts.context.prompts)
    , m_metrics(m_shared, m_layout)
    , m_actions(m_shared, m_parts, m_decks, *m_serverMenu)
    , m_duties({m_shared, *this, m_parts, m_decks, m_layout, m_closing, *m_serverMenu})
    , m_view({m_shared, *m_backgroundLabel, m_layout, m_panel, m_seats, m_parts, m_keys, *m_gameMenu})
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tavik"));
    QObject::connect(m_gameMenu, &GameMenu::modeChosen, this, [this](int mode) { m_layout.setWindowMode(mode); });
    QObject::connect(m_gameMenu, &GameMenu::minimiseChosen, this, [this] { m_closing.minimiseWindow(); });
    QObject::connect(m_gameMenu, &GameMenu::exitChosen, this, [this] { close(); });
    lookfeel::GButton* game = m_panel.button(0);
    QObject::connect(game, &QAbstractButton::clicked, this,
                     [this, game] { m_keys.popupGameMenu(game->mapToGlobal(QPoint(0, game->height()))); });
    QObject::connect(m_panel.button(5), &QAbstractButton::clicked, this,
                     [this] { m_shared.program.openDeckEditor(m_shared.services().localSeat()); });
    // Seat 0's area is the window's own from the start; shown once the seat is loaded.
    m_seats.ensure(0)->hide();
    // A windowed placement to come back to until the user places the window.
    const QSize s = m_shared.screenPixels.isValid() ? m_shared.screenPixels : QSize(1024, 768);
    // For a 1024 x 768 screen this is 768 x 576 at (128, 96): three quarters of each side,
    // centred.
    m_shared.ui.modes.rememberWindowed(QRect(s.width() / 8, s.height() / 8, s.width() * 3 / 4, s.height() * 3 / 4));
}

TableWindow::~TableWindow() = default;

void TableWindow::bindSession(const TableSession& session)
{
    // TableSession has reference members and cannot be assigned, so a copy is built in place. The
    // copy still borrows what it points to, which must outlive its use here. It is stored before
    // the parts bind, since they reach the session through m_shared.
    m_shared.session.emplace(session);
    m_parts.bind();
    m_decks.bind();
}

void TableWindow::loadStep(int step, const std::function<void()>& body)
{
    // Every step runs even when an earlier one failed.
    foundation::Log& log = m_shared.context.log;
    // The step number serves only to find the failed step in the log; gaps in the numbering have
    // no effect.
    try {
        body();
    } catch (const std::exception& e) {
        log.WriteLog(QStringLiteral("Table load step ") + QString::number(step) + QStringLiteral(": ")
                     + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        log.WriteLog(QStringLiteral("Table load step ") + QString::number(step) + QStringLiteral(" failed"));
    }
}

// Runs the steps in order, each behind its own catch, so a return inside a step leaves that step
// alone. Steps that need a database or a session skip themselves when there is none.
void TableWindow::load()
{
    foundation::AppContext& context = m_shared.context;
    loadStep(1, [&] {
        const QString icon = context.dataFolder.resolve(QStringLiteral("Images\\Tavik.ico"));
        if (QFileInfo::exists(icon))
            setWindowIcon(QIcon(icon));
    });
    loadStep(4, [&] { m_panel.fillLists(context.texts); });
    loadStep(5, [&] { m_panel.setCaptions(context.texts); });
    loadStep(6, [&] { scale(); });
    loadStep(8, [&] { m_panel.setCardLabelFonts(); });
    loadStep(10, [&] { m_seats.setHandFonts(); });
    // Must come before steps 12 and 13, which take the sentences and the window mode from the
    // values read here.
    loadStep(11, [&] { m_options.read(); });
    loadStep(12, [&] { m_options.makeSentences(); });
    loadStep(13, [&] { m_shared.ui.modes.mode = m_shared.ui.display.WindowMode; });
    loadStep(14, [&] {
        // Checks the digest against the well-known MD5 result for "abc"; a mismatch is logged and
        // the load goes on.
        if (foundation::Digest(QStringLiteral("abc")) != QLatin1String("900150983cd24fb0d6963f7d28e17f72"))
            context.log.WriteLog(QStringLiteral("MD5 not working"));
    });
    loadStep(16, [&] {
        if (!m_shared.database)
            return;
        foundation::db::PatchEngine engine(*m_shared.database, m_shared.services());
        engine.ApplyPatch(context.dataFolder.resolve(QStringLiteral("db\\patch.Tavik")), true);
    });
    loadStep(17, [&] {
        if (m_shared.session)
            m_shared.services().showCardsDecks();
    });
    loadStep(18, [&] { m_panel.clearCardLabels(); });
    loadStep(19, [&] { m_panel.chatInput()->resetHistory(); });
    loadStep(20, [&] { m_parts.fillTokenMenus(); });
    loadStep(21, [&] {
        if (m_shared.session)
            m_shared.session->core.ResetDealer();
    });
    // Handles events already queued during the load, before the window is shown for the first
    // time.
    loadStep(22, [&] { QCoreApplication::processEvents(); });
}

void TableWindow::scale()
{
    m_layout.scalePanel();
    // The backs are made for the new scale before the cards are laid out again and the panel shows
    // the large one; the other way round they would use the old size.
    m_backs.make(m_shared.screen.scale);
    if (cards::PlayCards* cards = m_parts.playCards())
        cards->relayout();
    m_panel.showBack(m_backs.large());
    m_seats.placeAll();
    m_background.loadBackground();
}

void TableWindow::showAndFinishStartup()
{
    // The load comes before showing, so the caption and first layout already work with the stored
    // options.
    load();
    // The window takes the whole screen for its first layout, with the border of its mode.
    m_layout.updateStatusCaption();
    setGeometry(QRect(QPoint(0, 0), m_shared.screenPixels));
    // Showing can deliver a resize event, so relayout() may run before firstLayout() does.
    show();
    // Keeps the focus off the chat input, so shortcuts work from the start.
    m_area->setFocus();
    firstLayout();
}

void TableWindow::firstLayout()
{
    m_layout.firstLayout();
    // Seated while the window still has its whole-screen size: the seat space is measured from
    // these areas, before the stored mode can resize the window.
    m_startup.seatLocalUser();
    m_layout.setWindowMode(m_shared.ui.modes.mode);
    m_layout.relayout();
    m_layout.placeBackground();
    const QRect bg = m_backgroundLabel->geometry();
    m_shared.context.log.WriteLog(QStringLiteral("Background: ") + QString::number(bg.width()) + QStringLiteral(" x ")
                                  + QString::number(bg.height()));
    // Last, because it may start hosting and minimise the window, which needs the local seat and
    // the final layout in place.
    m_startup.startRequestedRoles();
}

void TableWindow::SetRes(const QString& width)
{
    // On false nothing is scaled or laid out again. Otherwise scale() goes first, since the layout
    // builds on the new sizes.
    if (!core::SetRes(m_shared.screen, width))
        return;
    scale();
    m_layout.relayout();
}

void TableWindow::closeEvent(QCloseEvent* event)
{
    // The base class is not called, so m_closing alone decides whether the event is accepted; the
    // menu's exit entry comes through here too, by way of close().
    m_closing.closeEvent(event);
}

void TableWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    m_layout.relayout();
}

void TableWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimising, maximising and restoring arrive as this type; other changes, such as font or
    // palette, end with the base class.
    if (event->type() == QEvent::WindowStateChange)
        m_closing.windowStateChanged();
}

} // namespace tavik::table
