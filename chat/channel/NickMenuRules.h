#pragma once

#include <QString>

namespace tavik::chat {

class clsUserInformation;

// The user's own standing in a channel, as far as the nick-list menu asks: an owner or admin
// counts as an operator.
enum class OwnStatus { None, HalfOp, Operator };
OwnStatus ownStatusOf(const clsUserInformation* own);

// What the nick-list menu shows for one participant: whether it opens at all, the "Game" item,
// the check marks of the three status items and which channel actions are enabled. An operator
// may do all of them; a half-op Ban, Kick, Kick and Ban and Voice; anyone else none.
struct NickMenuState {
    bool opens = false;
    bool gameVisible = false;
    bool opChecked = false;
    bool halfOpChecked = false;
    bool voiceChecked = false;
    bool banEnabled = false;
    bool kickEnabled = false;
    bool kickBanEnabled = false;
    bool voiceEnabled = false;
    bool opEnabled = false;
    bool halfOpEnabled = false;
    bool operator==(const NickMenuState&) const = default;
};
// participant: the nick's record (none: the menu does not open). "Game" shows for a user of this
// chat program while no invitation is pending.
NickMenuState nickMenuState(OwnStatus own, const clsUserInformation* participant, bool isTavikChat, bool invitePending);

// A nick-list entry's text without one leading "@", "%" or "+".
QString withoutStatus(const QString& entry);

// The ban mask of the BanMask setting for a participant; host is the record's "user@machine".
// 0: "*!*@*" and the machine's domain, 1: "*!user@*" and the domain, 2: "nick!user@*" and the
// domain, 3: "nick!user@machine". The domain is "." and the machine without its first label, or
// nothing for a machine without a dot. Any other setting counts as 0.
QString banMask(int kind, const QString& nick, const QString& host);

// The lines of the menu's items (empty: nothing to send).
namespace NickLines {
QString kick(const QString& channel, const QString& nick);
// +b or -b with the mask.
QString ban(const QString& channel, const QString& mask, bool add);
// A status change: letter o, h or v, given or taken.
QString status(const QString& channel, QChar letter, const QString& nick, bool give);
QString whois(const QString& nick);
// A CTCP request of one word (TIME, CLIENTINFO, USERINFO, SOURCE, VERSION).
QString ctcp(const QString& nick, const QString& word);
// PING with the current Unix seconds.
QString ping(const QString& nick, qint64 unixSeconds);
QString xdccList(const QString& nick);
// Empty when the answer is empty.
QString xdccGet(const QString& nick, const QString& answer);
// Empty when the answer is empty.
QString topic(const QString& channel, const QString& answer);
} // namespace NickLines

} // namespace tavik::chat
