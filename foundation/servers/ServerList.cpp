/*
 * Turns the saved servers from tab-separated text into a list without duplicate keys and back.
 * load() decodes the bytes and leaves the parsing to fromText(), while save() encodes what text()
 * builds. The list in memory keeps its order of adding and only the written text is sorted, so the
 * "last used" order made by remember() does not survive a save and a reload.
 */
#include "foundation/servers/ServerList.h"

#include "platform/Cp1252.h"
#include "platform/DataFolder.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace tavik::foundation::servers {

namespace {

constexpr qint64 kShortestFile = 10;

// QString::compare promises only the sign of its result, so it is brought down to -1, 0 or 1.
int compareText(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

const QString ServerList::kFileName = QStringLiteral("ServerList.svl");

int ServerEntry::compare(const ServerEntry& other) const
{
    const int byAddress = compareText(IpAddress, other.IpAddress);
    return byAddress != 0 ? byAddress : compareText(Port, other.Port);
}

QString ServerList::path(const platform::DataFolder& folder)
{
    return folder.resolve(kFileName);
}

ServerList ServerList::load(const QString& file)
{
    QFile f(file);
    // The size is asked by name before opening; a missing file has size 0 and drops out here too.
    if (file.isEmpty() || f.size() < kShortestFile || !f.open(QIODevice::ReadOnly))
        return {};
    return fromText(platform::Cp1252::decode(f.readAll()));
}

ServerList ServerList::fromText(const QString& text)
{
    ServerList list;
    // The line end after the last server yields one more, empty piece, which is skipped below.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        // value() gives an empty string past the end, so a line "host TAB port" still makes an
        // entry.
        const ServerEntry e{f.value(0), f.value(1), f.value(2), f.value(3), f.value(4)};
        if (list.indexOf(e.key()) < 0)
            list.m_entries.append(e);
    }
    return list;
}

void ServerList::remember(const ServerEntry& entry)
{
    const int at = indexOf(entry.key());
    if (at < 0) {
        m_entries.append(entry);
        return;
    }
    // The known entry is changed rather than replaced by the new one, so its AdminPassword is
    // kept.
    ServerEntry known = m_entries.takeAt(at);
    known.Notes = entry.Notes;
    known.Password = entry.Password;
    m_entries.append(known);
}

QString ServerList::text() const
{
    QList<ServerEntry> sorted = m_entries;
    std::sort(sorted.begin(), sorted.end(), [](const ServerEntry& a, const ServerEntry& b) { return a.compare(b) < 0; });
    QString out;
    const QChar tab(QLatin1Char('\t'));
    for (const ServerEntry& e : sorted)
        out += e.IpAddress + tab + e.Port + tab + e.Password + tab + e.AdminPassword + tab + e.Notes + QStringLiteral("\r\n");
    return out;
}

bool ServerList::save(const QString& file) const
{
    if (m_entries.isEmpty())
        return true;
    // Writing goes to a temporary file that takes the target's place only in commit(); each early
    // return leaves an existing list as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The passwords stand in clear: nobody else may read the file, not even the part written.
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        out.cancelWriting();
        return false;
    }
    const QByteArray bytes = platform::Cp1252::encode(text());
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

int ServerList::indexOf(const QString& key) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).key() == key)
            return i;
    return -1;
}

QStringList ServerList::names() const
{
    QStringList out;
    for (const ServerEntry& e : m_entries)
        out.append(e.key().section(QLatin1Char(':'), 0, 0));
    return out;
}

} // namespace tavik::foundation::servers
