/*
 * Scales the program's picture of a card to the wanted size, or paints a plain titled face when
 * the picture comes back null.
 */
#include "table/cards/CardFaces.h"

#include "table/TableProgram.h"
#include "table/TableShared.h"

#include "session/apply/TableCore.h"

#include "foundation/cards/CardInfoCache.h"

#include <QPainter>

namespace tavik::table::cards {

QImage CardFaces::face(qint32 cardId, QSize size, bool* own) const
{
    bool found = false;
    const QImage picture = m_shared.program.cardPicture(cardId, size.width() > 150, &found);
    // A picture can come back with found false; it is still drawn, but does not count as the
    // card's own.
    if (own)
        *own = found && !picture.isNull();
    if (!picture.isNull())
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // No picture: a plain face with the card's title.
    QImage face(size, QImage::Format_RGB32);
    face.fill(QColor(236, 228, 210));
    QPainter p(&face);
    p.setPen(QColor(60, 50, 40));
    p.drawRect(face.rect().adjusted(0, 0, -1, -1));
    QFont f = p.font();
    // A height of 445 gives 37 pixels; a height of 90 would give 7 and is raised to 8.
    f.setPixelSize(std::max(8, size.height() / 12));
    p.setFont(f);
    // Without a session or a record the face carries no title.
    foundation::CardInfoCache* records = m_shared.session ? m_shared.session->core.records : nullptr;
    const foundation::CardInfoPtr info = records ? records->GetCardInfo(cardId) : nullptr;
    p.drawText(face.rect().adjusted(3, 3, -3, -3), Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap,
               info ? info->CardTitle : QString());
    return face;
}

} // namespace tavik::table::cards
