/*
 * These tests drive typed input through the whole core: lineRunner().run() takes the text of a
 * window, the senders queue the resulting lines, and a replaced send function records each line
 * with its time. What the user would see is checked through the records the rig keeps, such as
 * "text|0|bob|0|..." for a line shown in a window. Tests not concerned with timing set the gap to
 * 0, so that lines leave within run().
 */
#include "test_irc_support.h"

#include "chat/launch/MainProgramLauncher.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik::chat;
using namespace tavik::chat::testing;

namespace {

// Lines leave through the seam with the time each left; typed lines keep their 100 ms gap.
struct SenderRig {
    CoreRig rig{QStringLiteral("alice")};
    QStringList sent;
    QList<qint64> at;
    QElapsedTimer clock;

    SenderRig()
    {
        clock.start();
        // The callback holds this, so a SenderRig must stay where it was built. The clock is
        // started before it because each line sent reads it.
        rig.sendTo([this](int, const QString& line) {
            sent.append(line);
            at.append(clock.elapsed());
        });
        rig.core->senders().setGapMs(100);
    }
    // Lines held back by the gap leave only while events are processed, so the wait has to pump
    // them. Returns false if fewer than count lines have left after five seconds.
    bool waitFor(qsizetype count)
    {
        QElapsedTimer waited;
        waited.start();
        while (sent.size() < count && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return sent.size() >= count;
    }
};

} // namespace

TEST(TypedSender, PastedLinesLeaveOneAtATimeWithTheGap)
{
    SenderRig t;
    t.rig.core->windows().openQuery(0, QStringLiteral("bob"), Qt::CaseInsensitive);
    t.rig.core->lineRunner().run(0, QStringLiteral("bob"), QStringLiteral("one\r\ntwo\nQUIT :x"));
    // No events have been processed since run(), so this line cannot have waited for a timer.
    EXPECT_EQ(t.sent, QStringList{QStringLiteral("PRIVMSG bob :one")}) << "the first line leaves at once";
    ASSERT_TRUE(t.waitFor(3));
    EXPECT_EQ(t.sent, (QStringList{"PRIVMSG bob :one", "PRIVMSG bob :two", "PRIVMSG bob :QUIT :x"}));
    EXPECT_GE(t.at[1] - t.at[0], 100);
    EXPECT_GE(t.at[2] - t.at[1], 100);
    EXPECT_TRUE(t.rig.has(QStringLiteral("text|0|bob|0|<alice> QUIT :x")));
}

TEST(TypedSender, AShortcutWaitingForItsAnswerHoldsTheNextLine)
{
    SenderRig t;
    // With no gap, only the open question can hold back the second line.
    t.rig.core->senders().setGapMs(0);
    // "<C>" becomes the window's key, here bob, and "$?" is filled by the answer given below.
    t.rig.ctx.commandShortcuts.add(QStringLiteral("Q"), QStringLiteral("privmsg <C> :$?"));
    t.rig.core->windows().openQuery(0, QStringLiteral("bob"), Qt::CaseInsensitive);
    t.rig.core->lineRunner().run(0, QStringLiteral("bob"), QStringLiteral("/q\n/mode bob"));
    EXPECT_TRUE(t.sent.isEmpty());
    ASSERT_TRUE(t.rig.sink.answer(1, QStringLiteral("first")));
    EXPECT_EQ(t.sent, (QStringList{"PRIVMSG bob :first", "MODE bob"}));
}

TEST(TypedSender, MessagesOpenTheQueryAndPerformsNeverReachServerMessages)
{
    SenderRig t;
    t.rig.core->senders().setGapMs(0);
    t.rig.core->lineRunner().run(0, ChatWindowModel::kServerMessages, QStringLiteral("hello"));
    EXPECT_TRUE(t.sent.isEmpty());
    EXPECT_TRUE(t.rig.has(QStringLiteral("text|0|SERVERMESSAGES|19|*** Text is only sent from channel and query windows")));

    // Unlike plain text, /msg names its own target and so works from the server window; the query
    // opens under "Obs", the part before "@".
    t.rig.core->lineRunner().run(0, ChatWindowModel::kServerMessages, QStringLiteral("/msg Obs@irc.x hi"));
    EXPECT_EQ(t.sent, QStringList{QStringLiteral("PRIVMSG Obs@irc.x :hi")});
    EXPECT_TRUE(t.rig.has(QStringLiteral("open|0|query|Obs")));
    EXPECT_TRUE(t.rig.has(QStringLiteral("text|0|Obs|0|<alice> hi")));
}

TEST(TypedSender, SpectatorStartNeedsTheMainProgram)
{
    SenderRig t;
    t.rig.core->senders().setGapMs(0);
    QTemporaryDir empty;
    // An empty folder holds no main program, so the start has to fail and be reported in the
    // window it was typed in.
    t.rig.core->senders().setLauncher(MainProgramLauncher(empty.path()));
    t.rig.core->windows().openQuery(0, QStringLiteral("bob"), Qt::CaseInsensitive);
    t.rig.core->lineRunner().run(0, QStringLiteral("bob"), QStringLiteral("/tj 10.0.0.5"));
    EXPECT_TRUE(t.sent.isEmpty());
    EXPECT_TRUE(t.rig.has(QStringLiteral("text|0|bob|4|*** TAVIK IS NOT INSTALLED!")));
}
