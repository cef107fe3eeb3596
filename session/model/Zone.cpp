/*
 * Holds a pile as a vector of shared card pointers with the top at the front, turning 1-based
 * positions into vector offsets. The methods that add cards drop null, so the readers dereference
 * entries unchecked. GetContents and SetContents carry the order as text, and reading it back
 * looks up existing card objects instead of creating them.
 */
#include "session/model/Zone.h"

#include "session/model/CardsByNumber.h"
#include "session/proto/Numbers.h"

#include <QStringList>

namespace tavik::session::model {

void Zone::AddCard(std::shared_ptr<Card> card)
{
    if (card)
        cards_.push_back(std::move(card));
}

void Zone::AddCardTop(std::shared_ptr<Card> card)
{
    if (card)
        cards_.insert(cards_.begin(), std::move(card));
}

void Zone::AddCardPosition(std::shared_ptr<Card> card, qint32 position)
{
    if (!card)
        return;
    if (position < 0)
        position = 0;
    // Here position counts the cards left above the new one: in a pile of three, 1 makes it the
    // second card and 3 puts it at the bottom.
    if (position < GetCount())
        cards_.insert(cards_.begin() + position, std::move(card));
    else
        cards_.push_back(std::move(card));
}

std::optional<qint32> Zone::GetCard(qint32 position) const
{
    if (position < 1 || position > GetCount())
        return std::nullopt;
    return cards_[static_cast<std::size_t>(position - 1)]->GetID();
}

std::shared_ptr<Card> Zone::CardAt(qint32 position) const
{
    if (position < 1 || position > GetCount())
        return nullptr;
    return cards_[static_cast<std::size_t>(position - 1)];
}

std::shared_ptr<Card> Zone::Remove(qint32 position)
{
    if (position < 1 || position > GetCount())
        return nullptr;
    const auto it = cards_.begin() + (position - 1);
    // The pointer is taken before the erase, which moves each later card up one position and
    // invalidates the iterator.
    std::shared_ptr<Card> card = std::move(*it);
    cards_.erase(it);
    return card;
}

QString Zone::GetContents() const
{
    QStringList items;
    items.reserve(static_cast<qsizetype>(cards_.size()));
    for (const auto& card : cards_)
        items.append(QString::number(card->GetCardNumber()));
    return items.join(QLatin1Char(','));
}

void Zone::SetContents(const QString& contents, const CardsByNumber& cards)
{
    cards_.clear();
    if (contents.isEmpty())
        return;
    const QStringList items = contents.split(QLatin1Char(','));
    for (const QString& item : items) {
        const auto number = proto::parseInt32(QStringView(item).trimmed());
        // A bad item is skipped alone, so the rest keep their order; a repeated number is not
        // filtered out.
        if (!number)
            continue;
        if (auto card = cards.GetCardByNumber(*number))
            cards_.push_back(std::move(card));
    }
}

} // namespace tavik::session::model
