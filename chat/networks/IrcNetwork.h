#pragma once

#include "chat/networks/ServerRotation.h"
#include "foundation/Expected.h"
#include "platform/DataFolder.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavik::chat {

// A name a network may have: it becomes a folder name under "Networks", so it must be one plain
// path component. Refused: empty, longer than 64 characters, outer blanks, "/", "\", control
// characters, "." and "..". The connections dialog and the server's NETWORK= value use it too.
bool isValidNetworkName(const QString& name);

// The folder of a network's files: its own folder (the one it was loaded from or first saved
// into) when it has one, else "Networks/<name>". Given only when it is a direct child of
// "Networks" (canonical paths compared) and no symbolic link, whatever the stored path or the name
// say; create makes it (and "Networks") when missing, otherwise a missing folder is an error.
foundation::Expected<QString> networkFolder(const platform::DataFolder& data, const QString& ownFolder,
                                            const QString& name, bool create);

// One IRC network: its servers and ports and the rotation through them (ServerRotation), the
// channels to join, the commands to perform, its flags and what the server announced. Stored
// networks live in "Networks\<name>\" (Settings.QCS, Servers.txt, AutoJoins.lst, Performs.lst);
// temporary ones only in memory.
class IrcNetwork : public ServerRotation {
public:
    IrcNetwork();

    // Set and read by the IRC connection and parser.
    bool Reconnecting = false;
    bool UseNickServ = true;
    qint32 TopicLen = 0;
    qint32 ChannelLen = 0;
    qint32 MessageLen = 245;
    bool Identified = false;
    bool IRCConnecting = false;
    bool Disconnecting = false;
    QHash<QString, QString> UserPrefixesM; // member prefix by mode letter
    QHash<QString, QString> UserPrefixesP; // mode letter by member prefix
    QHash<QString, QString> AvailableCommands;
    QHash<QString, QString> ChanModes;
    QHash<QString, QString> ChanTypes;     // "#" when new
    qint32 TCPIndex = 0;

    // Plain fields.
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    bool connectOnStart() const { return m_connectOnStart; }
    void setConnectOnStart(bool on) { m_connectOnStart = on; }
    bool pConnectOnStart() const { return m_pConnectOnStart; }
    void setPConnectOnStart(bool on) { m_pConnectOnStart = on; }
    bool loaded() const { return m_loaded; }
    const QString& folderPath() const { return m_folderPath; }

    // Adding entries: channels and performs compare exactly.
    void addJoin(const QString& channel);
    void addPerform(const QString& command); // empty text only fills or adds a free slot

    // The next channel or command, empty past the end.
    QString takeJoin();
    QString takePerform();
    bool joinEnabled() const;
    bool performEnabled() const;
    // The timer's view: whether an entry that is not a free slot is left, and taking the next
    // such entry (free slots on the way are passed; empty past the end).
    bool joinsLeft() const { return entryLeft(m_joinList, m_joinCursor); }
    bool performsLeft() const { return entryLeft(m_performList, m_performCursor); }
    QString takeJoinEntry();
    QString takePerformEntry();

    // Cursors back to the last good server and port, join and perform cursors to the start.
    void reset();

    void clearPerforms();
    void clearJoins();
    QStringList performs() const { return m_performList; }
    QStringList joins() const { return m_joinList; }

    // Reads the folder's files; false when one of them failed (an empty Settings.QCS or
    // Servers.txt fails). A network that failed to load is never saved over.
    bool LoadNetwork(const QString& folder);
    // Writes the four files into networkFolder() and remembers that folder as the network's own
    // (a later rename keeps it). True without writing for a network that failed to load (unless
    // isNew) and for a temporary one; false for a name that cannot be a folder name or a folder
    // outside "Networks".
    bool SaveNetwork(const platform::DataFolder& data, bool isNew);

    // The text of Settings.QCS as it would be written.
    QString settingsText() const;

private:
    static bool entryLeft(const QStringList& list, qint32 cursor);

    bool readSettings(const QString& path);
    static bool readList(const QString& path, bool emptyFails, const std::function<void(const QString&)>& add);

    QStringList m_joinList{QString()};
    QStringList m_performList{QString()};
    qint32 m_joinCursor = 0;
    qint32 m_performCursor = 0;
    QString m_name;
    bool m_connectOnStart = false;
    bool m_pConnectOnStart = false;
    QString m_folderPath;
    bool m_loaded = false;
};

// The name the rest of the program knows the class by.
using clsIRCNetwork = IrcNetwork;

} // namespace tavik::chat
