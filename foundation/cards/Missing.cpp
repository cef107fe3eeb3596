/*
 * Remembers which cards wait for a picture in each size and which sources each was asked for, in
 * shared entries that a caller can go on using after they are dropped from their list.
 */
#include "foundation/cards/Missing.h"

namespace tavik::foundation {

bool MissingPicture::HasTried(const QString& playerName) const
{
    for (const std::optional<QString>& tried : m_tried) {
        if (tried && *tried == playerName)
            return true;
    }
    return false;
}

void MissingPicture::AddTried(const QString& playerName)
{
    m_tried.append(playerName);
}

bool MissingPicture::HasTriedWeb() const
{
    for (const std::optional<QString>& tried : m_tried) {
        if (!tried)
            return true;
    }
    return false;
}

void MissingPicture::AddTriedWeb()
{
    m_tried.append(std::nullopt);
}

MissingPicturePtr MissingPictures::FindMissingPicture(qint32 cardId, bool large) const
{
    for (const MissingPicturePtr& entry : list(large)) {
        if (entry->cardId() == cardId)
            return entry;
    }
    return nullptr;
}

void MissingPictures::ForgetMissingPicture(qint32 cardId, bool large)
{
    list(large).removeIf([cardId](const MissingPicturePtr& entry) { return entry->cardId() == cardId; });
}

void MissingPictures::RegisterMissingPicture(qint32 cardId)
{
    add(cardId, true);
}

MissingPicturePtr MissingPictures::add(qint32 cardId, bool large)
{
    // Keeps one entry per card and size, so the record of tried sources survives a repeated
    // registration.
    if (MissingPicturePtr existing = FindMissingPicture(cardId, large))
        return existing;
    auto entry = std::make_shared<MissingPicture>(cardId);
    list(large).append(entry);
    return entry;
}

bool MissingPictures::contains(const MissingPicturePtr& entry, bool large) const
{
    // Compares pointers, not card ids: once an entry is forgotten and its card added anew, the old
    // entry no longer counts as contained.
    return list(large).contains(entry);
}

} // namespace tavik::foundation
