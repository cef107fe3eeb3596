#pragma once

// The card backs of the table: the theme's large back (or a plain drawn one without a picture)
// for the big card view, and the small backs of the piles and face-down cards, upright, tapped,
// flipped and tapped-flipped, at the table's card size.

#include <QImage>
#include <QPixmap>
#include <QString>

#include <array>

namespace tavik::table::cards {

class CardBacks {
public:
    explicit CardBacks(QString file) : m_file(std::move(file)) {}

    // Made again for a screen scale (the table's card size).
    void make(double screenScale);
    const QImage& large() const { return m_large; }
    const std::array<QPixmap, 4>& small() const { return m_small; }

private:
    QString m_file;
    QImage m_large;
    std::array<QPixmap, 4> m_small;
};

} // namespace tavik::table::cards
