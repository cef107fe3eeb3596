#include "table/cards/PlayCards.h"

#include "table/cards/BigCardView.h"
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

enum Kind { kPicture, kCaption, kCounter, kHover };

constexpr int kHoverDelayMs = 300;

QColor fromBgr(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QJsonValue colorJson(const CardRing* ring)
{
    return ring && ring->isVisibleTo(ring->parentWidget()) ? QJsonValue(ring->color().name()) : QJsonValue();
}

void paintLabel(QLabel* l, const QColor& back, const QColor& fore)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, fore);
    l->setPalette(pal);
    l->setAutoFillBackground(true);
}

} // namespace

PlayCards::PlayCards(const PlayCardsParts& parts, QObject* parent)
    : QObject(parent)
    , p_(parts)
    , mask_(new AreaMask(parts.background))
    , menu_(new QMenu(parts.area))
    , tokens_(new QMenu(parts.area))
{
    menu_->setObjectName(QStringLiteral("mnuForm"));
    QAction* playerMode = menu_->addAction(p_.core.texts.text(foundation::TextId(1070)));
    playerMode->setObjectName(QStringLiteral("mnuFormPlayerMode"));
    tokens_->setObjectName(QStringLiteral("mnuFormToken"));
    tokens_->setTitle(p_.core.texts.text(foundation::TextId(1071)));
    menu_->addMenu(tokens_);
    p_.background->installEventFilter(this);
    p_.background->setMouseTracking(true);
}

PlayCards::~PlayCards()
{
    for (const Widgets& w : std::as_const(cards_)) {
        delete w.hover;
        delete w.action;
        delete w.control;
        delete w.picture;
    }
}

std::shared_ptr<session::model::Card> PlayCards::card(qint32 n) const
{
    const auto c = p_.table.GetCardByNumber(n);
    return c && c->InPlay ? c : nullptr;
}

PlayCards::Entry PlayCards::entry(qint32 n)
{
    const auto c = card(n);
    const auto it = cards_.find(n);
    if (!c || it == cards_.end())
        return {nullptr, nullptr};
    return {c, &it.value()};
}

QRect PlayCards::pictureRect(const session::model::Card& c) const
{
    const core::TableTemplates t = core::templatesFor(p_.screen.scale);
    return QRect(QPoint(core::virtualToPx(c.Left, p_.screen), core::virtualToPx(c.Top, p_.screen)),
                 c.Tapped ? t.cardTapped : t.card);
}

QPixmap PlayCards::pixmapFor(const session::model::Card& c) const
{
    const int slot = ((c.State & core::kFlipped) ? 2 : 0) + (c.Tapped ? 1 : 0);
    if (c.State & core::kFaceDown)
        return p_.backs()[slot];
    p_.images.setSmallSize(core::templatesFor(p_.screen.scale).card);
    return p_.images.small(c.GetID(), static_cast<CardImageCache::Slot>(slot));
}

void PlayCards::watch(QWidget* w, qint32 n, int kind)
{
    w->setProperty("index", n);
    w->setProperty("cardKind", kind);
    w->setMouseTracking(true);
    w->installEventFilter(this);
    static constexpr CardPart parts[] = {CardPart::Picture, CardPart::Caption, CardPart::TappedLabel,
                                         CardPart::HoverText};
    if (partMade)
        partMade(w, n, parts[kind]);
}

// Entering and leaving play ------------------------------------------------------------------------

void PlayCards::entered(qint32 n)
{
    const auto c = card(n);
    if (!c || cards_.contains(n))
        return;
    Widgets w;
    w.control = new CardRing(QStringLiteral("brdCrdControled"), n, 1, p_.area);
    if (partMade)
        partMade(w.control, n, CardPart::Border);
    w.picture = new QLabel(p_.area);
    w.picture->setObjectName(QStringLiteral("card"));
    watch(w.picture, n, kPicture);
    if (c->HasToolTip) {
        w.caption = new QLabel(w.picture);
        w.caption->setObjectName(QStringLiteral("caption"));
        w.caption->setTextFormat(Qt::PlainText);
        w.caption->setAlignment(Qt::AlignCenter);
        w.caption->setWordWrap(true);
        QFont f = w.caption->font();
        f.setPixelSize(std::max(7, core::templatesFor(p_.screen.scale).card.height() / 10));
        w.caption->setFont(f);
        watch(w.caption, n, kCaption);
        const foundation::CardInfoPtr info = p_.core.records ? p_.core.records->GetCardInfo(c->GetID()) : nullptr;
        const core::CaptionColors colors = core::captionColors(info ? info->GetColorCode() : QString());
        paintLabel(w.caption, colors.back, colors.fore);
        if (info && p_.core.records)
            w.caption->setText(info->GetToolTipText(*p_.core.records));
    }
    cards_.insert(n, w);
    w.picture->show();
    refresh(n);
}

void PlayCards::left(qint32 n)
{
    const auto it = cards_.find(n);
    if (it == cards_.end())
        return;
    if (hoverTextCard_ == n)
        hideHoverText();
    if (p_.ui.hoverCard == n)
        p_.ui.hoverCard = 0;
    const Widgets w = it.value();
    cards_.erase(it);
    delete w.hover;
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
    p_.images.setSmallSize(core::templatesFor(p_.screen.scale).card);
    for (auto it = cards_.cbegin(); it != cards_.cend(); ++it)
        refresh(it.key());
}

void PlayCards::pictureStored(qint32 cardId)
{
    p_.images.drop(cardId);
    for (auto it = cards_.cbegin(); it != cards_.cend(); ++it)
        if (const auto c = card(it.key()); c && c->GetID() == cardId)
            refresh(it.key());
}

// Drawing -------------------------------------------------------------------------------------------

void PlayCards::refresh(qint32 n)
{
    const auto [c, found] = entry(n);
    if (!c)
        return;
    Widgets& w = *found;
    const QRect rect = pictureRect(*c);
    w.picture->setGeometry(rect);
    w.picture->setPixmap(pixmapFor(*c));
    const core::TableDisplaySettings& d = p_.ui.display;
    const bool faceDown = c->State & core::kFaceDown;

    if (w.caption) {
        const foundation::CardInfoPtr info = p_.core.records ? p_.core.records->GetCardInfo(c->GetID()) : nullptr;
        const QString toolTip = info && p_.core.records ? info->GetToolTipText(*p_.core.records) : w.caption->text();
        const core::CaptionText caption = core::captionText(c->Tapped, toolTip, info ? info->Power : QString(),
                                                            info ? info->Toughness : QString(), w.caption->text());
        w.caption->setText(caption.text);
        if (c->Tapped && caption.inTappedPicture) {
            w.caption->adjustSize();
            w.caption->resize(std::min(w.caption->width(), rect.width()), w.caption->height());
        } else {
            w.caption->resize(rect.width(), int(rect.height() * 0.43));
        }
        w.caption->move(0, rect.height() - w.caption->height());
        const bool shown = (!c->Tapped || caption.inTappedPicture)
            && core::captionVisibleByOwner(faceDown, c->GetPlayerIndex(), p_.table.LocalSeat,
                                           {d.Tooltips != 0, d.CardShowMyText, d.CardShowOthersText});
        w.caption->setVisible(shown);
        w.caption->raise();
    }

    const QString counter = core::counterLabel(c->Counter, c->Text, p_.core.texts.text(foundation::TextId(5095)));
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
            watch(w.counter, n, kCounter);
            c->TappedVisible = true;
        }
        w.counter->setText(QString(counter).replace(u'\r', u'\n'));
        w.counter->adjustSize();
        w.counter->move(0, 0);
        w.counter->setVisible(d.Counters != 0);
        w.counter->raise();
    }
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
            w.action = new CardRing(QStringLiteral("brdPlayCard"), n, 4, p_.area);
            if (partMade)
                partMade(w.action, n, CardPart::Border);
        }
        w.action->setGeometry(rect.adjusted(-4, -4, 4, 4));
        w.action->setColor(*color);
        w.action->setVisible(p_.ui.display.CardShowAction);
    } else {
        delete w.action;
        w.action = nullptr;
    }
    w.control->setGeometry(rect.adjusted(-1, -1, 1, 1));
    mark(n);
}

void PlayCards::mark(qint32 n)
{
    const auto [c, w] = entry(n);
    if (!c)
        return;
    const session::model::PlayerSeat* controller = p_.table.Player(c->Controller);
    const auto color = core::controllerBorderColor(
        c->Controller, p_.table.LocalSeat, c->Selected, controller ? fromBgr(controller->Color) : QColor(),
        {p_.ui.display.CardShowMyColor, p_.ui.display.CardShowOthersColor});
    CardRing* ring = w->control;
    if (color)
        ring->setColor(*color);
    ring->setVisible(color.has_value());
}

void PlayCards::markAll()
{
    for (auto it = cards_.cbegin(); it != cards_.cend(); ++it)
        mark(it.key());
}

void PlayCards::bringToFront(qint32 n)
{
    QList<core::StackCard> stack;
    for (const auto& [number, c] : p_.table.Cards.All())
        if (c && c->InPlay && cards_.contains(number))
            stack.append({number, pictureRect(*c)});
    for (const qint32 m : core::bringCardToFront(n, stack, p_.ui.display.ZOrder != 0)) {
        const Widgets& w = cards_.value(m);
        for (QWidget* part : {static_cast<QWidget*>(w.action), static_cast<QWidget*>(w.control),
                              static_cast<QWidget*>(w.picture)})
            if (part)
                part->raise();
    }
    if (const Widgets* w = cards_.contains(hoverTextCard_) ? &cards_[hoverTextCard_] : nullptr; w && w->hover)
        w->hover->raise();
}

void PlayCards::stateChanged(qint32 n, qint16 oldState, qint16 newState)
{
    const auto c = card(n);
    if (!c || !cards_.contains(n))
        return;
    if (newState & core::kFaceDown)
        hideHoverText();
    refresh(n);
    if (n == p_.ui.hoverCard && ((oldState | newState) & core::kFlipped)) {
        if (p_.bigCard.cardId() == c->GetID())
            p_.bigCard.forget();
        p_.bigCard.show(c->GetID(), newState);
    }
    refreshTextLabels();
}

bool PlayCards::captionShowsOnPicture(const session::model::Card& c) const
{
    if (!c.Tapped)
        return true;
    const foundation::CardInfoPtr info = p_.core.records ? p_.core.records->GetCardInfo(c.GetID()) : nullptr;
    return core::captionText(true, QString(), info ? info->Power : QString(), info ? info->Toughness : QString(),
                             QString())
        .inTappedPicture;
}

void PlayCards::refreshTextLabels()
{
    const core::TableDisplaySettings& d = p_.ui.display;
    for (auto it = cards_.cbegin(); it != cards_.cend(); ++it) {
        const auto c = card(it.key());
        if (!c)
            continue;
        const bool shown = core::captionVisibleByController(c->State & core::kFaceDown, c->Controller,
                                                            p_.table.LocalSeat,
                                                            {d.Tooltips != 0, d.CardShowMyText, d.CardShowOthersText});
        // A tapped caption without power and toughness stays in the hidden upright picture.
        const bool placed = captionShowsOnPicture(*c);
        if (it->caption)
            it->caption->setVisible(shown && placed);
        if (it->hover)
            it->hover->setVisible(shown);
    }
}

// Hover text ----------------------------------------------------------------------------------------

void PlayCards::hoverTextDuty()
{
    if (hoverTextCard_ == 0 || hoverTextShown_ || !hoverTextStart_.isValid()
        || hoverTextStart_.elapsed() <= kHoverDelayMs)
        return;
    const auto [c, found] = entry(hoverTextCard_);
    if (!c || !found->caption)
        return;
    hoverTextShown_ = true;
    Widgets& w = *found;
    const foundation::CardInfoPtr info = p_.core.records ? p_.core.records->GetCardInfo(c->GetID()) : nullptr;
    if (c->Tapped && info && p_.core.records)
        w.caption->setText(info->GetToolTipText(*p_.core.records));
    // Twice the card's width, word-wrapped.
    const int width = w.picture->width() * 2;
    const int height = w.caption->heightForWidth(width) > 0 ? w.caption->heightForWidth(width) : w.caption->height();
    delete w.hover;
    w.hover = new QTextEdit(p_.area);
    w.hover->setObjectName(QStringLiteral("lblPlayCardBig"));
    w.hover->setReadOnly(true);
    w.hover->setAcceptRichText(false);
    w.hover->setFrameShape(QFrame::NoFrame);
    w.hover->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.hover->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.hover->document()->setDocumentMargin(1);
    w.hover->setFont(w.caption->font());
    QPalette pal = w.hover->palette();
    pal.setColor(QPalette::Base, w.caption->palette().color(QPalette::Window));
    pal.setColor(QPalette::Text, w.caption->palette().color(QPalette::WindowText));
    w.hover->setPalette(pal);
    w.hover->setPlainText(w.caption->text());
    watch(w.hover, hoverTextCard_, kHover);
    watch(w.hover->viewport(), hoverTextCard_, kHover);
    const QRect picture = w.picture->geometry();
    w.hover->setGeometry(picture.left() + 1, picture.top() + w.caption->y() + 1, width, height + 4);
    const core::TableDisplaySettings& d = p_.ui.display;
    const bool shown = d.Tooltips != 0
        && (c->Controller == p_.table.LocalSeat ? d.CardShowMyText : d.CardShowOthersText);
    w.hover->setVisible(shown);
    w.hover->raise();
    p_.ui.hoverCard = hoverTextCard_;
}

void PlayCards::hideHoverText()
{
    if (hoverTextCard_ == 0)
        return;
    const qint32 n = hoverTextCard_;
    hoverTextCard_ = 0;
    if (!hoverTextShown_)
        return;
    hoverTextShown_ = false;
    const auto it = cards_.find(n);
    if (it == cards_.end())
        return;
    // The hover text goes later: this may run inside one of its own events.
    if (it->hover) {
        it->hover->hide();
        it->hover->deleteLater();
        it->hover = nullptr;
    }
    refresh(n);
}

void PlayCards::hover(qint32 n, int kind)
{
    const auto c = card(n);
    if (!c)
        return;
    core::HoverInput in;
    static constexpr core::HoverControl kinds[] = {core::HoverControl::Picture, core::HoverControl::Caption,
                                                   core::HoverControl::CounterLabel, core::HoverControl::HoverText};
    in.control = kinds[kind];
    in.cardNumber = n;
    in.cardId = c->GetID();
    in.state = c->State;
    in.title = p_.core.GetCardTitle(*c);
    in.controlsController = p_.core.HasControl(c->Controller);
    in.showFaceDown = p_.ui.display.ShowFaceDown;
    in.bigCardId = p_.bigCard.cardId();
    in.hoverTextCard = hoverTextCard_;
    const core::HoverOutcome out = core::hoverCard(in);
    if (out.announce) {
        using foundation::EscapeField;
        p_.core.texts.sendText(foundation::TextId(9138), p_.table.LocalSeat,
                          {EscapeField(session::model::GetLocalName(p_.table)),
                           EscapeField(session::model::NamePossessive(p_.table, c->GetPlayerIndex())),
                           EscapeField(out.title)});
    }
    if (out.showBigCard)
        p_.bigCard.show(c->GetID(), c->State & core::kFlipped);
    if (out.closeHoverText)
        hideHoverText();
    if (out.startHoverText) {
        hoverTextCard_ = n;
        hoverTextStart_.start();
    }
    p_.ui.hoverCard = out.hoverCard;
}

// Actions -------------------------------------------------------------------------------------------

core::AttackCard PlayCards::attackCard(const session::model::Card& c) const
{
    return core::attackCardOf(p_.core, c);
}

void PlayCards::cardAttack(qint32 n, qint32 bit, bool tap)
{
    core::runCardAttack(p_.core, n, bit, tap, p_.execute);
}

void PlayCards::tapEntry(qint32 n)
{
    QList<core::SelectCard> cards;
    for (const qint32 number : pictureOrder())
        if (const auto c = card(number))
            cards.append({number, pictureRect(*c), c->Controller, c->Selected});
    for (const QString& m : core::tapEntry(n, cards, p_.table.LocalSeat))
        p_.execute(m);
}

void PlayCards::showCardInfo(qint32 n, const std::function<void(qint32 cardId)>& showModal)
{
    const auto c = p_.table.GetCardByNumber(n);
    if (!c)
        return;
    const bool faceDown = c->State & core::kFaceDown;
    QString title = p_.core.GetCardTitle(*c);
    if (faceDown)
        title = title.mid(2);
    if (faceDown && !p_.core.HasControl(c->Controller))
        return;
    using foundation::EscapeField;
    const QStringList args{EscapeField(session::model::GetLocalName(p_.table)),
                           EscapeField(session::model::NamePossessive(p_.table, c->GetPlayerIndex())),
                           EscapeField(title)};
    p_.core.texts.sendText(foundation::TextId(9138), p_.table.LocalSeat, args);
    if (showModal)
        showModal(c->GetID());
    p_.core.texts.sendText(foundation::TextId(9100), p_.table.LocalSeat, args);
}

void PlayCards::setSelected(qint32 n, bool selected)
{
    if (const auto c = card(n); c && c->Selected != selected) {
        c->Selected = selected;
        mark(n);
    }
}

int PlayCards::cardsSelected() const
{
    int count = 0;
    for (auto it = cards_.cbegin(); it != cards_.cend(); ++it)
        if (const auto c = card(it.key()); c && c->Selected)
            ++count;
    return count;
}

void PlayCards::band(QPoint from, QPoint to, bool ctrl)
{
    const QRect rect = QRect(from, to).normalized();
    const QPoint origin = p_.background->mapTo(p_.area, QPoint(0, 0));
    mask_->setGeometry(rect.translated(-origin));
    mask_->show();
    mask_->raise();
    QList<core::SelectCard> cards;
    for (const auto& [number, c] : p_.table.Cards.All())
        if (c && c->InPlay && cards_.contains(number))
            cards.append({number, cards_.value(number).picture->isVisible() ? pictureRect(*c) : QRect(),
                          c->Controller, c->Selected});
    core::checkSelect(cards, rect, p_.table.LocalSeat, ctrl);
    for (const core::SelectCard& s : cards)
        setSelected(s.number, s.selected);
}

// Pointer ------------------------------------------------------------------------------------------

bool PlayCards::press(qint32 n, int kind, QMouseEvent* e)
{
    const auto c = card(n);
    if (!c)
        return false;
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (e->button() == Qt::RightButton && mods == Qt::NoModifier) {
        if (cardMenu)
            cardMenu(n, e->globalPosition().toPoint());
        return true;
    }
    if (kind == kCounter)
        return false;
    if (e->button() == Qt::MiddleButton && mods == Qt::NoModifier) {
        if (p_.table.Player(p_.table.LocalSeat))
            cardAttack(n, core::kTargeted);
        return true;
    }
    if (e->button() == Qt::LeftButton && mods == Qt::ControlModifier) {
        setSelected(n, !c->Selected);
        return true;
    }
    return false;
}

bool PlayCards::doubleClick(qint32 n, int kind)
{
    const auto c = card(n);
    if (!c)
        return false;
    if (kind == kPicture) {
        // Snapping is off while the Tap entry runs, then read back from the settings.
        const bool snap = p_.ui.display.SnapToGrid;
        p_.ui.display.SnapToGrid = false;
        p_.ui.menus[QStringLiteral("card")].tag = QString::number(n);
        tapEntry(n);
        p_.ui.display.SnapToGrid = snap;
        return true;
    }
    const QString m = core::labelDoubleClick(
        n, c->State, p_.core.HasControl(c->GetPlayerIndex()) || p_.core.HasControl(c->Controller));
    if (!m.isEmpty())
        p_.execute(m);
    return true;
}

bool PlayCards::backgroundEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint at = p_.background->mapTo(p_.area, e->position().toPoint());
        if (e->button() == Qt::LeftButton) {
            bandStart_ = at;
            mask_->setGeometry(QRect(e->position().toPoint(), QSize(0, 0)));
            mask_->show();
            if (!(e->modifiers() & Qt::ControlModifier))
                for (auto it = cards_.cbegin(); it != cards_.cend(); ++it)
                    if (const auto c = card(it.key()); c && c->Controller == p_.table.LocalSeat)
                        setSelected(it.key(), false);
            return true;
        }
        if (e->button() == Qt::RightButton) {
            p_.ui.tokenAnchorTwips = QPoint(core::pxToTwips(at.x()), core::pxToTwips(at.y()));
            const bool seated = p_.table.Player(p_.table.LocalSeat) != nullptr;
            if (seated) {
                tokens_->popup(e->globalPosition().toPoint());
            } else {
                menu_->actions().constFirst()->setVisible(true);
                tokens_->menuAction()->setVisible(false);
                menu_->popup(e->globalPosition().toPoint());
            }
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if ((e->buttons() & Qt::LeftButton) && mask_->isVisible())
            band(bandStart_, p_.background->mapTo(p_.area, e->position().toPoint()),
                 e->modifiers() & Qt::ControlModifier);
        hideHoverText();
        p_.ui.hoverCard = 0;
        return false;
    }
    case QEvent::MouseButtonRelease:
        mask_->hide();
        return false;
    default:
        return false;
    }
}

bool PlayCards::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == p_.background)
        return backgroundEvent(event);
    const QVariant index = watched->property("index");
    const QVariant kind = watched->property("cardKind");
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

// The automation's view ------------------------------------------------------------------------------

QList<qint32> PlayCards::pictureOrder() const
{
    QList<qint32> order;
    for (const auto& [number, c] : p_.table.Cards.All())
        if (c && c->InPlay && cards_.contains(number))
            order.append(number);
    return order;
}

QPoint PlayCards::pictureTopLeft(qint32 n) const
{
    const QLabel* picture = cards_.value(n).picture;
    return picture ? picture->pos() : QPoint();
}

QWidget* PlayCards::picture(qint32 n) const { return cards_.value(n).picture; }
QLabel* PlayCards::caption(qint32 n) const { return cards_.value(n).caption; }
QLabel* PlayCards::counter(qint32 n) const { return cards_.value(n).counter; }
CardRing* PlayCards::actionBorder(qint32 n) const { return cards_.value(n).action; }
CardRing* PlayCards::controlBorder(qint32 n) const { return cards_.value(n).control; }
QTextEdit* PlayCards::hoverText(qint32 n) const { return cards_.value(n).hover; }

QJsonArray PlayCards::viewJson() const
{
    // Stacking: the place among the area's children, front last.
    const QObjectList children = p_.area->children();
    QJsonArray out;
    for (const auto& [number, c] : p_.table.Cards.All()) {
        const auto it = cards_.find(number);
        if (!c || it == cards_.end())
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
        o.insert(QStringLiteral("caption"), w.caption && w.caption->isVisibleTo(w.picture) ? w.caption->text() : QString());
        o.insert(QStringLiteral("counter"), w.counter ? w.counter->text() : QString());
        o.insert(QStringLiteral("action"), colorJson(w.action));
        o.insert(QStringLiteral("control"), colorJson(w.control));
        o.insert(QStringLiteral("selected"), c->Selected);
        o.insert(QStringLiteral("stack"), int(children.indexOf(w.picture)));
        out.append(o);
    }
    return out;
}

} // namespace tavik::table::cards
