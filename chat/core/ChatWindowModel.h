#pragma once

#include "chat/core/UserInformation.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

namespace tavik::chat {

// A chat window as the IRC core sees it: no widget, only what the parser and the handlers read
// and write. The window layer observes it through the ChatSink.
class ChatWindowModel {
public:
    enum class Kind { Channel, Query, DccChat };
    struct NickEntry {
        QString text; // display name: status symbol and nick
        QString key;  // rank digit and display name
        bool operator==(const NickEntry&) const = default;
    };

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
    QHash<QString, UserInfoPtr> ChatParticipants;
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

    bool isServerMessages() const { return kind == Kind::Query && Channel == kServerMessages; }
    bool isChannel() const { return kind == Kind::Channel; }

    // Nick list, kept sorted by key ignoring case.
    const QList<NickEntry>& nickList() const { return m_nicks; }
    static NickEntry entryFor(const QString& nick, const clsUserInformation& info);
    bool hasEntryText(const QString& text) const;
    // The first entry whose text is the nick alone or with "@", "%" or "+" in front.
    int findNick(const QString& nick) const;
    bool removeNick(const QString& nick);
    void addEntry(const NickEntry& entry);
    void replaceEntry(int at, const NickEntry& entry);
    void clearNicks();
    UserInfoPtr participant(const QString& nick) const { return ChatParticipants.value(nick); }

    // Set when the nick list changed since the sink was last told.
    bool nicksDirty = false;

    // The window's state as stable text (the probe's dump and the tests).
    QString dump() const;

private:
    QList<NickEntry> m_nicks;
};

} // namespace tavik::chat
