/*
 * Keeps a set of widgets for each card that has entered play and redraws them from the table's
 * card records, which stay the source of truth. entered builds a set and left deletes it; in
 * between, moves, state changes, stored pictures and layout changes go through refresh, which sets
 * the picture, caption and counter, then the borders, then the stacking. Cards are looked up by
 * number on every call rather than held, so a number that has left play is simply skipped while
 * drawing. CardPointer is handed the parts as they are made and owns the hover texts. Actions turn
 * into messages for the execute callback or into sent texts, and viewJson reports the widgets'
 * state to the automation.
 */
#include "table/cards/PlayCards.h"

#include "foundation/Check.h"

#include "table/cards/BigCardView.h"
#include "table/cards/CardPointer.h"
#include "table/cards/CardImageCache.h"
#include "table/cards/CardWidgets.h"
#include "table/core/CardActions.h"
#include "table/core/CardLook.h"
#include "table/core/CardSelection.h"
#include "table/core/HoverRules.h"
#include "table/core/StackOrder.h"
#include "table/core/TableLayout.h"
#include "table/core/TableUiState.h"
#include "table/core/TableUnits.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/model/Seats.h"
#include "session/model/SeatPossessives.h"
#include "session/model/TableState.h"

#include "foundation/cards/CardInfoCache.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/text/Escape.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>

namespace tavik::table::cards {

namespace {

// The lowest byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor fromBgr(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Gives null for a ring that is absent or hidden. Visibility is asked relative to the parent, so a
// ring still counts while the window itself is not shown.
QJsonValue colorJson(const CardRing* ring)
{
    return ring && ring->isVisibleTo(ring->parentWidget()) ? QJsonValue(ring->color().name()) : QJsonValue();
}

// Without the automatic fill the label would leave its background unpainted and the palette's back
// colour would not show.
void paintLabel(QLabel* l, const QColor& back, const QColor& fore)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, fore);
    l->setPalette(pal);
    l->setAutoFillBackground(true);
}

// Each line of a caption cut at its end to the card's width ("Bramblefire Sh…"): a centred line
// wider than the card would lose both of its ends.
QString elidedLines(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // A text with "\r\n" breaks leaves a "\r" at the end of each split line; it is dropped so
        // that it is neither measured nor drawn.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line = metrics.elidedText(line, Qt::ElideRight, width);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

PlayCards::PlayCards(const PlayCardsParts& parts, QObject* parent)
    : QObject(parent)
    , m_p(parts)
    , m_menu(new QMenu(parts.area))
    , m_tokens(new QMenu(parts.area))
{
    m_menu->setObjectName(QStringLiteral("mnuForm"));
    QAction* playerMode = m_menu->addAction(m_p.core.texts.text(foundation::TextId(1070)));
    playerMode->setObjectName(QStringLiteral("mnuFormPlayerMode"));
    m_tokens->setObjectName(QStringLiteral("mnuFormToken"));
    m_tokens->setTitle(m_p.core.texts.text(foundation::TextId(1071)));
    m_menu->addMenu(m_tokens);
    // Made last because the pointer receives this object, whose menus should exist by then.
    m_pointer = std::make_unique<CardPointer>(m_p, *this);
}

// The pointer goes first, so it no longer watches the widgets while they are deleted. Caption and
// counter are children of the picture and go with it; the menus belong to the area.
PlayCards::~PlayCards()
{
    m_pointer.reset();
    for (const Widgets& w : std::as_const(m_cards)) {
        delete w.action;
        delete w.control;
        delete w.picture;
    }
}

// Null for an unknown number as well as for a card that exists but is not in play, so callers need
// a single test.
std::shared_ptr<session::model::Card> PlayCards::card(qint32 n) const
{
    const auto c = m_p.table.GetCardByNumber(n);
    return c && c->InPlay ? c : nullptr;
}

// Returns both the card and its widgets or neither, which is why callers test only the card. The
// widgets pointer refers into m_cards and must not be kept across an insert or erase.
PlayCards::Entry PlayCards::entry(qint32 n)
{
    const auto c = card(n);
    const auto it = m_cards.find(n);
    if (!c || it == m_cards.end())
        return {nullptr, nullptr};
    return {c, &it.value()};
}

// Converts the card's virtual position to pixels at the current scale. Tapping changes the size
// but keeps the top left corner.
QRect PlayCards::pictureRect(const session::model::Card& c) const
{
    const core::TableTemplates t = core::templatesFor(m_p.screen.scale);
    return QRect(QPoint(core::virtualToPx(c.Left, m_p.screen), core::virtualToPx(c.Top, m_p.screen)),
                 c.Tapped ? t.cardTapped : t.card);
}

QPixmap PlayCards::pixmapFor(const session::model::Card& c) const
{
    // The slot is 0 upright, 1 tapped, 2 flipped and 3 for both. Backs use the same numbering, so
    // a face-down card is drawn without asking the cache for its own picture.
    const int slot = ((c.State & core::kFlipped) ? 2 : 0) + (c.Tapped ? 1 : 0);
    if (c.State & core::kFaceDown)
        return m_p.backs()[slot];
    m_p.images.setSmallSize(core::templatesFor(m_p.screen.scale).card);
    return m_p.images.small(c.GetID(), static_cast<CardImageCache::Slot>(slot));
}



// Entering and leaving play ------------------------------------------------------------------------

void PlayCards::entered(qint32 n)
{
    // The table must already mark the card as in play. A second call for the same number does
    // nothing, so no widgets are made twice.
    const auto c = card(n);
    if (!c || m_cards.contains(n))
        return;
    Widgets w;
    // Siblings made later lie in front, so the border is made before the picture.
    w.control = new CardRing(QStringLiteral("brdCrdControled"), n, 1, m_p.area);
    m_pointer->madePart(w.control, n, CardPart::Border);
    w.picture = new QLabel(m_p.area);
    w.picture->setObjectName(QStringLiteral("card"));
    m_pointer->watch(w.picture, n, kPicture);
    if (c->HasToolTip) {
        w.caption = new QLabel(w.picture);
        w.caption->setObjectName(QStringLiteral("caption"));
        w.caption->setTextFormat(Qt::PlainText);
        w.caption->setAlignment(Qt::AlignCenter);
        w.caption->setWordWrap(true);
        QFont f = w.caption->font();
        // The font is a tenth of the card's height but at least 7 pixels: a height of 140 gives
        // 14, and a height of 50 gives 7.
        f.setPixelSize(std::max(7, core::templatesFor(m_p.screen.scale).card.height() / 10));
        w.caption->setFont(f);
        m_pointer->watch(w.caption, n, kCaption);
        const foundation::CardInfoPtr info = m_p.core.records ? m_p.core.records->GetCardInfo(c->GetID()) : nullptr;
        const core::CaptionColors colors = core::captionColors(info ? info->GetColorCode() : QString());
        paintLabel(w.caption, colors.back, colors.fore);
        if (info && m_p.core.records)
            w.caption->setText(info->GetToolTipText(*m_p.core.records));
    }
    // The entry must be stored before refresh, which finds the widgets through m_cards and would
    // otherwise return at once. The picture needs an explicit show, since a child added to a
    // visible parent starts hidden; the control border is left to mark.
    m_cards.insert(n, w);
    w.picture->show();
    refresh(n);
}

// Works from m_cards alone, so it succeeds even when the table no longer has the card in play. The
// entry is erased before the widgets are deleted, so nothing that runs meanwhile can find dangling
// pointers through it.
void PlayCards::left(qint32 n)
{
    const auto it = m_cards.find(n);
    if (it == m_cards.end())
        return;
    m_pointer->cardLeft(n);
    if (m_p.ui.hoverCard == n)
        m_p.ui.hoverCard = 0;
    const Widgets w = it.value();
    m_cards.erase(it);
    delete w.action;
    delete w.control;
    delete w.picture;
}

void PlayCards::moved(qint32 n)
{
    refresh(n);
}

void PlayCards::refreshed(qint32 n)
{
    refresh(n);
}

void PlayCards::relayout()
{
    m_p.images.setSmallSize(core::templatesFor(m_p.screen.scale).card);
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        refresh(it.key());
}

void PlayCards::pictureStored(qint32 cardId)
{
    // The cached picture is dropped first, or refresh would draw the old one again. Cards are
    // matched by id rather than number, so every copy in play is redrawn.
    m_p.images.drop(cardId);
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        if (const auto c = card(it.key()); c && c->GetID() == cardId)
            refresh(it.key());
}

// Drawing -------------------------------------------------------------------------------------------

void PlayCards::refresh(qint32 n)
{
    // Brings all the widgets of one card in line with its record. It can be repeated at will, and
    // does nothing for a card without widgets or out of play.
    const auto [c, found] = entry(n);
    if (!c)
        return;
    Widgets& w = *found;
    const QRect rect = pictureRect(*c);
    w.picture->setGeometry(rect);
    w.picture->setPixmap(pixmapFor(*c));
    const core::TableDisplaySettings& d = m_p.ui.display;
    const bool faceDown = c->State & core::kFaceDown;

    if (w.caption) {
        const foundation::CardInfoPtr info = m_p.core.records ? m_p.core.records->GetCardInfo(c->GetID()) : nullptr;
        // Without card info the label's present text serves as the tool tip, so a caption is not
        // lost.
        const QString toolTip = info && m_p.core.records ? info->GetToolTipText(*m_p.core.records) : w.caption->text();
        const core::CaptionText caption = core::captionText(c->Tapped, toolTip, info ? info->Power : QString(),
                                                            info ? info->Toughness : QString(), w.caption->text());
        // Upright lines are cut to the picture's width less both margins and 2 pixels: 98 for a
        // width of 100 with no margin. Text meant for the tapped picture is left whole.
        w.caption->setText(caption.inTappedPicture
                               ? caption.text
                               : elidedLines(caption.text, w.caption->fontMetrics(),
                                             rect.width() - 2 * w.caption->margin() - 2));
        if (c->Tapped && caption.inTappedPicture) {
            w.caption->adjustSize();
            w.caption->resize(std::min(w.caption->width(), rect.width()), w.caption->height());
        } else {
            // An upright caption covers the lower 43 percent: for a height of 140 that is 60
            // pixels, placed at y = 80 by the move below.
            w.caption->resize(rect.width(), int(rect.height() * 0.43));
        }
        w.caption->move(0, rect.height() - w.caption->height());
        // This rule goes by the card's GetPlayerIndex, while refreshTextLabels goes by its
        // controller. stateChanged runs that one after refresh, so there the controller's rule has
        // the last word.
        const bool shown = (!c->Tapped || caption.inTappedPicture)
            && core::captionVisibleByOwner(faceDown, c->GetPlayerIndex(), m_p.table.LocalSeat,
                                           {d.Tooltips != 0, d.CardShowMyText, d.CardShowOthersText});
        w.caption->setVisible(shown);
        w.caption->raise();
    }

    const QString counter = core::counterLabel(c->Counter, c->Text, m_p.core.texts.text(foundation::TextId(5095)));
    // The counter label exists only while there is text for it. The pointer is cleared after the
    // delete because later refreshes test it, and TappedVisible on the card's record follows the
    // label's existence, not its display option.
    if (counter.isEmpty()) {
        delete w.counter;
        w.counter = nullptr;
        c->TappedVisible = false;
    } else {
        if (!w.counter) {
            w.counter = new QLabel(w.picture);
            w.counter->setObjectName(QStringLiteral("tapped"));
            w.counter->setTextFormat(Qt::PlainText);
            paintLabel(w.counter, QColor(255, 255, 225), Qt::black);
            m_pointer->watch(w.counter, n, kCounter);
            c->TappedVisible = true;
        }
        // The label breaks lines at "\n", so carriage returns in the counter text are turned into
        // that.
        w.counter->setText(QString(counter).replace(u'\r', u'\n'));
        w.counter->adjustSize();
        w.counter->move(0, 0);
        w.counter->setVisible(d.Counters != 0);
        w.counter->raise();
    }
    // Borders come before stacking: an action ring made just now lies in front of everything until
    // bringToFront raises the picture above it.
    placeBorders(n);
    bringToFront(n);
}

void PlayCards::placeBorders(qint32 n)
{
    const auto [c, found] = entry(n);
    if (!c)
        return;
    Widgets& w = *found;
    const QRect rect = pictureRect(*c);
    if (const auto color = core::actionBorderColor(c->State)) {
        if (!w.action) {
            w.action = new CardRing(QStringLiteral("brdPlayCard"), n, 4, m_p.area);
            m_pointer->madePart(w.action, n, CardPart::Border);
        }
        // The rectangle grows by the ring's own width on each side, so the hole matches the
        // picture: a 100 by 140 picture at (50, 50) gets a ring of 108 by 148 at (46, 46). The
        // control border does the same with 1 pixel.
        w.action->setGeometry(rect.adjusted(-4, -4, 4, 4));
        w.action->setColor(*color);
        w.action->setVisible(m_p.ui.display.CardShowAction);
    } else {
        delete w.action;
        w.action = nullptr;
    }
    w.control->setGeometry(rect.adjusted(-1, -1, 1, 1));
    mark(n);
}

// Sets only the control border, from controller, selection and display options, which makes it the
// cheap update when a selection changes. A controller without a seat passes an invalid colour to
// the rule, and no resulting colour means a hidden ring.
void PlayCards::mark(qint32 n)
{
    const auto [c, w] = entry(n);
    if (!c)
        return;
    const session::model::PlayerSeat* controller = m_p.table.Player(c->Controller);
    const auto color = core::controllerBorderColor(
        c->Controller, m_p.table.LocalSeat, c->Selected, controller ? fromBgr(controller->Color) : QColor(),
        {m_p.ui.display.CardShowMyColor, m_p.ui.display.CardShowOthersColor});
    CardRing* ring = w->control;
    if (color)
        ring->setColor(*color);
    ring->setVisible(color.has_value());
}

void PlayCards::markAll()
{
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        mark(it.key());
}

// Collects the rectangles of all cards in play that have widgets, and lets the stacking rule
// decide which of them to raise and in what order.
void PlayCards::bringToFront(qint32 n)
{
    QList<core::StackCard> stack;
    for (const auto& [number, c] : m_p.table.Cards.All())
        if (c && c->InPlay && m_cards.contains(number))
            stack.append({number, pictureRect(*c)});
    for (const qint32 m : core::bringCardToFront(n, stack, m_p.ui.display.ZOrder != 0)) {
        const Widgets& w = m_cards.value(m);
        // Each raise puts a widget in front of its siblings, so this order leaves a card's picture
        // on top of its two borders.
        for (QWidget* part : {static_cast<QWidget*>(w.action), static_cast<QWidget*>(w.control),
                              static_cast<QWidget*>(w.picture)})
            if (part)
                part->raise();
    }
    // The hover text has to be raised after the cards, or the ones just raised would cover it.
    m_pointer->raiseHoverText();
}

void PlayCards::stateChanged(qint32 n, qint16 oldState, qint16 newState)
{
    const auto c = card(n);
    if (!c || !m_cards.contains(n))
        return;
    // Turning a card face down closes the hover text, whichever card it was opened for.
    if (newState & core::kFaceDown)
        m_pointer->hideHoverText();
    refresh(n);
    // The enlarged card is redrawn only for the card under the pointer, and only if the old or the
    // new state is flipped; this covers flipping in both directions.
    if (n == m_p.ui.hoverCard && ((oldState | newState) & core::kFlipped)) {
        if (m_p.bigCard.cardId() == c->GetID())
            m_p.bigCard.forget();
        m_p.bigCard.show(c->GetID(), newState);
    }
    refreshTextLabels();
}

bool PlayCards::captionShowsOnPicture(const session::model::Card& c) const
{
    if (!c.Tapped)
        return true;
    // Only the placement flag is wanted, so the tool tip and present text are passed empty.
    // Upright cards have returned before this.
    const foundation::CardInfoPtr info = m_p.core.records ? m_p.core.records->GetCardInfo(c.GetID()) : nullptr;
    return core::captionText(true, QString(), info ? info->Power : QString(), info ? info->Toughness : QString(),
                             QString())
        .inTappedPicture;
}

void PlayCards::refreshTextLabels()
{
    const core::TableDisplaySettings& d = m_p.ui.display;
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        const auto c = card(it.key());
        if (!c)
            continue;
        const bool shown = core::captionVisibleByController(c->State & core::kFaceDown, c->Controller,
                                                            m_p.table.LocalSeat,
                                                            {d.Tooltips != 0, d.CardShowMyText, d.CardShowOthersText});
        // A tapped caption without power and toughness stays in the hidden upright picture.
        const bool placed = captionShowsOnPicture(*c);
        if (it->caption)
            it->caption->setVisible(shown && placed);
        // The hover text follows the display rule alone, so a tapped card whose caption has no
        // place on the picture may still show it.
        m_pointer->showHoverText(it.key(), shown);
    }
}

// Hover text ----------------------------------------------------------------------------------------




// Actions -------------------------------------------------------------------------------------------


void PlayCards::cardAttack(qint32 n, qint32 bit, bool tap)
{
    core::runCardAttack(m_p.core, n, bit, tap, m_p.execute);
}

void PlayCards::tapEntry(qint32 n)
{
    // The full list of messages is worked out from the selection before the first one runs, so
    // executing a message cannot change which cards are included. Hidden pictures count too.
    for (const QString& m : core::tapEntry(n, selectCards(false), m_p.table.LocalSeat))
        m_p.execute(m);
}

void PlayCards::showCardInfo(qint32 n, const std::function<void(qint32 cardId)>& showModal)
{
    // Asks the table directly instead of card(), so cards outside play can be shown as well.
    const auto c = m_p.table.GetCardByNumber(n);
    if (!c)
        return;
    const bool faceDown = c->State & core::kFaceDown;
    QString title = m_p.core.GetCardTitle(*c);
    if (faceDown)
        title = title.mid(2);
    // A face-down card is shown only to a player who has control of its controller's cards; for
    // others nothing is sent or opened.
    if (faceDown && !m_p.core.HasControl(c->Controller))
        return;
    using foundation::EscapeField;
    const QStringList args{EscapeField(session::model::GetLocalName(m_p.table)),
                           EscapeField(session::model::NamePossessive(m_p.table, c->GetPlayerIndex())),
                           EscapeField(title)};
    // One text goes out before the card is shown and the other after showModal returns. The
    // arguments are built once beforehand, so both name the same title even if the card changes
    // meanwhile.
    m_p.core.texts.sendText(foundation::TextId(9138), m_p.table.LocalSeat, args);
    if (showModal)
        showModal(c->GetID());
    m_p.core.texts.sendText(foundation::TextId(9100), m_p.table.LocalSeat, args);
}

void PlayCards::setSelected(qint32 n, bool selected)
{
    // The border is redrawn only when SetSelected returns true.
    if (card(n) && m_p.core.SetSelected(n, selected))
        mark(n);
}

int PlayCards::cardsSelected() const
{
    int count = 0;
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        if (const auto c = card(it.key()); c && c->Selected)
            ++count;
    return count;
}

QList<core::SelectCard> PlayCards::selectCards(bool visibleOnly) const
{
    QList<core::SelectCard> cards;
    for (const qint32 number : pictureOrder()) {
        const auto c = card(number);
        if (!c)
            continue;
        // With visibleOnly a hidden picture stays in the list with an empty rectangle, so its
        // controller and selection are still known. isVisible also takes the parents into account.
        const bool placed = !visibleOnly || m_cards.value(number).picture->isVisible();
        cards.append({number, placed ? pictureRect(*c) : QRect(), c->Controller, c->Selected});
    }
    return cards;
}





// The automation's view ------------------------------------------------------------------------------

QList<qint32> PlayCards::pictureOrder() const
{
    // The order is that of the table's card collection, not the stacking on screen.
    QList<qint32> order;
    for (const auto& [number, c] : m_p.table.Cards.All())
        if (c && c->InPlay && m_cards.contains(number))
            order.append(number);
    return order;
}

QPoint PlayCards::pictureTopLeft(qint32 n) const
{
    const QLabel* picture = m_cards.value(n).picture;
    // An unknown number gives (0, 0), the same as a picture in the corner; use picture to tell
    // them apart.
    return picture ? picture->pos() : QPoint();
}

// These five look up a copy of the entry and return null for a card without widgets, or for a part
// it does not have at present.
QWidget* PlayCards::picture(qint32 n) const { return m_cards.value(n).picture; }
QLabel* PlayCards::caption(qint32 n) const { return m_cards.value(n).caption; }
QLabel* PlayCards::counter(qint32 n) const { return m_cards.value(n).counter; }
CardRing* PlayCards::actionBorder(qint32 n) const { return m_cards.value(n).action; }
CardRing* PlayCards::controlBorder(qint32 n) const { return m_cards.value(n).control; }

QJsonArray PlayCards::viewJson() const
{
    // Stacking: the place among the area's children, front last.
    const QObjectList children = m_p.area->children();
    QJsonArray out;
    for (const auto& [number, c] : m_p.table.Cards.All()) {
        const auto it = m_cards.find(number);
        if (!c || it == m_cards.end())
            continue;
        const Widgets& w = it.value();
        const QRect r = w.picture->geometry();
        QJsonObject o;
        o.insert(QStringLiteral("number"), number);
        o.insert(QStringLiteral("id"), c->GetID());
        o.insert(QStringLiteral("rect"), QJsonArray{r.x(), r.y(), r.width(), r.height()});
        o.insert(QStringLiteral("tapped"), c->Tapped);
        o.insert(QStringLiteral("faceDown"), bool(c->State & core::kFaceDown));
        o.insert(QStringLiteral("flipped"), bool(c->State & core::kFlipped));
        o.insert(QStringLiteral("state"), c->State);
        // A hidden caption is reported as empty, whereas the counter below gives its text even
        // when the display option hides it.
        o.insert(QStringLiteral("caption"), w.caption && w.caption->isVisibleTo(w.picture) ? w.caption->text() : QString());
        o.insert(QStringLiteral("counter"), w.counter ? w.counter->text() : QString());
        o.insert(QStringLiteral("action"), colorJson(w.action));
        o.insert(QStringLiteral("control"), colorJson(w.control));
        o.insert(QStringLiteral("selected"), c->Selected);
        o.insert(QStringLiteral("ownPicture"), !(c->State & core::kFaceDown) && m_p.images.ownPicture(c->GetID()));
        o.insert(QStringLiteral("stack"), int(children.indexOf(w.picture)));
        out.append(o);
    }
    return out;
}

} // namespace tavik::table::cards
