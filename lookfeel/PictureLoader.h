#pragma once

#include "foundation/cards/Pictures.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace tavik::lookfeel {

// Reads a picture file by its content (not its name); a null image when it cannot be read.
// Pictures larger than the reader's allocation limit are refused.
QImage LoadPicture(const QString& path);

// Scales a picture smoothly over the whole target size (no aspect kept), or hands it over
// unchanged when unstretched or when the target size is empty.
QImage FitPicture(const QImage& picture, const QSize& target, bool unstretched);

// Draws a card: the file the picture code chooses (the card's large picture, or its colour frame
// when that is missing) is loaded and fitted to the target. own tells whether it is the card's own
// picture. A table image whose file cannot be loaded is deleted by the picture code and the frame
// drawn instead; elsewhere such a file gives a null image.
QImage ShowCardPicture(foundation::Pictures& pictures, qint32 cardId, const QSize& target, bool tableImage,
                       bool unstretched, bool* own = nullptr);

} // namespace tavik::lookfeel
