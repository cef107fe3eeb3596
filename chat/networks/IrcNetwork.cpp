/*
 * Keeps the settings, servers, joins and performs of one network and stores them as four files in
 * a folder of its own below Networks. LoadNetwork() feeds the files through the same add methods
 * that other callers use, and SaveNetwork() writes them back only after a complete load or for a
 * new network. networkFolder() decides which folder may be used at all. While connecting, the take
 * methods hand out joins and performs one by one through two cursors, which reset() puts back to
 * the start.
 */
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
    // A text that ends with a line end gives one more, empty, line; both readers pass over it.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

// The list files have no line end after their last entry; an empty text removes the file.
bool writeList(const QString& path, const QString& text)
{
    // No file to begin with counts as success. Removing the file also matters for the servers,
    // because LoadNetwork() treats an empty server file as an error.
    if (text.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    return platform::TextFile::write(path, text, Encoding::Cp1252);
}

} // namespace

bool isValidNetworkName(const QString& name)
{
    // The name becomes a single folder below Networks, so whatever could lead to another place, a
    // separator or a dot name, is refused here. The length counts UTF-16 units.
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
    // The name is checked only when the path is built from it; a folder given by the caller has to
    // pass the path checks below instead.
    if (ownFolder.isEmpty() && !isValidNetworkName(name))
        return foundation::fail(QStringLiteral("not a folder name: ") + name);
    const QString networksDir = create ? data.ensureFolder(platform::Folder::Networks)
                                       : data.resolve(platform::Folder::Networks);
    // canonicalFilePath() is empty for a path that does not exist, which covers a Networks folder
    // that is absent.
    const QString networksCanonical = networksDir.isEmpty() ? QString() : QFileInfo(networksDir).canonicalFilePath();
    if (networksCanonical.isEmpty())
        return foundation::fail(QStringLiteral("no Networks folder"));
    const QString folder = ownFolder.isEmpty() ? networksDir + QLatin1Char('/') + name : ownFolder;

    // cleanPath() works out ".." in the text of the path, so "Networks/a/../b" is judged as
    // "Networks/b".
    const QFileInfo target(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    const QString leaf = target.fileName();
    if (leaf.isEmpty() || leaf == QLatin1String(".") || leaf == QLatin1String(".."))
        return foundation::fail(QStringLiteral("not a folder name: ") + folder);
    // The parent must be Networks itself: "Networks/a/b" is refused. Links are resolved on both
    // sides, so a Networks folder that is reached through a link still matches.
    if (QFileInfo(target.absolutePath()).canonicalFilePath() != networksCanonical)
        return foundation::fail(QStringLiteral("outside Networks: ") + folder);
    // The comparison above resolves only the parent, so the last part needs its own check for a
    // link.
    if (target.isSymLink())
        return foundation::fail(QStringLiteral("a symbolic link: ") + folder);
    // mkdir() makes one level only, which is enough because the parent is known to exist.
    if (!target.isDir() && !(create && QDir().mkdir(target.absoluteFilePath())))
        return foundation::fail(QStringLiteral("no folder: ") + folder);
    return target.absoluteFilePath();
}

IrcNetwork::IrcNetwork()
{
    ChanTypes.insert(QStringLiteral("#"), QStringLiteral("#"));
}

void IrcNetwork::addJoin(const QString& channel)
{
    if (channel.trimmed().isEmpty())
        return;
    // An empty entry is filled before the list grows: after clearJoins() the list is one empty
    // entry, and adding "#a" turns it into just "#a".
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

QString IrcNetwork::takeJoin()
{
    if (m_joinCursor < 0 || m_joinCursor >= m_joinList.size())
        return {};
    // Empty entries are handed out too, and the cursor moves past them; takeJoinEntry() is the one
    // that skips them.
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
    // Looks ahead without moving the cursor, and takes a negative cursor as the start of the list.
    for (qsizetype i = qMax<qsizetype>(cursor, 0); i < list.size(); ++i)
        if (!list.at(i).isEmpty())
            return true;
    return false;
}

QString IrcNetwork::takeJoinEntry()
{
    QString entry;
    // From cursor 0, a list of an empty entry and "#a" gives "#a" and leaves the cursor at 2. An
    // empty result means that no entry was left.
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
    // Compares positions only, so a remaining empty entry still counts; entryLeft() tells whether
    // a filled one follows.
    return m_joinCursor <= m_joinList.size() - 1;
}

bool IrcNetwork::performEnabled() const
{
    return m_performCursor <= m_performList.size() - 1;
}

void IrcNetwork::reset()
{
    // The lists stay as they are, so the same entries can be taken again.
    m_joinCursor = 0;
    m_performCursor = 0;
    resetRotation();
}

void IrcNetwork::clearPerforms()
{
    // One empty entry joins to an empty text, so the next save removes the file. The cursor is not
    // moved.
    m_performList = QStringList{QString()};
}

void IrcNetwork::clearJoins()
{
    m_joinList = QStringList{QString()};
}

QString IrcNetwork::settingsText() const
{
    QStringList portTexts;
    for (qint32 p : ports())
        portTexts.append(QString::number(p));
    const QStringList lines{
        QStringLiteral("Name\t") + m_name,
        QStringLiteral("LastServer\t") + QString::number(inRange(lastServer(), servers().size())),
        QStringLiteral("Ports\t") + portTexts.join(QLatin1Char(',')),
        QStringLiteral("LastPort\t") + QString::number(inRange(lastPort(), ports().size())),
        QStringLiteral("UseNickServ\t") + boolText(UseNickServ),
        QStringLiteral("ConnectOnStart\t") + boolText(m_pConnectOnStart),
    };
    return platform::TextFile::joinLines(lines);
}

bool IrcNetwork::readSettings(const QString& path)
{
    const auto text = platform::TextFile::read(path, Encoding::Cp1252);
    // An empty settings file counts as a failed load, which keeps SaveNetwork() from writing over
    // the folder.
    if (!text || text->isEmpty())
        return false;
    for (const QString& line : allLines(*text)) {
        // Only the first tab separates, so a value may contain tabs itself. Lines without a tab
        // and keys that are not known are passed over.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        const QString key = line.left(tab).toUpper();
        const QString value = line.mid(tab + 1);
        if (key == QLatin1String("NAME")) {
            m_name = value;
        } else if (key == QLatin1String("LASTSERVER")) {
            // A value that does not read as a number leaves the current one in place; the other
            // numbers and the flags below are treated the same way.
            if (const auto v = wholeFromText(value))
                restoreLastServer(*v);
        } else if (key == QLatin1String("PORTS")) {
            for (const QString& part : value.split(QLatin1Char(',')))
                if (const auto v = wholeFromText(part))
                    addPort(*v);
        } else if (key == QLatin1String("LASTPORT")) {
            if (const auto v = wholeFromText(value))
                restoreLastPort(*v);
        } else if (key == QLatin1String("USENICKSERV")) {
            if (const auto v = boolFromText(value))
                UseNickServ = *v;
        } else if (key == QLatin1String("CONNECTONSTART")) {
            if (const auto v = boolFromText(value))
                m_pConnectOnStart = m_connectOnStart = *v;
        }
    }
    clampCursors();
    return true;
}

bool IrcNetwork::readList(const QString& path, bool emptyFails, const std::function<void(const QString&)>& add)
{
    const auto text = platform::TextFile::read(path, Encoding::Cp1252);
    if (!text)
        return false;
    // Only a text of length zero is meant; a file of blank lines adds nothing and still succeeds.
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
        // A file that does not exist gives an empty path and is skipped without counting as an
        // error.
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
    // After a failed read the object may hold only part of the data, and this flag keeps
    // SaveNetwork() from replacing the files with it.
    m_loaded = ok;
    return ok;
}

bool IrcNetwork::SaveNetwork(const platform::DataFolder& data, bool isNew)
{
    if (!m_loaded && !isNew)
        return true;
    if (temp())
        return true;
    if (m_name.isEmpty() || !isValidNetworkName(m_name))
        return false;

    // The folder used so far takes precedence, so a renamed network stays in its folder; the name
    // picks one only while m_folderPath is empty.
    const foundation::Expected<QString> folder = networkFolder(data, m_folderPath, m_name, true);
    if (!folder)
        return false;
    m_folderPath = *folder;

    const platform::DataFolder dir(*folder);
    const QString crlf = QStringLiteral("\r\n");
    bool ok = platform::TextFile::write(dir.resolve(kSettingsFile), settingsText(), Encoding::Cp1252);
    // Each list is written even when an earlier write failed, and one failure makes the whole
    // result false.
    ok = writeList(dir.resolve(kJoinsFile), m_joinList.join(crlf)) && ok;
    ok = writeList(dir.resolve(kServersFile), servers().join(crlf)) && ok;
    ok = writeList(dir.resolve(kPerformsFile), m_performList.join(crlf)) && ok;
    return ok;
}

} // namespace tavik::chat
