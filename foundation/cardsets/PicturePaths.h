#pragma once

#include "foundation/cards/Pictures.h"

#include <QString>
#include <QtGlobal>

namespace tavik::foundation::cardsets {

// DefaultPicturePath (foundation/cards/Pictures.h) for one size:
// "smalljpg\<folder>\<padded id>.jpg" and "largejpg\<folder>\<padded id>.jpg", relative to the
// picture folder.
QString DefaultSmallImagePath(qint64 cardId);
QString DefaultLargeImagePath(qint64 cardId);
// The name a card-set file's folder gives a card's picture: the title with " " and "-" as "_",
// "Æ" as "ae", and "'", ",", the double quote, "!", "." and ":" removed, then ".jpg".
QString SourcePictureName(const QString& title);

} // namespace tavik::foundation::cardsets
