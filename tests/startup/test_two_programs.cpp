// Two Tavik programs at one table on loopback, A hosting and B joining, each with its own data
// folder, driven through their automation sockets.
#include "ProgramHarness.h"

using namespace tavik::program_test;

// Two programs at one table: A hosts on a port the system picks, B joins; each window shows both
// seats, a life set on B shows on A, both keep the same shared state, and A's window modes and
// closing work from the automation socket.
TEST_F(ProgramTest, TwoProgramsShareATable)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    const int port = hostAndJoin(a, alice, b, bob);
    ASSERT_GT(port, 0);

    const QString log = a.file(QStringLiteral("Logs/Tavik.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("PlayArea: 1024x768, left=315")));
    EXPECT_TRUE(log.contains(QStringLiteral("Background: ")));
    EXPECT_FALSE(log.contains(QStringLiteral("MD5 not working")));
    const QJsonObject state = tableState(a);
    EXPECT_EQ(seatOf(state, 0).value("name").toString(), "Alice");
    EXPECT_EQ(seatOf(state, 0).value("rect").toArray().at(0).toInt(), 315);
    EXPECT_EQ(seatOf(state, 0).value("rect").toArray().at(1).toInt(), 0);
    EXPECT_EQ(seatOf(state, 1).value("rect").toArray().at(0).toInt(), 315);
    EXPECT_EQ(seatOf(state, 1).value("rect").toArray().at(1).toInt(), 548);

    b.ctl({QStringLiteral("exec"), QStringLiteral("=SETLIFE;I=1;VALUE=17")});
    EXPECT_TRUE(waitFor([&] {
        return reply(a, {QStringLiteral("view"), QStringLiteral("table/lblLife:1")})
                   .value("window").toObject().value("text").toString() == QLatin1String("17");
    })) << a.ctl({QStringLiteral("view"), QStringLiteral("table/lblLife:1")}).constData();
    EXPECT_TRUE(waitFor([&] { return sharedDump(a) == sharedDump(b); }));
    EXPECT_FALSE(sharedDump(a).isEmpty());

    a.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuMainWindowed"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] { return tableState(a).value("mode").toInt() == 4; }));
    a.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuMainFullscreen"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] {
        return tableState(a).value("geometry").toArray() == QJsonArray{0, 0, 1024, 768};
    })) << a.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();

    EXPECT_EQ(reply(a, {QStringLiteral("close"), QStringLiteral("table")}).value("ok").toBool(), true);
    EXPECT_TRUE(alice.waitForFinished(20000));
    EXPECT_TRUE(a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Program Closes: ")));
    const QString bobLog = b.file(QStringLiteral("Logs/Tavik.log"));
    EXPECT_TRUE(bobLog.contains(QStringLiteral("Connect requested: 127.0.0.1 port %1").arg(port)));
    EXPECT_FALSE(bobLog.contains(QStringLiteral("pw")));
    b.close(bob);
}

// Hosting and joining through the dialogs: A hosts from the host dialog, B joins from the
// connect dialog, which shows its password masked and remembers the server in its list.
TEST_F(ProgramTest, HostAndConnectDialogsJoinTwoPrograms)
{
    User a;
    User b;
    const QStringList screen{QStringLiteral("-X"), QStringLiteral("1024"), QStringLiteral("-Y"), QStringLiteral("768"),
                             QStringLiteral("-RES"), QStringLiteral("1024")};
    const auto ui = [](const User& u, const QString& path, const QString& action, const QString& value = QString()) {
        QStringList args{QStringLiteral("ui"), path, action};
        if (!value.isEmpty())
            args.append(value);
        return reply(u, args).value("ok").toBool();
    };
    QProcess alice;
    a.start(alice, QStringList{QStringLiteral("-NAME"), QStringLiteral("Alice")} + screen);
    ASSERT_TRUE(ui(a, QStringLiteral("table/mnuMainServe"), QStringLiteral("trigger")));
    ASSERT_TRUE(waitFor([&] { return reply(a, {QStringLiteral("view"), QStringLiteral("frmServer")}).value("ok").toBool(); }));
    ui(a, QStringLiteral("frmServer/txtPassword"), QStringLiteral("set"), QStringLiteral("pw"));
    ui(a, QStringLiteral("frmServer/txtPort"), QStringLiteral("set"), QStringLiteral("17101"));
    ui(a, QStringLiteral("frmServer/cmdOK"), QStringLiteral("click"));
    // 17101, or the next free port when another program holds it.
    ASSERT_TRUE(waitFor([&] { return tableState(a).value("port").toInt() > 0; }));
    const QString port = QString::number(tableState(a).value("port").toInt());
    EXPECT_TRUE(waitFor([&] { return a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("127.0.0.1:") + port); }))
        << a.file(QStringLiteral("Logs/Tavik.log")).toStdString();

    QProcess bob;
    b.keepSeatWhenClosing();
    b.start(bob, QStringList{QStringLiteral("-NAME"), QStringLiteral("Bob")} + screen);
    ASSERT_TRUE(ui(b, QStringLiteral("table/mnuMainConnect"), QStringLiteral("trigger")));
    ASSERT_TRUE(waitFor([&] { return reply(b, {QStringLiteral("view"), QStringLiteral("frmConnect")}).value("ok").toBool(); }));
    ui(b, QStringLiteral("frmConnect/cboServer"), QStringLiteral("set"), QStringLiteral("127.0.0.1"));
    ui(b, QStringLiteral("frmConnect/txtPort"), QStringLiteral("set"), port);
    ui(b, QStringLiteral("frmConnect/txtPassword"), QStringLiteral("set"), QStringLiteral("pw"));
    ui(b, QStringLiteral("frmConnect/txtNotes"), QStringLiteral("set"), QStringLiteral("club night"));
    const QByteArray shown = b.ctl({QStringLiteral("view"), QStringLiteral("frmConnect")});
    EXPECT_TRUE(shown.contains("\"***\"")) << shown.constData();
    EXPECT_TRUE(shown.contains("club night")) << shown.constData();
    EXPECT_FALSE(shown.contains("\"pw\"")) << shown.constData();
    ui(b, QStringLiteral("frmConnect/cmdOK"), QStringLiteral("click"));
    EXPECT_TRUE(waitFor([&] { return seatOf(tableState(a), 1).value("name").toString() == QLatin1String("Bob"); }))
        << a.file(QStringLiteral("Logs/Tavik.log")).toStdString() << "\n--- Bob:\n" << b.file(QStringLiteral("Logs/Tavik.log")).toStdString();
    EXPECT_EQ(b.file(QStringLiteral("ServerList.svl")), QStringLiteral("127.0.0.1\t") + port + QStringLiteral("\tpw\t\tclub night\r\n"));
    EXPECT_FALSE(b.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("\tpw")));
    b.close(bob);
    a.close(alice);
}

// Chat between two programs: a line typed at B reaches A's log and box whole; with A's chat
// colours on, B's next line shows in B's seat colour; B's predefined sentence arrives unbroken.
TEST_F(ProgramTest, TwoProgramsChat)
{
    User a;
    User b;
    a.setAnswers({QStringLiteral("1")});
    b.setAnswers({QStringLiteral("1")});
    {
        QDir().mkpath(b.dir.filePath(QStringLiteral("cfg/Velmar")));
        QFile ini(b.dir.filePath(QStringLiteral("cfg/Velmar/registry.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Software\\Velmar\\Tavik\\Settings]\nSentence1=gg; well=played\nPlayerColor=33023\n");
    }
    const QStringList screen{QStringLiteral("-X"), QStringLiteral("1024"), QStringLiteral("-Y"), QStringLiteral("768"),
                             QStringLiteral("-RES"), QStringLiteral("1024")};
    QProcess alice;
    a.start(alice, QStringList{QStringLiteral("-NAME"), QStringLiteral("Alice")} + screen
                       + QStringList{QStringLiteral("-SERVE"), QStringLiteral("pw"), QStringLiteral("-STARTPORT"),
                                     QStringLiteral("0")});
    const int port = tableState(a).value("port").toInt();
    ASSERT_GT(port, 0);
    QProcess bob;
    b.keepSeatWhenClosing();
    b.start(bob, QStringList{QStringLiteral("-NAME"), QStringLiteral("Bob")} + screen
                     + QStringList{QStringLiteral("-CONNECT"), QStringLiteral("127.0.0.1:%1:pw").arg(port)});
    ASSERT_TRUE(waitFor([&] { return seatOf(tableState(a), 1).value("name").toString() == QLatin1String("Bob"); }));

    // The fragments of A's last chat line: "text=#colour".
    const auto lastLine = [&a] {
        const QJsonArray lines = tableState(a).value("chat").toArray();
        QStringList out;
        for (const QJsonValue f : lines.last().toArray())
            out.append(f.toObject().value("text").toString() + u'=' + f.toObject().value("colour").toString());
        return out.join(u'|');
    };
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/txtChat1"), QStringLiteral("type"), QStringLiteral("hello;x=1")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/txtChat1"), QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return lastLine() == QLatin1String("Bob: hello;x=1=#ffffff"); })) << lastLine().toStdString();
    EXPECT_TRUE(a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("@Bob: hello;x=1\r\n")));

    a.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuChatShowColors"), QStringLiteral("trigger")});
    const QString bobColour = QStringLiteral("#ff8000"); // PlayerColor 33023, 0x00BBGGRR
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/txtChat1"), QStringLiteral("type"), QStringLiteral("again")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/txtChat1"), QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return lastLine() == QStringLiteral("Bob: again=") + bobColour; }))
        << lastLine().toStdString() << " " << bobColour.toStdString();

    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuSentence1"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] { return a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("gg; well=played")); }));

    a.close(alice);
    b.close(bob);
}

// B's zone menu from the automation socket: a mulligan of seven cards leaves A with B's announced
// order, and B's library made visible to seat 0 shows on A with the log line on both.
TEST_F(ProgramTest, ZoneMenuMulliganAndVisibilityBetweenTwoPrograms)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    const int port = hostAndJoin(a, alice, b, bob);
    ASSERT_GT(port, 0);

    // Ten cards of the card database into B's library, seven of them drawn.
    for (int n = 101; n <= 110; ++n) {
        b.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=%1;I=%2;P=1").arg(50615000 + n - 100).arg(n)});
        b.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=%1;X=100;Y=100").arg(n)});
        b.ctl({QStringLiteral("exec"), QStringLiteral("=M;SP=1;F=PLAY;T=LIBRARY;P=1;S=%1").arg(n)});
    }
    b.ctl({QStringLiteral("exec"), QStringLiteral("=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=7")});
    const auto zoneLine = [](const User& u, const char* zone) {
        for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray()) {
            if (v.toString().startsWith(QStringLiteral("zone 1 ") + QLatin1String(zone) + QLatin1Char(' ')))
                return v.toString().section(QStringLiteral("cards="), 1);
        }
        return QString();
    };
    ASSERT_TRUE(waitFor([&] { return zoneLine(a, "HAND").count(QLatin1Char(',')) == 6; }));

    // The mulligan through B's zone menu, its question answered ahead.
    b.ctl({QStringLiteral("answer"), QStringLiteral("Yes")});
    const QJsonObject menu = reply(b, {QStringLiteral("menu"), QStringLiteral("deck"), QStringLiteral("1"), QStringLiteral("HAND")});
    EXPECT_TRUE(menu.value("shown").toBool());
    EXPECT_EQ(menu.value("default").toString(), "mnuDeckShowCard");
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuDeckMull"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] {
        return zoneLine(a, "HAND").count(QLatin1Char(',')) == 5 && zoneLine(a, "LIBRARY").count(QLatin1Char(',')) == 3;
    })) << zoneLine(a, "HAND").toStdString();
    // A holds B's announced order.
    EXPECT_TRUE(waitFor([&] { return sharedDump(a) == sharedDump(b); }));
    EXPECT_TRUE(a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Bob shuffles")));

    // B's library made visible to seat 0.
    reply(b, {QStringLiteral("menu"), QStringLiteral("deck"), QStringLiteral("1"), QStringLiteral("LIBRARY")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuDeckVisibleTo:0"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] {
        for (const QJsonValue& v : reply(a, {QStringLiteral("dump")}).value("lines").toArray()) {
            if (v.toString().startsWith(QStringLiteral("zone 1 LIBRARY ")))
                return v.toString().contains(QStringLiteral(" visible=0 "));
        }
        return false;
    }));
    EXPECT_TRUE(waitFor([&] { return a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Bob has set his Library visible to Alice")); }));
    EXPECT_TRUE(waitFor([&] {
        return b.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Bob has set his Library visible to Alice"));
    }));

    b.close(bob);
    a.close(alice);
}

// Drags from B's automation socket: B's library grabbed 10,20 pixels in and dropped on the table
// puts its top card in play with its corner 10,20 pixels up-left of the point, at the same place
// on A; that card dropped on B's graveyard goes there on A; on A's graveyard it sends nothing.
TEST_F(ProgramTest, DragAndDropBetweenTwoPrograms)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_GT(seatOnTestCards(a, alice, b, bob), 0);
    for (int n = 101; n <= 103; ++n) {
        b.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=%1;I=%2;P=1").arg(1000 + n - 100).arg(n)});
        b.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=%1;X=100;Y=100").arg(n)});
        b.ctl({QStringLiteral("exec"), QStringLiteral("=M;SP=1;F=PLAY;T=LIBRARY;P=1;S=%1").arg(n)});
    }
    // "card N ... inplay=1 left=L top=T" of the dump, and the cards of a zone.
    const auto dumpLine = [](const User& u, const QString& start) {
        for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray())
            if (v.toString().startsWith(start))
                return v.toString();
        return QString();
    };
    const auto zoneCards = [&](const User& u, const char* zone) {
        const QString cards =
            dumpLine(u, QStringLiteral("zone 1 ") + QLatin1String(zone) + u' ').section(QStringLiteral("cards=["), 1).section(u']', 0, 0);
        return cards.isEmpty() ? QStringList() : cards.split(u',');
    };
    ASSERT_TRUE(waitFor([&] { return zoneCards(a, "LIBRARY").size() == 3; })) << dumpLine(a, QStringLiteral("zone 1 LIBRARY")).toStdString();

    const QJsonObject dropped = reply(b, {QStringLiteral("drop"), QStringLiteral("library:1"), QStringLiteral("background"),
                                          QStringLiteral("400,300"), QStringLiteral("--grab"), QStringLiteral("10,20")});
    const QJsonArray messages = dropped.value("messages").toArray();
    ASSERT_EQ(messages.size(), 1) << QJsonDocument(dropped).toJson().constData();
    const QString m = messages.at(0).toString();
    EXPECT_TRUE(m.startsWith(QStringLiteral("=M;SP=1;P=1;F=LIBRARY;T=PLAY;S=1;X="))) << m.toStdString();
    const int x = m.section(QStringLiteral(";X="), 1).section(u';', 0, 0).toInt();
    const int y = m.section(QStringLiteral(";Y="), 1).section(u';', 0, 0).toInt();
    ASSERT_TRUE(waitFor([&] { return zoneCards(a, "LIBRARY").size() == 2; }));
    QJsonObject inPlay;
    for (const QJsonValue& v : tableState(b).value("cards").toArray())
        inPlay = v.toObject();
    const int number = inPlay.value("number").toInt();
    ASSERT_GE(number, 101) << QJsonDocument(tableState(b)).toJson().constData();
    // The play area starts at the left panel's 315 pixels; the card's corner is the point less the grab.
    const QJsonArray rect = inPlay.value("rect").toArray();
    EXPECT_NEAR(rect.at(0).toInt(), 315 + 400 - 10, 1);
    EXPECT_NEAR(rect.at(1).toInt(), 300 - 20, 1);
    // Both machines hold it at the message's centre less half a card (15 units a pixel here).
    const QString card = QStringLiteral("card %1 ").arg(number);
    ASSERT_TRUE(waitFor([&] { return dumpLine(a, card).contains(QStringLiteral("inplay=1")); }));
    EXPECT_EQ(dumpLine(a, card), dumpLine(b, card));
    const int left = dumpLine(a, card).section(QStringLiteral(" left="), 1).section(u' ', 0, 0).toInt();
    const int top = dumpLine(a, card).section(QStringLiteral(" top="), 1).section(u' ', 0, 0).toInt();
    EXPECT_NEAR(x - left, rect.at(2).toInt() * 15 / 2.0, 15);
    EXPECT_NEAR(y - top, rect.at(3).toInt() * 15 / 2.0, 15);
    EXPECT_FALSE(zoneCards(b, "LIBRARY").contains(QString::number(number)));

    // Onto A's graveyard: a card goes only to its owner's zones. Onto B's: there on A.
    const QString source = QStringLiteral("card:%1").arg(number);
    const QJsonObject refused = reply(b, {QStringLiteral("drop"), source, QStringLiteral("graveyard:0"), QStringLiteral("5,5")});
    EXPECT_TRUE(refused.value("ok").toBool());
    EXPECT_TRUE(refused.value("messages").toArray().isEmpty()) << QJsonDocument(refused).toJson().constData();
    const QJsonObject moved = reply(b, {QStringLiteral("drop"), source, QStringLiteral("graveyard:1"), QStringLiteral("5,5")});
    EXPECT_EQ(moved.value("messages").toArray(),
              QJsonArray{QStringLiteral("=M;SP=1;F=PLAY;T=GRAVEYARD;P=1;S=%1;B=0").arg(number)});
    EXPECT_TRUE(waitFor([&] { return zoneCards(a, "GRAVEYARD") == QStringList{QString::number(number)}; }))
        << dumpLine(a, QStringLiteral("zone 1 GRAVEYARD")).toStdString();
    b.close(bob);
    a.close(alice);
}

// Cards in play between two programs on the test cards: a card B puts into play shows on A where B shows it; B's
// middle click targets it (a white action border on A) and B's double click taps it (tapped on A,
// the same top-left).
TEST_F(ProgramTest, CardsInPlayShowOnBothMachines)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_GT(seatOnTestCards(a, alice, b, bob), 0);
    const QString title = QStringLiteral("SELECT CardTitle FROM tblCards WHERE CardID = 1001");
    EXPECT_FALSE(a.query(title).isEmpty());
    EXPECT_EQ(a.query(title), b.query(title));
    const auto card = [](const User& u) {
        for (const QJsonValue& v : tableState(u).value("cards").toArray())
            if (v.toObject().value("number").toInt() == 5)
                return v.toObject();
        return QJsonObject();
    };
    b.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=1001;I=5;P=1;TAP=0;CNT=;TXT=;TOK=0")});
    b.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=5;X=6000;Y=3000;S=0")});
    ASSERT_TRUE(waitFor([&] { return !card(a).isEmpty(); })) << a.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    const QJsonArray placed = card(a).value("rect").toArray();
    EXPECT_EQ(placed, card(b).value("rect").toArray());
    // The message names the card's centre in virtual units: 400, 200 pixels on this screen.
    EXPECT_NEAR(placed.at(0).toInt() + placed.at(2).toInt() / 2.0, 400, 1.5);
    EXPECT_NEAR(placed.at(1).toInt() + placed.at(3).toInt() / 2.0, 200, 1.5);

    b.ctl({QStringLiteral("ui"), QStringLiteral("table/card:5"), QStringLiteral("mclick")});
    EXPECT_TRUE(waitFor([&] { return card(a).value("action").toString() == QLatin1String("#ffffff"); }))
        << QJsonDocument(card(a)).toJson().constData();
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/card:5"), QStringLiteral("dblclick")});
    EXPECT_TRUE(waitFor([&] { return card(a).value("tapped").toBool(); })) << QJsonDocument(card(a)).toJson().constData();
    const QJsonArray tapped = card(a).value("rect").toArray();
    EXPECT_EQ(tapped.at(0), placed.at(0));
    EXPECT_EQ(tapped.at(1), placed.at(1));
    EXPECT_EQ(tapped.at(2), placed.at(3));
    b.close(bob);
    a.close(alice);
}

// The card menu between two programs: B opens the menu on its card 5 through the socket, sets its
// counter with a scripted answer, clones it and buries it; A's dump follows each step.
TEST_F(ProgramTest, CardMenuActionsReachTheOtherProgram)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_GT(seatOnTestCards(a, alice, b, bob), 0);
    const auto dumpLine = [](const User& u, const QString& prefix) {
        for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray())
            if (v.toString().startsWith(prefix))
                return v.toString();
        return QString();
    };
    const auto cardRect = [](const User& u, int number) {
        for (const QJsonValue& v : tableState(u).value("cards").toArray())
            if (v.toObject().value("number").toInt() == number)
                return v.toObject().value("rect").toArray();
        return QJsonArray();
    };
    b.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=1001;I=5;P=1;TAP=0;CNT=;TXT=;TOK=0")});
    b.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=5;X=6000;Y=3000;S=0")});
    ASSERT_TRUE(waitFor([&] { return !cardRect(a, 5).isEmpty(); }));

    // B's own card: the full set of entries.
    const QJsonObject menu = reply(b, {QStringLiteral("menu"), QStringLiteral("card"), QStringLiteral("5")});
    ASSERT_TRUE(menu.value("ok").toBool()) << QJsonDocument(menu).toJson().constData();
    QStringList shown;
    for (const QJsonValue& v : menu.value("items").toArray())
        if (v.toObject().value("visible").toBool())
            shown.append(v.toObject().value("name").toString());
    for (const char* name : {"mnuCardTap", "mnuCardAttack", "mnuCardBlock", "mnuCardSetCounter", "mnuCardSetText",
                             "mnuCardUnsummon", "mnuCardBury", "mnuCardRemove", "mnuCardGiveControlTo", "mnuCardClone",
                             "mnuCardInfo"})
        EXPECT_TRUE(shown.contains(QLatin1String(name))) << name << " in " << shown.join(u' ').toStdString();

    b.ctl({QStringLiteral("answer"), QStringLiteral("2;x")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuCardSetCounter"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] { return dumpLine(a, QStringLiteral("card 5 ")).contains(QStringLiteral("counter=\"2;x\"")); }))
        << dumpLine(a, QStringLiteral("card 5 ")).toStdString();

    // The clone: a token of seat 1 with the text "-Clone- ", touching card 5 on its right.
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuCardClone"), QStringLiteral("trigger")});
    QString clone;
    EXPECT_TRUE(waitFor([&] {
        for (const QJsonValue& v : reply(a, {QStringLiteral("dump")}).value("lines").toArray())
            if (v.toString().startsWith(QStringLiteral("card ")) && v.toString().contains(QStringLiteral("text=\"-Clone- \"")))
                clone = v.toString();
        return !clone.isEmpty();
    }));
    EXPECT_TRUE(clone.contains(QStringLiteral(" id=1001 owner=1 controller=1 token=1 "))) << clone.toStdString();
    EXPECT_TRUE(clone.contains(QStringLiteral("counter=\"2;x\""))) << clone.toStdString();
    const int cloneNumber = clone.section(u' ', 1, 1).toInt();
    const QJsonArray original = cardRect(a, 5);
    const QJsonArray copy = cardRect(a, cloneNumber);
    ASSERT_EQ(copy.size(), 4);
    EXPECT_NEAR(copy.at(0).toInt(), original.at(0).toInt() + original.at(2).toInt(), 1);
    EXPECT_NEAR(copy.at(1).toInt(), original.at(1).toInt(), 1);

    // Bury: card 5 goes to its owner's graveyard.
    reply(b, {QStringLiteral("menu"), QStringLiteral("card"), QStringLiteral("5")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuCardBury"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] { return dumpLine(a, QStringLiteral("zone 1 GRAVEYARD ")).contains(QStringLiteral("cards=[5]")); }))
        << dumpLine(a, QStringLiteral("zone 1 GRAVEYARD ")).toStdString();
    b.close(bob);
    a.close(alice);
}

// Pile and hand events between two programs: B's double click on its library pile draws the top
// card into seat 1's hand on A; a click on the hand row shows that card in B's big card view.
TEST_F(ProgramTest, LibraryDoubleClickDrawsOnBothMachines)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_GT(seatOnTestCards(a, alice, b, bob), 0);
    const auto zoneLine = dumpLine;
    for (int n = 101; n <= 102; ++n)
        intoLibrary(b, 1, n, 1000 + n - 100);
    ASSERT_TRUE(waitFor([&] { return zoneLine(a, QStringLiteral("zone 1 LIBRARY ")).contains(QStringLiteral("cards=[102,101]")); }))
        << zoneLine(a, QStringLiteral("zone 1 LIBRARY ")).toStdString();
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/imgLibrary:1"), QStringLiteral("dblclick")});
    EXPECT_TRUE(waitFor([&] { return zoneLine(a, QStringLiteral("zone 1 HAND ")).contains(QStringLiteral("cards=[102]")); }))
        << zoneLine(a, QStringLiteral("zone 1 HAND ")).toStdString();
    // Seat 0's library is not B's to draw from.
    a.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=1003;I=201;P=0")});
    a.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=201;X=100;Y=100")});
    a.ctl({QStringLiteral("exec"), QStringLiteral("=M;SP=0;F=PLAY;T=LIBRARY;P=0;S=201")});
    ASSERT_TRUE(waitFor([&] { return zoneLine(b, QStringLiteral("zone 0 LIBRARY ")).contains(QStringLiteral("cards=[201]")); }));
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/imgLibrary:0"), QStringLiteral("dblclick")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/lstHand:1"), QStringLiteral("click"), QStringLiteral("0")});
    EXPECT_TRUE(waitFor([&] {
        return reply(b, {QStringLiteral("view"), QStringLiteral("table")}).value("window").toObject().value("state").toObject()
                   .value("bigCard").toString() == QLatin1String("id:1002");
    })) << b.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    EXPECT_TRUE(zoneLine(a, QStringLiteral("zone 0 LIBRARY ")).contains(QStringLiteral("cards=[201]")));
    EXPECT_TRUE(zoneLine(a, QStringLiteral("zone 0 HAND ")).contains(QStringLiteral("cards=[]")));
    b.close(bob);
    a.close(alice);
}

// The player menu's reset between two programs: B changes who sees and controls its zones, then
// resets its seat through the menu (the question answered ahead); A's dump shows seat 1's zones
// with the default codes again and B's life at 20.
TEST_F(ProgramTest, PlayerMenuResetRestoresTheDefaultZoneCodes)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_GT(hostAndJoin(a, alice, b, bob), 0);
    const auto zoneLine = [](const User& u, const char* zone) {
        for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray())
            if (v.toString().startsWith(QStringLiteral("zone 1 ") + QLatin1String(zone) + QLatin1Char(' ')))
                return v.toString().section(QStringLiteral(" visible="), 1).section(QStringLiteral(" cards="), 0, 0);
        return QString();
    };
    b.ctl({QStringLiteral("exec"), QStringLiteral("=VISIBLE;P=1;T=LIBRARY;F=-1")});
    b.ctl({QStringLiteral("exec"), QStringLiteral("=SETCONTROL;I=1;D=GRAVEYARD;C=0")});
    b.ctl({QStringLiteral("exec"), QStringLiteral("=SETLIFE;I=1;VALUE=7")});
    ASSERT_TRUE(waitFor([&] { return zoneLine(a, "LIBRARY").startsWith(QStringLiteral("-1 ")); }));

    b.ctl({QStringLiteral("answer"), QStringLiteral("OK")});
    const QJsonObject menu = reply(b, {QStringLiteral("menu"), QStringLiteral("player"), QStringLiteral("1")});
    EXPECT_TRUE(menu.value("shown").toBool());
    EXPECT_EQ(menu.value("tag").toString(), "1");
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuPlayerReset"), QStringLiteral("trigger")});
    // Visibility, reveal and control per zone: the defaults with 0 read as the seat.
    struct Codes {
        const char* zone;
        const char* codes;
    };
    for (const Codes& c : {Codes{"GRAVEYARD", "-1 reveal=-1 control=1"}, Codes{"LIBRARY", "-2 reveal=1 control=1"},
                           Codes{"HAND", "1 reveal=1 control=1"}, Codes{"TEMPSTACK", "1 reveal=1 control=1"},
                           Codes{"REMOVED", "-1 reveal=-1 control=1"}, Codes{"SIDEBOARD", "-2 reveal=1 control=1"}})
        EXPECT_TRUE(waitFor([&] { return zoneLine(a, c.zone).startsWith(QLatin1String(c.codes)); }))
            << c.zone << ": " << zoneLine(a, c.zone).toStdString();
    EXPECT_TRUE(waitFor([&] {
        return reply(a, {QStringLiteral("view"), QStringLiteral("table/lblLife:1")}).value("window").toObject().value("text").toString()
            == QLatin1String("20");
    }));
    b.close(bob);
    a.close(alice);
}

// The zone viewer between two programs: B looks at the top three cards of its library (A logs the
// viewing), draws the selected card with the viewer's button, closes the viewer (A logs the end of
// the viewing); a full view closed the same way is followed on A by B's shuffle.
TEST_F(ProgramTest, ZoneViewerBetweenTwoPrograms)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    b.platform = qEnvironmentVariable("TAVIK_SHOT_PLATFORM", QStringLiteral("offscreen"));
    ASSERT_GT(seatOnTestCards(a, alice, b, bob), 0);
    const auto zoneLine = dumpLine;
    for (int n = 101; n <= 110; ++n)
        intoLibrary(b, 1, n, 1001 + n % 2);
    ASSERT_TRUE(waitFor([&] { return zoneLine(a, QStringLiteral("zone 1 LIBRARY ")).count(QLatin1Char(',')) == 9; }))
        << zoneLine(a, QStringLiteral("zone 1 LIBRARY ")).toStdString();
    const auto viewer = [](const User& u) { return tableState(u).value("viewer").toObject(); };
    const auto log = [](const User& u) { return u.file(QStringLiteral("Logs/Tavik.log")); };

    // The top three of B's library.
    b.ctl({QStringLiteral("answer"), QStringLiteral("3")});
    EXPECT_TRUE(reply(b, {QStringLiteral("menu"), QStringLiteral("deck"), QStringLiteral("1"), QStringLiteral("LIBRARY")})
                    .value("shown")
                    .toBool());
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuDeckShow"), QStringLiteral("trigger")});
    ASSERT_TRUE(waitFor([&] { return viewer(b).value("rows").toArray().size() == 3; })) << b.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    EXPECT_TRUE(viewer(b).value("caption").toString().endsWith(QStringLiteral(" (top 3)")));
    EXPECT_EQ(viewer(b).value("deckCount").toInt(), 3);
    EXPECT_EQ(viewer(b).value("selected").toInt(), 0);
    EXPECT_TRUE(viewer(b).value("buttons").toArray().contains(QStringLiteral("cmdDraw")));
    EXPECT_TRUE(waitFor([&] { return log(a).contains(QStringLiteral("top 3 cards")); })) << log(a).right(600).toStdString();
    // The find box selects the first title that begins with the typed text.
    b.ctl({QStringLiteral("ui"), QStringLiteral("dlgLibrary/txtCardFind"), QStringLiteral("type"), QStringLiteral("em")});
    EXPECT_TRUE(waitFor([&] { return viewer(b).value("selected").toInt() == 1; })) << b.ctl({QStringLiteral("view"), QStringLiteral("table")}).constData();
    EXPECT_EQ(viewer(b).value("find").toString(), QStringLiteral("em"));
    // With TAVIK_SHOTS (and B on Xvfb through TAVIK_SHOT_PLATFORM=xcb): B's screen with the viewer.
    if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        b.ctl({QStringLiteral("grab"), QStringLiteral("screen"), QDir(shots).filePath(QStringLiteral("zone-viewer.png"))});
    }
    b.ctl({QStringLiteral("ui"), QStringLiteral("dlgLibrary/lstLibrary"), QStringLiteral("click"), QStringLiteral("0")});
    EXPECT_TRUE(waitFor([&] { return viewer(b).value("selected").toInt() == 0; }));

    // Drawing through the viewer: the card is in seat 1's hand on A; the viewer keeps two rows.
    b.ctl({QStringLiteral("ui"), QStringLiteral("dlgLibrary/cmdDraw"), QStringLiteral("click")});
    EXPECT_TRUE(waitFor([&] { return zoneLine(a, QStringLiteral("zone 1 HAND ")).contains(QStringLiteral("cards=[110]")); }))
        << zoneLine(a, QStringLiteral("zone 1 HAND ")).toStdString();
    EXPECT_TRUE(waitFor([&] { return viewer(b).value("rows").toArray().size() == 2; }));

    // Closing: the end of the viewing on A; a partial view is not shuffled.
    const qsizetype before = log(a).size();
    b.ctl({QStringLiteral("ui"), QStringLiteral("dlgLibrary/cmdCancelButton"), QStringLiteral("click")});
    EXPECT_TRUE(waitFor([&] { return log(a).mid(before).contains(QStringLiteral("top 3 cards")); })) << log(a).right(600).toStdString();
    EXPECT_FALSE(viewer(b).value("open").toBool());
    EXPECT_FALSE(log(a).mid(before).contains(QStringLiteral("shuffle"), Qt::CaseInsensitive));

    // A full view of the nine left, closed the same way: B's library is shuffled, A logs it.
    b.ctl({QStringLiteral("answer"), QStringLiteral("9")});
    reply(b, {QStringLiteral("menu"), QStringLiteral("deck"), QStringLiteral("1"), QStringLiteral("LIBRARY")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuDeckShow"), QStringLiteral("trigger")});
    ASSERT_TRUE(waitFor([&] { return viewer(b).value("rows").toArray().size() == 9; }));
    EXPECT_EQ(viewer(b).value("deckCount").toInt(), -1);
    const qsizetype full = log(a).size();
    b.ctl({QStringLiteral("ui"), QStringLiteral("dlgLibrary/cmdCancelButton"), QStringLiteral("click")});
    EXPECT_TRUE(waitFor([&] { return log(a).mid(full).contains(QStringLiteral("Bob shuffles")); })) << log(a).right(600).toStdString();
    EXPECT_TRUE(waitFor([&] { return sharedDump(a) == sharedDump(b); }));
    b.close(bob);
    a.close(alice);
}

// The player controls between two programs: B's dice roll shows in A's log; B's tokens, made
// from the installed token list through the table's right-click menu, lie on A 400 units apart.
TEST_F(ProgramTest, DiceAndTokensBetweenTwoPrograms)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    const int port = hostAndJoin(a, alice, b, bob);
    ASSERT_GT(port, 0);

    b.ctl({QStringLiteral("ui"), QStringLiteral("table/cmdDiceRoll"), QStringLiteral("click")});
    const QRegularExpression rolled(QStringLiteral("Bob rolled\\s*#?([1-6])\\b"));
    EXPECT_TRUE(waitFor([&] { return rolled.match(a.file(QStringLiteral("Logs/Tavik.log"))).hasMatch(); }))
        << a.file(QStringLiteral("Logs/Tavik.log")).right(600).toStdString();

    b.ctl({QStringLiteral("answer"), QStringLiteral("3")});
    b.ctl({QStringLiteral("answer"), QStringLiteral("2/2 green wolf")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/imgBackground"), QStringLiteral("rclick"), QStringLiteral("500,400")});
    const QByteArray item = b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuFormTokenCardGreen:0"), QStringLiteral("trigger")});
    const auto tokens = [&a] {
        QList<int> lefts;
        for (const QJsonValue& v : reply(a, {QStringLiteral("dump")}).value("lines").toArray()) {
            const QString line = v.toString();
            if (line.startsWith(QStringLiteral("card ")) && line.contains(QStringLiteral(" owner=1 "))
                && line.contains(QStringLiteral(" token=1 ")) && line.contains(QStringLiteral("text=\"2/2 green wolf\"")))
                lefts.append(line.section(QStringLiteral(" left="), 1).section(u' ', 0, 0).toInt());
        }
        std::sort(lefts.begin(), lefts.end());
        return lefts;
    };
    ASSERT_TRUE(waitFor([&] { return tokens().size() == 3; }))
        << item.constData() << "\n" << b.file(QStringLiteral("Logs/Tavik.log")).right(800).toStdString();
    const QList<int> lefts = tokens();
    EXPECT_EQ(lefts[1] - lefts[0], 400);
    EXPECT_EQ(lefts[2] - lefts[1], 400);
    EXPECT_TRUE(waitFor([&] { return a.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("creates 3 tokens")); }));

    b.close(bob);
    a.close(alice);
}

// Decks between two programs on the starter database: B loads its forty-card deck with five in the
// sideboard through loaddeck; both logs hold B's legality report and A's dump shows the cards in
// seat 1. B saves the seat from the player menu as "Kept" (45 rows); saving again as "kept" is
// refused and adds no deck.
TEST_F(ProgramTest, DeckLoadAndSaveBetweenTwoPrograms)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_GT(hostAndJoin(a, alice, b, bob), 0);
    const QString deckId = b.query(QStringLiteral("SELECT DeckID FROM tblDecks WHERE DeckTitle = 'Ember and Thorn'"));
    ASSERT_FALSE(deckId.isEmpty());
    int status = -1;
    const QByteArray loaded = b.ctl({QStringLiteral("loaddeck"), deckId}, &status);
    ASSERT_EQ(status, 0) << loaded.constData();
    const auto zoneCount = [](const User& u, const char* zone) {
        for (const QJsonValue& v : reply(u, {QStringLiteral("dump")}).value("lines").toArray()) {
            const QString line = v.toString();
            if (line.startsWith(QStringLiteral("zone 1 ") + QLatin1String(zone) + QLatin1Char(' '))) {
                const QString cards = line.section(QStringLiteral("cards=["), 1).section(u']', 0, 0);
                return cards.isEmpty() ? 0 : int(cards.count(u',')) + 1;
            }
        }
        return -1;
    };
    EXPECT_TRUE(waitFor([&] { return zoneCount(a, "LIBRARY") == 40 && zoneCount(a, "SIDEBOARD") == 5; }))
        << zoneCount(a, "LIBRARY") << " " << zoneCount(a, "SIDEBOARD");
    for (const User* u : {&a, &b}) {
        EXPECT_TRUE(waitFor([&] {
            const QString log = u->file(QStringLiteral("Logs/Tavik.log"));
            const QString report = log.section(QStringLiteral("Bob's Legality:"), 1);
            int formats = 0;
            for (const char* format : {"Classic: ", "Standard: ", "Legacy: ", "Extended: ", "Block: "})
                formats += report.contains(QLatin1String(format)) ? 1 : 0;
            return formats == 5;
        })) << u->file(QStringLiteral("Logs/Tavik.log")).right(2000).toStdString();
    }

    const QString kept = QStringLiteral("SELECT COUNT(*) FROM trelDecks_Cards c JOIN tblDecks d ON d.DeckID = c.DeckID "
                                        "WHERE d.DeckTitle = 'Kept'");
    b.ctl({QStringLiteral("answer"), QStringLiteral("Kept")});
    reply(b, {QStringLiteral("menu"), QStringLiteral("player"), QStringLiteral("1")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuPlayerSaveDeck"), QStringLiteral("trigger")});
    EXPECT_TRUE(waitFor([&] { return b.query(kept) == QLatin1String("45"); })) << b.query(kept).toStdString();
    const QString decks = b.query(QStringLiteral("SELECT COUNT(*) FROM tblDecks"));
    b.ctl({QStringLiteral("answer"), QStringLiteral("kept")});
    reply(b, {QStringLiteral("menu"), QStringLiteral("player"), QStringLiteral("1")});
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuPlayerSaveDeck"), QStringLiteral("trigger")});
    // The trigger runs after its reply; the next request finds the save done.
    b.ctl({QStringLiteral("ping")});
    QThread::msleep(300);
    EXPECT_EQ(b.query(QStringLiteral("SELECT COUNT(*) FROM tblDecks")), decks);
    EXPECT_EQ(b.query(kept), QStringLiteral("45"));
    // The saved and refused boxes are still up in front: the table window is closed by name.
    EXPECT_TRUE(reply(b, {QStringLiteral("close"), QStringLiteral("table")}).value("ok").toBool());
    EXPECT_TRUE(bob.waitForFinished(20000));
    a.close(alice);
}

// The keyboard between two programs: B hovers its card 5 and F3 makes it attack and tap on A,
// Ctrl+D draws into seat 1's hand, and "+" typed into the chat input is chat, not a life change.
TEST_F(ProgramTest, ShortcutsReachTheOtherProgram)
{
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    ASSERT_GT(seatOnTestCards(a, alice, b, bob), 0);
    const auto line = dumpLine;
    b.ctl({QStringLiteral("exec"), QStringLiteral("=C;ID=1001;I=5;P=1;TAP=0;CNT=;TXT=;TOK=0")});
    b.ctl({QStringLiteral("exec"), QStringLiteral("=PLAY;I=5;X=6000;Y=3000;S=0")});
    intoLibrary(b, 1, 101, 1001);
    intoLibrary(b, 1, 102, 1002);
    ASSERT_TRUE(waitFor([&] { return line(a, QStringLiteral("zone 1 LIBRARY ")).contains(QStringLiteral("cards=[102,101]")); }));
    ASSERT_TRUE(waitFor([&] { return line(a, QStringLiteral("card 5 ")).contains(QStringLiteral("tapped=0")); }));

    b.ctl({QStringLiteral("ui"), QStringLiteral("table/card:5"), QStringLiteral("hover")});
    b.ctl({QStringLiteral("key"), QStringLiteral("F3")});
    EXPECT_TRUE(waitFor([&] {
        const QString card = line(a, QStringLiteral("card 5 "));
        return card.contains(QStringLiteral("tapped=1")) && card.contains(QStringLiteral("state=1 "));
    })) << line(a, QStringLiteral("card 5 ")).toStdString();

    b.ctl({QStringLiteral("key"), QStringLiteral("ctrl+d")});
    EXPECT_TRUE(waitFor([&] { return line(a, QStringLiteral("zone 1 HAND ")).contains(QStringLiteral("cards=[102]")); }))
        << line(a, QStringLiteral("zone 1 HAND ")).toStdString();

    const QString lifeBefore = line(a, QStringLiteral("player 1 ")).section(QStringLiteral(" life="), 1).section(u' ', 0, 0);
    ASSERT_FALSE(lifeBefore.isEmpty());
    // Typed into the chat input (which then has the focus, so the key goes there too).
    b.ctl({QStringLiteral("ui"), QStringLiteral("table/txtChat1"), QStringLiteral("type"), QStringLiteral("+")});
    b.ctl({QStringLiteral("key"), QStringLiteral("plus")});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(line(a, QStringLiteral("player 1 ")).section(QStringLiteral(" life="), 1).section(u' ', 0, 0), lifeBefore);
    EXPECT_FALSE(reply(b, {QStringLiteral("view"), QStringLiteral("table")}).value("window").toObject().value("state")
                     .toObject().value("gameMenu").toArray().isEmpty());
    b.close(bob);
    a.close(alice);
}

// B's closing as DisconnectSetting says: 3 gives the seat up (a spectator seat first, then seat
// 1 unloaded on A), 5 keeps it on A marked disconnected, and with A frozen B still ends in time.
namespace {

void storeDisconnectSetting(const User& u, int setting)
{
    QDir().mkpath(u.dir.filePath(QStringLiteral("cfg/Velmar")));
    QFile ini(u.dir.filePath(QStringLiteral("cfg/Velmar/registry.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Software\\Velmar\\Tavik\\Settings]\nDisconnectSetting=" + QByteArray::number(setting) + "\n");
}

// B closes through the socket; the milliseconds until it ended, -1 when it did not within limitMs.
qint64 closeAndTime(const User& b, QProcess& bob, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    const QByteArray reply = b.ctl({QStringLiteral("close")}, &status);
    EXPECT_EQ(status, 0) << reply.constData();
    return bob.waitForFinished(limitMs) ? clock.elapsed() : -1;
}

// A hosting and B seated at it, B with the given DisconnectSetting.
struct SeatedPair {
    explicit SeatedPair(int disconnectSetting)
    {
        storeDisconnectSetting(b, disconnectSetting);
        port = hostAndJoin(a, alice, b, bob);
    }
    User a;
    User b;
    QProcess alice;
    QProcess bob;
    int port = 0;
};

QString nameLabel(const User& u, int seat)
{
    return reply(u, {QStringLiteral("view"), QStringLiteral("table/lblPlayerName:%1").arg(seat)})
        .value("window").toObject().value("text").toString();
}

} // namespace

TEST_F(ProgramTest, ClosingGivesTheSeatUpOrKeepsItAsTheSettingSays)
{
    {
        SeatedPair t(3);
        ASSERT_GT(t.port, 0);
        const qint64 took = closeAndTime(t.b, t.bob, 15000);
        EXPECT_GE(took, 0) << "B did not end within 15 s";
        EXPECT_TRUE(t.b.file(QStringLiteral("Logs/Tavik.log")).contains(QStringLiteral("Program Closes: ")));
        EXPECT_TRUE(waitFor([&] { return seatOf(tableState(t.a), 1).isEmpty(); }, 10000));
        const QString hostLog = t.a.file(QStringLiteral("Logs/Tavik.log"));
        // Bob sits down as a spectator before his player seat is unloaded.
        const qsizetype watches = hostLog.indexOf(QStringLiteral("Bob watches as a spectator."));
        const qsizetype left = hostLog.indexOf(QStringLiteral("Bob left the table."));
        EXPECT_GE(watches, 0) << hostLog.toStdString();
        EXPECT_GT(left, watches) << hostLog.toStdString();
        t.a.close(t.alice);
    }
    {
        SeatedPair t(5);
        ASSERT_GT(t.port, 0);
        EXPECT_GE(closeAndTime(t.b, t.bob, 15000), 0) << "B did not end within 15 s";
        EXPECT_TRUE(waitFor([&] { return nameLabel(t.a, 1) == QLatin1String("Bob (disconnected)"); }, 10000))
            << nameLabel(t.a, 1).toStdString();
        t.a.close(t.alice);
    }
    {
        // A frozen host keeps the connection open and answers nothing: both waits run out.
        SeatedPair t(3);
        ASSERT_GT(t.port, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(t.alice.processId()), SIGSTOP), 0);
        const qint64 took = closeAndTime(t.b, t.bob, 25000);
        ::kill(static_cast<pid_t>(t.alice.processId()), SIGCONT);
        EXPECT_GE(took, 0) << "B did not end within 25 s";
        t.a.close(t.alice);
    }
}

// A new resolution in the options dialog with Yes to the restart question: the program closes
// and a new one starts in the same data folder with the kept command line.
TEST_F(ProgramTest, ARestartStartsTheProgramAgainWithTheKeptCommandLine)
{
    User u;
    u.setAnswers({QStringLiteral("1")});
    const QStringList args{QStringLiteral("-NAME"), QStringLiteral("Carol"), QStringLiteral("-X"), QStringLiteral("1024"),
                           QStringLiteral("-Y"), QStringLiteral("768"), QStringLiteral("-RES"), QStringLiteral("1024")};
    QProcess first;
    u.start(first, args);
    const qint64 firstPid = reply(u, {QStringLiteral("ping")}).value("pid").toInteger();
    ASSERT_GT(firstPid, 0);

    u.ctl({QStringLiteral("ui"), QStringLiteral("table/mnuOptions"), QStringLiteral("trigger")});
    ASSERT_TRUE(waitFor([&] { return reply(u, {QStringLiteral("view"), QStringLiteral("frmOptions")}).value("ok").toBool(); }, 10000));
    u.ctl({QStringLiteral("ui"), QStringLiteral("frmOptions/cmbVRes"), QStringLiteral("select"), QStringLiteral("2")});
    u.ctl({QStringLiteral("answer"), QStringLiteral("yes")});
    u.ctl({QStringLiteral("ui"), QStringLiteral("frmOptions/cmdSave"), QStringLiteral("click")});
    ASSERT_TRUE(first.waitForFinished(20000));

    qint64 secondPid = 0;
    EXPECT_TRUE(waitFor([&] {
        secondPid = reply(u, {QStringLiteral("ping")}).value("pid").toInteger();
        return secondPid > 0 && secondPid != firstPid;
    }, 30000));
    const QJsonObject state = reply(u, {QStringLiteral("state")});
    EXPECT_EQ(state.value("KeptCommandLine").toString(), args.join(u' ')) << QJsonDocument(state).toJson().constData();
    int status = 0;
    u.ctl({QStringLiteral("close")}, &status);
    EXPECT_TRUE(waitFor([&] { return reply(u, {QStringLiteral("ping")}).value("pid").toInteger() == 0; }, 20000));
    // Never leave the restarted program behind.
    if (secondPid > 0 && reply(u, {QStringLiteral("ping")}).value("pid").toInteger() == secondPid)
        ::kill(static_cast<pid_t>(secondPid), SIGKILL);
}
