/*
 * Puts the program's background picture on the label, or clears it and fills the label with one
 * colour.
 */
#include "table/TableBackground.h"

#include "table/TableProgram.h"

#include "lookfeel/PictureLoader.h"

#include <QLabel>

namespace tavik::table {

void TableBackground::loadBackground()
{
    const QString file = m_program.backgroundPath();
    const QImage image = file.isEmpty() ? QImage() : lookfeel::LoadPicture(file);
    // An empty path and a picture that cannot be loaded end here alike.
    if (image.isNull()) {
        m_label->setPixmap(QPixmap());
        m_label->setAutoFillBackground(true);
        QPalette p = m_label->palette();
        p.setColor(QPalette::Window, QColor(28, 60, 40));
        m_label->setPalette(p);
    } else {
        m_label->setPixmap(QPixmap::fromImage(image));
    }
}

} // namespace tavik::table
