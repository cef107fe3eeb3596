/*
 * Splits the text of a DCC request into words, reads an offer or a resume request from them, and
 * adapts file names for saving and for sending. parseDccOffer relies on dccWords to keep a quoted
 * name in one piece, since the later fields are found by position. Bad numbers become 0 instead of
 * failing the parse, so callers have to check port and size themselves.
 */
#include "directory/dcc/DccOffer.h"

#include "chat/util/ChatHelpers.h"

namespace tavik::directory {

namespace {

quint16 portOf(const QString& word)
{
    // Text that is no number leaves ok false and gives 0, the same result as a port out of range.
    bool ok = false;
    const qint64 n = word.toLongLong(&ok);
    return ok && n >= 1 && n <= 65535 ? quint16(n) : 0;
}

quint32 sizeOf(const QString& word)
{
    bool ok = false;
    const qint64 n = word.toLongLong(&ok);
    return ok && n >= 0 && n <= qint64(0xFFFFFFFFu) ? quint32(n) : 0;
}

} // namespace

QStringList dccWords(const QString& text)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text.at(i) == u' ')
            ++i;
        if (i >= n)
            break;
        if (text.at(i) == u'"') {
            // A quote counts only at the start of a word. The text "a b" 5000 gives the words a b
            // and 5000, and an empty pair of quotes still gives an empty word, which keeps later
            // fields in place.
            const qsizetype close = text.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            words.append(text.mid(i + 1, end - i - 1));
            i = close < 0 ? n : close + 1;
        } else {
            qsizetype end = text.indexOf(u' ', i);
            if (end < 0)
                end = n;
            words.append(text.mid(i, end - i));
            i = end;
        }
    }
    return words;
}

std::optional<DccOffer> parseDccOffer(const QString& text)
{
    const QStringList words = dccWords(text);
    // Five words are a complete resume request, or an offer that leaves out its size.
    if (words.size() < 5 || words.at(0).compare(u"DCC", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    DccOffer offer;
    offer.kind = words.at(1).toUpper();
    offer.name = words.at(2);
    // These verbs carry no address, so the port moves one place forward: DCC RESUME a.txt 5000
    // 1024 gives port 5000 and position 1024.
    if (offer.isResume()) {
        offer.port = portOf(words.at(3));
        offer.size = sizeOf(words.at(4));
        return offer;
    }
    const QString& address = words.at(3);
    bool numeric = false;
    address.toLongLong(&numeric);
    offer.address = numeric ? chat::DccNumberToAddress(address) : address;
    offer.port = portOf(words.at(4));
    offer.size = words.size() > 5 ? sizeOf(words.at(5)) : 0;
    return offer;
}

QString safeReceivedName(const QString& offered)
{
    // Both separators count on every platform, so a/b\c.txt gives c.txt, and a name that ends in a
    // separator gives nothing.
    const qsizetype cut = std::max(offered.lastIndexOf(u'/'), offered.lastIndexOf(u'\\'));
    QString name;
    for (QChar c : offered.mid(cut + 1)) {
        if (c == u'"' || c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            continue;
        name.append(c);
    }
    if (name.isEmpty() || name == u"." || name == u"..")
        return {};
    return name;
}

QString offeredName(const QString& name)
{
    QString out = name;
    // Characters are replaced one for one, so the length stays the same.
    for (QChar& c : out)
        if (c == u' ' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    return out;
}

QString quotedWord(const QString& name)
{
    return name.contains(u' ') ? u'"' + name + u'"' : name;
}

} // namespace tavik::directory
