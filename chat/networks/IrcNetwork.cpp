#include "chat/networks/IrcNetwork.h"

#include "chat/settings/SettingsText.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavik::chat {

using platform::TextFile::Encoding;

namespace {

const QString kSettingsFile = QStringLiteral("Settings.QCS");
const QString kServersFile = QStringLiteral("Servers.txt");
const QString kJoinsFile = QStringLiteral("AutoJoins.lst");
const QString kPerformsFile = QStringLiteral("Performs.lst");

QStringList allLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

// The list files have no line end after their last entry; an empty text removes the file.
bool writeList(const QString& path, const QString& text)
{
    if (text.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    return platform::TextFile::write(path, text, Encoding::Cp1252);
}

} // namespace

bool isValidNetworkName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    if (name.front().isSpace() || name.back().isSpace())
        return false;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return false;
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

foundation::Expected<QString> networkFolder(const platform::DataFolder& data, const QString& ownFolder,
                                            const QString& name, bool create)
{
    if (ownFolder.isEmpty() && !isValidNetworkName(name))
        return foundation::fail(QStringLiteral("not a folder name: ") + name);
    const QString networksDir = create ? data.ensureFolder(platform::Folder::Networks)
                                       : data.resolve(platform::Folder::Networks);
    const QString networksCanonical = networksDir.isEmpty() ? QString() : QFileInfo(networksDir).canonicalFilePath();
    if (networksCanonical.isEmpty())
        return foundation::fail(QStringLiteral("no Networks folder"));
    const QString folder = ownFolder.isEmpty() ? networksDir + QLatin1Char('/') + name : ownFolder;

    const QFileInfo target(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    const QString leaf = target.fileName();
    if (leaf.isEmpty() || leaf == QLatin1String(".") || leaf == QLatin1String(".."))
        return foundation::fail(QStringLiteral("not a folder name: ") + folder);
    if (QFileInfo(target.absolutePath()).canonicalFilePath() != networksCanonical)
        return foundation::fail(QStringLiteral("outside Networks: ") + folder);
    if (target.isSymLink())
        return foundation::fail(QStringLiteral("a symbolic link: ") + folder);
    if (!target.isDir() && !(create && QDir().mkdir(target.absoluteFilePath())))
        return foundation::fail(QStringLiteral("no folder: ") + folder);
    return target.absoluteFilePath();
}

IrcNetwork::IrcNetwork()
{
    ChanTypes.insert(QStringLiteral("#"), QStringLiteral("#"));
}

void IrcNetwork::setConnected(bool on)
{
    m_connected = on;
    if (on) {
        m_lastServer = m_serverInUse;
        m_lastPort = m_portInUse;
        m_cycleCount = 0;
    }
}

void IrcNetwork::addServer(const QString& server)
{
    if (server.trimmed().isEmpty())
        return;
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_serverList.size(); ++i) {
        if (m_serverList.at(i).compare(server, Qt::CaseInsensitive) == 0) {
            at = i;
            break;
        }
        if (m_serverList.at(i).isEmpty()) {
            m_serverList[i] = server;
            at = i;
            break;
        }
    }
    if (at < 0) {
        m_serverList.append(server);
        at = m_serverList.size() - 1;
    }
    if (moveCursorOnAdd())
        m_serverCursor = m_lastServer = m_serverInUse = qint32(at);
}

void IrcNetwork::addPort(qint32 port)
{
    if (port < 1 || port > 65535)
        return;
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_portList.size(); ++i) {
        if (m_portList.at(i) == port) {
            at = i;
            break;
        }
        if (m_portList.at(i) == 0) {
            m_portList[i] = port;
            at = i;
            break;
        }
    }
    if (at < 0) {
        m_portList.append(port);
        at = m_portList.size() - 1;
    }
    if (moveCursorOnAdd())
        m_portCursor = m_lastPort = m_portInUse = qint32(at);
}

void IrcNetwork::addJoin(const QString& channel)
{
    if (channel.trimmed().isEmpty())
        return;
    for (QString& entry : m_joinList) {
        if (entry.isEmpty()) {
            entry = channel;
            return;
        }
        if (entry == channel)
            return;
    }
    m_joinList.append(channel);
}

void IrcNetwork::addPerform(const QString& command)
{
    for (QString& entry : m_performList) {
        if (entry.isEmpty()) {
            entry = command;
            return;
        }
        if (entry == command)
            return;
    }
    m_performList.append(command);
}

qint32 IrcNetwork::takePort()
{
    const qint32 at = inRange(m_portCursor, m_portList.size());
    const qint32 port = m_portList.at(at) == 0 ? 6667 : m_portList.at(at);
    m_portInUse = at;
    m_portCursor = at;
    if (down()) {
        ++m_portCursor;
        ++m_tries;
    }
    if (m_portCursor >= m_portList.size())
        m_portCursor = 0;
    return port;
}

QString IrcNetwork::takeServer()
{
    const qint32 at = inRange(m_serverCursor, m_serverList.size());
    const QString server = m_serverList.at(at);
    m_serverInUse = at;
    m_serverCursor = at;
    if (inRange(m_portCursor, m_portList.size()) == 0 && down()) {
        ++m_serverCursor;
        ++m_tries;
    }
    if (m_serverCursor >= m_serverList.size())
        m_serverCursor = 0;
    return server;
}

QString IrcNetwork::takeJoin()
{
    if (m_joinCursor < 0 || m_joinCursor >= m_joinList.size())
        return {};
    return m_joinList.at(m_joinCursor++);
}

QString IrcNetwork::takePerform()
{
    if (m_performCursor < 0 || m_performCursor >= m_performList.size())
        return {};
    return m_performList.at(m_performCursor++);
}

bool IrcNetwork::entryLeft(const QStringList& list, qint32 cursor)
{
    for (qsizetype i = qMax<qsizetype>(cursor, 0); i < list.size(); ++i)
        if (!list.at(i).isEmpty())
            return true;
    return false;
}

QString IrcNetwork::takeJoinEntry()
{
    QString entry;
    while (entry.isEmpty() && joinEnabled())
        entry = takeJoin();
    return entry;
}

QString IrcNetwork::takePerformEntry()
{
    QString entry;
    while (entry.isEmpty() && performEnabled())
        entry = takePerform();
    return entry;
}

bool IrcNetwork::joinEnabled() const
{
    return m_joinCursor <= m_joinList.size() - 1;
}

bool IrcNetwork::performEnabled() const
{
    return m_performCursor <= m_performList.size() - 1;
}

void IrcNetwork::cycle()
{
    const qint64 period = qint64(m_serverList.size()) * (m_portList.size() + 1) + 1;
    ++m_cycleCount;
    if (m_cycleCount > 20 * period)
        m_cycleCount = 1;
}

bool IrcNetwork::fullCycle() const
{
    const qint64 attempts = qint64(m_serverList.size()) * (m_portList.size() + 1);
    if (m_cycleCount != 0 && m_cycleCount % (attempts + 1) == 0)
        return true;
    if (m_tries >= attempts)
        return m_connected;
    return false;
}

void IrcNetwork::reset()
{
    m_joinCursor = 0;
    m_performCursor = 0;
    m_serverCursor = m_lastServer;
    m_portCursor = m_lastPort;
    m_serverInUse = inRange(m_lastServer, m_serverList.size());
    m_portInUse = inRange(m_lastPort, m_portList.size());
    m_tries = 0;
}

void IrcNetwork::setLastServer(qint32 index)
{
    if (index >= 1 && index <= m_serverList.size() - 1)
        m_lastServer = index;
}

void IrcNetwork::clearPerforms()
{
    m_performList = QStringList{QString()};
}

void IrcNetwork::clearJoins()
{
    m_joinList = QStringList{QString()};
}

void IrcNetwork::clearServers()
{
    m_serverList = QStringList{QString()};
}

void IrcNetwork::clearPorts()
{
    m_portList = QList<qint32>{0};
}

QString IrcNetwork::settingsText() const
{
    QStringList ports;
    for (qint32 p : m_portList)
        ports.append(QString::number(p));
    const QStringList lines{
        QStringLiteral("Name\t") + m_name,
        QStringLiteral("LastServer\t") + QString::number(inRange(m_lastServer, m_serverList.size())),
        QStringLiteral("Ports\t") + ports.join(QLatin1Char(',')),
        QStringLiteral("LastPort\t") + QString::number(inRange(m_lastPort, m_portList.size())),
        QStringLiteral("UseNickServ\t") + boolText(UseNickServ),
        QStringLiteral("ConnectOnStart\t") + boolText(m_pConnectOnStart),
    };
    return platform::TextFile::joinLines(lines);
}

bool IrcNetwork::readSettings(const QString& path)
{
    const auto text = platform::TextFile::read(path, Encoding::Cp1252);
    if (!text || text->isEmpty())
        return false;
    for (const QString& line : allLines(*text)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        const QString key = line.left(tab).toUpper();
        const QString value = line.mid(tab + 1);
        if (key == QLatin1String("NAME")) {
            m_name = value;
        } else if (key == QLatin1String("LASTSERVER")) {
            if (const auto v = wholeFromText(value))
                m_serverCursor = m_lastServer = *v;
        } else if (key == QLatin1String("PORTS")) {
            for (const QString& part : value.split(QLatin1Char(',')))
                if (const auto v = wholeFromText(part))
                    addPort(*v);
        } else if (key == QLatin1String("LASTPORT")) {
            if (const auto v = wholeFromText(value))
                m_portCursor = m_lastPort = *v;
        } else if (key == QLatin1String("USENICKSERV")) {
            if (const auto v = boolFromText(value))
                UseNickServ = *v;
        } else if (key == QLatin1String("CONNECTONSTART")) {
            if (const auto v = boolFromText(value))
                m_pConnectOnStart = m_connectOnStart = *v;
        }
    }
    m_serverCursor = std::min<qint32>(m_serverCursor, qint32(m_serverList.size() - 1));
    m_portCursor = std::min<qint32>(m_portCursor, qint32(m_portList.size() - 1));
    return true;
}

bool IrcNetwork::readList(const QString& path, bool emptyFails, const std::function<void(const QString&)>& add)
{
    const auto text = platform::TextFile::read(path, Encoding::Cp1252);
    if (!text)
        return false;
    if (text->isEmpty())
        return !emptyFails;
    for (const QString& line : allLines(*text))
        if (!line.isEmpty())
            add(line);
    return true;
}

bool IrcNetwork::LoadNetwork(const QString& folder)
{
    m_folderPath = folder;
    const platform::DataFolder dir(folder);
    bool ok = true;
    const auto existing = [&dir](const QString& name) {
        const QString path = dir.resolve(name);
        return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
    };
    if (const QString p = existing(kSettingsFile); !p.isEmpty())
        ok = readSettings(p) && ok;
    if (const QString p = existing(kJoinsFile); !p.isEmpty())
        ok = readList(p, false, [this](const QString& s) { addJoin(s); }) && ok;
    if (const QString p = existing(kServersFile); !p.isEmpty())
        ok = readList(p, true, [this](const QString& s) { addServer(s); }) && ok;
    if (const QString p = existing(kPerformsFile); !p.isEmpty())
        ok = readList(p, false, [this](const QString& s) { addPerform(s); }) && ok;
    m_loaded = ok;
    return ok;
}

bool IrcNetwork::SaveNetwork(const platform::DataFolder& data, bool isNew)
{
    if (!m_loaded && !isNew)
        return true;
    if (m_temp)
        return true;
    if (m_name.isEmpty() || !isValidNetworkName(m_name))
        return false;

    const foundation::Expected<QString> folder = networkFolder(data, m_folderPath, m_name, true);
    if (!folder)
        return false;
    m_folderPath = *folder;

    const platform::DataFolder dir(*folder);
    const QString crlf = QStringLiteral("\r\n");
    bool ok = platform::TextFile::write(dir.resolve(kSettingsFile), settingsText(), Encoding::Cp1252);
    ok = writeList(dir.resolve(kJoinsFile), m_joinList.join(crlf)) && ok;
    ok = writeList(dir.resolve(kServersFile), m_serverList.join(crlf)) && ok;
    ok = writeList(dir.resolve(kPerformsFile), m_performList.join(crlf)) && ok;
    return ok;
}

} // namespace tavik::chat
