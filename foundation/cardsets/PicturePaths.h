#pragma once

#include <QString>
#include <QtGlobal>

namespace tavik::foundation::cardsets {

// The card id in decimal, padded with leading zeros to 5 digits when shorter.
QString PaddedId(qint64 cardId);
// The picture folder of a card: the padded id without its last three digits, then "XXX".
QString PictureFolderOf(qint64 cardId);
// "smalljpg\<folder>\<padded id>.jpg" and "largejpg\<folder>\<padded id>.jpg", relative to the
// picture folder.
QString DefaultSmallImagePath(qint64 cardId);
QString DefaultLargeImagePath(qint64 cardId);
// The name a card-set file's folder gives a card's picture: the title with " " and "-" as "_",
// "Æ" as "ae", and "'", ",", the double quote, "!", "." and ":" removed, then ".jpg".
QString SourcePictureName(const QString& title);

} // namespace tavik::foundation::cardsets
