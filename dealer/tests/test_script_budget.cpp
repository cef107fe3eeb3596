// The work budget of one top-level evaluation: scripts that would hang the program (states that
// enter each other, nested FOREACHPLAYER, a huge play-logic line) end quickly, empty, with one
// line in the log; long but finite scripts are not cut; the table is left as the messages sent
// so far made it.
#include "DealerHarness.h"

#include "dealer/script/Evaluator.h"
#include "dealer/script/StubHost.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace tavik;
using dealer::script::ScriptHost;
using dealer::script::Value;

namespace {

// The processor time this test spends, in ms: what "ends within a second on an ordinary machine"
// means on a machine that other work keeps busy.
class CpuTimer {
public:
    qint64 elapsed() const { return qint64(std::clock() - start_) * 1000 / CLOCKS_PER_SEC; }

private:
    std::clock_t start_ = std::clock();
};

QString sumOfOnes(qsizetype terms)
{
    QString s;
    s.reserve(terms * 2);
    for (qsizetype i = 1; i < terms; ++i)
        s += QStringLiteral("1+");
    return s + u'1';
}

// "NAME(" depth times around the inner text, each closed.
QString nested(const QString& open, int depth, const QString& inner)
{
    return open.repeated(depth) + inner + QString(depth, u')');
}

qsizetype cutLines(const QStringList& log)
{
    return std::count_if(log.begin(), log.end(),
                         [](const QString& l) { return l.contains(u"not evaluated: too much work"); });
}

// With the test functions: where the budget ends an evaluation and where it does not.
TEST(ScriptBudget, LongFiniteScriptsRunAndTooLongOnesAreCutOnce)
{
    struct Case {
        const char* what;
        QString expression;
        bool cut;
        QString value;
    };
    const Case cases[] = {
        {"a sum of about a million steps", sumOfOnes(480'000), false, QStringLiteral("480000")},
        {"a word of a million characters", QString(1'000'000, u'w'), false, QString(1'000'000, u'w')},
        {"a 20 MB sum", sumOfOnes(10'000'000), true, QString()},
        {"100000 open groups", QString(100'000, u'('), true, QString()},
        {"a recursive pair of names", QStringLiteral("P() + 1"), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dealer::script::StubHost host;
        host.bind(QStringLiteral("P"), QStringLiteral("Q() + Q()"));
        host.bind(QStringLiteral("Q"), QStringLiteral("P() + P()"));
        const CpuTimer timer;
        const Value v = dealer::script::evaluate(c.expression, -1, host);
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_EQ(host.lastCut(), c.cut) << host.steps() << " steps";
        EXPECT_EQ(v.textForm(), c.value);
        EXPECT_EQ(cutLines(host.logLines()), c.cut ? 1 : 0);
        EXPECT_EQ(host.logLines().size(), c.cut ? 1 : 0) << "nested refusals share the one line";
        EXPECT_EQ(host.nesting(), 0);
        if (c.cut) {
            EXPECT_TRUE(host.logLines().value(0).endsWith(c.expression.left(80))) << "the line names the script";
        }
        // The next evaluation has a budget of its own.
        EXPECT_EQ(dealer::script::evaluate(QStringLiteral("2*3"), -1, host).textForm(), QStringLiteral("6"));
        EXPECT_FALSE(host.lastCut());
    }
}

// A deal of 10,000 cards, one message each, is long but finite: it runs to its end.
TEST(ScriptBudget, DealOfTenThousandCardsIsNotCut)
{
    constexpr int kCards = 10'000;
    dealer::testing::DealerHarness h;
    QStringList log;
    h.dealer.context().log = [&log](const QString& l) { log << l; };
    for (qint32 n = 1; n <= kCards; ++n) {
        h.st().dealerDeck(0)->AddCard(h.card(n, 1000 + n, -1));
        h.rng.push(0);
    }
    ScriptHost& host = *h.dealer.scriptHost();
    const Value v = dealer::script::evaluate(u"MOVERANDOM(10000, HAND)"_qs, 0, host);
    EXPECT_FALSE(host.lastCut()) << host.steps() << " steps";
    EXPECT_EQ(v.textForm(), u"True"_qs);
    EXPECT_EQ(h.st().dealerDeck(0)->GetCount(), 0);
    EXPECT_EQ(h.core().zone(0, session::view::ZoneKind::Hand)->GetCount(), kCards);
    EXPECT_EQ(cutLines(log), 0);
}

// A game of two states whose scripts enter each other twice over (some 2^63 evaluations), on the
// owner's machine: the state script ends within a second, once logged, and the dealer state is
// one of the two; the next script runs normally.
TEST(ScriptBudget, StatesThatEnterEachOtherEndQuickly)
{
    dealer::testing::DealerHarness h;
    QStringList log;
    h.dealer.context().log = [&log](const QString& l) { log << l; };
    auto& st = h.st();
    st.GameStates.insert(u"A"_qs, 32);
    st.GameStates.insert(u"B"_qs, 64);
    st.GameInfo.insert(u"A"_qs, u"SETPSTATE(B) AND SETPSTATE(B)"_qs);
    st.GameInfo.insert(u"B"_qs, u"SETPSTATE(A) AND SETPSTATE(A)"_qs);
    st.StartingIndex = 0;
    const CpuTimer timer;
    h.run(u"=DEALER;SP=0;DC=SETGAMESTATE;STATE=A"_qs);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(cutLines(log), 1) << log.join(u'\n').left(2000).toStdString();
    EXPECT_EQ(log.size(), 1);
    EXPECT_TRUE(st.DealerStateValue == 32 || st.DealerStateValue == 64);
    EXPECT_EQ(h.dealer.scriptHost()->nesting(), 0);
    EXPECT_EQ(dealer::script::evaluate(u"DEALERSTATE(A) OR DEALERSTATE(B)"_qs, -1, *h.dealer.scriptHost()).textForm(),
              u"True"_qs);
    EXPECT_FALSE(h.dealer.scriptHost()->lastCut());
}

// FOREACHPLAYER nested 15 deep around one call: 3^15 and 6^15 evaluations.
TEST(ScriptBudget, DeepForEachPlayerEndsQuickly)
{
    for (const int seats : {3, 6}) {
        SCOPED_TRACE(seats);
        dealer::testing::DealerHarness h(seats);
        QStringList log;
        h.dealer.context().log = [&log](const QString& l) { log << l; };
        const CpuTimer timer;
        const Value v =
            dealer::script::evaluate(nested(u"FOREACHPLAYER("_qs, 15, u"SETLIFE(7)"_qs), -1, *h.dealer.scriptHost());
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_TRUE(v.isEmpty());
        EXPECT_EQ(cutLines(log), 1);
        // The lives sent before the cut stay set on the table.
        EXPECT_EQ(h.table.Player(0)->Life, u"7"_qs);
    }
}

// A 20 MB play-logic line runs on every tick: each tick ends within a second.
TEST(ScriptBudget, HugePlayLogicIsCutOnEveryTick)
{
    dealer::testing::DealerHarness h;
    QStringList log;
    h.dealer.context().log = [&log](const QString& l) { log << l; };
    auto& st = h.st();
    st.GameInfo.insert(u"DEALERPLAYLOGIC"_qs, sumOfOnes(10'000'000));
    st.GameState = 1;
    st.StartingIndex = 0;
    st.DealerActive = true;
    for (int tick = 1; tick <= 2; ++tick) {
        const CpuTimer timer;
        h.dealer.DealerExecute(nullptr, std::nullopt);
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_EQ(cutLines(log), tick);
    }
}

// A name that is no function is logged once per script, also when a blank stands before "(".
TEST(ScriptBudget, UnknownNamesAreLoggedOncePerScript)
{
    dealer::testing::DealerHarness h;
    QStringList log;
    h.dealer.context().log = [&log](const QString& l) { log << l; };
    ScriptHost& host = *h.dealer.scriptHost();
    for (int i = 0; i < 3; ++i)
        dealer::script::evaluate(u"NOSUCH(1) AND NOSUCH(2) AND SETLIFE (3)"_qs, 0, host);
    dealer::script::evaluate(u"NOSUCH(4)"_qs, 0, host);
    ASSERT_EQ(log.size(), 3) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log[0].contains(u"\"NOSUCH\""_qs));
    EXPECT_TRUE(log[1].contains(u"\"SETLIFE \" (a blank stands before \"(\")"_qs));
    EXPECT_TRUE(log[2].endsWith(u": NOSUCH(4)"_qs));
}

} // namespace
