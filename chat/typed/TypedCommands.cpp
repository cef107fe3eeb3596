/*
 * Works out what typed text does without sending or showing anything itself. Input is first split
 * into lines, and parseTypedLine then turns one line into a TypedAction whose wire lines, echo,
 * spectator start or shortcut the caller carries out. The parsing depends only on its arguments
 * and the isShortcut callback. InputHistory and Completion are separate helpers for the input
 * field and keep their state from one key press to the next.
 */
#include "chat/typed/TypedCommands.h"

#include <QRegularExpression>

namespace tavik::chat {

namespace {

const QLatin1Char kBlank(' ');

// Strips only the space character, so tabs and line breaks at the ends stay. Text made of blanks
// alone gives an empty string.
QString trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == kBlank)
        ++from;
    while (to > from && text.at(to - 1) == kBlank)
        --to;
    return text.mid(from, to - from);
}

// Empty when the text starts with a blank, since the section before that blank is empty; callers
// rely on this to detect a missing word.
QString firstWord(const QString& text) { return text.section(kBlank, 0, 0); }

// Cuts at the first blank only, so further blanks belong to the result: "a  b" gives " b". Without
// a blank the result is empty.
QString afterFirstBlank(const QString& text)
{
    const qsizetype blank = text.indexOf(kBlank);
    return blank < 0 ? QString() : text.mid(blank + 1);
}

QString capitalized(const QString& word)
{
    return word.isEmpty() ? word : word.at(0).toUpper() + word.mid(1);
}

TypedEcho ownLine(const TypedContext& ctx, const QString& text, int type = 0)
{
    return {ctx.channel, text, type, false};
}

// Type 19 is "Info2 Text" in the table of type names.
TypedEcho notice(const TypedContext& ctx, const QString& text) { return {ctx.channel, text, 19, false}; }

const QString kServerOnly = QStringLiteral("*** Text is only sent from channel and query windows");

TypedAction plainLine(const QString& line, TypedWindow kind, const TypedContext& ctx)
{
    TypedAction a;
    if (kind == TypedWindow::Server) {
        // "SERVERMESSAGES" is a nick anyone can take: nothing typed here goes to it.
        a.echo = notice(ctx, kServerOnly);
        return a;
    }
    if (kind == TypedWindow::Channel) {
        // With an empty nick list the line is dropped: nothing is sent and nothing is shown.
        if (!ctx.hasNicks)
            return a;
        a.wire << QStringLiteral("PRIVMSG ") + ctx.channel + QStringLiteral(" :") + line;
        // Own lines in a channel carry the status prefix and type 1 ("Your Text"); in a query they
        // have no prefix and type 0.
        a.echo = ownLine(ctx, QLatin1Char('<') + ctx.ownPrefix + ctx.ownNick + QStringLiteral("> ") + line, 1);
        return a;
    }
    a.wire << QStringLiteral("PRIVMSG ") + ctx.channel + QStringLiteral(" :") + line;
    a.echo = ownLine(ctx, QLatin1Char('<') + ctx.ownNick + QStringLiteral("> ") + line);
    return a;
}

TypedAction action(const QString& rest, TypedWindow kind, const TypedContext& ctx)
{
    TypedAction a;
    if (kind == TypedWindow::Server) {
        a.echo = notice(ctx, kServerOnly);
        return a;
    }
    if (kind == TypedWindow::Channel && !ctx.hasNicks)
        return a;
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and the "AC" of "ACTION" would become part of it. The closing character 1 ends the CTCP
    // message.
    a.wire << QStringLiteral("PRIVMSG ") + ctx.channel + QStringLiteral(" :\x01" "ACTION ") + rest + QChar(1);
    a.echo = ownLine(ctx, QStringLiteral("* ") + ctx.ownNick + kBlank + rest);
    return a;
}

// Works from any kind of window, as the target comes from the line and not from the window. The
// wire gets the full target, while the echo goes to the query window named by the part before "@".
TypedAction message(const QString& rest, const TypedContext& ctx)
{
    TypedAction a;
    const QString target = firstWord(rest);
    const QString text = afterFirstBlank(rest);
    // "/msg bob" has no text and "/msg  bob hi", with two blanks, has an empty target; both show
    // the usage line.
    if (target.isEmpty() || text.isEmpty()) {
        a.echo = notice(ctx, QStringLiteral("*** Usage: /msg <nick> <text>"));
        return a;
    }
    a.wire << QStringLiteral("PRIVMSG ") + target + QStringLiteral(" :") + text;
    // Only the echo is masked, the wire line keeps the text: "IDENTIFY abc" to NickServ is shown
    // as "IDENTIFY ****".
    const QString shown = isSecretMessage(target, text) ? firstWord(text) + QStringLiteral(" ****") : text;
    a.echo = TypedEcho{target.section(QLatin1Char('@'), 0, 0),
                       QLatin1Char('<') + ctx.ownNick + QStringLiteral("> ") + shown, 0, true};
    return a;
}

} // namespace

QStringList splitTypedInput(const QString& text)
{
    // CR LF stands first so that it matches as one break; a NUL character splits too. No line can
    // then hold a break that would end an IRC message early. Blanks are trimmed before the split,
    // so those around inner breaks stay: " a\r\n b" gives "a" and " b".
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n]|\\x{0}"));
    QStringList lines;
    for (const QString& line : trimBlanks(text).split(breaks))
        if (!line.isEmpty())
            lines << line;
    return lines;
}

bool isSecretMessage(const QString& target, const QString& text)
{
    static const QStringList services{QStringLiteral("nickserv"), QStringLiteral("chanserv"),
                                      QStringLiteral("memoserv"), QStringLiteral("quessa")};
    static const QStringList words{QStringLiteral("IDENTIFY"), QStringLiteral("REGISTER"), QStringLiteral("GHOST"),
                                   QStringLiteral("RECOVER"),  QStringLiteral("RELEASE"),  QStringLiteral("SET"),
                                   QStringLiteral("LOGIN")};
    // Case and anything after "@" are ignored for the nick, so "NickServ@services" counts as
    // "nickserv".
    const QString nick = target.section(QLatin1Char('@'), 0, 0).toLower();
    return services.contains(nick) && words.contains(firstWord(trimBlanks(text)).toUpper());
}

// An empty port falls back to 1001 and an empty resolution leaves out -RES. "host::800" gives -RES
// 800 -Connect host:1001 -Spectate.
std::optional<SpectatorStart> spectatorStart(const QString& rest)
{
    if (rest.isEmpty())
        return std::nullopt;
    const QStringList parts = rest.split(QLatin1Char(':'));
    if (parts.size() > 3)
        return std::nullopt;
    const QString& address = parts.at(0);
    const QString port = parts.size() > 1 && !parts.at(1).isEmpty() ? parts.at(1) : QStringLiteral("1001");
    SpectatorStart s;
    const QString head = QStringLiteral("*** You are Connecting to ") + address;
    // With the address alone the shown line leaves the port out, although the arguments still
    // carry the default one.
    if (parts.size() == 1)
        s.shown = head + QStringLiteral(" as a Spectator");
    else if (parts.size() == 2)
        s.shown = head + QLatin1Char(':') + port + QStringLiteral(" as a Spectator");
    else
        s.shown = head + QLatin1Char(':') + port + QStringLiteral(" at Resolution ") + parts.at(2) +
                  QStringLiteral(" as a Spectator");
    if (parts.size() == 3 && !parts.at(2).isEmpty())
        s.arguments << QStringLiteral("-RES") << parts.at(2);
    s.arguments << QStringLiteral("-Connect") << address + QLatin1Char(':') + port << QStringLiteral("-Spectate");
    return s;
}

TypedAction parseTypedLine(const QString& line, TypedWindow kind, const TypedContext& ctx)
{
    if (line.isEmpty())
        return {};
    if (!line.startsWith(QLatin1Char('/')))
        return plainLine(line, kind, ctx);
    const QString word = firstWord(line).mid(1).toUpper();
    const QString rest = afterFirstBlank(line);
    // "/" alone, or "/" followed by a blank, does nothing.
    if (word.isEmpty())
        return {};
    if (word == QLatin1String("ME"))
        return action(rest, kind, ctx);
    if (word == QLatin1String("MSG") || word == QLatin1String("PRIVMSG"))
        return message(rest, ctx);
    TypedAction a;
    if (word == QLatin1String("TJ")) {
        a.spectator = spectatorStart(rest);
        return a;
    }
    // The built-in words are tested before this, so a shortcut named ME, MSG, PRIVMSG or TJ is not
    // reached. The callback is tested first because calling an empty std::function throws.
    if (ctx.isShortcut && ctx.isShortcut(word)) {
        a.shortcut = ShortcutCall{word, rest};
        return a;
    }
    // Other commands go to the server as typed, with the word in upper case: "/join #a" becomes
    // "JOIN #a".
    a.wire << word + kBlank + rest;
    return a;
}

// The last entry is the empty slot for the next input. After "a" and "b" the list is "a", "b", ""
// with the position on "", so Up gives "b", then "a", and stays there.
void InputHistory::store(const QString& text)
{
    m_entries.last() = text;
    m_entries << QString();
    m_pos = m_entries.size() - 1;
}

const QString& InputHistory::up()
{
    if (m_pos > 0)
        --m_pos;
    return current();
}

const QString& InputHistory::down()
{
    if (m_pos < m_entries.size() - 1)
        ++m_pos;
    return current();
}

// The first step remembers the typed word as prefix; later steps ignore the word now in the input
// and search on behind m_index. With symbols "@+" and entries "@bob", "Bert", "+bill", the input
// "hi b" becomes "hi bob", "hi Bert", "hi bill" and then "hi b" again. Any other edit must call
// reset, or the old prefix would replace the new word.
QString Completion::step(const QString& input, const QStringList& entries, const QString& symbols)
{
    QString text = input;
    if (text.startsWith(QLatin1String("\r\n")))
        text.remove(0, 2);
    else if (text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    if (text.isEmpty())
        return text;
    // Start of the last word. Without a blank or line break both searches give -1, so p is 0 and
    // base is empty.
    const qsizetype p = std::max(text.lastIndexOf(kBlank), text.lastIndexOf(QLatin1Char('\n'))) + 1;
    const QString base = text.left(p);
    if (m_prefix.isEmpty()) {
        m_prefix = text.mid(p);
        m_index = 0;
    }
    const QString upper = capitalized(m_prefix);
    const auto matches = [&](const QString& s) { return s.startsWith(m_prefix) || s.startsWith(upper); };
    for (qsizetype n = m_index + 1; n <= entries.size(); ++n) {
        const QString& entry = entries.at(n - 1);
        if (matches(entry)) {
            m_index = n;
            return base + entry;
        }
        // The status symbol is skipped for the comparison and left out of the inserted text.
        if (!entry.isEmpty() && symbols.contains(entry.at(0)) && matches(entry.mid(1))) {
            m_index = n;
            return base + entry.mid(1);
        }
    }
    // No further match: the typed word comes back, and the reset lets the next step start again at
    // the first entry.
    const QString back = base + m_prefix;
    reset();
    return back;
}

void Completion::reset()
{
    m_prefix.clear();
    m_index = 0;
}

} // namespace tavik::chat
