#include "directory/DirectoryCore.h"
#include "directory/dcc/DccTransfer.h"

#include "chat/ChatContext.h"
#include "chat/tests/test_irc_support.h"

#include <QTemporaryDir>

using namespace tavik::chat;
using namespace tavik::chat::testing;
using namespace tavik::directory;

namespace {

// Own nick ann in #c with bob; DCC messages reach the file transfers of the directory.
struct FilesRig {
    CoreRig rig;
    DirectoryState state;
    std::unique_ptr<DirectoryCore> directory;
    QStringList sent;
    QList<DccFiles::Accepted> opened;

    FilesRig()
    {
        rig.ctx.CurrentNicks = {QStringLiteral("ann")};
        rig.sendTo([this](int, const QString& line) { sent << line; });
        state.createSharedTables();
        directory = std::make_unique<DirectoryCore>(*rig.core, state);
        files().setOpenReceive([this](const DccFiles::Accepted& a) { opened << a; });
        rig.core->ChatExecute(0, ":ann!a@h JOIN :#c\r\n:srv 353 ann = #c :ann bob\r\n:srv 366 ann #c :End\r\n");
        sent.clear();
    }
    DccFiles& files() { return directory->files(); }
    void from(const char* nick, const QString& ctcp)
    {
        rig.core->ChatExecute(0, QStringLiteral(":%1!x@h PRIVMSG ann :\x01%2\x01\r\n").arg(QString::fromLatin1(nick), ctcp).toUtf8());
    }
    QStringList asks() const
    {
        QStringList out;
        for (const QString& e : rig.events)
            if (e.startsWith(u"ask|"))
                out << e;
        return out;
    }
};

} // namespace

TEST(DccFiles, OffersAreAskedAboutAndOpenedOnYes)
{
    FilesRig f;
    f.from("bob", QStringLiteral("DCC SEND \"sp ace.bin\" 2130706433 5000 1500"));
    ASSERT_EQ(f.asks(), QStringList{QStringLiteral("ask|1|DCC File Send|User: bob Is sending you a file, Accept this file?")});
    EXPECT_TRUE(f.opened.isEmpty()); // the question does not wait
    ASSERT_TRUE(f.rig.sink.answer(1, QStringLiteral("yes")));
    ASSERT_EQ(f.opened.size(), 1);
    EXPECT_EQ(f.opened[0].nick, QStringLiteral("bob"));
    EXPECT_EQ(f.opened[0].offer.name, QStringLiteral("sp ace.bin"));
    EXPECT_EQ(f.opened[0].offer.address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(f.opened[0].offer.port, 5000);
    EXPECT_EQ(f.opened[0].offer.size, 1500u);

    // Unusable names and passive offers are not asked about.
    for (const char* text : {"DCC SEND .. 2130706433 5000 5", "DCC SEND a/. 2130706433 5000 5",
                             "DCC SEND a.bin 2130706433 0 5"})
        f.from("bob", QString::fromLatin1(text));
    EXPECT_EQ(f.asks().size(), 1);

    // A Yes after the partner left opens nothing.
    f.from("bob", QStringLiteral("DCC SEND b.bin 2130706433 5000 5"));
    f.rig.core->ChatExecute(0, ":bob!x@h PART #c\r\n");
    ASSERT_TRUE(f.rig.sink.answer(2, QStringLiteral("yes")));
    EXPECT_EQ(f.opened.size(), 1);
}

TEST(DccFiles, ResumeAndAcceptMatchTheirTransfer)
{
    FilesRig f;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("my file.bin"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(5000, 'a'));
    }
    DccTransfer send(DccTransfer::Mode::Send);
    send.nick = QStringLiteral("bob");
    send.name = QStringLiteral("my file.bin");
    ASSERT_TRUE(send.openSource(file));
    const auto port = send.listen(0, 0, true);
    ASSERT_TRUE(port);
    f.files().add(&send);
    const QString p = QString::number(*port);

    f.from("bob", QStringLiteral("DCC RESUME my_file.bin %1 5001").arg(p)); // past the size
    f.from("bob", QStringLiteral("DCC RESUME my_file.bin %1 10").arg(*port + 1)); // another port
    f.from("vic", QStringLiteral("DCC RESUME my_file.bin %1 10").arg(p)); // another nick
    EXPECT_TRUE(f.sent.isEmpty());
    EXPECT_EQ(send.startByte(), 0u);
    f.from("bob", QStringLiteral("DCC RESUME \"my_file.bin\" %1 1000").arg(p));
    EXPECT_EQ(f.sent, QStringList{QStringLiteral("PRIVMSG bob :\x01" "DCC ACCEPT my_file.bin %1 1000\x01").arg(p)});
    EXPECT_EQ(send.startByte(), 1000u);

    DccTransfer get(DccTransfer::Mode::Receive);
    get.nick = QStringLiteral("bob");
    get.name = QStringLiteral("g.bin");
    {
        QFile held(dir.filePath(QStringLiteral("g.bin")));
        ASSERT_TRUE(held.open(QIODevice::WriteOnly));
        held.write(QByteArray(1000, 'b'));
    }
    ASSERT_TRUE(get.openTarget(dir.path(), get.name, true));
    get.setOffer(QStringLiteral("127.0.0.1"), 4000, 5000);
    f.files().add(&get);
    f.sent.clear();
    f.files().sendResume(get);
    EXPECT_EQ(f.sent, QStringList{QStringLiteral("PRIVMSG bob :\x01" "DCC RESUME g.bin 4000 1000\x01")});
    f.from("bob", QStringLiteral("DCC ACCEPT g.bin 4000 999"));
    EXPECT_EQ(get.phase(), DccTransfer::Phase::AwaitingAccept);
    f.from("bob", QStringLiteral("DCC ACCEPT g.bin 4000 1000"));
    EXPECT_EQ(get.phase(), DccTransfer::Phase::Connecting);
}
