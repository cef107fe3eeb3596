#include "table/cards/BigCardView.h"

#include "table/cards/CardImageCache.h"
#include "table/core/CardAttack.h"

#include "foundation/cards/CardInfoCache.h"

#include <QLabel>
#include <QTransform>

namespace tavik::table::cards {

namespace {

QString shownTag(qint32 id)
{
    return QStringLiteral("id:") + QString::number(id);
}

} // namespace

BigCardView::BigCardView(QLabel* image, std::function<QLabel*(const QString& name)> label, CardImageCache& images,
                         foundation::CardInfoCache* records)
    : image_(image)
    , label_(std::move(label))
    , images_(images)
    , records_(records)
{
}

qint32 BigCardView::cardId() const
{
    return image_->property("shows").toString() == shownTag(id_) ? id_ : 0;
}

void BigCardView::forget()
{
    id_ = 0;
}

void BigCardView::pictureStored(qint32 cardId)
{
    if (cardId == 0 || cardId != this->cardId())
        return;
    forget();
    show(cardId, state_);
}

void BigCardView::setTexts(const QString& name, const QString& type, const QString& text, const QString& cost,
                           const QString& pt)
{
    const auto set = [this](const char* n, const QString& t) {
        if (QLabel* l = label_(QString::fromLatin1(n)))
            l->setText(t);
    };
    set("lblCardName", name);
    set("lblCardNameBack", name);
    set("lblCardType", type);
    set("lblCardTypeBack", type);
    set("lblCardText", text);
    set("lblCardCost", cost);
    set("lblCardPT", pt);
    set("lblCardPTBack", pt);
    QLabel* costBack = label_(QStringLiteral("lblCardCostBack"));
    if (costBack)
        costBack->setText(costBack->font().family() == u"MagicSymbols" ? QString(cost.size(), u'O') : cost);
}

void BigCardView::show(qint32 cardId, qint32 state)
{
    if ((state & core::kFaceDown) || cardId == this->cardId())
        return;
    id_ = cardId;
    state_ = state;
    image_->setProperty("shows", shownTag(cardId));
    const bool flipped = state & core::kFlipped;
    bool own = false;
    const QImage picture = images_.large(cardId, image_->size(), &own);
    if (own) {
        setTexts({}, {}, {}, {}, {});
        image_->setPixmap(flipped ? images_.largeFlipped(cardId, image_->size()) : QPixmap::fromImage(picture));
        return;
    }
    // No picture file: the texts over the colour frame; a flipped frame is turned, never kept.
    const foundation::CardInfoPtr info = records_ ? records_->GetCardInfo(cardId) : nullptr;
    if (info) {
        const bool creature = info->CreatureClassName != u"N/A";
        const QString type = creature ? info->SpellTypeName + u' ' + info->CreatureClassName : info->SpellTypeName;
        const QString pt = creature ? info->Power + u'/' + info->Toughness : QString();
        setTexts(info->CardTitle, type, info->RulesText, info->CastingCost, pt);
    } else {
        setTexts({}, {}, {}, {}, {});
    }
    image_->setPixmap(QPixmap::fromImage(flipped ? picture.transformed(QTransform().rotate(180)) : picture));
}

} // namespace tavik::table::cards
