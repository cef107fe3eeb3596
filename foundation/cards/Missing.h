#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace tavik::foundation {

// One picture being fetched (clsMissing): the card id and the sources already asked for it,
// in order. The web attempt has its own mark in that list, which no player name can equal.
class MissingPicture {
public:
    explicit MissingPicture(qint32 cardId) : m_cardId(cardId) {}

    qint32 cardId() const { return m_cardId; }
    // The card id as text, as the requests carry it.
    QString CardID() const { return QString::number(m_cardId); }

    // Whether the player of this name was asked (exact text).
    bool HasTried(const QString& playerName) const;
    void AddTried(const QString& playerName);
    // Whether the web was tried.
    bool HasTriedWeb() const;
    void AddTriedWeb();

    // The sources in the order they were asked; std::nullopt marks the web.
    const QList<std::optional<QString>>& TriedPlayers() const { return m_tried; }

private:
    qint32 m_cardId;
    QList<std::optional<QString>> m_tried;
};

using MissingPicturePtr = std::shared_ptr<MissingPicture>;

// The pictures being fetched (MissingPictures), one list for large and one for small pictures,
// each in the order of entry, and whether a request to other players waits for its answer
// (PictureRequestPending). One object per program, owned by start-up and handed to the picture
// code and the session.
class MissingPictures {
public:
    MissingPicturePtr FindMissingPicture(qint32 cardId, bool large) const;
    void ForgetMissingPicture(qint32 cardId, bool large);
    // Adds an entry to the large list unless there is one.
    void RegisterMissingPicture(qint32 cardId);
    // Adds an entry to the list of the size unless there is one; returns the entry.
    MissingPicturePtr add(qint32 cardId, bool large);

    // The entries of one list, in the order of entry.
    QList<MissingPicturePtr> entries(bool large) const { return large ? m_large : m_small; }
    bool contains(const MissingPicturePtr& entry, bool large) const;
    bool isEmpty() const { return m_large.isEmpty() && m_small.isEmpty(); }

    // True from sending a picture request to other seats until a picture answer arrives.
    bool PictureRequestPending = false;

private:
    QList<MissingPicturePtr>& list(bool large) { return large ? m_large : m_small; }
    const QList<MissingPicturePtr>& list(bool large) const { return large ? m_large : m_small; }

    QList<MissingPicturePtr> m_large;
    QList<MissingPicturePtr> m_small;
};

} // namespace tavik::foundation
