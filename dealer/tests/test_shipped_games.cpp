// The shipped games call only the script functions there are, and together every one of them.
#include "DealerHarness.h"

#include "dealer/game/GameFile.h"
#include "dealer/script/DealerFunctions.h"
#include "dealer/script/Evaluator.h"
#include "dealer/script/Value.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace tavik;

namespace {

// Records every name the evaluator calls, and reads each argument at its top-level commas as
// further expressions, so that calls nested in IF, FOREACHPLAYER and the like are seen too.
class NameRecorder final : public dealer::script::ScriptHost {
public:
    QSet<QString> names;

    dealer::script::Value call(const QString& name, const QString& argumentText, int seat) override
    {
        names.insert(name.toUpper());
        int depth = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= argumentText.size(); ++i) {
            const QChar c = i < argumentText.size() ? argumentText.at(i) : QLatin1Char(',');
            if (c == u'(')
                ++depth;
            else if (c == u')')
                --depth;
            else if (c == u',' && depth == 0) {
                dealer::script::evaluate(argumentText.mid(start, i - start), seat, *this);
                start = i + 1;
            }
        }
        return dealer::script::Value::boolean(true);
    }
    int localSeat() const override { return 0; }
    void log(const QString&) override {}
};

// Every seat holds a "Player"; every game text is added; no card sets are counted.
class PlayersHost final : public dealer::GameLoadHost {
public:
    std::optional<QString> playerName(int) const override { return u"Player"_qs; }
    bool addGameText(const QString&, const QString&) override { return true; }
    void removeGameText(const QString&) override {}
    void countCardSets() override {}
};

TEST(ShippedGames, ScriptsCallEveryFunctionAndNoOther)
{
    const QDir games(TAVIK_SOURCE_DIR + QStringLiteral("/data/Games"));
    const QStringList files = games.entryList({QStringLiteral("*.Game.txt")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3);
    NameRecorder recorder;
    for (const QString& file : files) {
        dealer::testing::DealerHarness h;
        QFile f(games.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        PlayersHost host;
        dealer::GameLoadTarget target{h.st(), host, u"9.9.9"_qs, 0, 0};
        const auto result = dealer::readGameFile(QString::fromLatin1(f.readAll()), target);
        ASSERT_TRUE(result) << file.toStdString();
        QStringList scripts;
        for (const QString& key : {u"DEALERPLAYLOGIC"_qs, u"GAMEEND"_qs, u"WIN"_qs, u"LOSE"_qs, u"ENDEVENT"_qs})
            scripts << h.st().info(key);
        for (const QString& state : h.st().GameStates.keys())
            scripts << h.st().info(state);
        for (const QString& item : h.st().info(u"DECKCOUNT"_qs).split(u','))
            scripts << item.mid(item.indexOf(u'=') + 1);
        for (const QString& title : h.st().CardValues.keys())
            scripts << h.st().CardValues.value(title);
        for (const QString& s : scripts)
            dealer::script::evaluate(s, 0, recorder);
    }
    const QStringList known = dealer::script::DealerFunctions::names();
    EXPECT_EQ(known.size(), 41);
    const QSet<QString> all(known.begin(), known.end());
    EXPECT_EQ(recorder.names - all, QSet<QString>()) << "names that are no function";
    EXPECT_EQ(all - recorder.names, QSet<QString>()) << "functions no shipped game calls";
}

// Sample Duel's play logic runs for the dealer: it must pass only a player whose life is gone,
// and the end must leave the duel over rather than deal it again.
TEST(ShippedGames, SampleDuelPassesOnlyAPlayerOutOfLifeAndEnds)
{
    dealer::testing::DealerHarness h(2);
    QFile f(TAVIK_SOURCE_DIR + QStringLiteral("/data/Games/Sample Duel.Game.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    PlayersHost host;
    dealer::GameLoadTarget target{h.st(), host, u"9.9.9"_qs, 0, 0};
    ASSERT_TRUE(dealer::readGameFile(QString::fromLatin1(f.readAll()), target));
    auto& st = h.st();
    const QString pass = QString::number(st.GameStates.value(u"PASS"_qs));
    st.DealerStateValue = st.GameStates.value(u"PLAYING"_qs);
    h.table.Player(0)->Life = u"20"_qs;
    h.table.Player(1)->Life = u"20"_qs;
    const QString playLogic = st.info(u"DEALERPLAYLOGIC"_qs);
    dealer::script::evaluate(playLogic, -1, *h.dealer.scriptHost());
    EXPECT_NE(st.PlayerStates.value(0), pass);
    EXPECT_NE(st.PlayerStates.value(1), pass);

    h.table.Player(1)->Life = u"0"_qs;
    dealer::script::evaluate(playLogic, -1, *h.dealer.scriptHost());
    EXPECT_NE(st.PlayerStates.value(0), pass);
    EXPECT_EQ(st.PlayerStates.value(1), pass);

    dealer::script::evaluate(st.info(u"ENDEVENT"_qs), -1, *h.dealer.scriptHost());
    EXPECT_EQ(st.DealerStateValue, st.GameStates.value(u"OVER"_qs));
    EXPECT_NE(st.DealerStateValue, st.GameStates.value(u"START"_qs));
}

} // namespace
