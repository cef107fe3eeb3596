#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace tavik::session::model {

// What the table model needs to know about a card of the card database. The full card record
// lives with the card records of the foundation; the session binds a provider over that cache.
struct CardTraits {
    QString SpellTypeName;      // e.g. "Basic Land", "Creature"
    QString CreatureClassName;  // e.g. "Forest", "Elf Warrior"
    bool ShowToolTip = false;   // the card gets a text tool tip on the table
};

// Card id to the traits of its record, or none when no record can be had.
class CardInfoProvider {
public:
    virtual ~CardInfoProvider() = default;
    virtual std::optional<CardTraits> cardTraits(qint32 cardId) const = 0;
};

// A provider over records held in memory (tests, headless tools).
class MemoryCardInfoProvider final : public CardInfoProvider {
public:
    void add(qint32 cardId, CardTraits traits) { records_.insert(cardId, std::move(traits)); }
    void remove(qint32 cardId) { records_.remove(cardId); }
    void clear() { records_.clear(); }

    std::optional<CardTraits> cardTraits(qint32 cardId) const override
    {
        const auto it = records_.constFind(cardId);
        if (it == records_.constEnd())
            return std::nullopt;
        return *it;
    }

private:
    QHash<qint32, CardTraits> records_;
};

} // namespace tavik::session::model
