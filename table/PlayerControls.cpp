/*
 * Turns clicks, list choices and mouse presses on the table's widgets into calls of one
 * PlayerActions object, which carries the game rules. Requests pass from a button signal or the
 * event filter to that object, while pop-up windows are themed, sized and then placed. Points
 * travel as pixels, twips or virtual units, so each step converts before it hands a point on. Two
 * pieces of state outlive a call: the seat the life menus act on, stored before a menu pops up,
 * and the phase list's themed palette, kept while the list is red.
 */
#include "table/PlayerControls.h"
#include "table/TableProgram.h"

#include "table/SeatArea.h"
#include "table/core/TableUnits.h"
#include "table/dialogs/LifeDialog.h"
#include "table/dialogs/PlayerPicker.h"

#include "session/apply/TableCore.h"
#include "session/model/TableState.h"

#include "foundation/AppContext.h"
#include "foundation/ScreenScale.h"
#include "foundation/cards/CardInfo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace tavik::table {

using core::SeatChild;
using foundation::TextId;
using foundation::TextIdRange;

namespace {

// The token submenus (their names and caption ids) and the names of their item arrays, in the
// order of core::kTokenColours.
struct TokenMenuNames {
    const char* menu;
    const char* items;
    TextId caption;
};
// fillTokenMenus pairs entry i with the i-th list that buildTokenMenus returns, so moving a row
// here would put one colour's tokens under another's caption.
constexpr std::array<TokenMenuNames, 7> kTokenMenus{{
    {"mnuFormTokenBlack", "mnuFormTokenCardBlack", TextId(1194)},
    {"mnuFormTokenBlue", "mnuFormTokenCardBlue", TextId(1197)},
    {"mnuFormTokenGreen", "mnuFormTokenCardGreen", TextId(1199)},
    {"mnuFormTokenRed", "mnuFormTokenCardRed", TextId(1211)},
    {"mnuFormTokenWhite", "mnuFormTokenCardWhite", TextId(1215)},
    {"mnuFormTokenMultiColor", "mnuFormTokenCardMulticolor", TextId(1219)},
    {"mnuFormTokenColorless", "mnuFormTokenCardColorless", TextId(1221)},
}};

// The phase list's back colour during combat: RGB 255, 64, 64 (4210943 as 0x00BBGGRR).
const QColor kCombatRed(255, 64, 64);

// The walk starts at the object itself, so a seat area finds itself and a label or button inside
// one finds the area around it. An object outside the seat areas gives null.
SeatArea* seatAreaOf(QObject* o)
{
    for (QObject* p = o; p; p = p->parent()) {
        if (auto* a = qobject_cast<SeatArea*>(p))
            return a;
    }
    return nullptr;
}

} // namespace

// The card size is worked out anew at each call from the referenced screen scale, so a later
// change of scale is followed. Both lambdas use members of this object, which must therefore
// outlive any call the actions make to them.
PlayerControls::PlayerControls(const Parts& parts, QWidget* window)
    : QObject(window)
    , m_p(parts)
    , m_window(window)
    , m_actions({parts.core, parts.execute, parts.prompts, parts.core.table.Random(), parts.newCardNumber,
                 [this](const QList<core::SeatChoice>& seats, QPoint at, bool keep) { return choose(seats, at, keep); },
                 [this] {
                     const QSize px = core::templatesFor(m_p.screen.scale).card;
                     return QSize(core::pxToTwips(px.width()), core::pxToTwips(px.height()));
                 }})
{
    buildLifeMenus();
}

// The menus have other parents and may already have gone with them; the guarded pointers are null
// then, and deleting null does nothing. A phase list that is still red gets its themed palette
// back, since it can outlive this object.
PlayerControls::~PlayerControls()
{
    delete m_lifePlus;
    delete m_lifeMinus;
    clearTokenMenus();
    if (m_phaseRed)
        paintPhaseList(false);
}

QMenu* PlayerControls::lifeMenu(bool plus) const
{
    return plus ? m_lifePlus.data() : m_lifeMinus.data();
}

// Both menus are built once and serve all seats. Items 1 to 9 take their captions from the text
// range, where item 9 reads offset 8, the last of ids 1172 to 1180; item 10 has no text id and
// gets a literal.
void PlayerControls::buildLifeMenus()
{
    const foundation::Texts& texts = m_p.context.texts;
    for (const bool plus : {true, false}) {
        auto* menu = new QMenu(m_window);
        menu->setObjectName(plus ? QStringLiteral("mnuLifePls") : QStringLiteral("mnuLifeMns"));
        menu->setTitle(texts.text(plus ? TextId(1171) : TextId(1182)));
        const TextIdRange steps = plus ? TextIdRange(1172, 1180) : TextIdRange(1183, 1191);
        for (int k = 1; k <= 10; ++k) {
            const QString caption = k < 10 ? texts.text(steps.at(k - 1))
                                           : (plus ? QStringLiteral("+1&0") : QStringLiteral("-1&0"));
            QAction* item = menu->addAction(caption);
            item->setObjectName(plus ? QStringLiteral("mnuLifePlus") : QStringLiteral("mnuLifeMinus"));
            item->setProperty("index", k);
            // The step is fixed when the item is made, but the seat is read when it is chosen.
            // With m_lifeSeat at 2, the third item of the minus menu calls stepLife(2, -3). Before
            // the first pop-up the seat is -1 and nothing happens.
            connect(item, &QAction::triggered, this, [this, plus, k] {
                if (m_lifeSeat >= 0)
                    m_actions.stepLife(m_lifeSeat, plus ? k : -k);
            });
        }
        (plus ? m_lifePlus : m_lifeMinus) = menu;
    }
}

void PlayerControls::bindLeftPanel(QWidget* panel)
{
    const auto button = [panel](const char* name) {
        return panel->findChild<QAbstractButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };
    // A panel without one of the buttons is accepted: the null button gets no connection, so the
    // handlers below that capture a button run only when it exists.
    const auto on = [this](QAbstractButton* b, std::function<void()> act) {
        if (b)
            connect(b, &QAbstractButton::clicked, this, std::move(act));
    };
    on(button("cmdEndOfTurn"), [this] { m_actions.endOfTurn(); });
    on(button("cmdStart"), [this] { m_actions.resetTurns(); });
    on(button("cmdNextPhase"), [this] { m_actions.nextPhase(); });
    on(button("cmdNextCombat"), [this] { m_actions.nextCombat(); });
    QAbstractButton* untap = button("cmdUntapAll");
    on(untap, [this, untap] { m_actions.untapAll(twipsOf(untap)); });
    QAbstractButton* dice = button("cmdDiceRoll");
    on(dice, [this, dice] { m_actions.rollDice(twipsOf(dice)); });
    QAbstractButton* coin = button("cmdFlipCoin");
    on(coin, [this, coin] { m_actions.flipCoin(twipsOf(coin)); });

    m_phase = panel->findChild<QComboBox*>(QStringLiteral("cmbPhase"));
    // A theme given during combat becomes the colours the list returns to; it stays red meanwhile.
    if (m_phase)
        m_phase->installEventFilter(this);
    m_combat = panel->findChild<QComboBox*>(QStringLiteral("cmbCombat"));
    // A user's choice goes to the list rules; the lists then show what the table holds (a combat
    // step outside phase 2 snaps back). The appliers set the lists with their signals blocked.
    const auto resync = [this] {
        // Signals are blocked while an index is set, because setCurrentIndex would otherwise emit
        // currentIndexChanged and run the choice again as if the user had made it. combatShown
        // comes last, so the colour follows the table's combat index and not the index just
        // clicked.
        const session::model::TableState& t = m_p.core.table;
        if (m_phase && m_phase->currentIndex() != t.PhaseIndex) {
            const QSignalBlocker block(m_phase);
            m_phase->setCurrentIndex(t.PhaseIndex);
        }
        if (m_combat && m_combat->currentIndex() != t.CombatIndex) {
            const QSignalBlocker block(m_combat);
            m_combat->setCurrentIndex(t.CombatIndex);
        }
        combatShown(t.CombatIndex);
    };
    if (m_phase) {
        connect(m_phase, &QComboBox::currentIndexChanged, this, [this, resync](int index) {
            // A list without a current item reports -1. That is no choice, so no action runs, but
            // the lists are still brought back to the table's state.
            if (index >= 0)
                m_actions.choosePhase(index);
            resync();
        });
    }
    if (m_combat) {
        connect(m_combat, &QComboBox::currentIndexChanged, this, [this, resync](int index) {
            if (index >= 0)
                m_actions.chooseCombat(index);
            resync();
        });
    }
}

// Index 0 stands for no combat step and a negative one for no selection; both restore the themed
// colours.
void PlayerControls::combatShown(int index)
{
    paintPhaseList(index > 0);
}

void PlayerControls::paintPhaseList(bool red)
{
    // Leaving early when nothing changes protects the saved palette: a second call with red, as
    // when combat moves from step 1 to step 2, would otherwise store the red palette as the themed
    // one.
    if (!m_phase || red == m_phaseRed)
        return;
    m_phaseRed = red;
    if (red) {
        // The themed colours come back when combat ends.
        m_phaseThemed = m_phase->palette();
        paintRed();
    } else {
        const QScopedValueRollback painting(m_paintingPhase, true);
        m_phase->setPalette(m_phaseThemed);
    }
    m_phase->setProperty("combatRed", red);
}

void PlayerControls::paintRed()
{
    // setPalette raises a PaletteChange that comes back through eventFilter. The flag marks it as
    // this object's own, so it is not taken for a new theme and painted again without end.
    // Starting from the themed palette keeps its text and other roles.
    const QScopedValueRollback painting(m_paintingPhase, true);
    QPalette p = m_phaseThemed;
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
        p.setColor(role, kCombatRed);
    m_phase->setPalette(p);
}

// QWidget::mapTo needs the client area to be an ancestor of the widget.
QPoint PlayerControls::twipsOf(const QWidget* w) const
{
    const QPoint at = w->mapTo(m_p.area, QPoint(0, 0));
    return QPoint(core::pxToTwips(at.x()), core::pxToTwips(at.y()));
}

QPoint PlayerControls::placed(QPoint areaPx, QSize size, bool keepInside) const
{
    if (keepInside) {
        // The core keeps rectangles inside the play area in virtual units.
        qint32 left = core::pxToVirtual(areaPx.x(), m_p.screen);
        qint32 top = core::pxToVirtual(areaPx.y(), m_p.screen);
        // KeepInPlayArea adjusts left and top in place, so they are converted back to pixels
        // afterwards. The size has to be in virtual units as well, or the right and bottom edges
        // would be tested against the wrong scale.
        m_p.core.KeepInPlayArea(left, top, core::pxToVirtual(size.width(), m_p.screen),
                                core::pxToVirtual(size.height(), m_p.screen));
        areaPx = QPoint(core::virtualToPx(left, m_p.screen), core::virtualToPx(top, m_p.screen));
    }
    return m_p.area->mapToGlobal(areaPx);
}

qint16 PlayerControls::choose(const QList<core::SeatChoice>& seats, QPoint twips, bool keepInside)
{
    dialogs::PlayerPicker picker(seats, m_window);
    // The theme comes before adjustSize because it can change the size, and the size must be final
    // before placed() uses it to keep the window inside. exec() blocks until the picker closes,
    // and only then is the selection read.
    m_p.program.applyTheme(&picker);
    picker.adjustSize();
    const QPoint at(twips.x() / core::kTwipsPerPixel, twips.y() / core::kTwipsPerPixel);
    picker.move(placed(at, picker.frameGeometry().size(), keepInside));
    picker.exec();
    return picker.SelectedIndex();
}

void PlayerControls::openLifeEditor(SeatArea* area)
{
    // The seat is copied into the callback, so the typed text goes to the seat the editor was
    // opened for. The area itself is not touched after exec() begins.
    const qint16 seat = area->seat();
    dialogs::LifeDialog editor(seat, area->life()->text(), m_p.context.texts,
                               [this, seat](const QString& typed) { m_actions.setLife(seat, typed); }, m_window);
    m_p.program.applyTheme(&editor);
    editor.adjustSize();
    editor.move(placed(area->mapTo(m_p.area, QPoint(0, 0)), editor.frameGeometry().size(), true));
    editor.exec();
}

// Call it once for each area: a second call would connect lifeStep again and every step would
// count twice.
void PlayerControls::watch(SeatArea* area)
{
    connect(area, &SeatArea::lifeStep, this, [this](qint16 seat, int step) { m_actions.stepLife(seat, step); });
    for (const SeatChild c : {SeatChild::cmdPlus, SeatChild::cmdMinus, SeatChild::lblLife, SeatChild::lblPlayerBack,
                              SeatChild::lblPlayerName})
        area->child(c)->installEventFilter(this);
    area->installEventFilter(this);
}

bool PlayerControls::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A palette change from outside while the list is red is a new theme. It is saved as the
    // palette to return to, and red is laid over it again; the event still goes on to the list.
    if (watched == m_phase && type == QEvent::PaletteChange && m_phaseRed && !m_paintingPhase) {
        m_phaseThemed = m_phase->palette();
        paintRed();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    SeatArea* area = seatAreaOf(watched);
    if (!area)
        return false;
    const qint16 seat = area->seat();
    const auto* e = static_cast<QMouseEvent*>(event);
    const bool isPlus = watched == area->child(SeatChild::cmdPlus);
    const bool isMinus = watched == area->child(SeatChild::cmdMinus);
    const bool isLife = watched == area->child(SeatChild::lblLife);
    const bool isName = watched == area->child(SeatChild::lblPlayerName);
    // Qt sends the second press of a quick pair as a double click, not as a press. Only the left
    // button on the name acts on it; other double clicks pass on to the widget.
    if (type == QEvent::MouseButtonDblClick) {
        if (isName && e->button() == Qt::LeftButton) {
            m_actions.setActivePlayer(seat);
            return true;
        }
        return false;
    }
    if (e->button() == Qt::RightButton && (isPlus || isMinus || isLife)) {
        // Without control of the seat the press is still consumed, so it opens nothing here and
        // does not travel further.
        if (!m_p.core.HasControl(seat))
            return true;
        if (isLife) {
            openLifeEditor(area);
        } else {
            // popup() returns at once and the item is chosen later, so the seat has to be stored
            // before the menu shows.
            m_lifeSeat = seat;
            (isPlus ? m_lifePlus : m_lifeMinus)->popup(e->globalPosition().toPoint());
        }
        return true;
    }
    // Of the watched widgets, this leaves the name, the strip behind it and the area itself.
    if (e->button() == Qt::MiddleButton && !isPlus && !isMinus && !isLife) {
        m_actions.targetPlayer(seat);
        return true;
    }
    return false;
}

// A submenu that already went with its parent menu has left a null pointer here, so nothing is
// deleted twice.
void PlayerControls::clearTokenMenus()
{
    for (const QPointer<QMenu>& m : std::as_const(m_tokenMenus))
        delete m.data();
    m_tokenMenus.clear();
}

// The earlier submenus are removed first, so filling again replaces them instead of adding a
// second set.
void PlayerControls::fillTokenMenus(QMenu* tokens, const QList<const foundation::CardInfo*>& records)
{
    clearTokenMenus();
    const core::TokenMenus menus = core::buildTokenMenus(records);
    const foundation::Texts& texts = m_p.context.texts;
    for (size_t i = 0; i < kTokenMenus.size(); ++i) {
        QMenu* sub = tokens->addMenu(texts.text(kTokenMenus[i].caption));
        sub->setObjectName(QString::fromLatin1(kTokenMenus[i].menu));
        m_tokenMenus.append(sub);
        // Item 0 exists even without a token of the colour; it stays hidden then.
        const qsizetype count = std::max<qsizetype>(1, menus[i].size());
        for (qsizetype k = 0; k < count; ++k) {
            // For a colour without tokens the loop still runs once, with k = 0 and a default item
            // whose id 0 hides the entry.
            const core::TokenItem item = k < menus[i].size() ? menus[i][k] : core::TokenItem{};
            QAction* a = sub->addAction(item.caption);
            a->setObjectName(QString::fromLatin1(kTokenMenus[i].items));
            a->setProperty("index", int(k));
            a->setProperty("tag", QString::number(item.cardId));
            a->setVisible(item.cardId != 0);
            const qint32 id = item.cardId;
            // The card id is fixed per entry, but the anchor is read when the entry is chosen, so
            // the tokens use the point stored at that time.
            connect(a, &QAction::triggered, this, [this, id] {
                if (id != 0)
                    m_actions.createTokens(id, m_p.ui.tokenAnchorTwips);
            });
        }
        // A colour without tokens keeps its submenu entry, greyed out, so the seven colours stay
        // in place.
        sub->menuAction()->setEnabled(!menus[i].isEmpty());
    }
}

} // namespace tavik::table
