/*
 * Builds picture paths from card ids and picture file names from titles, without touching the
 * disk.
 */
#include "foundation/cardsets/PicturePaths.h"

#include "foundation/cards/Pictures.h"

namespace tavik::foundation::cardsets {

QString DefaultSmallImagePath(qint64 cardId)
{
    return DefaultPicturePath(cardId, false);
}

QString DefaultLargeImagePath(qint64 cardId)
{
    return DefaultPicturePath(cardId, true);
}

// Works on one UTF-16 unit at a time and keeps letter case: "Æther Storm, Jr." becomes
// "aether_Storm_Jr.jpg". A lower-case "æ" has no case here and passes through unchanged.
QString SourcePictureName(const QString& title)
{
    QString name;
    name.reserve(title.size() + 4);
    for (const QChar c : title) {
        switch (c.unicode()) {
        case ' ':
        case '-':
            name += u'_';
            break;
        case 0x00C6: // Æ
            name += QStringLiteral("ae");
            break;
        case '\'':
        case ',':
        case '"':
        case '!':
        case '.':
        case ':':
            break;
        default:
            name += c;
        }
    }
    return name + QStringLiteral(".jpg");
}

} // namespace tavik::foundation::cardsets
