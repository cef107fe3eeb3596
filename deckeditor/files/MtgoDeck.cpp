/*
 * Decodes and builds binary deck files by fixed byte offsets, and reads the text maps that give
 * their card numbers a title and a set code. ParseMtgoDeck works out where a part starts and
 * checks the file's size before reading it, so its helpers do no checking of their own. The map
 * readers pass over lines they cannot use and keep the first entry of a key, so when several card
 * maps go into one table, the map read first wins.
 */
#include "deckeditor/files/MtgoDeck.h"

#include "deckeditor/files/NetDraftConverter.h"
#include "deckeditor/files/XmlDeckFile.h"
#include "platform/Cp1252.h"

#include <QtEndian>

namespace tavik::deckeditor::files {

namespace {

constexpr qsizetype kEntrySize = 16;

qint32 NumberAt(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Does no bounds check: the caller must already know that 16 bytes per copy fit behind offset.
QList<qint32> Entries(const QByteArray& bytes, qsizetype offset, int count)
{
    QList<qint32> numbers;
    numbers.reserve(count);
    for (int i = 0; i < count; ++i)
        numbers.append(NumberAt(bytes, offset + i * kEntrySize));
    return numbers;
}

} // namespace

MtgoParse ParseMtgoDeck(const QByteArray& bytes)
{
    MtgoParse parse;
    const qsizetype size = bytes.size();
    if (size < 12)
        return parse;
    const auto byte = [&bytes](qsizetype i) { return quint8(bytes.at(i)); };
    if (byte(8) < 2 || byte(10) != 0 || byte(11) != 0)
        return parse;
    parse.kind = MtgoParse::Kind::TooShort;
    const int mainCount = byte(8) | (byte(9) << 8);
    // With 60 main-deck copies the sideboard count lies at 12 + 16 * 60 = 972.
    const qsizetype sideboardAt = 12 + kEntrySize * mainCount;
    if (size < sideboardAt + 4)
        return parse;
    const int sideboardCount = byte(sideboardAt);
    const qsizetype titleAt = sideboardAt + 4 + kEntrySize * sideboardCount;
    if (size < titleAt)
        return parse;
    parse.kind = MtgoParse::Kind::Read;
    parse.deck.main = Entries(bytes, 12, mainCount);
    parse.deck.sideboard = Entries(bytes, sideboardAt + 4, sideboardCount);
    // With two main-deck copies and no sideboard, titleAt is 48 and the first character is at 56;
    // a 72-byte file then allows offsets up to 63, so 56 and 60 are read.
    for (qsizetype at = titleAt + 8; at <= size - 9; at += 4) {
        if (byte(at) != 0)
            parse.deck.title += platform::Cp1252::toChar(byte(at));
    }
    return parse;
}

void ReadMtgoCardMap(const QString& text, MtgoCardMap& into)
{
    for (const QString& line : SplitLines(text)) {
        const qsizetype open = line.indexOf(u'"');
        // Searching from the end lets a title hold quotes as well as commas.
        const qsizetype close = line.lastIndexOf(u'"');
        if (open < 0 || close <= open + 1)
            continue;
        const QString head = line.left(open);
        if (!head.endsWith(u','))
            continue;
        // StrictInteger accepts up to 18 digits, so the range must be checked before the value is
        // narrowed to the 32-bit key.
        const auto number = StrictInteger(head.chopped(1).trimmed());
        if (!number || *number < INT32_MIN || *number > INT32_MAX)
            continue;
        // After the title: "," number "," text "," set code.
        const QStringList rest = line.mid(close + 1).split(u',');
        if (rest.size() < 4 || !rest.first().trimmed().isEmpty())
            continue;
        const QString setCode = rest.last().trimmed();
        if (setCode.isEmpty())
            continue;
        const qint32 key = qint32(*number);
        if (!into.contains(key))
            into.insert(key, {key, line.mid(open + 1, close - open - 1), setCode});
    }
}

MtgoSetMap ReadMtgoSetMap(const QString& text)
{
    MtgoSetMap sets;
    for (const QString& line : SplitLines(text)) {
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            continue;
        const QString code = line.left(comma).trimmed();
        if (!sets.contains(code))
            sets.insert(code, line.mid(comma + 1).trimmed());
    }
    return sets;
}

QByteArray MtgoUnknownCardFile(qint32 number, const QString& ownPath)
{
    QString path = ownPath;
    path.replace(u'\\', u'/');
    const QByteArray characters = platform::Cp1252::encode(path);
    // Offset 12 holds the single 16-byte entry, 28 the sideboard count, left at zero, and 40 the
    // first title character. The size counts encoded bytes: 10 of them make a file of 88.
    QByteArray bytes(48 + 4 * characters.size(), '\0');
    bytes[0] = 6;
    bytes[8] = 1;
    qToLittleEndian<qint32>(number, bytes.data() + 12);
    bytes[20] = 1;
    for (qsizetype i = 0; i < characters.size(); ++i)
        bytes[40 + 4 * i] = characters.at(i);
    return bytes;
}

QString MtgoUntitledTitle(const std::function<bool(const QString&)>& taken)
{
    const QString base = QStringLiteral("Untitled");
    QString title = base;
    for (int n = 1; n <= 100; ++n) {
        title = n == 1 ? base : base + QString::number(n);
        if (!taken(title))
            return title;
    }
    return title;
}

} // namespace tavik::deckeditor::files
