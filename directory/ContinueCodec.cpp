#include "directory/ContinueCodec.h"

#include <algorithm>

namespace tavik::directory {

namespace {

const QChar kMark(1);

// Length in UTF-16 units of the character starting at i (a surrogate pair stays whole).
qsizetype charLength(const QString& s, qsizetype i)
{
    return (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

// A chunk that reads as the end on the other side: its line's third word would be DONE.
bool readsAsDone(QStringView rest)
{
    return rest == u"DONE" || rest.startsWith(u"DONE ");
}

// What a reply may not carry: a line end or NUL would cut its line on the wire, a marker its CTCP
// text.
QString carried(QString payload)
{
    payload.removeIf(
        [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0 || c == kMark; });
    return payload;
}

} // namespace

foundation::Expected<ContinueCodec::Split> ContinueCodec::split(const QString& targetNick, const QString& payload,
                                                                int messageLen, qint64 nowSeconds, qint64 lastId,
                                                                const WireEncoder& wireEncoder)
{
    const QString body = carried(payload);
    const int lineLimit = std::min(messageLen - 1, kMaxLineBytes);
    const QString head = QStringLiteral("NOTICE ") + targetNick + QStringLiteral(" :") + kMark;

    const QString single = head + body + kMark;
    if (wireEncoder(body).size() <= messageLen - 1 && wireEncoder(single).size() <= kMaxLineBytes)
        return Split{single, 0};

    const qint64 id = nowSeconds <= lastId ? lastId + 1 : nowSeconds;
    const QString prefix = head + QStringLiteral("CONTINUE ") + QString::number(id) + QLatin1Char(' ');
    const qsizetype room = lineLimit - wireEncoder(prefix + kMark).size();
    if (room < 1)
        return foundation::fail(QStringLiteral("no room for a CONTINUE chunk to %1").arg(targetNick));

    QStringList lines;
    qsizetype at = 0;
    while (at < body.size()) {
        qsizetype end = at;
        qsizetype used = 0;
        std::vector<qsizetype> cuts; // the ends of whole characters, in order
        while (end < body.size()) {
            const qsizetype n = charLength(body, end);
            const qsizetype bytes = wireEncoder(body.mid(end, n)).size();
            if (used + bytes > room)
                break;
            used += bytes;
            end += n;
            cuts.push_back(end);
        }
        if (end == at)
            return foundation::fail(QStringLiteral("a character of the payload does not fit a CONTINUE chunk"));
        // The next chunk must not read as the end: cut one character earlier when it would.
        while (end < body.size() && readsAsDone(QStringView(body).mid(end)) && cuts.size() > 1) {
            cuts.pop_back();
            end = cuts.back();
        }
        lines << prefix + body.mid(at, end - at) + kMark;
        at = end;
    }
    lines << head + QStringLiteral("CONTINUE ") + QString::number(id) + QStringLiteral(" DONE") + kMark;
    return Split{lines.join(QStringLiteral("\r\n")), id};
}

} // namespace tavik::directory
