/*
 * Draws one card on a label, either as its own picture or as a frame with texts over it. show()
 * does the drawing and records the id in the label's "shows" property, so that a different use of
 * the same label can be noticed. cardId() compares that record with m_id, and both show() and
 * pictureStored() rely on its answer.
 */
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
    : m_image(image)
    , m_label(std::move(label))
    , m_images(images)
    , m_records(records)
{
}

qint32 BigCardView::cardId() const
{
    // With m_id 7 the property must read "id:7"; another tag, or m_id set to 0 by forget(), gives
    // 0.
    return m_image->property("shows").toString() == shownTag(m_id) ? m_id : 0;
}

void BigCardView::forget()
{
    m_id = 0;
}

void BigCardView::pictureStored(qint32 cardId)
{
    if (cardId == 0 || cardId != this->cardId())
        return;
    // show() returns early for the id already shown, so the id is forgotten first; m_state keeps
    // the card turned as it was.
    forget();
    show(cardId, m_state);
}

void BigCardView::setTexts(const QString& name, const QString& type, const QString& text, const QString& cost,
                           const QString& pt)
{
    const auto set = [this](const char* n, const QString& t) {
        if (QLabel* l = m_label(QString::fromLatin1(n)))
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
    QLabel* costBack = m_label(QStringLiteral("lblCardCostBack"));
    // In the MagicSymbols font the back gets one O for each character of the cost: "2RR" gives
    // "OOO".
    if (costBack)
        costBack->setText(costBack->font().family() == u"MagicSymbols" ? QString(cost.size(), u'O') : cost);
}

void BigCardView::show(qint32 cardId, qint32 state)
{
    if ((state & core::kFaceDown) || cardId == this->cardId())
        return;
    m_id = cardId;
    m_state = state;
    m_image->setProperty("shows", shownTag(cardId));
    const bool flipped = state & core::kFlipped;
    bool own = false;
    const QImage picture = m_images.large(cardId, m_image->size(), &own);
    // The card's own picture needs no texts over it, so they are cleared; its flipped form comes
    // from the cache, which keeps it.
    if (own) {
        setTexts({}, {}, {}, {}, {});
        m_image->setPixmap(flipped ? m_images.largeFlipped(cardId, m_image->size()) : QPixmap::fromImage(picture));
        return;
    }
    // No picture file: the texts over the colour frame; a flipped frame is turned, never kept.
    const foundation::CardInfoPtr info = m_records ? m_records->GetCardInfo(cardId) : nullptr;
    if (info) {
        // A class of "N/A" marks a card that is no creature: the type is then the spell type alone
        // and the power text is empty. Power 2 and toughness 3 give "2/3".
        const bool creature = info->CreatureClassName != u"N/A";
        const QString type = creature ? info->SpellTypeName + u' ' + info->CreatureClassName : info->SpellTypeName;
        const QString pt = creature ? info->Power + u'/' + info->Toughness : QString();
        setTexts(info->CardTitle, type, info->RulesText, info->CastingCost, pt);
    } else {
        setTexts({}, {}, {}, {}, {});
    }
    m_image->setPixmap(QPixmap::fromImage(flipped ? picture.transformed(QTransform().rotate(180)) : picture));
}

} // namespace tavik::table::cards
