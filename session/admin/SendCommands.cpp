/*
 * Turns one typed line into an ordered list of steps without sending or logging anything itself;
 * the caller carries them out. The line is cut at "+", a BANIP piece is moved forward, and each
 * piece is then matched to a word and judged by its argument and by whether commands go to the
 * host. Pieces are handled independently, so a usage error in one leaves the others in the list.
 */
#include "session/admin/SendCommands.h"

#include "session/admin/AdminWords.h"

#include "foundation/crypto/Md5.h"
#include "foundation/text/Escape.h"

#include <QStringList>

#include <utility>

namespace tavik::session::admin {

namespace {

// With withArgument set the ":" is written even before an empty argument, which is how SETPASSWORD
// can carry an empty password.
SendStep send(Word word, const QString& argument = QString(), bool withArgument = false)
{
    QString value = wordDigest(word);
    if (withArgument)
        value += QLatin1Char(':') + foundation::EscapeLineField(argument);
    SendStep s;
    s.message = srvCommand(value);
    return s;
}

SendStep usage(foundation::TextId id)
{
    SendStep s;
    s.kind = SendStep::Kind::Usage;
    s.textId = id;
    return s;
}

} // namespace

QString srvCommand(const QString& value)
{
    return QStringLiteral("=SRVCOMMAND;VALUE=") + value;
}

QList<SendStep> planSendCommands(const QString& line, const SendContext& context)
{
    QStringList pieces = line.split(QLatin1Char('+'));
    // Swapping puts the BANIP piece in front of the piece it may borrow from: "kick:Bob+banip"
    // becomes "banip", "kick:Bob".
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        if (pieces.at(i).contains(QLatin1String("banip"), Qt::CaseInsensitive))
            pieces.swapItemsAt(0, i);
    }

    QList<SendStep> steps;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QStringList fields = pieces.at(i).split(QLatin1Char(':'));
        const QString upper = fields.value(0).toUpper();
        QString argument = fields.value(1);
        const auto word = wordOfText(upper);
        // Only the directly following piece is asked, and it keeps its own argument:
        // "banip+kick:Bob" gives BANIP with "Bob", then KICK with "Bob". With no piece after it,
        // BANIP stays without argument and ends as usage text 9071.
        if (word == Word::BanIp && argument.isEmpty() && i + 1 < pieces.size())
            argument = pieces.at(i + 1).split(QLatin1Char(':')).value(1);
        const bool has = !argument.isEmpty();

        // An empty piece, as from an empty line or "a++b", names no word and lands here too.
        if (!word) {
            if (context.toHost) {
                SendStep s;
                s.kind = SendStep::Kind::InvalidToHost;
                s.textId = foundation::TextId(9087);
                steps << s;
            } else {
                steps << usage(foundation::TextId(9054));
            }
            continue;
        }
        switch (*word) {
        case Word::Connect:
            if (context.toHost) {
                // CONNECT opens a connection of its own, so it is refused while commands go to a
                // host. Host and port must both be filled; a missing password is passed on as
                // empty.
                steps << usage(foundation::TextId(9069));
            } else if (fields.size() >= 3 && !fields.at(1).isEmpty() && !fields.at(2).isEmpty()) {
                SendStep s;
                s.kind = SendStep::Kind::Connect;
                s.host = fields.at(1);
                s.port = fields.at(2);
                s.password = fields.value(3);
                steps << s;
            } else {
                steps << usage(foundation::TextId(9073));
            }
            break;
        case Word::Disconnect:
            steps << (context.toHost ? send(Word::Disconnect) : usage(foundation::TextId(9128)));
            break;
        case Word::Admin:
            // The digest is taken after the check for an argument, because the digest of an empty
            // text would no longer be empty.
            steps << (has ? send(Word::Admin, foundation::Digest(argument), true) : usage(foundation::TextId(9070)));
            break;
        case Word::BanIp:
            steps << (has ? send(Word::BanIp, argument, true) : usage(foundation::TextId(9071)));
            break;
        case Word::UnbanIp:
            steps << (has ? send(Word::UnbanIp, argument, true) : usage(foundation::TextId(9071)));
            break;
        case Word::Kick:
            steps << (has ? send(Word::Kick, argument, true) : usage(foundation::TextId(9072)));
            break;
        case Word::KickAll:
            // KICKALL travels as KICK with the argument "ALL", not under its own digest.
            steps << send(Word::Kick, QStringLiteral("ALL"), true);
            break;
        case Word::SetPassword:
            // Towards a host without feature 9 the piece yields no step at all, not even a usage
            // text.
            if (!context.toHost || context.feature9)
                steps << send(Word::SetPassword, argument, true);
            break;
        case Word::Save:
        case Word::Load: {
            // A game name keeps its ":" (a drive part): the host makes the name bare.
            const QString name = pieces.at(i).section(QLatin1Char(':'), 1);
            // The name is everything after the first ":", so "save:C:\a" sends "C:\a" where the
            // split fields would give "C". Without a name the ":" is left out as well.
            steps << send(*word, name, !name.isEmpty());
            break;
        }
        case Word::ListUsers:
        case Word::ShowBanList:
        case Word::Down:
        case Word::Restart:
            steps << send(*word);
            break;
        }
    }
    return steps;
}

} // namespace tavik::session::admin
