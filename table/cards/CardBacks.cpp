#include "table/cards/CardBacks.h"

#include "table/core/TableLayout.h"

#include "lookfeel/PictureLoader.h"

#include <QPainter>
#include <QTransform>

namespace tavik::table::cards {

void CardBacks::make(double screenScale)
{
    const core::TableTemplates t = core::templatesFor(screenScale);
    m_large = m_file.isEmpty() ? QImage() : lookfeel::LoadPicture(m_file);
    if (m_large.isNull()) {
        // No back picture: a plain drawn back.
        m_large = QImage(312, 445, QImage::Format_RGB32);
        m_large.fill(QColor(92, 58, 30));
        QPainter p(&m_large);
        p.setPen(QPen(QColor(210, 180, 120), 10));
        p.drawRoundedRect(QRect(12, 12, 288, 421), 18, 18);
        p.setPen(QPen(QColor(160, 120, 70), 4));
        p.drawEllipse(QRect(76, 142, 160, 160));
    }
    const QImage small = m_large.scaled(t.card, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Each picture is the one before it turned by three quarters: tapped, then upside down, then
    // upside down and tapped.
    QTransform turn;
    turn.rotate(270);
    const QImage tapped = small.transformed(turn);
    const QImage flipped = tapped.transformed(turn);
    const QImage tappedFlipped = flipped.transformed(turn);
    m_small = {QPixmap::fromImage(small), QPixmap::fromImage(tapped), QPixmap::fromImage(flipped),
               QPixmap::fromImage(tappedFlipped)};
}

} // namespace tavik::table::cards
