#include "chat/core/ChatWindowModel.h"

#include <QStringList>
#include <algorithm>

namespace tavik::chat {

ChatWindowModel::ChatWindowModel(Kind kind_, int index, QString channel, quint64 order_)
    : kind(kind_)
    , Index(index)
    , Channel(std::move(channel))
    , order(order_)
{
    caption = Channel;
}

ChatWindowModel::NickEntry ChatWindowModel::entryFor(const QString& nick, const clsUserInformation& info)
{
    const QString text = info.statusPrefix() + nick;
    return {text, QString::number(info.rank()) + text};
}

bool ChatWindowModel::hasEntryText(const QString& text) const
{
    return std::any_of(m_nicks.cbegin(), m_nicks.cend(), [&](const NickEntry& e) { return e.text == text; });
}

int ChatWindowModel::findNick(const QString& nick) const
{
    for (int i = 0; i < m_nicks.size(); ++i) {
        const QString& t = m_nicks.at(i).text;
        if (t == nick)
            return i;
        if (t.size() == nick.size() + 1 && t.endsWith(nick) &&
            (t.at(0) == QLatin1Char('@') || t.at(0) == QLatin1Char('%') || t.at(0) == QLatin1Char('+')))
            return i;
    }
    return -1;
}

bool ChatWindowModel::removeNick(const QString& nick)
{
    const int at = findNick(nick);
    if (at < 0)
        return false;
    m_nicks.removeAt(at);
    nicksDirty = true;
    return true;
}

void ChatWindowModel::addEntry(const NickEntry& entry)
{
    // The list stays sorted: insert after the last entry whose key is not greater.
    const auto at = std::upper_bound(m_nicks.begin(), m_nicks.end(), entry, [](const NickEntry& a, const NickEntry& b) {
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    });
    m_nicks.insert(at, entry);
    nicksDirty = true;
}

void ChatWindowModel::replaceEntry(int at, const NickEntry& entry)
{
    if (at < 0 || at >= m_nicks.size())
        return;
    m_nicks.removeAt(at);
    addEntry(entry);
}

void ChatWindowModel::clearNicks()
{
    if (!m_nicks.isEmpty())
        nicksDirty = true;
    m_nicks.clear();
}

QString ChatWindowModel::dump() const
{
    QStringList out;
    const auto kindText = kind == Kind::Channel ? "channel" : kind == Kind::Query ? "query" : "dcc";
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    out << QStringLiteral("window=%1 %2 %3").arg(QString::fromLatin1(kindText)).arg(Index).arg(Channel);
    out << QStringLiteral("caption=") + caption;
    out << QStringLiteral("visible=") + flag(visible);
    if (kind == Kind::Channel) {
        out << QStringLiteral("joined=") + flag(Joined);
        out << QStringLiteral("modes=") + Modes.keys().join(QString());
        out << QStringLiteral("key=") + Key;
        out << QStringLiteral("limit=") + QString::number(Limit);
        out << QStringLiteral("topic=") + Topic;
        out << QStringLiteral("topiccreator=") + TopicCreator;
        out << QStringLiteral("created=") + QString::number(ChannelCreationTime);
        for (auto it = BanList.cbegin(); it != BanList.cend(); ++it)
            out << QStringLiteral("ban=") + it.value();
        QStringList names = ChatParticipants.keys();
        std::sort(names.begin(), names.end());
        for (const QString& n : names) {
            const clsUserInformation& u = *ChatParticipants.value(n);
            out << QStringLiteral("user=%1 o%2 h%3 v%4 t%5 c%6 s%7")
                       .arg(n, flag(u.Oped), flag(u.HOped), flag(u.Voiced), flag(u.IsTavikChat), flag(u.IsCorvChat),
                            flag(u.Serving));
        }
        QStringList entries;
        for (const NickEntry& e : m_nicks)
            entries << e.text;
        out << QStringLiteral("nicks=") + entries.join(QLatin1Char(' '));
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace tavik::chat
