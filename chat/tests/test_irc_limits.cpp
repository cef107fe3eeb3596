// The receiving path's bounds: over-long lines, channels of a hundred thousand nicks, and a line
// handled while another is.
#include "chat/ChatContext.h"
#include "test_irc_support.h"

using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

QStringList* g_warnings = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && g_warnings)
        g_warnings->append(text);
}

} // namespace

TEST(IrcLimits, ACompleteOverLongLineIsDroppedWithOneLogLine)
{
    CoreRig rig;
    QStringList warnings;
    g_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const QByteArray huge = ":a!b@c PRIVMSG #t :" + QByteArray(100 * 1024, 'x') + "\r\n";
    // Once inside one chunk with its neighbours, once over many 4 KiB chunks.
    rig.core->ChatExecute(0, ":a!b@c PRIVMSG #t :before\r\n" + huge + ":a!b@c PRIVMSG #t :after\r\n");
    for (qsizetype at = 0; at < huge.size(); at += 4096)
        rig.core->ChatExecute(0, huge.mid(at, 4096));
    rig.core->ChatExecute(0, ":a!b@c PRIVMSG #t :next\r\n");
    qInstallMessageHandler(previous);
    g_warnings = nullptr;

    EXPECT_EQ(warnings.filter(QStringLiteral("dropped a line")).size(), 2) << warnings.join(QLatin1Char('\n')).toStdString();
    QStringList texts;
    for (const QString& e : rig.events)
        if (e.startsWith(QLatin1String("text|0|#t|")))
            texts.append(e);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("text|0|#t|0|<a> before"), QStringLiteral("text|0|#t|0|<a> after"),
                                  QStringLiteral("text|0|#t|0|<a> next")}));
}

TEST(IrcLimits, AHundredThousandJoinsAndPartsInOneChannel)
{
    CoreRig rig(QStringLiteral("me"));
    constexpr int kNicks = 100000;
    QByteArray joins = ":srv 005 me PREFIX=(qaohv)~&@%+ :are supported\r\n:me!u@h JOIN #big\r\n";
    QByteArray parts;
    for (int i = 0; i < kNicks; ++i) {
        const QByteArray nick = "n" + QByteArray::number(i);
        joins += ":" + nick + "!u@h JOIN #big\r\n";
        // Every tenth stays behind; the rest leave.
        if (i % 10)
            parts += ":" + nick + "!u@h PART #big :bye\r\n";
    }
    joins += ":srv MODE #big +q n20\r\n";
    for (qsizetype at = 0; at < joins.size(); at += 4096)
        rig.core->ChatExecute(0, joins.mid(at, 4096));
    ChatWindowModel* w = rig.core->findWindow(0, QStringLiteral("#big"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->nicks().size(), kNicks);
    EXPECT_EQ(w->ChatParticipants.size(), kNicks + 1); // and the server that set the mode
    for (qsizetype at = 0; at < parts.size(); at += 4096)
        rig.core->ChatExecute(0, parts.mid(at, 4096));

    ASSERT_EQ(w->nicks().size(), kNicks / 10);
    EXPECT_EQ(w->ChatParticipants.size(), kNicks / 10 + 1);
    // The owner first, then the rest by folded nick.
    const auto& list = w->nickList();
    EXPECT_EQ(list.at(0).text(), QStringLiteral("~n20"));
    EXPECT_EQ(list.at(1).text(), QStringLiteral("n0"));
    EXPECT_EQ(list.at(2).text(), QStringLiteral("n10"));
    EXPECT_EQ(list.constLast().text(), QStringLiteral("n99990"));
    // One notification per chunk at most, never one per line.
    EXPECT_LE(rig.events.filter(QStringLiteral("nicks|0|#big|")).size(), (joins.size() + parts.size()) / 4096 + 2);
}

TEST(IrcLimits, ALineHandledInsideAnotherLeavesBothIntact)
{
    // Each network reuses one line context from line to line; a hook that feeds the core while
    // a line is handled must not overwrite the line it is in.
    CoreRig rig;
    QStringList seen;
    ChatHooks hooks = rig.core->hooks();
    hooks.privmsg = [&](LineContext& c) {
        if (c.line.lastParam(2) == QLatin1String("relay"))
            rig.core->ChatExecute(0, ":bob!b@elsewhere PRIVMSG #u :inner words\r\n");
        seen.append(QStringList{c.line.sourceNick, c.line.sourceAddress, c.channel, c.line.lastParam(2)}.join(QLatin1Char(' ')));
    };
    rig.core->setHooks(hooks);
    rig.core->ChatExecute(0, ":alice!a@here PRIVMSG #t :relay\r\n:carol!c@x PRIVMSG #t :last\r\n");
    EXPECT_EQ(seen, (QStringList{QStringLiteral("bob b@elsewhere #u inner words"), QStringLiteral("alice a@here #t relay"),
                                 QStringLiteral("carol c@x #t last")}));
}
