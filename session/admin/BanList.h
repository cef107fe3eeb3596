#pragma once

#include <QString>
#include <QStringList>

namespace tavik::platform {
class DataFolder;
}

namespace tavik::session::admin {

// The host's ban list: address texts in the order they were added, duplicates allowed. It lives
// for the whole run and persists in db/BannedIps.txt (Windows-1252, one entry per CR LF line);
// the file exists only while the list is not empty.
class BanList {
public:
    // The ban file of a data folder: "db/BannedIps.txt" with the folder's own spelling.
    static QString filePath(const platform::DataFolder& folder);

    const QStringList& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }

    // An entry equals the address exactly (dotted IPv4 as the socket reports it).
    bool IsBanned(const QString& address) const { return !address.isEmpty() && entries_.contains(address); }

    // Adds an entry; an empty text or one holding CR, LF or NUL (which would break the file's
    // lines) is refused.
    bool append(const QString& address);
    // Removes every entry equal to the address; returns how many went.
    int removeAll(const QString& address) { return static_cast<int>(entries_.removeAll(address)); }

    // Appends every non-empty line of the file (CR LF or LF alone). A missing file is no error
    // and adds nothing. Returns the number of entries added.
    int load(const QString& path);
    // Deletes the file, then writes it anew when the list is not empty. False when the file
    // cannot be removed or written.
    bool save(const QString& path) const;

private:
    QStringList entries_;
};

} // namespace tavik::session::admin
