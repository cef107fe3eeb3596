/*
 * Fills a hash of pictures per card id on demand, asking the source for the upright picture and
 * turning it for the other slots.
 */
#include "table/cards/CardImageCache.h"

#include <QTransform>

namespace tavik::table::cards {

void CardImageCache::setSmallSize(QSize size)
{
    if (size == m_small)
        return;
    m_small = size;
    m_entries.clear();
}

QImage CardImageCache::turned(const QImage& image, int quarters)
{
    m_turns += quarters;
    QTransform t;
    // Two quarters give 540 degrees, which is a half turn.
    t.rotate(270.0 * quarters);
    return image.transformed(t);
}

// A first call for TappedFlipped recurses down to Upright and fills all four slots with three
// turns.
QPixmap CardImageCache::small(qint32 cardId, Slot slot)
{
    // A null picture counts as not made, so the next call asks for it again.
    if (const QPixmap& kept = m_entries[cardId].small[slot]; !kept.isNull())
        return kept;
    QPixmap made;
    if (slot == Upright) {
        bool own = false;
        made = QPixmap::fromImage(m_source ? m_source(cardId, m_small, &own) : QImage());
        m_entries[cardId].own = own;
    } else {
        // Each slot is the one before it turned a further quarter.
        made = QPixmap::fromImage(turned(small(cardId, static_cast<Slot>(slot - 1)).toImage(), 1));
    }
    m_entries[cardId].small[slot] = made;
    return made;
}

QImage CardImageCache::large(qint32 cardId, QSize size, bool* own) const
{
    return m_source ? m_source(cardId, size, own) : QImage();
}

QPixmap CardImageCache::largeFlipped(qint32 cardId, QSize size)
{
    Entry& e = m_entries[cardId];
    // One size is kept per id; another size replaces it.
    if (e.largeFlipped.isNull() || e.largeFlipped.size() != size)
        e.largeFlipped = QPixmap::fromImage(turned(large(cardId, size), 2));
    return e.largeFlipped;
}

} // namespace tavik::table::cards
