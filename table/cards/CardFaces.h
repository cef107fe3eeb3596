#pragma once

// The faces of cards by id as the table draws them: the program's picture of the card, or
// without one a plain face with the card's title.

#include <QImage>
#include <QSize>

namespace tavik::table {
class TableProgram;
class TableShared;
}

namespace tavik::table::cards {

class CardFaces {
public:
    explicit CardFaces(TableShared& shared) : m_shared(shared) {}

    // The face at a size; own: the card's own picture was drawn (not a colour frame or a title).
    QImage face(qint32 cardId, QSize size, bool* own) const;

private:
    TableShared& m_shared;
};

} // namespace tavik::table::cards
