/*
 * Watches the mouse, as an event filter, on the widgets of the cards in play and on the table's
 * background. Each watched card widget carries its card number and kind as properties, which
 * eventFilter() reads to pick press(), doubleClick() or hover(). hover() notes a card and starts a
 * clock, hoverTextDuty() makes the larger text once the delay has passed, and hideHoverText()
 * undoes both. Presses on the background start a rubber band or open a menu. The partMade and
 * cardMenu hooks have to be set before widgets are watched and cards are pressed.
 */
#include "table/cards/CardPointer.h"

#include "table/cards/BigCardView.h"
#include "table/cards/CardWidgets.h"
#include "table/core/CardActions.h"
#include "table/core/CardLook.h"
#include "table/core/CardSelection.h"
#include "table/core/HoverRules.h"
#include "table/core/TableUiState.h"
#include "table/core/TableUnits.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/model/SeatPossessives.h"
#include "session/model/Seats.h"
#include "session/model/TableState.h"

#include "foundation/Check.h"
#include "foundation/HookList.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/text/Escape.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>

namespace tavik::table::cards {

namespace {

constexpr int kHoverDelayMs = 300;

} // namespace

CardPointer::CardPointer(const PlayCardsParts& parts, PlayCards& cards)
    : m_p(parts)
    , m_cards(cards)
    , m_mask(new AreaMask(parts.background))
{
    m_p.background->installEventFilter(this);
    // Moves without a button must arrive too, as they close the hover text.
    m_p.background->setMouseTracking(true);
}

CardPointer::~CardPointer()
{
    for (const QPointer<QTextEdit>& text : std::as_const(m_texts))
        delete text.data();
}

void CardPointer::listHooks(foundation::HookList& list) const
{
    list.required("partMade", partMade);
    list.required("cardMenu", cardMenu);
}

// The kind is an index into parts here and into kinds in hover(), so it must lie between 0 and 3
// and the two tables must keep matching orders.
void CardPointer::watch(QWidget* w, qint32 n, int kind)
{
    w->setProperty("index", n);
    w->setProperty("cardKind", kind);
    w->setMouseTracking(true);
    w->installEventFilter(this);
    static constexpr CardPart parts[] = {CardPart::Picture, CardPart::Caption, CardPart::TappedLabel,
                                         CardPart::HoverText};
    madePart(w, n, parts[kind]);
}

void CardPointer::madePart(QWidget* part, qint32 n, CardPart kind)
{
    TAVIK_CHECK(partMade, return);
    partMade(part, n, kind);
}

// Hover text ----------------------------------------------------------------------------------------

void CardPointer::hoverTextDuty()
{
    // Returns at once until the delay is over, and again after the text was made, so it can be
    // called repeatedly. At exactly 300 ms it still waits.
    if (m_hoverCard == 0 || m_hoverShown || !m_hoverStart.isValid() || m_hoverStart.elapsed() <= kHoverDelayMs)
        return;
    const auto c = m_cards.card(m_hoverCard);
    QLabel* caption = m_cards.caption(m_hoverCard);
    QWidget* picture = m_cards.picture(m_hoverCard);
    if (!c || !caption || !picture)
        return;
    m_hoverShown = true;
    const foundation::CardInfoPtr info = m_p.core.records ? m_p.core.records->GetCardInfo(c->GetID()) : nullptr;
    // The caption is changed before the text is measured and copied from it below; hideHoverText()
    // later calls refreshed() for the card.
    if (c->Tapped && info && m_p.core.records)
        caption->setText(info->GetToolTipText(*m_p.core.records));
    // Twice the card's width, word-wrapped.
    const int width = picture->width() * 2;
    // heightForWidth() gives no positive value for a label that does not wrap; its present height
    // is used then.
    const int height = caption->heightForWidth(width) > 0 ? caption->heightForWidth(width) : caption->height();
    // A text left from before is removed first, as the insert below would drop the pointer to it.
    delete m_texts.value(m_hoverCard).data();
    auto* text = new QTextEdit(m_p.area);
    m_texts.insert(m_hoverCard, text);
    text->setObjectName(QStringLiteral("lblPlayCardBig"));
    text->setReadOnly(true);
    text->setAcceptRichText(false);
    text->setFrameShape(QFrame::NoFrame);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->document()->setDocumentMargin(1);
    text->setFont(caption->font());
    QPalette pal = text->palette();
    pal.setColor(QPalette::Base, caption->palette().color(QPalette::Window));
    pal.setColor(QPalette::Text, caption->palette().color(QPalette::WindowText));
    text->setPalette(pal);
    text->setPlainText(caption->text());
    watch(text, m_hoverCard, PlayCards::kHover);
    // Mouse events of a text edit arrive at its viewport, so that is watched as well.
    watch(text->viewport(), m_hoverCard, PlayCards::kHover);
    const QRect place = picture->geometry();
    // A picture at 40,100 and 100 wide, with its caption at y 12 and 60 high for the doubled
    // width, puts a text of 200 by 64 at 41,113.
    text->setGeometry(place.left() + 1, place.top() + caption->y() + 1, width, height + 4);
    const core::TableDisplaySettings& d = m_p.ui.display;
    // The text is made even when the settings hide it; showHoverText() can bring it up later.
    const bool shown = d.Tooltips != 0 && (c->Controller == m_p.table.LocalSeat ? d.CardShowMyText : d.CardShowOthersText);
    text->setVisible(shown);
    text->raise();
    m_p.ui.hoverCard = m_hoverCard;
}

void CardPointer::hideHoverText()
{
    if (m_hoverCard == 0)
        return;
    const qint32 n = m_hoverCard;
    // Cleared first, so that a nested call or hoverTextDuty() finds no card. If the text was not
    // made yet, this alone cancels the wait.
    m_hoverCard = 0;
    if (!m_hoverShown)
        return;
    m_hoverShown = false;
    if (!m_cards.picture(n))
        return;
    // The hover text goes later: this may run inside one of its own events.
    if (QTextEdit* text = m_texts.take(n)) {
        text->hide();
        text->deleteLater();
    }
    m_cards.refreshed(n);
}

void CardPointer::cardLeft(qint32 n)
{
    if (m_hoverCard == n)
        hideHoverText();
    // Covers a text that hideHoverText() did not take; after a take the pointer is null and
    // nothing happens.
    delete m_texts.take(n).data();
}

void CardPointer::raiseHoverText()
{
    if (QTextEdit* text = m_texts.value(m_hoverCard))
        text->raise();
}

void CardPointer::showHoverText(qint32 n, bool shown)
{
    if (QTextEdit* text = m_texts.value(n))
        text->setVisible(shown);
}

// Gathers the facts about the card, lets core::hoverCard() decide and then carries out the
// outcome.
void CardPointer::hover(qint32 n, int kind)
{
    const auto c = m_cards.card(n);
    if (!c)
        return;
    core::HoverInput in;
    static constexpr core::HoverControl kinds[] = {core::HoverControl::Picture, core::HoverControl::Caption,
                                                   core::HoverControl::CounterLabel, core::HoverControl::HoverText};
    in.control = kinds[kind];
    in.cardNumber = n;
    in.cardId = c->GetID();
    in.state = c->State;
    in.title = m_p.core.GetCardTitle(*c);
    in.controlsController = m_p.core.HasControl(c->Controller);
    in.showFaceDown = m_p.ui.display.ShowFaceDown;
    in.bigCardId = m_p.bigCard.cardId();
    in.hoverTextCard = m_hoverCard;
    const core::HoverOutcome out = core::hoverCard(in);
    if (out.announce) {
        using foundation::EscapeField;
        m_p.core.texts.sendText(foundation::TextId(9138), m_p.table.LocalSeat,
                                {EscapeField(session::model::GetLocalName(m_p.table)),
                                 EscapeField(session::model::NamePossessive(m_p.table, c->GetPlayerIndex())),
                                 EscapeField(out.title)});
    }
    // Only the flipped bit goes on: show() refuses a state with the face-down bit, and whether
    // this card is to be shown was settled by the outcome.
    if (out.showBigCard)
        m_p.bigCard.show(c->GetID(), c->State & core::kFlipped);
    // Closing has to come before starting, because hideHoverText() sets m_hoverCard to 0 and would
    // cancel the new wait.
    if (out.closeHoverText)
        hideHoverText();
    if (out.startHoverText) {
        m_hoverCard = n;
        m_hoverStart.start();
    }
    m_p.ui.hoverCard = out.hoverCard;
}

// Presses, the rubber band --------------------------------------------------------------------------

void CardPointer::band(QPoint from, QPoint to, bool ctrl)
{
    const QRect rect = QRect(from, to).normalized();
    const QPoint origin = m_p.background->mapTo(m_p.area, QPoint(0, 0));
    // The band is in the area's coordinates and the mask in the background's. With the background
    // at 0,30 in the area, the point 20,90 becomes 20,60.
    m_mask->setGeometry(rect.translated(-origin));
    m_mask->show();
    m_mask->raise();
    QList<core::SelectCard> cards = m_cards.selectCards(true);
    core::checkSelect(cards, rect, m_p.table.LocalSeat, ctrl);
    // checkSelect() works on the list in place, so the result for each listed card is written back
    // on each move, selected or not.
    for (const core::SelectCard& s : cards)
        m_cards.setSelected(s.number, s.selected);
}

// True ends the event here; false lets the widget handle the press itself, as with a plain left
// press.
bool CardPointer::press(qint32 n, int kind, QMouseEvent* e)
{
    const auto c = m_cards.card(n);
    if (!c)
        return false;
    // Other modifiers, such as the keypad's, are dropped so that they do not spoil the comparisons
    // below.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (e->button() == Qt::RightButton && mods == Qt::NoModifier) {
        TAVIK_CHECK(cardMenu, return true);
        cardMenu(n, e->globalPosition().toPoint());
        return true;
    }
    if (kind == PlayCards::kCounter)
        return false;
    if (e->button() == Qt::MiddleButton && mods == Qt::NoModifier) {
        if (m_p.table.Player(m_p.table.LocalSeat))
            m_cards.cardAttack(n, core::kTargeted);
        return true;
    }
    if (e->button() == Qt::LeftButton && mods == Qt::ControlModifier) {
        m_cards.setSelected(n, !c->Selected);
        return true;
    }
    return false;
}

bool CardPointer::doubleClick(qint32 n, int kind)
{
    const auto c = m_cards.card(n);
    if (!c)
        return false;
    if (kind == PlayCards::kPicture) {
        // Snapping is off while the Tap entry runs, then read back from the settings.
        const bool snap = m_p.ui.display.SnapToGrid;
        m_p.ui.display.SnapToGrid = false;
        m_p.ui.menus[QStringLiteral("card")].tag = QString::number(n);
        m_cards.tapEntry(n);
        m_p.ui.display.SnapToGrid = snap;
        return true;
    }
    // Control through either GetPlayerIndex() or Controller is enough; an empty message means
    // there is nothing to execute.
    const QString m = core::labelDoubleClick(
        n, c->State, m_p.core.HasControl(c->GetPlayerIndex()) || m_p.core.HasControl(c->Controller));
    if (!m.isEmpty())
        m_p.execute(m);
    return true;
}

bool CardPointer::backgroundEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint at = m_p.background->mapTo(m_p.area, e->position().toPoint());
        if (e->button() == Qt::LeftButton) {
            // The start is kept in the area's coordinates, which band() expects, while the mask
            // starts with no size in the background's.
            m_bandStart = at;
            m_mask->setGeometry(QRect(e->position().toPoint(), QSize(0, 0)));
            m_mask->show();
            if (!(e->modifiers() & Qt::ControlModifier))
                for (const qint32 number : m_cards.pictureOrder())
                    if (const auto c = m_cards.card(number); c && c->Controller == m_p.table.LocalSeat)
                        m_cards.setSelected(number, false);
            return true;
        }
        if (e->button() == Qt::RightButton) {
            m_p.ui.tokenAnchorTwips = QPoint(core::pxToTwips(at.x()), core::pxToTwips(at.y()));
            const bool seated = m_p.table.Player(m_p.table.LocalSeat) != nullptr;
            if (seated) {
                m_cards.tokenMenu()->popup(e->globalPosition().toPoint());
            } else {
                QMenu* form = m_cards.backgroundMenu();
                // The menu must already hold an action, as constFirst() needs an element. Both
                // entries are switched before the menu pops up.
                form->actions().constFirst()->setVisible(true);
                m_cards.tokenMenu()->menuAction()->setVisible(false);
                form->popup(e->globalPosition().toPoint());
            }
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if ((e->buttons() & Qt::LeftButton) && m_mask->isVisible())
            band(m_bandStart, m_p.background->mapTo(m_p.area, e->position().toPoint()),
                 e->modifiers() & Qt::ControlModifier);
        // A pointer on the background is over no card, so a pending or open hover text ends here.
        hideHoverText();
        m_p.ui.hoverCard = 0;
        return false;
    }
    case QEvent::MouseButtonRelease:
        // With the mask hidden, later moves no longer select; the cards stay as the last move left
        // them.
        m_mask->hide();
        return false;
    default:
        return false;
    }
}

bool CardPointer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_p.background)
        return backgroundEvent(event);
    const QVariant index = watched->property("index");
    const QVariant kind = watched->property("cardKind");
    // A property never set reads as invalid, so objects that did not get both from watch() are
    // left alone.
    if (!index.isValid() || !kind.isValid())
        return false;
    const qint32 n = index.toInt();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(n, kind.toInt(), static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
        return doubleClick(n, kind.toInt());
    case QEvent::MouseMove:
        // A resting pointer is this control's alone (not its picture's as well); a drag goes on.
        if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
            return false;
        hover(n, kind.toInt());
        return true;
    default:
        return false;
    }
}

} // namespace tavik::table::cards
