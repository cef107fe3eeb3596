// The dealer between two Tavik programs on loopback: Hal hosts and loads a shipped game from the
// GAME menu, Ann joins; both show the same dealer, Ann draws from her deck with a double click,
// her zone viewer on a dealer deck follows Hal's draw, and LOCK never disables the table window.
#include "ProgramHarness.h"

#include <QRegularExpression>

using namespace tavik::program_test;

namespace {

// The dealer's shared dump lines, left out what differs between the machines by design: the
// running timer's caption, and the game state and deck counts that the owner's start step sets
// on its own machine only.
QStringList dealerLines(const User& u)
{
    static const QRegularExpression ownerOnly(QStringLiteral(" time=\"[^\"]*\"| game=-?\\d+"));
    QStringList out;
    for (const QString& line : sharedDump(u))
        if (line.startsWith(QStringLiteral("dealer ")) && !line.startsWith(QStringLiteral("dealer deckcounts ")))
            out << QString(line).remove(ownerOnly);
    return out;
}

struct DealerDeck {
    int index = -1;
    int control = 0;
    int draw = 0;
    QStringList cards;
};

QList<DealerDeck> dealerDecks(const User& u)
{
    static const QRegularExpression line(
        QStringLiteral("^dealer deck (\\d+) .* control=(-?\\d+) draw=(-?\\d+) cards=\\[([^\\]]*)\\]"));
    QList<DealerDeck> out;
    for (const QString& l : sharedDump(u))
        if (const auto m = line.match(l); m.hasMatch())
            out.append({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                        m.captured(4).split(u',', Qt::SkipEmptyParts)});
    return out;
}

QJsonObject dealerView(const User& u)
{
    return tableState(u).value("dealer").toObject();
}

bool tableEnabled(const User& u)
{
    for (const QJsonValue& w : dealerView(u).value("windows").toArray())
        if (w.toObject().value("name").toString() == u"frmMain")
            return w.toObject().value("enabled").toBool();
    return false;
}

} // namespace

TEST_F(ProgramTest, DealerBetweenTwoPrograms)
{
    User hal;
    User ann;
    QProcess halProgram;
    QProcess annProgram;
    ASSERT_GT(hostAndJoin(hal, halProgram, ann, annProgram, QStringLiteral("Hal"), QStringLiteral("Ann")), 0);

    // The games entries of the GAME menu, sorted by name: the second is Sample Duel.
    EXPECT_EQ(
        reply(hal, {QStringLiteral("ui"), QStringLiteral("table/mnuMainDealerGames:1"), QStringLiteral("trigger")})
            .value("ok")
            .toBool(),
        true);
    ASSERT_TRUE(waitFor([&] {
        const QStringList lines = dealerLines(hal);
        return !lines.filter(QStringLiteral(" active=1 ")).isEmpty() && lines == dealerLines(ann);
    })) <<
        [&] {
            QStringList differ;
            const QStringList a = dealerLines(hal);
            const QStringList b = dealerLines(ann);
            for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
                if (a.value(i) != b.value(i))
                    differ << QStringLiteral("Hal: ") + a.value(i) << QStringLiteral("Ann: ") + b.value(i);
            return differ.join(u'\n').toStdString();
        }();
    EXPECT_FALSE(dealerLines(hal).filter(QStringLiteral("name=\"Sample Duel\"")).isEmpty());
    for (const User* u : {&hal, &ann}) {
        const QJsonObject panel = dealerView(*u).value("panel").toObject();
        EXPECT_TRUE(panel.value("visible").toBool());
        EXPECT_EQ(panel.value("name").toString(), QStringLiteral("Sample Duel"));
        const QJsonArray rect = panel.value("rect").toArray();
        EXPECT_EQ(rect.at(0).toInt() + rect.at(2).toInt(), 1024) << "at the play area's right edge";
        EXPECT_TRUE(panel.value("decks").toArray().at(0).toObject().value("visible").toBool());
    }

    // Ann draws from a deck she may draw from: its top card goes into her hand on both machines.
    const QList<DealerDeck> decks = dealerDecks(ann);
    const auto annDeck = std::find_if(decks.cbegin(), decks.cend(), [](const DealerDeck& d) {
        return !d.cards.isEmpty() && (d.draw == 1 || d.control == 1);
    });
    ASSERT_NE(annDeck, decks.cend());
    const QString top = annDeck->cards.first();
    ann.ctl({QStringLiteral("ui"), QStringLiteral("table/imgDeck:%1").arg(annDeck->index), QStringLiteral("dblclick")});
    for (const User* u : {&hal, &ann})
        EXPECT_TRUE(waitFor([&] {
            const QString hand = dumpLine(*u, QStringLiteral("zone 1 HAND "));
            return hand.contains(QStringLiteral("cards=[") + top + QLatin1Char(']'));
        })) << dumpLine(*u, QStringLiteral("zone 1 HAND ")).toStdString();

    // Ann's viewer on a deck that everyone controls follows Hal's draw from it.
    const auto shared = std::find_if(decks.cbegin(), decks.cend(),
                                     [](const DealerDeck& d) { return d.control == -1 && d.cards.size() > 1; });
    ASSERT_NE(shared, decks.cend());
    const auto rows = [&] { return tableState(ann).value("viewer").toObject().value("rows").toArray().size(); };
    ann.ctl({QStringLiteral("answer"), QString::number(shared->cards.size())});
    reply(ann, {QStringLiteral("menu"), QStringLiteral("deck"), QStringLiteral("DEALER:%1").arg(shared->index)});
    ann.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuDeckShow"), QStringLiteral("trigger")});
    ASSERT_TRUE(waitFor([&] { return rows() == shared->cards.size(); }))
        << ann.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    hal.ctl({QStringLiteral("ui"), QStringLiteral("table/imgDeck:%1").arg(shared->index), QStringLiteral("dblclick")});
    EXPECT_TRUE(waitFor([&] { return rows() == shared->cards.size() - 1; }));

    // A LOCK of the table window changes nothing anywhere.
    hal.ctl({QStringLiteral("exec"), QStringLiteral("=DEALER;SP=-1;DC=LOCK;T=frmMain")});
    EXPECT_TRUE(waitFor(
        [&] { return hal.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("table window ignored")); }));
    EXPECT_TRUE(tableEnabled(hal));
    EXPECT_TRUE(tableEnabled(ann));
    ann.close(annProgram);
    hal.close(halProgram);
}
