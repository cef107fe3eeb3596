#pragma once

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

// One IRC network: its servers and ports and the rotation through them, the channels to join,
// the commands to perform, its flags and what the server announced. Stored networks live in
// "Networks\<name>\" (Settings.QCS, Servers.txt, AutoJoins.lst, Performs.lst); temporary ones
// only in memory.
class IrcNetwork {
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
    // Kept by the connection: the network's socket is connected (set before the server's welcome).
    bool socketConnected = false;

    // Plain fields.
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    bool connectOnStart() const { return m_connectOnStart; }
    void setConnectOnStart(bool on) { m_connectOnStart = on; }
    bool pConnectOnStart() const { return m_pConnectOnStart; }
    void setPConnectOnStart(bool on) { m_pConnectOnStart = on; }
    bool temp() const { return m_temp; }
    void setTemp(bool on) { m_temp = on; }
    bool loaded() const { return m_loaded; }
    const QString& folderPath() const { return m_folderPath; }

    // Connected: on True the server and port in use become the last good ones and the cycle
    // count starts again.
    bool connected() const { return m_connected; }
    void setConnected(bool on);

    // Adding entries. Servers compare ignoring case, ports as numbers (only 1..65535 are taken),
    // channels and performs exactly. While the network is up, a server or port added moves the
    // cursor and the last good index to it (the server naming itself after the welcome).
    void addServer(const QString& server);
    void addPort(qint32 port);
    void addJoin(const QString& channel);
    void addPerform(const QString& command); // empty text only fills or adds a free slot

    // The server and port to try; while the network is down each call advances the rotation,
    // the port turning fastest. A free port slot is tried as 6667.
    QString takeServer();
    // The server in use (the one takeServer() last gave, or the one the server named itself),
    // without moving the rotation.
    QString currentServer() const { return m_serverList.value(m_serverInUse); }
    qint32 takePort();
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

    // Counting connect attempts: the connect procedure calls cycle(), then gives up when
    // fullCycle() is True, else takes a port and a server.
    void cycle();
    bool fullCycle() const;
    // A fresh connect request (the user's, or a link's) starts counting again.
    void startCycle() { m_cycleCount = 0; }

    // Cursors back to the last good server and port, join and perform cursors to the start.
    void reset();
    // The last good server index, when it names a server other than the first.
    void setLastServer(qint32 index);
    qint32 lastServer() const { return m_lastServer; }
    qint32 lastPort() const { return m_lastPort; }
    qint32 tries() const { return m_tries; }
    qint32 cycleCount() const { return m_cycleCount; }

    void clearPerforms();
    void clearJoins();
    void clearServers();
    void clearPorts();
    QStringList performs() const { return m_performList; }
    QStringList joins() const { return m_joinList; }
    QStringList servers() const { return m_serverList; }
    QList<qint32> ports() const { return m_portList; }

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
    bool down() const { return !m_connected && !socketConnected; }
    bool moveCursorOnAdd() const { return m_connected || (socketConnected && !m_temp); }
    static bool entryLeft(const QStringList& list, qint32 cursor);
    static qint32 inRange(qint32 index, qsizetype count) { return index >= 0 && index < count ? index : 0; }

    bool readSettings(const QString& path);
    static bool readList(const QString& path, bool emptyFails, const std::function<void(const QString&)>& add);

    QStringList m_serverList{QString()};
    QList<qint32> m_portList{0};
    QStringList m_joinList{QString()};
    QStringList m_performList{QString()};
    qint32 m_serverCursor = 0;
    qint32 m_portCursor = 0;
    qint32 m_lastServer = 0;
    qint32 m_lastPort = 0;
    // The indexes last handed out by takeServer()/takePort() or moved to by addServer()/
    // addPort(): what the connection is using now.
    qint32 m_serverInUse = 0;
    qint32 m_portInUse = 0;
    qint32 m_joinCursor = 0;
    qint32 m_performCursor = 0;
    qint32 m_tries = 0;
    qint32 m_cycleCount = 0;
    QString m_name;
    bool m_connectOnStart = false;
    bool m_pConnectOnStart = false;
    bool m_connected = false;
    bool m_temp = false;
    QString m_folderPath;
    bool m_loaded = false;
};

// The name the rest of the program knows the class by.
using clsIRCNetwork = IrcNetwork;

} // namespace tavik::chat
