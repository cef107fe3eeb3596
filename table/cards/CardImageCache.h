#pragma once

// The pictures of cards in play, kept per card id and shared by every card of that id: the small
// picture upright, tapped, flipped and tapped-flipped, and the big card view's flipped picture.
// Each is made on first need, the turned ones by quarter turns of the one before; storing a
// new picture of an id drops its entry.

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include <array>
#include <functional>

namespace tavik::table::cards {

class CardImageCache {
public:
    // A card's picture at a size; own: the card's own picture was found (not its colour frame).
    using Source = std::function<QImage(qint32 cardId, QSize size, bool* own)>;
    enum Slot { Upright, Tapped, Flipped, TappedFlipped };

    explicit CardImageCache(Source source) : m_source(std::move(source)) {}

    // The size of the small pictures (upright); a new size empties the cache.
    void setSmallSize(QSize size);
    QSize smallSize() const { return m_small; }
    QPixmap small(qint32 cardId, Slot slot);
    // Whether the small pictures of the id show the card's own picture (not its frame or title).
    bool ownPicture(qint32 cardId) const { return m_entries.value(cardId).own; }
    // The large picture of the big card view, and whether it is the card's own picture.
    QImage large(qint32 cardId, QSize size, bool* own = nullptr) const;
    // The large picture turned half way round, made once and kept.
    QPixmap largeFlipped(qint32 cardId, QSize size);
    // A picture of this id was stored: its pictures are made again on next need.
    void drop(qint32 cardId) { m_entries.remove(cardId); }
    void clear() { m_entries.clear(); }
    // Quarter turns made so far (a half turn counts two).
    int turns() const { return m_turns; }

private:
    struct Entry {
        std::array<QPixmap, 4> small;
        QPixmap largeFlipped;
        bool own = false;
    };
    QImage turned(const QImage& image, int quarters);

    Source m_source;
    QSize m_small;
    QHash<qint32, Entry> m_entries;
    int m_turns = 0;
};

} // namespace tavik::table::cards
