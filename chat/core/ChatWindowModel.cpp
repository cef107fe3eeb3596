/*
 * Keeps the state of a chat window without any widget: who is in a channel, how the nick list is
 * ordered, and a text dump of it all. Participants holds the user records and NickList the display
 * entries; both key nicks by their folded form, so they have to share one case mapping. They are
 * separate stores, and a caller that adds, removes or renames a user has to update both. Changes
 * to the nick list made through the window set nicksDirty, which tells the owner to notify the
 * view later.
 */
#include "chat/core/ChatWindowModel.h"

#include "chat/irc/IrcText.h"

#include <QStringList>
#include <algorithm>

namespace tavik::chat {

UserInfoPtr Participants::value(const QString& nick) const
{
    // The cache is matched on the nick's text, before any folding. It also remembers misses, with
    // a null record, so each change to the members has to call forgetLast or a newly added nick
    // would still be reported as absent.
    if (m_lastValid && IrcText::sameText(m_lastNick, nick))
        return m_lastInfo;
    const FoldedKey key(nick, m_mapping);
    const auto it = m_members.constFind(key.key());
    m_lastInfo = it == m_members.constEnd() ? UserInfoPtr() : it->info;
    IrcText::assignInto(m_lastNick, nick);
    m_lastValid = true;
    return m_lastInfo;
}

QString Participants::spelling(const QString& nick) const
{
    const FoldedKey key(nick, m_mapping);
    const auto it = m_members.constFind(key.key());
    return it == m_members.constEnd() ? nick : it->nick;
}

void Participants::insert(const QString& nick, UserInfoPtr info)
{
    forgetLast();
    m_members.insert(foldCase(nick, m_mapping), Member{nick, std::move(info)});
}

// Gives the record to the caller, or null when the nick is not a participant.
UserInfoPtr Participants::take(const QString& nick)
{
    forgetLast();
    return m_members.take(FoldedKey(nick, m_mapping).key()).info;
}

QStringList Participants::nicks() const
{
    QStringList out;
    out.reserve(m_members.size());
    for (const Member& m : m_members)
        out.append(m.nick);
    return out;
}

void Participants::setCaseMapping(CaseMapping mapping)
{
    if (mapping == m_mapping)
        return;
    // The stored keys were folded under the old mapping and would no longer be found, so the hash
    // is rebuilt from the spellings. If two nicks become equal under the new mapping, one record
    // replaces the other.
    m_mapping = mapping;
    forgetLast();
    QHash<QString, Member> old = std::exchange(m_members, {});
    for (Member& m : old)
        m_members.insert(foldCase(m.nick, m_mapping), std::move(m));
}

// The pointer leads into the map itself and holds until that entry is removed or moved to another
// rank.
const NickList::Entry* NickList::find(const QString& nick) const
{
    const FoldedKey key(nick, m_mapping);
    const auto it = m_byFold.constFind(key.key());
    return it == m_byFold.constEnd() ? nullptr : &(*it)->second;
}

// m_byFold stores iterators into m_order, which std::map keeps valid while other entries come and
// go. Both containers must change together.
void NickList::set(const QString& nick, const QString& symbol, int rank)
{
    const FoldedKey key(nick, m_mapping);
    const auto at = m_byFold.find(key.key());
    if (at != m_byFold.end()) {
        Order::iterator node = *at;
        // Rank and fold form the map key, so with the same rank the entry can be edited in place.
        // A new rank means erasing and inserting again; nick and symbol must not refer to the
        // entry's own strings then, as they are read after the erase.
        if (node->first.rank == rank) {
            if (node->second.nick == nick && node->second.symbol == symbol)
                return;
            node->second.nick = nick;
            node->second.symbol = symbol;
        } else {
            Key moved{rank, node->first.fold};
            m_order.erase(node);
            *at = m_order.emplace(std::move(moved), Entry{nick, symbol, rank}).first;
        }
    } else {
        const QString fold = foldCase(nick, m_mapping);
        m_byFold.insert(fold, m_order.emplace(Key{rank, fold}, Entry{nick, symbol, rank}).first);
    }
    m_viewValid = false;
}

bool NickList::remove(const QString& nick)
{
    const FoldedKey key(nick, m_mapping);
    const auto at = m_byFold.find(key.key());
    if (at == m_byFold.end())
        return false;
    // The map entry goes first, because its iterator is stored in the hash entry erased next.
    m_order.erase(*at);
    m_byFold.erase(at);
    m_viewValid = false;
    return true;
}

void NickList::clear()
{
    m_order.clear();
    m_byFold.clear();
    m_viewValid = false;
}

// The returned list is rebuilt in place, so a reference kept across a change shows the old order
// until the next call.
const QList<NickList::Entry>& NickList::entries() const
{
    if (!m_viewValid) {
        m_view.clear();
        m_view.reserve(qsizetype(m_order.size()));
        for (const auto& [key, entry] : m_order)
            m_view.append(entry);
        m_viewValid = true;
    }
    return m_view;
}

void NickList::setCaseMapping(CaseMapping mapping)
{
    if (mapping == m_mapping)
        return;
    m_mapping = mapping;
    // The old map stays alive in a local while set() reads its strings. Should two entries fold to
    // the same nick, the one visited later, with the equal or lower standing, wins.
    Order old = std::exchange(m_order, {});
    m_byFold.clear();
    for (auto& [key, entry] : old)
        set(entry.nick, entry.symbol, entry.rank);
    m_viewValid = false;
}

ChatWindowModel::ChatWindowModel(Kind kind_, int index, QString channel, quint64 order_)
    : kind(kind_)
    , Index(index)
    , Channel(std::move(channel))
    , order(order_)
{
    // Taken from the member, since the parameter has been moved from.
    caption = Channel;
}

void ChatWindowModel::setNick(const QString& nick, const clsUserInformation& info, const MemberPrefixes& prefixes)
{
    const int rank = prefixes.rank(info);
    const QString symbol = prefixes.symbol(info);
    // A call that changes nothing must not set nicksDirty, or the view would be refreshed for no
    // reason. The spelling is compared exactly, so "bob" becoming "Bob" counts as a change.
    const NickEntry* before = m_nicks.find(nick);
    if (before && before->rank == rank && before->nick == nick && before->symbol == symbol)
        return;
    m_nicks.set(nick, symbol, rank);
    nicksDirty = true;
}

bool ChatWindowModel::removeNick(const QString& nick)
{
    if (!m_nicks.remove(nick))
        return false;
    nicksDirty = true;
    return true;
}

void ChatWindowModel::renameNick(const QString& from, const QString& to)
{
    const NickEntry* e = m_nicks.find(from);
    if (!e)
        return;
    // Copied because remove() destroys the entry that e points to. If the new nick is listed
    // already, its entry takes over this symbol and rank.
    const QString symbol = e->symbol;
    const int rank = e->rank;
    m_nicks.remove(from);
    m_nicks.set(to, symbol, rank);
    nicksDirty = true;
}

void ChatWindowModel::clearNicks()
{
    if (!m_nicks.isEmpty())
        nicksDirty = true;
    m_nicks.clear();
}

void ChatWindowModel::setCaseMapping(CaseMapping mapping)
{
    ChatParticipants.setCaseMapping(mapping);
    m_nicks.setCaseMapping(mapping);
}

QString ChatWindowModel::dump() const
{
    QStringList out;
    const auto kindText = kind == Kind::Channel ? "channel" : kind == Kind::Query ? "query" : "dcc";
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    // Channel is filled in last, so a "%2" inside its name is not taken for a placeholder.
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
        // Sorted because the hash has no stable order and the dump has to be comparable. Each
        // participant needs a record here, as it is dereferenced without a test.
        QStringList names = ChatParticipants.nicks();
        std::sort(names.begin(), names.end());
        for (const QString& n : names) {
            const clsUserInformation& u = *ChatParticipants.value(n);
            out << QStringLiteral("user=%1 q%2 a%3 o%4 h%5 v%6 t%7 c%8 s%9")
                       .arg(n, flag(u.Owner), flag(u.Admin), flag(u.Oped), flag(u.HOped), flag(u.Voiced), flag(u.IsTavikChat),
                            flag(u.IsCorvChat), flag(u.Serving));
        }
        QStringList entries;
        for (const NickEntry& e : nickList())
            entries << e.text();
        out << QStringLiteral("nicks=") + entries.join(QLatin1Char(' '));
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace tavik::chat
