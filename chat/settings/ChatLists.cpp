/*
 * Holds the ignore list and the auto-join channels in memory and carries them to and from text
 * files. Both savers build their lines and end in writeOrRemove, which makes an empty list and an
 * absent file mean the same. Both loaders take their lines from completeLines and pass them
 * through the list's add, so of two entries with the same name the first one in the file wins.
 */
#include "chat/settings/ChatLists.h"

#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace tavik::chat {

using platform::TextFile::Encoding;

namespace {

const QString kIgnoreFile = QStringLiteral("Ignore.lst");
const QString kAutoJoinsFile = QStringLiteral("db\\AutoJoins.lst");

bool writeOrRemove(const QString& path, const QStringList& lines)
{
    if (path.isEmpty())
        return false;
    // With nothing to write, a file that is already absent counts as success; otherwise the result
    // tells whether the removal worked.
    if (lines.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    return platform::TextFile::write(path, platform::TextFile::joinLines(lines), Encoding::Cp1252);
}

// Whole number of up to 64 bits: the ignore expiry is a Unix time.
std::optional<qint64> expiryFromText(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // This is stricter than toLongLong, which would also take blanks around the number and a
    // leading "+". A "-" passes only in front and with something after it, so "-1" is accepted and
    // "-" is not.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == QLatin1Char('-') && text.size() > 1))
            return std::nullopt;
    }
    bool ok = false;
    // Digits alone can still be too large: "9223372036854775808" is one above the 64-bit maximum,
    // ok turns false and the text is rejected.
    const qint64 v = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

bool IgnoreList::contains(const QString& nick) const
{
    return expiry(nick).has_value();
}

// No number is free to mean "not listed", since -1 is a real expiry; hence the optional. The clock
// is not consulted, so an entry whose time has passed is still found.
std::optional<qint64> IgnoreList::expiry(const QString& nick) const
{
    for (const Entry& e : m_entries)
        if (e.nick == nick)
            return e.expiry;
    return std::nullopt;
}

bool IgnoreList::add(const QString& nick, qint64 expiry)
{
    // A listed nick keeps its old expiry. Changing it takes a remove and then an add, which moves
    // the entry to the end.
    if (contains(nick))
        return false;
    m_entries.append({nick, expiry});
    return true;
}

bool IgnoreList::remove(const QString& nick)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).nick == nick) {
            // Stopping at the first match is enough because add admits a nick only once.
            m_entries.removeAt(i);
            return true;
        }
    }
    return false;
}

bool GlobalAutoJoins::add(const QString& channel)
{
    if (m_channels.contains(channel))
        return false;
    m_channels.append(channel);
    return true;
}

QStringList completeLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    // For "a 1\r\nb 2" the LF is at 4 and the CR before it is cut, giving "a 1"; "b 2" has no LF
    // and is left out.
    for (;;) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0)
            break;
        qsizetype end = lf;
        // The test against start keeps an empty line from looking at the character before it,
        // which belongs to the previous line or, at 0, does not exist.
        if (end > start && text.at(end - 1) == QLatin1Char('\r'))
            --end;
        lines.append(text.mid(start, end - start));
        start = lf + 1;
    }
    return lines;
}

void LoadIgnoreList(const platform::DataFolder& data, IgnoreList& list)
{
    // Clearing comes before any check, so a missing or unreadable file leaves the list empty and
    // not with its former entries.
    list.clear();
    const QString path = data.resolve(kIgnoreFile);
    // QFileInfo reports size 0 for a missing file as well, so this covers both cases.
    if (path.isEmpty() || QFileInfo(path).size() == 0)
        return;
    const auto text = platform::TextFile::read(path, Encoding::Cp1252);
    if (!text)
        return;
    for (const QString& line : completeLines(*text)) {
        // Empty fields are kept: "bob  5" with two blanks has an empty second field and is
        // skipped. Fields after the second are ignored.
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() < 2)
            continue;
        if (const auto expiry = expiryFromText(fields.at(1)))
            list.add(fields.at(0), *expiry);
    }
}

bool SaveIgnoreList(const platform::DataFolder& data, const IgnoreList& list)
{
    QStringList lines;
    for (const IgnoreList::Entry& e : list.entries())
        lines.append(e.nick + QLatin1Char(' ') + QString::number(e.expiry));
    return writeOrRemove(data.resolve(kIgnoreFile), lines);
}

bool SaveGlobalAutoJoins(const platform::DataFolder& data, const GlobalAutoJoins& joins)
{
    QStringList lines;
    for (const QString& c : joins.channels())
        if (!c.isEmpty())
            lines.append(c);
    // An empty list is dealt with before ensureFolder, so no folder is created merely to remove a
    // file.
    if (lines.isEmpty())
        return writeOrRemove(data.resolve(kAutoJoinsFile), lines);
    if (data.ensureFolder(platform::Folder::Db).isEmpty())
        return false;
    return writeOrRemove(data.resolve(kAutoJoinsFile), lines);
}

GlobalAutoJoins LoadGlobalAutoJoins(const platform::DataFolder& data)
{
    GlobalAutoJoins joins;
    const QString path = data.resolve(kAutoJoinsFile);
    if (path.isEmpty())
        return joins;
    if (const auto text = platform::TextFile::read(path, Encoding::Cp1252))
        for (const QString& line : completeLines(*text))
            if (!line.isEmpty())
                joins.add(line);
    return joins;
}

} // namespace tavik::chat
