/*
 * Loads picture files and scales them for display. ShowCardPicture lets the picture code choose a
 * path, loads it through LoadPicture and passes the result to FitPicture.
 */
#include "lookfeel/PictureLoader.h"

#include "lookfeel/picture/PicRotate.h"

#include <QImageReader>

namespace tavik::lookfeel {

QImage LoadPicture(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    // The content decides the format, so a JPEG named .bmp still loads.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QImage FitPicture(const QImage& picture, const QSize& target, bool unstretched)
{
    if (unstretched || picture.isNull() || target.isEmpty())
        return picture;
    QImage fitted(target, QImage::Format_RGB32);
    fitted.fill(Qt::white);
    PicRotate::stretchPicture(picture, fitted, true);
    return fitted;
}

QImage ShowCardPicture(foundation::Pictures& pictures, qint32 cardId, const QSize& target, bool tableImage,
                       bool unstretched, bool* own)
{
    // The staging picture: the table image loaded while checking it, else loaded afterwards.
    QImage staged;
    // The call-back may not run at all, so this flag tells a picture already staged from none.
    bool loaded = false;
    const foundation::Pictures::Choice choice = pictures.ShowCardPicture(cardId, tableImage, [&](const QString& path) {
        staged = LoadPicture(path);
        loaded = true;
        return !staged.isNull();
    });
    // When the choice is not the card's own picture, whatever was staged belongs to another path
    // and is replaced.
    if (!choice.own || !loaded)
        staged = LoadPicture(choice.path);
    if (own)
        *own = choice.own;
    return FitPicture(staged, target, unstretched);
}

} // namespace tavik::lookfeel
