/*
 * Checks how a load turns stored text into typed settings, and how the setters write values back.
 * A test puts text straight into the settings store, loads, and looks at the fields; where
 * persistence matters it loads a second context over the same store. The fixture's context lives
 * from load to load, so a field still holds its previous value when the next load starts, and some
 * tests depend on that. Work outside the settings is replaced by hooks whose lambdas record their
 * calls.
 */
#include "chat/ChatContext.h"
#include "chat/settings/LoadChatSettings.h"
#include "chat/tests/test_chatsettings_env.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::chat;
using namespace tavik::chat::testing;
using foundation::kChatSettingsKey;
using foundation::kTavikSettingsKey;

namespace {

struct ChatSettingsTest : ::testing::Test {
    ChatEnv env;
    ChatContext context{env.data, env.reg, env.prompts};
    // The order of these members matters: the context is built from env, and s refers into the
    // context.
    ChatSettings& s = context.settings;

    void load(const ChatLoadHooks& hooks = {}) { LoadChatSettings(context, QString(), hooks); }

    // True when any file under the configuration folder holds the text in clear.
    bool configHolds(const QString& text) const
    {
        // Subfolders are searched because the store and the key file lie in a folder below config.
        // The text is compared as UTF-8 bytes, so it is found wherever it stands unencoded.
        QDirIterator it(env.config, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (fileBytes(it.next()).contains(text.toUtf8()))
                return true;
        return false;
    }
};

} // namespace

TEST_F(ChatSettingsTest, EmptyRegistryGivesTheDefaults)
{
    load();
    EXPECT_TRUE(s.AllowBalloon);
    EXPECT_TRUE(s.AllowBalloonSound);
    EXPECT_FALSE(s.UpdateDB);
    EXPECT_TRUE(s.WriteLog);
    EXPECT_TRUE(s.UseAdvancedLog);
    EXPECT_FALSE(s.MinimizeToTray);
    EXPECT_TRUE(s.RegisterNicks);
    EXPECT_TRUE(s.QueryServers);
    EXPECT_FALSE(s.ListViewIcon);
    EXPECT_EQ(s.NoticeInterval, 15);
    EXPECT_TRUE(s.NoticeEnabled);
    EXPECT_EQ(s.CustomMessage, QStringLiteral("Public Servers!"));
    EXPECT_EQ(s.ThemePath, env.home + QStringLiteral("\\Themes\\Default.TavikCTheme"));
    EXPECT_EQ(s.BanMask, 0);
    EXPECT_FALSE(s.AutoReconnect);
    EXPECT_FALSE(s.EnableXDCC);
    EXPECT_EQ(s.DCCPortRange, QStringLiteral("1024-1100"));
    // Both ports are derived from the range text above, split at its dash.
    EXPECT_EQ(s.DCCFirstPort, 1024);
    EXPECT_EQ(s.DCCLastPort, 1100);
    EXPECT_EQ(s.MaxXDCCClients, 10);
    EXPECT_EQ(s.XDCCRateLimit, 10);
    EXPECT_EQ(s.DCCRateDefault, 15);
    EXPECT_EQ(s.DCCDefaultPacket, 1024);
    EXPECT_EQ(s.DownloadsDirectory, env.home + QStringLiteral("\\Downloads"));
    EXPECT_EQ(s.UploadsDirectory, env.home + QStringLiteral("\\Uploads"));
    EXPECT_TRUE(s.ChatPassword.isEmpty());
    EXPECT_TRUE(s.Email.isEmpty());
    EXPECT_FALSE(s.ConnectOnStart);
    EXPECT_EQ(context.CurrentNicks, QStringList{QString()});

    // Alternate nicks are drawn at every load and never stored.
    const QRegularExpression drawn(QStringLiteral("^TavikChatUser(\\d+)$"));
    // The number differs from load to load, so the test checks its shape and its upper bound of
    // 10000. Without a match captured(1) would mean nothing, hence the ASSERT.
    for (const QString& nick : {s.Alternate1, s.Alternate2}) {
        const auto m = drawn.match(nick);
        ASSERT_TRUE(m.hasMatch()) << nick.toStdString();
        EXPECT_LE(m.captured(1).toInt(), 10000);
    }
    EXPECT_FALSE(env.stored(kChatSettingsKey, QStringLiteral("Alternate1")));
    EXPECT_FALSE(env.stored(kChatSettingsKey, QStringLiteral("Alternate2")));
}

TEST_F(ChatSettingsTest, PlayerNameFallsBackToTheMainProgramsThenPlayer)
{
    load();
    EXPECT_EQ(s.PlayerName, QStringLiteral("Player"));

    env.setUserValue(kTavikSettingsKey, QStringLiteral("PlayerName"), QStringLiteral("Main"));
    load();
    EXPECT_EQ(s.PlayerName, QStringLiteral("Main"));
    // If the name were stored here, a later change of the main program's name would no longer
    // reach the chat.
    EXPECT_FALSE(env.stored(kChatSettingsKey, QStringLiteral("PlayerName"))); // taken, not stored

    env.setUserValue(kChatSettingsKey, QStringLiteral("PlayerName"), QStringLiteral("Chatter"));
    load();
    EXPECT_EQ(s.PlayerName, QStringLiteral("Chatter"));
}

TEST_F(ChatSettingsTest, ValuesThatDoNotConvertKeepThePreviousValueNotTheDefault)
{
    // The last text is one more than a signed 32-bit integer can hold. The empty one counts as a
    // value that does not convert, not as a missing value.
    const QString bad[] = {QStringLiteral("yes"), QStringLiteral("12x"), QString(), QStringLiteral("2147483648")};
    for (const QString& text : bad) {
        // Previous values that differ from the defaults (True, 15, True).
        s.AllowBalloon = false;
        // With 7 the outcomes can be told apart: 7 is the kept value, 15 would be the default, and
        // 12 would mean that "12x" was read up to its letter.
        s.NoticeInterval = 7;
        s.RegisterNicks = false;
        env.setUserValue(kChatSettingsKey, QStringLiteral("AllowBalloon"), text);
        env.setUserValue(kChatSettingsKey, QStringLiteral("NoticeInterval"), text);
        env.setUserValue(kChatSettingsKey, QStringLiteral("RegisterNicks"), text);
        load();
        EXPECT_FALSE(s.AllowBalloon) << text.toStdString();
        EXPECT_EQ(s.NoticeInterval, 7) << text.toStdString();
        EXPECT_FALSE(s.RegisterNicks) << text.toStdString();
    }

    // Good texts in any case, with blanks.
    env.setUserValue(kChatSettingsKey, QStringLiteral("AllowBalloon"), QStringLiteral(" tRUE "));
    env.setUserValue(kChatSettingsKey, QStringLiteral("MinimizeToTray"), QStringLiteral("TRUE"));
    env.setUserValue(kChatSettingsKey, QStringLiteral("NoticeInterval"), QStringLiteral(" -42 "));
    env.setUserValue(kChatSettingsKey, QStringLiteral("BanMask"), QStringLiteral("2147483647"));
    load();
    EXPECT_TRUE(s.AllowBalloon);
    EXPECT_TRUE(s.MinimizeToTray);
    EXPECT_EQ(s.NoticeInterval, -42);
    EXPECT_EQ(s.BanMask, 2147483647);
}

TEST_F(ChatSettingsTest, SettersWriteFieldAndStore)
{
    // Colons become dashes before the value reaches either place, so the field and the store
    // agree.
    s.setCustomMessage(QStringLiteral("Games: here: now"));
    EXPECT_EQ(s.CustomMessage, QStringLiteral("Games- here- now"));
    EXPECT_EQ(env.stored(kChatSettingsKey, QStringLiteral("CustomMessage")), QStringLiteral("Games- here- now"));
    s.setNoticeEnabled(false);
    s.setIndividualLog(false);
    s.setNoticeInterval(30);
    EXPECT_EQ(env.stored(kChatSettingsKey, QStringLiteral("NoticeEnabled")), QStringLiteral("False"));
    EXPECT_EQ(env.stored(kChatSettingsKey, QStringLiteral("NoticeInterval")), QStringLiteral("30"));

    // A new context knows nothing of the setter calls above, so the values it shows must have come
    // from the store.
    ChatContext next(env.data, env.reg, env.prompts);
    LoadChatSettings(next, QString());
    EXPECT_EQ(next.settings.CustomMessage, QStringLiteral("Games- here- now"));
    EXPECT_FALSE(next.settings.NoticeEnabled);
    EXPECT_FALSE(next.settings.IndividualLog);
    EXPECT_EQ(next.settings.NoticeInterval, 30);
}

TEST_F(ChatSettingsTest, PortRangeSplitsAtTheFirstDashAndEachPartFallsBackAlone)
{
    struct Case {
        const char* range;
        qint32 first;
        qint32 last;
    };
    // A part that is missing or not a number takes its own default, 1024 or 1100, and leaves the
    // other part alone. "5-6-7" splits into 5 and "6-7", and the second fails; "1500" has no dash,
    // so even its first port is not used. The rows share one context: 1024 in the second row,
    // after 2000 in the first, shows that the default is taken and not the previous value.
    const Case cases[] = {
        {"2000-", 2000, 1100},     {"1500", 1024, 1100},     {"x-3000", 1024, 3000},
        {"2000-3000", 2000, 3000}, {"5-6-7", 5, 1100},       {" 40 - 50 ", 40, 50},
        {"-", 1024, 1100},         {"", 1024, 1100},
    };
    for (const Case& c : cases) {
        env.setUserValue(kChatSettingsKey, QStringLiteral("DCCPortRange"), QString::fromLatin1(c.range));
        load();
        EXPECT_EQ(s.DCCFirstPort, c.first) << c.range;
        EXPECT_EQ(s.DCCLastPort, c.last) << c.range;
    }
    // The setter splits the range at once, with no load in between.
    s.setDCCPortRange(QStringLiteral("3000-"));
    EXPECT_EQ(s.DCCFirstPort, 3000);
    EXPECT_EQ(s.DCCLastPort, 1100);
}

TEST_F(ChatSettingsTest, ChatPasswordIsStoredProtectedAndReadBack)
{
    const QString secret = QStringLiteral("n1ckserv-Secret");
    s.setChatPassword(secret);
    EXPECT_FALSE(configHolds(secret));
    // The text is read from the store itself, beneath the layer that turns it back into the
    // password, so its protected form is visible.
    EXPECT_TRUE(platform::Protect::isProtected(*env.stored(kChatSettingsKey, QStringLiteral("ChatPassword"))));

    ChatContext next(env.data, env.reg, env.prompts);
    LoadChatSettings(next, QString());
    EXPECT_EQ(next.settings.ChatPassword, secret);
}

TEST_F(ChatSettingsTest, PlainStoredChatPasswordIsReadAndProtectedAtTheNextWrite)
{
    const QString plain = QStringLiteral("OldPlainPassword");
    env.setUserValue(kChatSettingsKey, QStringLiteral("ChatPassword"), plain);
    load();
    EXPECT_EQ(s.ChatPassword, plain);
    // Loading leaves the stored text as it was. This also proves that the search can find the
    // password, without which the check after the write would mean nothing.
    ASSERT_TRUE(configHolds(plain));

    // Sets the value the field already has: the setter must write even when nothing changes, or
    // the plain text would stay.
    s.setChatPassword(s.ChatPassword);
    EXPECT_FALSE(configHolds(plain));
    load();
    EXPECT_EQ(s.ChatPassword, plain);
}

TEST_F(ChatSettingsTest, CardDatabaseOpener)
{
    int calls = 0;
    QString received;
    ChatLoadHooks hooks;
    bool opens = false;
    // Captures by reference, so a later change of opens reaches the hook already stored.
    hooks.openCardDatabase = [&](const QString& connection) {
        ++calls;
        received = connection;
        return opens;
    };

    // No MainDir: nothing is opened and UpdateDB keeps the stored value.
    env.setUserValue(kChatSettingsKey, QStringLiteral("UpdateDB"), QStringLiteral("True"));
    load(hooks);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(s.UpdateDB);

    env.setUserValue(kTavikSettingsKey, QStringLiteral("MainDir"), QStringLiteral("/opt/tavik"));
    env.setUserValue(kTavikSettingsKey, QStringLiteral("DBName"), QStringLiteral("Cards.mdb"));
    env.setUserValue(kTavikSettingsKey, QStringLiteral("DBPassword"), QStringLiteral("dbpw"));
    load(hooks);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.UpdateDB); // the open failed
    EXPECT_EQ(env.stored(kChatSettingsKey, QStringLiteral("UpdateDB")), QStringLiteral("True")); // only the run-time value
    EXPECT_EQ(received, QStringLiteral("driver={Microsoft Access Driver (*.mdb)};UID=Administrator;PWD=dbpw;"
                                       "database=/opt/tavik\\Cards.mdb;Initial Catalog=/opt/tavik\\magic;"));

    opens = true;
    // A stored provider replaces the built-in text. Placeholders match by case, so {folder} passes
    // through unchanged.
    env.setUserValue(kTavikSettingsKey, QStringLiteral("MagicProvider"),
                     QStringLiteral("{FOLDER}|{DBNAME}|{PASSWORD}|{folder}"));
    load(hooks);
    // The failed open changed the field alone, so this load read the stored True again and the
    // successful open left it.
    EXPECT_TRUE(s.UpdateDB);
    EXPECT_EQ(received, QStringLiteral("/opt/tavik|Cards.mdb|dbpw|{folder}"));

    // No opener at all counts as a failed open.
    load();
    // MainDir is still set and the stored value is still True, so the absent hook is what turns
    // this off.
    EXPECT_FALSE(s.UpdateDB);
}

TEST_F(ChatSettingsTest, HooksRunInTheirPlaces)
{
    QStringList ran;
    ChatLoadHooks hooks;
    hooks.createSharedTables = [&] { ran << QStringLiteral("tables"); };
    hooks.loadCommandShortcuts = [&] { ran << QStringLiteral("shortcuts"); };
    hooks.loadReferenceCardLists = [&] { ran << QStringLiteral("cardlists"); };
    hooks.createCardRequestQueues = [&] { ran << QStringLiteral("queues"); };
    hooks.createXdccFileList = [&] { ran << QStringLiteral("xdcc"); };
    load(hooks);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("tables"), QStringLiteral("shortcuts"), QStringLiteral("cardlists"),
                                QStringLiteral("queues"), QStringLiteral("xdcc")}));

    ran.clear();
    // A load given a link, here with blanks around it, leaves out the reference card lists; the
    // other hooks are not checked.
    LoadChatSettings(context, QStringLiteral("  irc://irc.example/#cards "), hooks);
    EXPECT_FALSE(ran.contains(QStringLiteral("cardlists")));
}
