#pragma once

#include "chat/channel/NickMenuRules.h"

#include <QString>

#include <optional>

namespace tavik::chat {

class ChatCore;
class ChatWindowModel;

// The nick-list menu's target: the network, the channel window it was opened from (captured when
// it opens, whatever window becomes active later) and the nick without its status symbol.
struct NickTarget {
    int index = 0;
    QString channel;
    QString nick;
};

// What the nick-list menu's items do, without widgets: the lines they send on the target's
// network and the lists they change. The channel items do nothing once the channel window is
// gone; Ban needs the participant's host.
class NickActions {
public:
    explicit NickActions(ChatCore& core);

    // The menu's state for the target; no participant: it does not open.
    NickMenuState state(const NickTarget& t, bool invitePending) const;

    void info(const NickTarget& t);
    void kick(const NickTarget& t);
    // Toggles the mask of the BanMask setting on the channel's BanList: +b, or -b when listed.
    void ban(const NickTarget& t);
    // Ban, then Kick.
    void kickBan(const NickTarget& t);
    // Ignored for ever; the list file is rewritten.
    void ignore(const NickTarget& t);
    // Temp Ignore in two halves around the question: the nick leaves the list (what it held is
    // given back), then the answer, a whole number of seconds above 0, ignores it until now plus
    // that; any other answer puts the previous entry (or none) back. The file is rewritten.
    std::optional<qint64> beginTempIgnore(const NickTarget& t);
    void finishTempIgnore(const NickTarget& t, std::optional<qint64> previous, const QString& answer);
    // o, h or v: taken when the participant holds it, else given.
    void toggleStatus(const NickTarget& t, QChar letter);
    // PING (with the Unix seconds), TIME, CLIENTINFO, USERINFO, SOURCE or VERSION; the nick
    // loses one more status symbol.
    void ctcp(const NickTarget& t, const QString& word);
    void xdccList(const NickTarget& t);
    void xdccGet(const NickTarget& t, const QString& answer);
    // A non-empty answer becomes the channel's topic.
    void setTopic(int index, const QString& channel, const QString& answer);

private:
    ChatWindowModel* channel(const NickTarget& t) const;
    void send(int index, const QString& line);
    void saveIgnores();

    ChatCore& m_core;
};

} // namespace tavik::chat
