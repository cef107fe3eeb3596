// Kept free of the rest of the dealer: the build tool that stamps the shipped games uses it too.
#include "dealer/game/GameChecksum.h"

#include "foundation/crypto/Md5.h"

namespace tavik::dealer {

QString gameChecksum(const QString& text)
{
    const qsizetype at = text.indexOf(QStringLiteral("messagesection"), 0, Qt::CaseInsensitive);
    return foundation::Digest(at < 0 ? QString() : text.left(at + 1));
}

QString gameStamp(const QString& checksum, const QString& sharedKey)
{
    return foundation::Digest(checksum + sharedKey);
}

bool isOfficial(const QString& stamp, const QString& checksum, const QString& sharedKey)
{
    return !stamp.isEmpty() && stamp.compare(gameStamp(checksum, sharedKey), Qt::CaseInsensitive) == 0;
}

} // namespace tavik::dealer
