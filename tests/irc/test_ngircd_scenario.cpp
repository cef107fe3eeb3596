// Two tavikchat-probe processes against ngircd on loopback: login with a nick in use, join,
// names, topic, modes, rename, part, kick, quit and disconnect.
#include "ProbeProcess.h"

using namespace tavik::irctest;

// The steps build on one another: ranks, nicks and member counts carry over from one to the next,
// so moving a step changes what the later ones must expect.
TEST(NgircdScenario, TwoProbesInOneChannel)
{
    if (!ngircdInstalled())
        GTEST_SKIP() << "ngircd is not installed";
    Scenario scenario;
    const quint16 port = scenario.port;
    ASSERT_NE(port, 0);

    const QString sm = QStringLiteral("text\t0\tSERVERMESSAGES\t0\t");
    // Neither probe is given files of its own, so both start with the nick Player and the second
    // one runs into the first.
    Probe a(QStringLiteral("A"), port);
    a.cmd(QStringLiteral("/click 0"));
    a.expectLine(sm + QStringLiteral("Attempting Server:127.0.0.1:%1").arg(port));
    a.expectLine(t({"sent", "0", "NICK Player"}));
    a.expectLine(sm + QStringLiteral("End of MOTD command"));

    // B asks for the same nick and falls back to its first alternate.
    Probe b(QStringLiteral("B"), port);
    b.cmd(QStringLiteral("/click 0"));
    b.expectLine(t({"sent", "0", "NICK Player"}));
    // The test fixes only the start of the alternate nick and takes the rest from the line.
    // Everything after the first space is kept, so "NICK TavikChatUser7" would give
    // "TavikChatUser7". A timeout gives an empty string, which the next check stops on.
    const QString alt = b.expectPrefix(QStringLiteral("sent\t0\tNICK TavikChatUser")).section(QLatin1Char(' '), 1);
    ASSERT_FALSE(alt.isEmpty());
    b.expectLine(sm + QStringLiteral("End of MOTD command"));

    // A joins first and so creates the channel, which makes it operator (the @ in the dump). The
    // TOPIC, MODE and KICK commands further down depend on that rank.
    a.cmd(QStringLiteral("JOIN #cards"));
    a.expectLine(t({"open", "0", "channel", "#cards"}));
    a.expectPrefix(t({"text", "0", "#cards", "11", "*** Player has joined #cards ("}));
    a.expectLine(t({"nicks", "0", "#cards", "1"}));
    a.cmd(QStringLiteral("/dump 0 #cards"));
    a.expectLine(t({"dump", "0", "#cards", "nicks=@Player"}));

    b.cmd(QStringLiteral("JOIN #cards"));
    b.expectLine(t({"open", "0", "channel", "#cards"}));
    b.expectLine(t({"nicks", "0", "#cards", "2"}));
    b.cmd(QStringLiteral("/dump 0 #cards"));
    b.expectLine(QStringLiteral("dump\t0\t#cards\tnicks=@Player ") + alt);
    // The join of another chat-program client asks it for its version (before the join shows).
    a.expectLine(QStringLiteral("sent\t0\tPRIVMSG ") + alt + QStringLiteral(" :\x01VERSION\x01"));
    a.expectPrefix(QStringLiteral("text\t0\t#cards\t11\t*** ") + alt + QStringLiteral(" has joined #cards (~tavikchat@"));

    a.cmd(QStringLiteral("TOPIC #cards :Deal me in"));
    b.expectLine(t({"topic", "0", "#cards", "Deal me in"}));
    b.expectLine(t({"text", "0", "#cards", "9", "** @Player Sets the Topic To: Deal me in"}));

    a.cmd(QStringLiteral("MODE #cards +v ") + alt);
    a.expectLine(QStringLiteral("text\t0\t#cards\t7\t*** @Player Sets ") + alt + QStringLiteral(" +v"));
    // The count stays at 2, but the line still announces a changed list. Waiting for it makes the
    // dump read the list with the new + in place.
    a.expectLine(t({"nicks", "0", "#cards", "2"}));
    a.cmd(QStringLiteral("/dump 0 #cards"));
    a.expectLine(QStringLiteral("dump\t0\t#cards\tnicks=@Player +") + alt);
    a.cmd(QStringLiteral("MODE #cards +l 5"));
    b.expectPrefix(t({"text", "0", "#cards", "7", "*** @Player Sets #cards mode +l 5"}));
    b.cmd(QStringLiteral("/dump 0 #cards"));
    b.expectLine(t({"dump", "0", "#cards", "limit=5"}));

    // A rename keeps the rank: the voice given to the alternate nick shows up as +bob2. B also
    // gets the rename in its server window, because the nick is its own.
    b.cmd(QStringLiteral("NICK bob2"));
    a.expectLine(QStringLiteral("text\t0\t#cards\t15\t* ") + alt + QStringLiteral(" is now known as bob2"));
    a.expectLine(t({"nicks", "0", "#cards", "2"}));
    a.cmd(QStringLiteral("/dump 0 #cards"));
    a.expectLine(t({"dump", "0", "#cards", "nicks=@Player +bob2"}));
    b.expectLine(QStringLiteral("text\t0\tSERVERMESSAGES\t15\t* ") + alt + QStringLiteral(" is now known as bob2"));

    b.cmd(QStringLiteral("PART #cards :later"));
    a.expectLine(t({"text", "0", "#cards", "12", "* bob2 Has left #cards: later"}));
    a.expectLine(t({"nicks", "0", "#cards", "1"}));
    a.cmd(QStringLiteral("/dump 0 #cards"));
    a.expectLine(t({"dump", "0", "#cards", "nicks=@Player"}));

    b.cmd(QStringLiteral("JOIN #cards"));
    // A waits until it has seen bob2 come back. A KICK sent earlier could reach the server before
    // the JOIN and find nobody to remove.
    a.expectPrefix(t({"text", "0", "#cards", "11", "*** bob2 has joined #cards"}));
    a.cmd(QStringLiteral("KICK #cards bob2 :out"));
    b.expectPrefix(t({"text", "0", "#cards", "14", "*** @Player Kicked bob2 #cards("}));
    // A kick hides the window but does not discard it: the dump still answers for #cards, now with
    // joined=0, and the next join reports "show" where the first one reported "open".
    b.expectLine(t({"hide", "0", "#cards"}));
    b.cmd(QStringLiteral("/dump 0 #cards"));
    b.expectLine(t({"dump", "0", "#cards", "joined=0"}));

    b.cmd(QStringLiteral("JOIN #cards"));
    b.expectLine(t({"show", "0", "#cards"}));
    a.expectPrefix(t({"text", "0", "#cards", "11", "*** bob2 has joined #cards"}));
    b.cmd(QStringLiteral("/quit"));
    // The order matters here: the notice comes first, then the QUIT with the program's signature,
    // and "Disconnected" only at the end. A then sees the departure as a line in the shared
    // channel.
    b.expectLine(sm + QStringLiteral("*** Disconnecting..."));
    b.expectPrefix(t({"sent", "0", "QUIT :http://www.tavik.example/ :Tavik Chat : "}));
    b.expectLine(sm + QStringLiteral("*** Disconnected"));
    EXPECT_TRUE(b.finished(5000));
    a.expectPrefix(t({"text", "0", "#cards", "12", "* bob2 Has left IRC(#cards): "}));

    a.cmd(QStringLiteral("/quit"));
    a.expectLine(sm + QStringLiteral("*** Disconnecting..."));
    a.expectLine(sm + QStringLiteral("*** Disconnected"));
    EXPECT_TRUE(a.finished(5000));
}
