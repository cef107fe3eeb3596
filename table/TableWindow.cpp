#include "table/TableWindow.h"
#include "table/PileEvents.h"

#include "table/ChatBox.h"
#include "table/ChatLine.h"
#include "table/DeckBoxes.h"
#include "table/GameMenu.h"
#include "table/PlayerControls.h"
#include "table/ZoneMenu.h"
#include "table/cards/BigCardView.h"
#include "table/cards/CardImageCache.h"
#include "table/cards/PlayCards.h"
#include "table/cards/TableDrops.h"
#include "table/SeatArea.h"
#include "table/dialogs/ServerMenu.h"
#include "table/core/TableUnits.h"
#include "table/core/WindowModes.h"

#include "session/apply/SeatLoading.h"
#include "session/apply/SeatLoading.h"
#include "session/apply/TableCore.h"
#include "session/links/Dealer.h"
#include "session/model/TableState.h"
#include "session/net/SessionControl.h"
#include "session/net/SessionNet.h"

#include "foundation/crypto/Md5.h"
#include "foundation/db/Database.h"
#include "foundation/db/Patch.h"
#include "foundation/log/GeneralDate.h"
#include "foundation/startup/AppSettings.h"
#include "lookfeel/PictureLoader.h"
#include "lookfeel/widgets/GButton.h"
#include "foundation/startup/SettingValue.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <exception>

namespace tavik::table {

namespace {

// The big card view's labels: text, title, type, cost and power, each with the copy for a back.
constexpr std::array<const char*, 9> kCardLabels{"lblCardText",     "lblCardName",  "lblCardNameBack",
                                                 "lblCardType",     "lblCardTypeBack", "lblCardCost",
                                                 "lblCardCostBack", "lblCardPT",    "lblCardPTBack"};

} // namespace

using core::designToPx;
using core::pxToVirtual;
using core::virtualToPx;

TableWindow::TableWindow(const TableWindowParts& parts, QWidget* parent)
    : QMainWindow(parent)
    , m_context(parts.context)
    , m_screen(parts.screen)
    , m_screenPixels(parts.screenPixels)
    , m_workHeight(parts.workHeight > 0 ? parts.workHeight : parts.screenPixels.height())
    , m_cardBackFile(parts.cardBackFile)
    , m_backgroundFile(parts.backgroundFile)
    , m_database(parts.database)
    , m_settings(parts.settings)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tavik"));
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("playArea"));
    // A click on the table takes the focus out of the chat input, so the shortcuts see the keys.
    m_area->setFocusPolicy(Qt::ClickFocus);
    setCentralWidget(m_area);
    m_background = new QLabel(m_area);
    m_background->setObjectName(QStringLiteral("imgBackground"));
    m_background->setScaledContents(true);
    m_lineBottom = new QFrame(m_area);
    m_lineBottom->setObjectName(QStringLiteral("lineBottom"));
    m_lineRight = new QFrame(m_area);
    m_lineRight->setObjectName(QStringLiteral("lineRight"));
    for (QFrame* line : {m_lineBottom, m_lineRight}) {
        line->setFrameShape(QFrame::NoFrame);
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, QColor(160, 160, 160));
        line->setPalette(p);
    }
    buildLeftPanel();
    m_gameMenu = new GameMenu(m_context.texts, this);
    QObject::connect(m_gameMenu, &GameMenu::modeChosen, this, [this](int mode) { setWindowMode(mode); });
    QObject::connect(m_gameMenu, &GameMenu::minimiseChosen, this, [this] { minimiseWindow(); });
    QObject::connect(m_gameMenu, &GameMenu::exitChosen, this, [this] { close(); });
    m_serverMenu = new dialogs::ServerMenu(
        {m_context, this, *this, [this] { return m_session ? m_session->control : nullptr; }, m_settings}, *m_gameMenu);
    buildChatAndOptions();
    bindKeysAndGameMenu();
    QObject::connect(m_buttons[0], &QAbstractButton::clicked, this,
                     [this] { popupGameMenu(m_buttons[0]->mapToGlobal(QPoint(0, m_buttons[0]->height()))); });
    QObject::connect(m_buttons[5], &QAbstractButton::clicked, this, [this] {
        if (m_openDeckEditor)
            m_openDeckEditor();
    });
    // Seat 0's area is the window's own from the start; shown once the seat is loaded.
    ensureSeatArea(0)->hide();
    // A windowed placement to come back to until the user places the window.
    const QSize s = m_screenPixels.isValid() ? m_screenPixels : QSize(1024, 768);
    m_ui.modes.rememberWindowed(QRect(s.width() / 8, s.height() / 8, s.width() * 3 / 4, s.height() * 3 / 4));
}

TableWindow::~TableWindow()
{
    m_context.log.setEcho(nullptr);
    if (m_session && m_session->control)
        m_session->control->hooks.playAreaPixels = nullptr;
}

void TableWindow::bindSession(const TableSession& session)
{
    m_session.emplace(session);
    if (m_session->control)
        m_session->control->hooks.playAreaPixels = [this] { return m_playArea; };
    m_zoneMenu = new ZoneMenu({m_context, session.core, [this](const QString& m) { m_session->execute(m, std::nullopt); }, m_ui}, this);
    for (SeatArea* a : std::as_const(m_seats))
        m_zoneMenu->watch(a);
    registerMenuKind(QStringLiteral("deck"), [this](const QStringList& args) { return m_zoneMenu->openForAutomation(args); });
    bindCards();
    delete m_controls;
    m_controls = new PlayerControls({m_context, session.core, [this](const QString& m) { m_session->execute(m, std::nullopt); },
                                     m_zoneMenu->prompts(),
                                     [this] { return m_session && m_session->newCardNumber ? m_session->newCardNumber() : 0; },
                                     m_ui, m_screen, m_area},
                                    this);
    m_controls->bindLeftPanel(m_left);
    for (SeatArea* a : std::as_const(m_seats))
        m_controls->watch(a);
    bindPlayerMenu();
    bindViewer();
    bindDecks();
}

void TableWindow::buildLeftPanel()
{
    m_left = new QWidget(m_area);
    m_left->setObjectName(QStringLiteral("picLeft"));
    m_bigCard = new QLabel(m_left);
    m_bigCard->setObjectName(QStringLiteral("imgCard"));
    m_bigCard->setScaledContents(true);
    for (size_t i = 0; i < kCardLabels.size(); ++i) {
        m_cardLabels[i] = new QLabel(m_bigCard);
        m_cardLabels[i]->setObjectName(QString::fromLatin1(kCardLabels[i]));
        m_cardLabels[i]->setTextFormat(Qt::PlainText);
        m_cardLabels[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i] = new lookfeel::GButton(m_left);
        m_buttons[i]->setObjectName(QString::fromLatin1(core::leftPanelButtons()[i]));
        m_buttons[i]->setFocusPolicy(Qt::NoFocus);
    }
    m_phase = new QComboBox(m_left);
    m_phase->setObjectName(QStringLiteral("cmbPhase"));
    m_combat = new QComboBox(m_left);
    m_combat->setObjectName(QStringLiteral("cmbCombat"));
    m_chatInput = new ChatLine(m_left);
    m_chat = new ChatBox(m_left);
    m_status = new QLineEdit(m_left);
    m_status->setObjectName(QStringLiteral("txtStatus"));
    m_status->setReadOnly(true);
    m_status->setFocusPolicy(Qt::NoFocus);
}

void TableWindow::loadStep(int step, const std::function<void()>& body)
{
    // Every step runs even when an earlier one failed.
    try {
        body();
    } catch (const std::exception& e) {
        m_context.log.WriteLog(QStringLiteral("Table load step ") + QString::number(step) + QStringLiteral(": ")
                               + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        m_context.log.WriteLog(QStringLiteral("Table load step ") + QString::number(step) + QStringLiteral(" failed"));
    }
}

void TableWindow::load()
{
    const foundation::Texts& texts = m_context.texts;
    loadStep(1, [&] {
        const QString icon = m_context.dataFolder.resolve(QStringLiteral("Images\\Tavik.ico"));
        if (QFileInfo::exists(icon))
            setWindowIcon(QIcon(icon));
    });
    loadStep(4, [&] {
        m_phase->clear();
        for (const foundation::TextId id : foundation::TextIdRange(7001, 7005))
            m_phase->addItem(texts.text(id));
        m_phase->setCurrentIndex(0);
        m_combat->clear();
        m_combat->addItem(QString());
        for (const foundation::TextId id : foundation::TextIdRange(7006, 7008))
            m_combat->addItem(texts.text(id));
        m_combat->setCurrentIndex(0);
    });
    loadStep(5, [&] {
        using foundation::TextId;
        const std::array<TextId, 9> ids{TextId(2018), TextId(2026), TextId(2023), TextId(2024), TextId(2022),
                                        TextId(2025), TextId(2019), TextId(2020), TextId(2021)};
        for (size_t i = 0; i < ids.size(); ++i)
            m_buttons[i]->setCaption(i == 0 ? texts.text(ids[i]).toUpper() : texts.text(ids[i]));
    });
    loadStep(6, [&] { scaleTableWindow(); });
    loadStep(8, [&] { setCardLabelFonts(); });
    loadStep(10, [&] {
        // Small screens: the hand lists take a small font.
        if (m_screen.scaled) {
            QFont f(QStringLiteral("DejaVu Sans"), m_screenPixels.width() > 900 ? 7 : 6);
            for (SeatArea* a : std::as_const(m_seats))
                a->hand()->setFont(f);
        }
    });
    loadStep(11, [&] {
        m_ui.display = core::TableDisplaySettings::read(m_context.regKeys);
        pushOptionsToSession();
    });
    loadStep(12, [&] { makeSentences(); });
    loadStep(13, [&] { m_ui.modes.mode = m_ui.display.WindowMode; });
    loadStep(14, [&] {
        if (foundation::Digest(QStringLiteral("abc")) != QLatin1String("900150983cd24fb0d6963f7d28e17f72"))
            m_context.log.WriteLog(QStringLiteral("MD5 not working"));
    });
    loadStep(16, [&] {
        if (!m_database)
            return;
        foundation::db::PatchEngine engine(*m_database, *this);
        engine.ApplyPatch(m_context.dataFolder.resolve(QStringLiteral("db\\patch.Tavik")), true);
    });
    loadStep(17, [&] {
        if (m_session)
            m_session->services.showCardsDecks();
    });
    loadStep(18, [&] {
        for (QLabel* l : m_cardLabels)
            l->clear();
    });
    loadStep(19, [&] { m_chatInput->resetHistory(); });
    loadStep(20, [&] {
        if (m_fillTokenMenus)
            m_fillTokenMenus();
    });
    loadStep(21, [&] {
        if (m_session)
            m_session->core.dealer.DealerReset();
    });
    loadStep(22, [&] { QCoreApplication::processEvents(); });
}

QLabel* TableWindow::cardLabel(const QString& name) const
{
    for (QLabel* l : m_cardLabels) {
        if (l->objectName() == name)
            return l;
    }
    return nullptr;
}

void TableWindow::setCardLabelFonts()
{
    // Titles in "Goudy Medieval", costs in "MagicSymbols"; a machine without the title font shows
    // all four in "Times New Roman".
    const QString titleFont = QStringLiteral("Goudy Medieval");
    QLabel* titles[] = {cardLabel(QStringLiteral("lblCardName")), cardLabel(QStringLiteral("lblCardNameBack"))};
    QLabel* costs[] = {cardLabel(QStringLiteral("lblCardCost")), cardLabel(QStringLiteral("lblCardCostBack"))};
    for (QLabel* l : titles) {
        QFont f = l->font();
        f.setFamily(titleFont);
        l->setFont(f);
    }
    for (QLabel* l : costs) {
        QFont f = l->font();
        f.setFamily(QStringLiteral("MagicSymbols"));
        l->setFont(f);
    }
    if (QFontInfo(titles[0]->font()).family() != titleFont) {
        for (QLabel* l : {titles[0], titles[1], costs[0], costs[1]}) {
            QFont f = l->font();
            f.setFamily(QStringLiteral("Times New Roman"));
            l->setFont(f);
        }
    }
}

void TableWindow::scaleTableWindow()
{
    m_panel = core::leftPanelLayout(m_screen);
    m_left->setGeometry(0, 0, m_panel.width, std::max(innerSize().height(), 1));
    m_bigCard->setGeometry(m_panel.bigCard);
    {
        // Title and cost across the top, type in the middle, text below it, power at the foot.
        const QRect c(QPoint(0, 0), m_panel.bigCard.size());
        const int line = std::max(12, c.height() / 18);
        const std::array<QRect, 9> places{
            QRect(c.width() / 10, c.height() * 6 / 10, c.width() * 8 / 10, c.height() * 3 / 10),
            QRect(c.width() / 12, c.height() / 28, c.width() * 7 / 12, line),
            QRect(c.width() / 12, c.height() / 28, c.width() * 7 / 12, line),
            QRect(c.width() / 12, c.height() * 9 / 16, c.width() * 10 / 12, line),
            QRect(c.width() / 12, c.height() * 9 / 16, c.width() * 10 / 12, line),
            QRect(c.width() * 2 / 3, c.height() / 28, c.width() / 4, line),
            QRect(c.width() * 2 / 3, c.height() / 28, c.width() / 4, line),
            QRect(c.width() * 3 / 4, c.height() * 12 / 13, c.width() / 6, line),
            QRect(c.width() * 3 / 4, c.height() * 12 / 13, c.width() / 6, line)};
        for (size_t i = 0; i < places.size(); ++i)
            m_cardLabels[i]->setGeometry(places[i]);
    }
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(m_panel.buttons[i]);
    m_phase->setGeometry(m_panel.phaseList);
    m_combat->setGeometry(m_panel.combatList);
    m_chatInput->setGeometry(m_panel.chatInput);
    m_chat->setGeometry(m_panel.chatBox.left(), m_panel.chatBox.top(), m_panel.chatBox.width(), 0);
    makeSmallBacks();
    if (m_cards)
        m_cards->relayout();
    m_bigCard->setPixmap(QPixmap::fromImage(m_largeBack));
    m_bigCard->setProperty("shows", QStringLiteral("back"));
    for (SeatArea* a : std::as_const(m_seats))
        placeSeatArea(a->seat());
    loadBackground();
}

void TableWindow::makeSmallBacks()
{
    const core::TableTemplates t = core::templatesFor(m_screen.scale);
    m_largeBack = m_cardBackFile.isEmpty() ? QImage() : lookfeel::LoadPicture(m_cardBackFile);
    if (m_largeBack.isNull()) {
        // No back picture: a plain drawn back.
        m_largeBack = QImage(312, 445, QImage::Format_RGB32);
        m_largeBack.fill(QColor(92, 58, 30));
        QPainter p(&m_largeBack);
        p.setPen(QPen(QColor(210, 180, 120), 10));
        p.drawRoundedRect(QRect(12, 12, 288, 421), 18, 18);
        p.setPen(QPen(QColor(160, 120, 70), 4));
        p.drawEllipse(QRect(76, 142, 160, 160));
    }
    const QImage small = m_largeBack.scaled(t.card, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Each picture is the one before it turned by three quarters: tapped, then upside down, then
    // upside down and tapped.
    QTransform turn;
    turn.rotate(270);
    const QImage tapped = small.transformed(turn);
    const QImage flipped = tapped.transformed(turn);
    const QImage tappedFlipped = flipped.transformed(turn);
    m_smallBacks = {QPixmap::fromImage(small), QPixmap::fromImage(tapped), QPixmap::fromImage(flipped),
                    QPixmap::fromImage(tappedFlipped)};
}

QSize TableWindow::innerSize() const
{
    return m_area->size();
}

QRect TableWindow::outerGeometry() const
{
    return (windowFlags() & Qt::FramelessWindowHint) ? geometry() : frameGeometry();
}

QSize TableWindow::frameExtra() const
{
    if (!isVisible() || (windowFlags() & Qt::FramelessWindowHint))
        return QSize(0, 0);
    return frameGeometry().size() - geometry().size();
}

void TableWindow::showAndFinishStartup()
{
    load();
    // The window takes the whole screen for its first layout, with the border of its mode.
    updateStatusCaption();
    setGeometry(QRect(QPoint(0, 0), m_screenPixels));
    show();
    m_area->setFocus();
    firstLayout();
}

void TableWindow::firstLayout()
{
    m_firstLayoutDone = true;
    // The own area is the whole screen's inner area (the window fills the screen here).
    const core::FirstLayout f = core::firstLayout(m_screenPixels, m_screenPixels, m_ui.modes.mode);
    m_myArea = f.myArea;
    m_playArea = f.playArea;
    m_context.log.WriteLog(core::playAreaLogLine(m_playArea, m_panel.width));
    if (m_session && m_session->space) {
        session::apply::SeatSpace& space = *m_session->space;
        space.myWidth = pxToVirtual(m_myArea.width(), m_screen);
        space.myHeight = pxToVirtual(m_myArea.height(), m_screen);
        space.sharedWidth = pxToVirtual(m_playArea.width(), m_screen);
        space.sharedHeight = pxToVirtual(m_playArea.height(), m_screen);
        space.resLimit = m_ui.display.ResolutionLimit != 0;
    }
    if (m_session && m_session->own) {
        session::net::OwnRecord& own = *m_session->own;
        if (m_settings)
            own.name = m_settings->PlayerName;
        if (own.name.isEmpty())
            own.name = m_context.regKeys.get(QStringLiteral("PlayerName"), QStringLiteral("Player1"));
        own.color = foundation::Startup::WholeNumber(m_context.regKeys.get(QStringLiteral("PlayerColor"), QStringLiteral("4210752")));
        // "Male": any nonzero value means male.
        own.male = m_settings ? m_settings->Male != 0
                              : foundation::Startup::WholeNumber(m_context.regKeys.get(QStringLiteral("Male"), QStringLiteral("1"))) != 0;
    }
    // The local seat: seat 0 of an empty table.
    if (m_session && m_session->control)
        m_session->control->resetTable();
    if (m_session && m_session->table.LocalSeat >= 0) {
        const qint16 local = m_session->table.LocalSeat;
        if (m_ui.display.DefaultLife != 20)
            lifeShown(local, QString::number(m_ui.display.DefaultLife));
    }
    setWindowMode(m_ui.modes.mode);
    relayout();
    placeBackground();
    const QRect bg = m_background->geometry();
    m_context.log.WriteLog(QStringLiteral("Background: ") + QString::number(bg.width()) + QStringLiteral(" x ")
                           + QString::number(bg.height()));
    startRequestedRoles();
}

void TableWindow::startRequestedRoles()
{
    if (!m_settings || !m_session || !m_session->control)
        return;
    session::net::SessionControl& control = *m_session->control;
    if (!m_settings->StartAtLoad)
        return;
    control.settings.startPort = m_settings->StartPort;
    control.settings.localPort = m_settings->LocalPort;
    control.settings.gamePassword = m_settings->Password;
    control.startHosting();
    if (m_settings->StartMinimized)
        minimiseWindow();
    if (m_settings->StartAsSpec && m_session->table.LocalSeat >= 0)
        control.becomeSpectator(m_session->table.LocalSeat);
}

void TableWindow::relayout()
{
    if (!m_firstLayoutDone || isMinimized())
        return;
    const QSize inner = innerSize();
    m_left->setGeometry(0, 0, m_panel.width, inner.height());
    const core::ChatBoxPlace place =
        core::chatBoxPlace(inner.height(), m_panel.chatBox.top(), m_panel.statusHeight, m_ui.modes.mode);
    m_chat->setGeometry(m_panel.chatBox.left(), m_panel.chatBox.top(), m_panel.chatBox.width(), place.chatHeight);
    m_status->setGeometry(m_panel.chatBox.left(), place.statusTop, m_panel.chatBox.width(), m_panel.statusHeight);
    fitPlayArea();
}

void TableWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    relayout();
}

void TableWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (m_wasMinimized && !isMinimized()) {
        // Restored: the minimise entry is cleared and the mode in force taken again.
        m_gameMenu->entry(QStringLiteral("mnuMainMinimize"))->setChecked(false);
        QTimer::singleShot(0, this, [this] { setWindowMode(m_ui.modes.mode); });
        leftTray();
    } else if (!m_wasMinimized && isMinimized()) {
        QTimer::singleShot(0, this, [this] { minimisedByOtherMeans(); });
    }
    m_wasMinimized = isMinimized();
}

void TableWindow::fitPlayArea()
{
    for (SeatArea* a : std::as_const(m_seats))
        placeSeatArea(a->seat());
    const core::PlayAreaLines lines = core::playAreaLines(m_panel.width, m_playArea.width(), m_playArea.height());
    m_lineBottom->setGeometry(lines.bottom.x1(), lines.bottom.y1(), std::max(lines.bottom.dx(), 0), 1);
    m_lineRight->setGeometry(lines.right.x1(), 0, 1, std::max(lines.right.dy(), 0));
    placeBackground();
    m_lineBottom->raise();
    m_lineRight->raise();
}

void TableWindow::placeBackground()
{
    if (isMinimized())
        return;
    m_background->setGeometry(core::placeBackground(m_panel.width, m_playArea.width(), m_playArea.height(),
                                                    innerSize(), m_screen.virtualWidth));
    m_background->lower();
}

void TableWindow::loadBackground()
{
    if (m_backgroundSource)
        m_backgroundFile = m_backgroundSource();
    m_backgroundImage = m_backgroundFile.isEmpty() ? QImage() : lookfeel::LoadPicture(m_backgroundFile);
    if (m_backgroundImage.isNull()) {
        m_background->setPixmap(QPixmap());
        m_background->setAutoFillBackground(true);
        QPalette p = m_background->palette();
        p.setColor(QPalette::Window, QColor(28, 60, 40));
        m_background->setPalette(p);
    } else {
        m_background->setPixmap(QPixmap::fromImage(m_backgroundImage));
    }
}

void TableWindow::playAreaChanged()
{
    m_playAreaCheckPending = false;
    if (!m_session || !m_session->space)
        return;
    const session::apply::SeatSpace& space = *m_session->space;
    m_playArea = QSize(virtualToPx(space.sharedWidth, m_screen), virtualToPx(space.sharedHeight, m_screen));
    fitPlayArea();
    const QAction* playAreaEntry = m_gameMenu->modeEntry(core::kModePlayArea);
    const core::PlayAreaEntries e = core::playAreaEntries(space.myWidth, space.sharedWidth, m_ui.modes.mode,
                                                          playAreaEntry->isChecked(), m_ui.display.DefaultPlayArea != 0);
    m_gameMenu->modeEntry(core::kModePlayArea)->setVisible(e.playAreaShown);
    m_gameMenu->modeEntry(core::kModeWindowed)->setVisible(e.windowedShown);
    // The play-area mode is taken again even when in force: the area may have changed.
    if (e.takeMode && (*e.takeMode != m_ui.modes.mode || *e.takeMode == core::kModePlayArea))
        setWindowMode(*e.takeMode);
}

void TableWindow::schedulePlayAreaCheck()
{
    // The session computes the shared area after it told the seat change; look once it is done.
    if (m_playAreaCheckPending)
        return;
    m_playAreaCheckPending = true;
    QTimer::singleShot(0, this, [this] { playAreaChanged(); });
}

void TableWindow::setWindowMode(int mode)
{
    const QRect present = outerGeometry();
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const std::optional<QRect> frame =
        m_ui.modes.enter(mode, present, normal, frameExtra(), m_playArea, {m_screenPixels, m_workHeight});
    m_context.regKeys.set(QStringLiteral("WindowMode"), QString::number(mode));
    m_gameMenu->checkMode(mode);
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    updateStatusCaption();
    if (frame)
        applyModeGeometry(*frame);
}

void TableWindow::updateStatusCaption()
{
    const core::ModeLook look = core::modeLook(m_ui.modes.mode);
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, look.frameless);
    if (flags != windowFlags()) {
        // Changing the flags hides the window: show it again.
        const bool shown = isVisible();
        setWindowFlags(flags);
        if (shown)
            show();
    }
    if (look.sizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    const QString text = m_session && m_session->control ? m_session->control->statusText(isMinimized()) : QString();
    setWindowTitle(core::captionFor(m_ui.modes.mode, text).isEmpty() ? QStringLiteral("Tavik")
                                                                     : core::captionFor(m_ui.modes.mode, text));
}

void TableWindow::applyModeGeometry(const QRect& frame)
{
    if (!isVisible())
        show();
    const QSize extra = frameExtra();
    const QSize inner = frame.size() - extra;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (core::modeLook(m_ui.modes.mode).frameless) {
        // Without a border the inner area is the whole frame.
        setGeometry(frame);
    } else {
        move(frame.topLeft());
        resize(inner);
    }
    if (!core::modeLook(m_ui.modes.mode).sizable)
        setFixedSize(inner);
    relayout();
}

void TableWindow::SetRes(const QString& width)
{
    if (!core::SetRes(m_screen, width))
        return;
    scaleTableWindow();
    relayout();
}

bool TableWindow::hosting() const
{
    return m_session && m_session->services.isHosting();
}

} // namespace tavik::table
