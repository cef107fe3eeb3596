#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavik::platform {
class DataFolder;
}

namespace tavik::foundation::servers {

// One saved server of the connect dialog and of the chat program. The passwords are kept as
// typed: the file is shared with the chat program, which reads them in clear.
struct ServerEntry {
    QString IpAddress;
    QString Port;
    QString Password;
    QString AdminPassword;
    QString Notes;

    // "address:port", the entry's key in the list.
    QString key() const { return IpAddress + QLatin1Char(':') + Port; }
    // The address texts by character code, then the port texts the same way (so "1001" comes
    // before "999"): -1, 0 or 1.
    int compare(const ServerEntry& other) const;
    bool operator==(const ServerEntry&) const = default;
};

// The saved server list (ServerList.svl in the data folder): one entry per key, in the order the
// entries were added. The file is Windows-1252 text, one server per line ended by CR LF, five
// fields separated by TAB.
class ServerList {
public:
    static const QString kFileName;

    // The file's path: an existing file in any letter case, else the name as spelled here.
    static QString path(const platform::DataFolder& folder);

    // Reads a file: a missing or unreadable file and one under 10 bytes give an empty list.
    // Lines end in CR LF or LF; missing trailing fields are empty; the first line of a key wins.
    static ServerList load(const QString& file);
    static ServerList fromText(const QString& text);

    // A known key takes the new notes and game password (its administration password stays) and
    // moves to the end; an unknown one is added at the end.
    void remember(const ServerEntry& entry);

    // Writes the entries sorted by compare(), replacing the file atomically; the file is only
    // readable by the user (0600) from its first byte on. An empty list writes nothing and leaves
    // an existing file. False when the file could not be written.
    bool save(const QString& file) const;
    // The file's text as save() writes it (sorted, CR LF after every line).
    QString text() const;

    const QList<ServerEntry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The position of a key, -1 when absent.
    int indexOf(const QString& key) const;
    // The server-name box's items: for every key in order, the text before its first ":".
    QStringList names() const;

private:
    QList<ServerEntry> m_entries;
};

} // namespace tavik::foundation::servers
