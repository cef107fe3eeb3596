/*
 * Converts chat data between stored and displayed forms: Unix seconds to date text, host names and
 * DCC numbers to dotted IPv4, links to shortcut files. The functions share no state; offset, log
 * callback and data folder come in as arguments. Failures come back as 0 or an empty string, so
 * callers must test the result.
 */
#include "chat/util/ChatHelpers.h"

#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>

#include <arpa/inet.h>

#include <cmath>

namespace tavik::chat {

namespace {

// Dates are computed on the naive local calendar: UTC arithmetic plus the one offset.
QDateTime epoch()
{
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
}

QString dotted(quint32 value)
{
    // Each shift and mask isolates one octet, the top one first: 0x01020304 gives the parts 1, 2,
    // 3 and 4.
    return QStringLiteral("%1.%2.%3.%4")
        .arg((value >> 24) & 0xFF)
        .arg((value >> 16) & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg(value & 0xFF);
}

QString reversedParts(const QString& text)
{
    QStringList parts = text.split(QLatin1Char('.'));
    std::reverse(parts.begin(), parts.end());
    return parts.join(QLatin1Char('.'));
}

} // namespace

qint32 LocalTimeOffset(const QDateTime& present)
{
    return present.offsetFromUtc();
}

qint32 LocalTimeOffset(const platform::Clock& clock)
{
    return LocalTimeOffset(clock.now());
}

QString UnixTimeToDate(qint32 seconds, qint32 offset)
{
    // Widening before the addition keeps seconds near the 32-bit limit from overflowing. With an
    // offset of 3600, second 0 becomes 01:00:00 on 1970-01-01.
    return epoch().addSecs(qint64(seconds) + offset).toString(kChatDateFormat);
}

qint32 DateToUnixTime(const QString& date, qint32 offset, const std::function<void(const QString&)>& log)
{
    QDateTime parsed = QDateTime::fromString(date.trimmed(), kChatDateFormat);
    if (!parsed.isValid()) {
        if (log)
            log(QStringLiteral("Not a date: ") + date);
        return 0;
    }
    // Relabels the parsed clock reading as UTC without shifting it; otherwise the system's time
    // zone would count on top of offset. 01:00:00 on 1970-01-01 with offset 3600 gives 3600 - 3600
    // = 0.
    parsed.setTimeSpec(Qt::UTC);
    return qint32(epoch().secsTo(parsed) - offset);
}

double GetNegativeFraction(double x)
{
    // floor rounds downwards, so 2.25 gives -0.25 but -2.25 gives -0.75.
    return -(x - std::floor(x));
}

QString ResolveAddress(const QString& name, bool reverse)
{
    in_addr parsed{};
    const QByteArray text = name.trimmed().toLatin1();
    // A complete dotted address skips the resolver, which would block the caller during a lookup.
    if (!text.isEmpty() && inet_pton(AF_INET, text.constData(), &parsed) == 1)
        return reverse ? reversedParts(name.trimmed()) : name.trimmed();
    if (text.isEmpty())
        return {};
    const QHostInfo info = QHostInfo::fromName(name.trimmed());
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        const QString forward = dotted(address.toIPv4Address());
        return reverse ? reversedParts(forward) : forward;
    }
    return {};
}

QString DccNumberToAddress(qint64 number)
{
    // Folds the unsigned form into the signed one; the cast below works modulo 2^32, so 4294967295
    // and -1 both give four octets of 255.
    if (number > 2147483647)
        number -= 4294967296LL;
    return dotted(quint32(number));
}

QString DccNumberToAddress(const QString& number)
{
    bool ok = false;
    const qint64 value = number.trimmed().toLongLong(&ok);
    return ok ? DccNumberToAddress(value) : QString();
}

qint64 GetFileLength(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}

QString JoinWords(const QStringList& words, const QString& separator)
{
    return words.join(separator);
}

QString CapitalizeWords(const QString& text)
{
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& word : words) {
        // Doubled blanks split into empty words, which have no first character to change.
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' ')).trimmed();
}

QString TrimLinkEnd(const QString& text)
{
    QString out = text.trimmed();
    out.remove(QLatin1Char('\r'));
    // The newline is in the set because chopping punctuation can expose one.
    static const QString trailing = QStringLiteral("\n.,'?-+=");
    while (!out.isEmpty() && trailing.contains(out.back()))
        out.chop(1);
    return out;
}

QString WriteUrlShortcut(QString& address, const platform::DataFolder& folder)
{
    if (address.endsWith(QLatin1Char(')')))
        address.chop(1);
    QString name = address;
    // Runs before ".url" is appended, so that the extension keeps its dot. Addresses that agree in
    // the first 50 replaced characters share one path.
    for (const QChar c : QStringLiteral("/\\?:*\"<>|."))
        name.replace(c, QLatin1Char('_'));
    name = name.left(50);
    const QString links = folder.ensureFolder(QStringLiteral("Links"));
    if (links.isEmpty())
        return {};
    const QString path = links + QLatin1Char('/') + name + QStringLiteral(".url");
    const QString content = platform::TextFile::joinLines({QStringLiteral("[DEFAULT]"), QStringLiteral("BASEURL=") + address,
                                                           QStringLiteral("[InternetShortcut]"), QStringLiteral("URL=") + address});
    return platform::TextFile::write(path, content, platform::TextFile::Encoding::Cp1252) ? path : QString();
}

} // namespace tavik::chat
