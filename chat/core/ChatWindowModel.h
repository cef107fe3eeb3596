#pragma once

#include "chat/core/MemberPrefixes.h"
#include "chat/core/UserInformation.h"
#include "chat/irc/CaseMapping.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <map>
#include <string_view>

namespace tavik::chat {

// A channel's participants by nick, looked up under the network's case mapping; each keeps the
// spelling the server last sent.
class Participants {
public:
    struct Member {
        QString nick;
        UserInfoPtr info;
    };

    explicit Participants(CaseMapping mapping = CaseMapping::Rfc1459)
        : m_mapping(mapping)
    {
    }

    UserInfoPtr value(const QString& nick) const;
    // The nick as the server last spelt it (the given text when it is not a participant).
    QString spelling(const QString& nick) const;
    bool contains(const QString& nick) const { return m_members.contains(FoldedKey(nick, m_mapping).key()); }
    // Adds, or replaces the record and spelling of the same nick.
    void insert(const QString& nick, UserInfoPtr info);
    bool remove(const QString& nick)
    {
        forgetLast();
        return m_members.remove(FoldedKey(nick, m_mapping).key());
    }
    UserInfoPtr take(const QString& nick);
    void clear()
    {
        forgetLast();
        m_members.clear();
    }
    qsizetype size() const { return m_members.size(); }
    bool isEmpty() const { return m_members.isEmpty(); }
    // Nicks as last spelt, in no particular order.
    QStringList nicks() const;
    const QHash<QString, Member>& members() const { return m_members; }

    CaseMapping caseMapping() const { return m_mapping; }
    void setCaseMapping(CaseMapping mapping);

private:
    void forgetLast() { m_lastInfo.reset(); m_lastValid = false; }

    CaseMapping m_mapping;
    QHash<QString, Member> m_members; // by folded nick
    // The last nick looked up by value() (a copy of its own) and the answer: a line's handlers
    // ask for the same participant several times. Any change forgets it.
    mutable QString m_lastNick;
    mutable UserInfoPtr m_lastInfo;
    mutable bool m_lastValid = false;
};

// The nick list of a channel: one entry per nick (under the case mapping), shown as the status
// symbol of its highest member mode and the nick, ordered by rank (highest first) and then by the
// folded nick. Adding, relabelling and removing an entry cost O(log n); the list in display order
// is built when a view asks for it and kept until the next change.
class NickList {
public:
    struct Entry {
        QString nick;
        QString symbol; // status symbol, empty for none
        int rank = 0;   // 0 highest; the number of member modes for none
        QString text() const { return symbol + nick; }
        bool operator==(const Entry&) const = default;
    };

    explicit NickList(CaseMapping mapping = CaseMapping::Rfc1459)
        : m_mapping(mapping)
    {
    }

    const Entry* find(const QString& nick) const;
    // Adds the nick's entry, or relabels and moves the existing one.
    void set(const QString& nick, const QString& symbol, int rank);
    bool remove(const QString& nick);
    void clear();
    qsizetype size() const { return qsizetype(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    const QList<Entry>& entries() const;

    void setCaseMapping(CaseMapping mapping);

private:
    struct Key {
        int rank;
        QString fold;
        bool operator<(const Key& o) const
        {
            if (rank != o.rank)
                return rank < o.rank;
            const std::u16string_view a(reinterpret_cast<const char16_t*>(fold.constData()), size_t(fold.size()));
            const std::u16string_view b(reinterpret_cast<const char16_t*>(o.fold.constData()), size_t(o.fold.size()));
            return a < b;
        }
    };
    using Order = std::map<Key, Entry>;

    CaseMapping m_mapping;
    Order m_order;
    QHash<QString, Order::iterator> m_byFold;
    mutable QList<Entry> m_view;
    mutable bool m_viewValid = true;
};

// A chat window as the IRC core sees it: no widget, only what the parser and the handlers read
// and write. The window layer observes it through the ChatSink.
class ChatWindowModel {
public:
    enum class Kind { Channel, Query, DccChat };
    using NickEntry = NickList::Entry;

    static inline const QString kServerMessages = QStringLiteral("SERVERMESSAGES");

    ChatWindowModel(Kind kind, int index, QString channel, quint64 order);

    Kind kind;
    int Index;
    QString Channel;
    QString Tag;
    QString caption;
    quint64 order; // creation order
    bool visible = false;

    // Channel fields.
    Participants ChatParticipants;
    QMap<QString, QString> Modes; // letter to itself
    QString Key;
    qint16 Limit = 0;
    QMap<QString, QString> BanList; // mask to the whole entry
    bool Joined = false;
    bool Rmodes = false;
    QString Topic;
    QString TopicCreator;
    qint64 TopicCreationTime = 0;
    qint64 ChannelCreationTime = 0;
    // The channel timer's requests and count: advertise at the next tick, run the public-server
    // check at the next tick, ticks since the last advert that was due.
    bool FirstNotice = false;
    bool AskForServers = false;
    int AdvertTicks = 0;
    // The channel's own settings, read again whenever its window is activated.
    bool Advertize = true;
    bool HideNotices = false;

    bool isServerMessages() const { return kind == Kind::Query && Channel == kServerMessages; }
    bool isChannel() const { return kind == Kind::Channel; }

    // Nick list in display order.
    const QList<NickEntry>& nickList() const { return m_nicks.entries(); }
    const NickList& nicks() const { return m_nicks; }
    bool hasNick(const QString& nick) const { return m_nicks.find(nick) != nullptr; }
    // Adds or relabels the nick's entry from the participant's member modes.
    void setNick(const QString& nick, const clsUserInformation& info, const MemberPrefixes& prefixes);
    bool removeNick(const QString& nick);
    // Moves the entry of from (when there is one) to the nick to, with its symbol and rank.
    void renameNick(const QString& from, const QString& to);
    void clearNicks();
    UserInfoPtr participant(const QString& nick) const { return ChatParticipants.value(nick); }

    // Participants and nick list follow the network's case mapping.
    void setCaseMapping(CaseMapping mapping);

    // Set when the nick list changed since the sink was last told.
    bool nicksDirty = false;

    // The window's state as stable text (the probe's dump and the tests).
    QString dump() const;

private:
    NickList m_nicks;
};

} // namespace tavik::chat
