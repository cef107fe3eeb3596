// Replays recorded server lines from tests/data/irc/*.irc into a chat core with a recording sink.
//
// Script lines:
//   # comment
//   nick N              own nick before the first line
//   set NAME VALUE      chat setting (Alternate1, Alternate2, QueryServers, ServicesHost, ...)
//   < LINE              one received line (CR LF added)
//   << TEXT             one received chunk as it stands, with \r \n escapes
//   = EVENT             an event ("|"-separated) recorded after the previous "=" match; a
//                       last "*" matches any rest
//   ! EVENT             an event that has not been recorded so far
//   !* PREFIX*          no event so far starts with PREFIX
//   > LINE              a sent line after the previous ">" match
//   !> LINE             a line that has not been sent so far
//   $ CHANNEL LINE      the dump of that window of network 0 holds LINE
//   $! CHANNEL LINE     it does not
//   net FIELD VALUE     a network or core value (see netValue)
//   active CHANNEL      the active window ("-": none)
//   answer ID TEXT      answers a question
//   nowindow CHANNEL    network 0 has no window of that name
//   ignore NICK END     an ignore-list entry (END -1: no end; else seconds since 1970)
//   clock SECONDS       the core's clock stands at SECONDS since 1970
//   minimised 0|1       the main window is minimised
//   connecting SERVER   an attempt to SERVER is under way
//   >1 LINE             LINE was sent exactly once
//   =count N EVENT      EVENT was recorded exactly N times so far (a last "*" matches any rest)
// "<" lines are sent as UTF-8. In "<<", "=", "!", ">" and "$" lines \t, \r, \n and \xNN stand
// for those characters.
#include "chat/ChatContext.h"
#include "test_irc_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

// GoogleTest finds PrintTo by the namespace of its argument, so it has to stand in the namespace
// of QString, which these macros open when Qt is built with one. Without it a failed comparison
// would print the string character by character.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

// A QHash has no fixed order, so the pairs are sorted before they are joined. The entries v to +
// and o to @ always give "o=@,v=+".
QString sortedPairs(const QHash<QString, QString>& h)
{
    QStringList out;
    for (auto it = h.cbegin(); it != h.cend(); ++it)
        out.append(it.key() + QLatin1Char('=') + it.value());
    std::sort(out.begin(), out.end());
    return out.join(QLatin1Char(','));
}

// Turns the escapes of a script into characters. There is none for the backslash itself other than
// \x5c.
QString unescape(QString s)
{
    s.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    static const QRegularExpression hex(QStringLiteral("\\\\x([0-9a-fA-F]{2})"));
    // Each turn puts one character in place of four, so the text gets shorter and the loop ends.
    // The search goes on from the place just filled and not from the start.
    for (auto m = hex.match(s); m.hasMatch(); m = hex.match(s, m.capturedStart()))
        s.replace(m.capturedStart(), m.capturedLength(), QChar(char16_t(m.captured(1).toUInt(nullptr, 16))));
    return s;
}

// Runs one script against one core. The rig collects the events and sent collects the lines, each
// with its own position, eventAt and sentAt. The steps "=" and ">" move only their own position,
// so a script fixes the order among events and the order among sent lines, but not the order
// between the two.
struct Replay {
    CoreRig rig;
    QStringList sent;
    int eventAt = 0;
    int sentAt = 0;

    Replay()
    {
        // The network number is dropped, so the lines of all networks would share this one list.
        rig.sendTo([this](int, const QString& line) { sent.append(line); });
        rig.ctx.AttemptServers = {QStringLiteral("127.0.0.1")};
    }

    // Gives a value as text for the "net" step. Flags come out as 0 or 1, and sets are sorted so
    // that the text does not depend on the container's order. A field it does not know gives a
    // text of its own, which makes the comparison fail and shows the reason.
    QString netValue(const QString& field)
    {
        IrcNetwork& n = rig.net();
        if (field == QLatin1String("Name"))
            return n.name();
        if (field == QLatin1String("UserPrefixesM"))
            return sortedPairs(n.UserPrefixesM);
        if (field == QLatin1String("UserPrefixesP"))
            return sortedPairs(n.UserPrefixesP);
        if (field == QLatin1String("ChanModes")) {
            QStringList k = n.ChanModes.keys();
            std::sort(k.begin(), k.end());
            return k.join(QString());
        }
        if (field == QLatin1String("ChanTypes")) {
            QStringList k = n.ChanTypes.keys();
            std::sort(k.begin(), k.end());
            return k.join(QString());
        }
        if (field.startsWith(QLatin1String("Cmd.")))
            return n.AvailableCommands.value(field.mid(4), QStringLiteral("<none>"));
        if (field == QLatin1String("ChanModeGroups"))
            return rig.core->state().chanModeGroups(0).join(QLatin1Char(','));
        if (field == QLatin1String("CurrentNick"))
            return rig.ctx.CurrentNicks.value(0);
        if (field == QLatin1String("NickRetryCount"))
            return QString::number(rig.core->state().NickRetryCount(0));
        if (field == QLatin1String("Connected"))
            return QString::number(int(n.connected()));
        if (field == QLatin1String("IRCConnecting"))
            return QString::number(int(n.IRCConnecting));
        if (field == QLatin1String("Identified"))
            return QString::number(int(n.Identified));
        if (field == QLatin1String("ExternalHost"))
            return rig.core->state().ExternalHost;
        if (field == QLatin1String("MotdDone"))
            return QString::number(int(rig.core->state().MotdDone(0)));
        if (field == QLatin1String("TopicLen"))
            return QString::number(n.TopicLen);
        if (field == QLatin1String("Blink"))
            return QString::number(int(rig.core->state().Blink));
        if (field == QLatin1String("FileMenuTag"))
            return rig.core->state().FileMenuTag;
        if (field == QLatin1String("RegisterNicks"))
            return QString::number(int(rig.ctx.settings.RegisterNicks));
        if (field == QLatin1String("ChatPassword"))
            return rig.ctx.settings.ChatPassword;
        if (field == QLatin1String("Ignored")) {
            QStringList nicks;
            for (const IgnoreList::Entry& e : rig.ctx.ignoreList.entries())
                nicks.append(e.nick);
            return nicks.join(QLatin1Char(','));
        }
        if (field == QLatin1String("Servers"))
            return n.servers().join(QLatin1Char(','));
        return QStringLiteral("<unknown field>");
    }

    // Feeds the file to step() line by line. Blank lines and comments are skipped but still
    // counted, so the number in a failure message is the one an editor shows.
    void run(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        int number = 0;
        for (QString line : lines) {
            ++number;
            // The file is split at LF only, so a script saved with CR LF would otherwise carry the
            // CR into every comparison.
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // Adds the script's name, line number and text to each failure reported in step().
            // Without it a failure would only point to the C++ line.
            SCOPED_TRACE(QStringLiteral("%1:%2: %3").arg(QFileInfo(path).fileName()).arg(number).arg(line).toStdString());
            step(line);
            // A failed ASSERT or FAIL in step() leaves only step(). This ends the whole script, as
            // later lines build on the state of earlier ones. A failed EXPECT lets the script go
            // on.
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }

    // Carries out one script line: the first word picks the action and the rest is its argument.
    // The word is compared as a whole, so "=", "=count", ">" and ">1" cannot be taken for each
    // other.
    void step(const QString& line)
    {
        const QString op = line.section(QLatin1Char(' '), 0, 0);
        const QString raw = line.section(QLatin1Char(' '), 1);
        // "<" keeps its backslashes as they are, and "<<" is unescaped further down, so that its
        // escapes are not worked through twice.
        const QString rest = op == QLatin1String("<<") || op == QLatin1String("<") ? raw : unescape(raw);
        if (op == QLatin1String("nick")) {
            rig.ctx.CurrentNicks[0] = rest;
        } else if (op == QLatin1String("set")) {
            // The value is all that follows the name and may hold blanks. A name that is not in
            // the list ends the script, so a misspelt setting cannot go unnoticed.
            const QString name = rest.section(QLatin1Char(' '), 0, 0);
            const QString value = rest.section(QLatin1Char(' '), 1);
            if (name == QLatin1String("Alternate1"))
                rig.ctx.settings.Alternate1 = value;
            else if (name == QLatin1String("Alternate2"))
                rig.ctx.settings.Alternate2 = value;
            else if (name == QLatin1String("QueryServers"))
                rig.ctx.settings.QueryServers = value == QLatin1String("1");
            else if (name == QLatin1String("EnableIgnore"))
                rig.ctx.settings.EnableIgnore = value == QLatin1String("1");
            else if (name == QLatin1String("RegisterNicks"))
                rig.ctx.settings.RegisterNicks = value == QLatin1String("1");
            else if (name == QLatin1String("UseNickServ"))
                rig.net().UseNickServ = value == QLatin1String("1");
            else if (name == QLatin1String("ChatPassword"))
                rig.ctx.settings.ChatPassword = value;
            else if (name == QLatin1String("Email"))
                rig.ctx.settings.Email = value;
            else if (name == QLatin1String("ServicesHost"))
                rig.ctx.settings.ServicesHost = value;
            else
                FAIL() << "unknown setting";
        } else if (op == QLatin1String("<")) {
            // toUtf8 makes a character such as é two bytes, as a server using UTF-8 would send it.
            rig.core->ChatExecute(0, rest.toUtf8() + "\r\n");
        } else if (op == QLatin1String("<<")) {
            // Latin-1 turns each \xNN into exactly one byte, so \xC3\xA9 arrives as the two bytes
            // C3 A9. Nothing is added at the end, which lets a script cut a line, or even one
            // character, into several chunks.
            rig.core->ChatExecute(0, unescape(rest).toLatin1());
        } else if (op == QLatin1String("=")) {
            int at = -1;
            // Takes the first match from eventAt on and passes over the events before it. With the
            // events A, B, A, one "= A" moves eventAt to 1 and a second one finds the last A.
            // After that, B can no longer be matched.
            for (int i = eventAt; i < rig.events.size() && at < 0; ++i) {
                const QString& e = rig.events.at(i);
                if (e == rest || (rest.endsWith(QLatin1Char('*')) && e.startsWith(rest.chopped(1))))
                    at = i;
            }
            ASSERT_GE(at, 0) << "events since " << eventAt << ":\n" << rig.events.mid(eventAt).join(QLatin1Char('\n')).toStdString();
            eventAt = at + 1;
        } else if (op == QLatin1String("!")) {
            EXPECT_FALSE(rig.has(rest));
        } else if (op == QLatin1String("!*")) {
            // The last character is cut off without a look at it, so the script has to write the
            // star.
            const QString prefix = rest.chopped(1);
            for (const QString& e : rig.events)
                EXPECT_FALSE(e.startsWith(prefix)) << e.toStdString();
        } else if (op == QLatin1String(">")) {
            // Compares whole lines and knows no star, unlike "=". Lines between two matches are
            // passed over here too.
            const int at = int(sent.indexOf(rest, sentAt));
            ASSERT_GE(at, 0) << "sent since " << sentAt << ":\n" << sent.mid(sentAt).join(QLatin1Char('\n')).toStdString();
            sentAt = at + 1;
        } else if (op == QLatin1String("!>")) {
            EXPECT_FALSE(sent.contains(rest)) << sent.join(QLatin1Char('\n')).toStdString();
        } else if (op == QLatin1String("$") || op == QLatin1String("$!")) {
            const QString channel = rest.section(QLatin1Char(' '), 0, 0);
            const QString want = rest.section(QLatin1Char(' '), 1);
            ChatWindowModel* w = rig.core->findWindow(0, channel);
            // "$!" needs the window as well, so a window that is missing does not pass for one
            // without the line. "nowindow" is the step for that case.
            ASSERT_TRUE(w) << "no window " << channel.toStdString();
            // The dump is split so that a whole line must match. A part of a line is not enough
            // for "$" and does not fail "$!".
            const QStringList dump = w->dump().split(QLatin1Char('\n'));
            if (op == QLatin1String("$"))
                EXPECT_TRUE(dump.contains(want)) << w->dump().toStdString();
            else
                EXPECT_FALSE(dump.contains(want)) << w->dump().toStdString();
        } else if (op == QLatin1String("net")) {
            const QString field = rest.section(QLatin1Char(' '), 0, 0);
            EXPECT_EQ(netValue(field), rest.section(QLatin1Char(' '), 1));
        } else if (op == QLatin1String("active")) {
            // A name without a window gives nullptr, the same as "-", so the script must have
            // opened the window before this step.
            rig.sink.setActiveWindow(rest == QLatin1String("-") ? nullptr : rig.core->findWindow(0, rest));
        } else if (op == QLatin1String("answer")) {
            // The first word is the number of the question and the rest, blanks included, is the
            // answer. The step fails when the sink does not accept it.
            EXPECT_TRUE(rig.sink.answer(rest.section(QLatin1Char(' '), 0, 0).toInt(), rest.section(QLatin1Char(' '), 1)));
        } else if (op == QLatin1String("ignore")) {
            rig.ctx.ignoreList.add(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1).toLongLong());
        } else if (op == QLatin1String("clock")) {
            const qint64 now = rest.toLongLong();
            rig.core->state().clock.freeze(QDateTime::fromSecsSinceEpoch(now));
        } else if (op == QLatin1String("minimised")) {
            rig.core->state().mainMinimised = rest == QLatin1String("1");
        } else if (op == QLatin1String("connecting")) {
            rig.net().IRCConnecting = true;
            rig.ctx.AttemptServers = {rest};
        } else if (op == QLatin1String("=count")) {
            // Counts from the first event on, whatever "=" has matched, and leaves eventAt alone.
            // With a star at the end, the count of equal events is replaced by the count of events
            // that start with the text before it.
            const QString want = rest.section(QLatin1Char(' '), 1);
            int n = rig.count(want);
            if (want.endsWith(QLatin1Char('*')))
                n = int(std::count_if(rig.events.cbegin(), rig.events.cend(),
                                      [&](const QString& e) { return e.startsWith(want.chopped(1)); }));
            EXPECT_EQ(n, rest.section(QLatin1Char(' '), 0, 0).toInt());
        } else if (op == QLatin1String(">1")) {
            // Looks at all lines sent so far and does not move sentAt, so it can stand anywhere
            // between ">" steps.
            EXPECT_EQ(sent.count(rest), 1) << sent.join(QLatin1Char('\n')).toStdString();
        } else if (op == QLatin1String("nowindow")) {
            EXPECT_EQ(rig.core->findWindow(0, rest), nullptr);
        } else {
            FAIL() << "unknown script line";
        }
    }
};

// Runs while the tests are being registered, before any test body. Sorting by name keeps the order
// of the tests the same from run to run.
QStringList scripts()
{
    const QDir dir(TAVIK_SOURCE_DIR + QStringLiteral("/tests/data/irc"));
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.irc")}, QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

class ReplayTest : public ::testing::TestWithParam<QString> {};

// GoogleTest allows only letters, digits and underscores in these names, so "nick-in-use.irc"
// becomes "nick_in_use". The names must also differ, so two scripts may not differ in their
// punctuation alone.
std::string scriptName(const ::testing::TestParamInfo<QString>& info)
{
    std::string name = QFileInfo(info.param).completeBaseName().toStdString();
    // isalnum is not defined for negative values, which a plain char can have for bytes above 127,
    // hence the cast.
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

} // namespace

TEST_P(ReplayTest, Script)
{
    // Each script gets a core of its own and sees nothing of the scripts before it.
    Replay r;
    r.run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Irc, ReplayTest, ::testing::ValuesIn(scripts()), scriptName);

// If the folder were empty or the path wrong, there would be no replay tests that could fail. This
// test fails in their place.
TEST(ReplayFiles, Present)
{
    EXPECT_GE(scripts().size(), 6);
}
