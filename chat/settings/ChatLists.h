#pragma once

#include "platform/DataFolder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavik::chat {

// Nick to expiry (-1: no end; else whole seconds since 1970-01-01 00:00 UTC), in the order the
// entries were added. Nicks compare with exact case.
class IgnoreList {
public:
    struct Entry {
        QString nick;
        qint64 expiry = -1;
        bool operator==(const Entry&) const = default;
    };

    bool contains(const QString& nick) const;
    std::optional<qint64> expiry(const QString& nick) const;
    // False (nothing changes) when the nick is already listed.
    bool add(const QString& nick, qint64 expiry);
    bool remove(const QString& nick);
    void clear() { m_entries.clear(); }
    const QList<Entry>& entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }

private:
    QList<Entry> m_entries;
};

// Channel names, each once (exact case), in the order added.
class GlobalAutoJoins {
public:
    bool add(const QString& channel);
    bool contains(const QString& channel) const { return m_channels.contains(channel); }
    void clear() { m_channels.clear(); }
    const QStringList& channels() const { return m_channels; }

private:
    QStringList m_channels;
};

// "Ignore.lst" in the program folder: "nick expiry" lines, each ended by CR LF. Reading starts a
// new list; a piece after the last line end, a line without a whole-number second field and a
// nick already listed are skipped. Writing keeps the list's order; an empty list removes the file.
void LoadIgnoreList(const platform::DataFolder& data, IgnoreList& list);
bool SaveIgnoreList(const platform::DataFolder& data, const IgnoreList& list);

// "db\AutoJoins.lst": one channel per line, CR LF; empty entries are not written; an empty list
// removes the file. Nothing in the program reads it back but the import and the tests.
bool SaveGlobalAutoJoins(const platform::DataFolder& data, const GlobalAutoJoins& joins);
GlobalAutoJoins LoadGlobalAutoJoins(const platform::DataFolder& data);

// The complete lines of an 8-bit list file (CR LF or LF ends a line); the piece after the last
// line end is dropped.
QStringList completeLines(const QString& text);

} // namespace tavik::chat
