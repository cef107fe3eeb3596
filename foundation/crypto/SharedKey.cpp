// The built-in key and the text helpers it is made with: no settings, no random source, so that
// build tools can stamp files with the key the programs use.
#include "foundation/crypto/Security.h"

#include "foundation/crypto/HandshakeConstants.h"
#include "foundation/crypto/Md5.h"
#include "platform/Cp1252.h"

#include <QByteArray>

#include <cmath>

namespace tavik::foundation {

QString Security::defaultSharedKey()
{
    using namespace handshake;
    const double values[6] = {
        std::sin(kAngles[0]) * kFactors[0], std::sin(kAngles[1]) * kFactors[1],
        std::cos(kAngles[2]) * kFactors[2], std::cos(kAngles[3]) * kFactors[3],
        std::tan(kAngles[4]) * kFactors[4], std::tan(kAngles[5]) * kFactors[5],
    };
    QString bytes;
    for (double v : values)
        bytes.append(ByteChar(v));
    return HexEncode(bytes);
}

QString Security::HexEncode(const QString& text)
{
    const QByteArray bytes = platform::Cp1252::encode(text);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QChar Security::ByteChar(double number)
{
    double r = std::nearbyint(std::fabs(number));
    if (!std::isfinite(r))
        r = 0;
    const int code = static_cast<int>(std::fmod(r, 256.0));
    return platform::Cp1252::toChar(static_cast<unsigned char>(code));
}

QString Security::Digest(const QString& text)
{
    return foundation::Digest(text);
}

} // namespace tavik::foundation
