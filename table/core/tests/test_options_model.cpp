// The options dialog's model on a temporary data folder and settings store: what Save stores, puts
// in force and reports, and the database step.
#include "table/core/tests/OptionsEnv.h"

using namespace tavik;
using namespace tavik::testdb;
using namespace tavik::table::core;
using tavik::table::core::tests::OptionsEnv;
using tavik::table::core::tests::Sha256;


// The pure functions behind the dialog's fields, checked without an environment: how choices
// become stored numbers, and how stored numbers become list positions again.
TEST(OptionsModel, SmallFunctions)
{
    // DisconnectSetting both ways: bit 1 the popup, bit 4 keeps the seat.
    EXPECT_EQ(EncodeDisconnect({true, true}), 5);
    // With neither choice made the value is 2, not 0. Decoding looks at bits 1 and 4, so 2 comes
    // back as both off.
    EXPECT_EQ(EncodeDisconnect({false, false}), 2);
    EXPECT_EQ(EncodeDisconnect({false, true}), 4);
    // Mixed values must decode as well: 3 gives noPopup without leaveTray, and 6 gives leaveTray
    // without noPopup.
    for (int v : {1, 2, 3, 4, 5, 6}) {
        const DisconnectChoice d = DecodeDisconnect(v);
        EXPECT_EQ(d.noPopup, (v & 1) != 0) << v;
        EXPECT_EQ(d.leaveTray, (v & 4) != 0) << v;
    }
    EXPECT_EQ(ServerIntervalEntries().size(), 13);
    EXPECT_EQ(ServerIntervalEntries().last(), QStringLiteral("60 Minutes"));
    // Positions outside the thirteen entries are pulled to the nearest end, so -3 gives the first
    // entry, 0, and 40 the last, 12.
    EXPECT_EQ(ServerIntervalPosition(-3), 0);
    EXPECT_EQ(ServerIntervalPosition(40), 12);
    for (int v : {-2, -1, 0})
        EXPECT_EQ(ZoneComboValue(ZoneComboIndex(v)), v);
    // A value the combo has no entry for gives -1, which is no selection in Qt's combo boxes.
    EXPECT_EQ(ZoneComboIndex(3), -1);
    // The default site adds no entry of its own, while another address is appended as a third one
    // at index 2.
    EXPECT_EQ(IpCheckerEntries(foundation::AppSettings::kDefaultIPAddressSite).size(), 2);
    EXPECT_EQ(IpCheckerEntries(QStringLiteral("http://mine")).value(2), QStringLiteral("http://mine"));
    // The rows are addressed by position, so rows 0 and 17 are pinned here; moving a row in the
    // table would pair a setting with another label.
    EXPECT_EQ(ZoneDefaultRows()[0].setting(), QStringLiteral("ControlGrave"));
    EXPECT_EQ(ZoneDefaultRows()[17].setting(), QStringLiteral("VisSide"));
    EXPECT_EQ(ZoneDefaultRows()[17].labelId, tavik::foundation::TextId(5158));
}

TEST(OptionsModel, LoadShowsValuesInForceAndSwitchesWebDownloadOff)
{
    // The values are set on the live objects and not in the store, so load has to read what is in
    // force now.
    OptionsEnv o;
    o.app.DisconnectSetting = 5;
    o.app.ServerInfomationInterval = 7;
    o.table.DownloadFromInternet = 1;
    o.table.reveal.hand = -2;
    o.language.setSquelchList(QStringLiteral("9001,,9002"));
    o.scale.virtualWidth = 1280;
    const OptionValues v = o.model.load();
    EXPECT_TRUE(v.disconnectNoPopup);
    EXPECT_TRUE(v.leaveTray);
    EXPECT_EQ(v.serverInfoInterval, 7);
    // The copy is taken before the live setting is switched off: v keeps the 1 while o.table drops
    // to 0. In the other order the dialog would show 0 and the user's choice would be lost.
    EXPECT_EQ(v.table.DownloadFromInternet, 1);
    EXPECT_EQ(o.table.DownloadFromInternet, 0); // off while the dialog is open
    EXPECT_EQ(v.table.reveal.hand, -2);
    // The list is shown as parsed, not as given: the empty piece between the two commas of
    // "9001,,9002" is gone.
    EXPECT_EQ(v.squelch, QStringLiteral("9001,9002"));
    EXPECT_EQ(v.virtualWidth, 1280);
    EXPECT_EQ(v.databaseFolder, o.env.storedDbDir());
}

// One save is checked from three sides: the outcome it returns, the text in the settings store,
// and the live objects that must already work with the new values.
TEST(OptionsModel, SaveStoresEveryKindAndPutsItInForce)
{
    OptionsEnv o;
    OptionValues v = o.model.load();
    v.table.CutDeck = 1;
    v.table.Tooltips = 0;
    v.table.control.graveyard = -2;
    v.table.AutoShuffle = false;
    v.defaultLife = QStringLiteral("25");
    v.disconnectNoPopup = true;
    v.leaveTray = true;
    v.messageLevel = 4;
    v.makeLog = false;
    v.checkPublicIP = true;
    v.makeServerInfoFile = true;
    v.serverInfoInterval = 3;
    v.squelch = QStringLiteral("9001,,9001,9002");
    v.table.Sentence1 = QStringLiteral("gg");
    const SaveOutcome out = o.model.save(v);
    ASSERT_EQ(out.result, SaveOutcome::Result::Saved);
    EXPECT_FALSE(out.askRestart);
    // The caption for the changed sentence comes back with the outcome: text 1061 with the new
    // sentence as its argument.
    EXPECT_EQ(out.sentenceCaption1, QStringLiteral("1061 gg"));

    // The stored form depends on the setting, not on its type in the dialog: AutoShuffle and
    // CheckPublicIP are written as True or False, but MakeLog, also a bool in v, is written as 0.
    // VisLib and DBName are not touched by the test and must still be right after the save.
    const struct {
        const char* setting;
        const char* value;
    } rows[] = {
        {"CutDeck", "1"},         {"Tooltips", "0"},          {"ControlGrave", "-2"},
        {"VisLib", "-2"},         {"AutoShuffle", "False"},   {"DefaultLife", "25"},
        {"DisconnectSetting", "5"}, {"MessageLevel", "4"},    {"MakeLog", "0"},
        {"CheckPublicIP", "True"}, {"MakeServerInfoFile", "True"}, {"ServerInfomationInterval", "3"},
        {"SquelchList", "9001,,9001,9002"}, {"Sentence1", "gg"}, {"DBName", "Cards.mdb"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(o.stored(QString::fromLatin1(r.setting)), QString::fromLatin1(r.value)) << r.setting;

    // The squelch list is stored as typed, with its gap and its duplicate, but in force it holds
    // 9001 and 9002 once each.
    EXPECT_EQ(o.language.SquelchedTexts(), (QStringList{QStringLiteral("9001"), QStringLiteral("9002")}));
    EXPECT_EQ(o.table.CutDeck, 1);
    EXPECT_EQ(o.table.control.graveyard, -2);
    // The default life is text in the dialog and in the store, and becomes a number in the table
    // settings.
    EXPECT_EQ(o.table.DefaultLife, 25);
    EXPECT_FALSE(o.table.AutoShuffle);
    // Both ticks give 1 + 4 = 5. The value must reach the application settings and the connection
    // control, which holds its own copy.
    EXPECT_EQ(o.app.DisconnectSetting, 5);
    EXPECT_EQ(o.control.disconnectSetting, 5);
    EXPECT_TRUE(o.control.checkPublicIP);
    EXPECT_TRUE(o.ticker.makeServerInfoFile);
    EXPECT_EQ(o.ticker.serverInfoInterval, 3);
    EXPECT_EQ(o.env.log.settings().messageLevel, 4);
    EXPECT_EQ(o.env.log.settings().makeLog, 0);
    EXPECT_TRUE(o.database.isOpen());

    // Unticked with "give the seat up": 2.
    v.disconnectNoPopup = false;
    v.leaveTray = false;
    o.model.save(v);
    EXPECT_EQ(o.stored(QStringLiteral("DisconnectSetting")), QStringLiteral("2"));
}

TEST(OptionsModel, MissingPictureFolderStoresNothing)
{
    OptionsEnv o;
    OptionValues v = o.model.load();
    v.table.CutDeck = 1;
    // A folder that does not exist. CutDeck was changed as well, so there is a valid value that a
    // partial save would write.
    v.imageDir = o.env.home() + QStringLiteral("/none");
    // The file's hash before the save. An equal hash afterwards shows that the picture folder is
    // tested before the first value is written.
    const QByteArray before = Sha256(o.settingsFile());
    const SaveOutcome out = o.model.save(v);
    EXPECT_EQ(out.result, SaveOutcome::Result::PictureFolderMissing);
    EXPECT_EQ(out.message, QStringLiteral("8036"));
    EXPECT_EQ(Sha256(o.settingsFile()), before);
    // The live settings stay as they were too, so store and memory do not drift apart after a
    // refused save.
    EXPECT_EQ(o.table.CutDeck, 0);
}

TEST(OptionsModel, DatabaseButton)
{
    struct Case {
        const char* what;
        const char* chosen;     // the file chosen in the folder "pick"
        bool cardsThere;        // "pick" holds a Cards.mdb already
        const char* dbName;     // DBName afterwards
        bool opens;
    };
    // The rows cover how the chosen name turns into DBName. Empty.mdb, in either spelling, stands
    // for a card database named Cards.mdb in the same folder; another name is kept exactly as
    // chosen, such as "magic.MDB".
    const Case cases[] = {
        {"empty where cards exist", "Empty.mdb", true, "Cards.mdb", true},
        {"empty where none exist", "EMPTY.mdb", false, "Cards.mdb", true},
        {"magic takes password B", "magic.MDB", false, "magic.MDB", true},
        {"unopenable file", "Broken.mdb", false, "Broken.mdb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new environment for each case, since a save changes the store and the open database.
        OptionsEnv o;
        const QString pick = o.dir(QStringLiteral("pick"));
        const QString name = QString::fromLatin1(c.chosen);
        if (c.cardsThere)
            MakeDatabase(pick + QStringLiteral("/Cards.mdb"), foundation::db::kPasswordADefault);
        // The first letter of the chosen name decides what is put on disk: m a database with
        // password B, B a text file that is no database, and otherwise a copy of the Empty.mdb
        // from the data folder.
        if (name.startsWith(u'm'))
            MakeDatabase(pick + u'/' + name, foundation::db::kPasswordBDefault);
        else if (name.startsWith(u'B')) {
            QFile f(pick + u'/' + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a database");
        } else {
            QFile::copy(o.env.dbDir() + QStringLiteral("/Empty.mdb"), pick + u'/' + name);
        }
        // Taken before the model runs, so that a Cards.mdb already there can be compared later.
        // Without such a file the value is not used.
        const QByteArray cardsBefore = Sha256(pick + QStringLiteral("/Cards.mdb"));

        OptionValues v = o.model.load();
        // Queued answer for the file prompt; it has to be there before chooseDatabase asks.
        o.env.prompts.files.push_back(pick + u'/' + name);
        ASSERT_TRUE(o.model.chooseDatabase(v));
        EXPECT_EQ(v.databaseFolder, pick);
        const SaveOutcome out = o.model.save(v);
        // These two checks stand before the branch on purpose: name and folder are stored even
        // when the file cannot be opened, as with Broken.mdb.
        EXPECT_EQ(o.stored(QStringLiteral("DBName")), QString::fromLatin1(c.dbName));
        EXPECT_EQ(o.stored(QStringLiteral("MainDir")), pick);
        // The failure message carries the folder, not the file name. The remaining checks need an
        // open connection, so this case ends here.
        if (!c.opens) {
            EXPECT_EQ(out.result, SaveOutcome::Result::DatabaseFailed);
            EXPECT_EQ(out.message, QStringLiteral("8037 ") + pick);
            continue;
        }
        ASSERT_EQ(out.result, SaveOutcome::Result::Saved);
        EXPECT_TRUE(o.database.connection().databaseName().endsWith(u'/' + QString::fromLatin1(c.dbName)));
        // Cards that exist must survive byte for byte even though Empty.mdb was chosen. Where none
        // existed, Cards.mdb must be an exact copy of Empty.mdb.
        if (c.cardsThere) {
            EXPECT_EQ(Sha256(pick + QStringLiteral("/Cards.mdb")), cardsBefore);
        } else if (name.startsWith(u'E')) {
            EXPECT_EQ(FileBytes(pick + QStringLiteral("/Cards.mdb")), FileBytes(o.env.dbDir() + QStringLiteral("/Empty.mdb")));
        }
        // Opening tries passwords, and neither of them may turn up in a log line.
        for (const QString& line : o.env.logLines()) {
            EXPECT_FALSE(line.contains(foundation::db::kPasswordADefault)) << line.toStdString();
            EXPECT_FALSE(line.contains(foundation::db::kPasswordBDefault)) << line.toStdString();
        }
    }
}

TEST(OptionsModel, SameFileAgainReopens)
{
    OptionsEnv o;
    OptionValues v = o.model.load();
    o.env.prompts.files.push_back(o.env.dbDir() + QStringLiteral("/Cards.mdb"));
    ASSERT_TRUE(o.model.chooseDatabase(v));
    // The name is remembered before closing, to show that the reopened database keeps its
    // connection name; code that looks the connection up by name then still finds it.
    const QString before = o.database.connection().connectionName();
    // Closed by hand, so the open state further down can come from the save alone. If save skipped
    // the database step because the file is unchanged, it would stay closed.
    o.database.Close();
    ASSERT_FALSE(o.database.isOpen());
    EXPECT_EQ(o.model.save(v).result, SaveOutcome::Result::Saved);
    EXPECT_TRUE(o.database.isOpen());
    EXPECT_EQ(o.stored(QStringLiteral("DBName")), QStringLiteral("Cards.mdb"));
    EXPECT_EQ(o.database.connection().connectionName(), before);
}

TEST(OptionsModel, ResolutionAndLanguage)
{
    OptionsEnv o;
    OptionValues v = o.model.load();
    v.virtualWidth = 1280;
    const SaveOutcome out = o.model.save(v);
    // A new width asks for a restart, but the scale, the settings and the store have it already.
    EXPECT_TRUE(out.askRestart);
    // In force whatever the answer.
    EXPECT_EQ(o.scale.virtualWidth, 1280);
    EXPECT_EQ(o.app.ResoutionWidth, 1280);
    EXPECT_EQ(o.stored(QStringLiteral("ResoutionWidth")), QStringLiteral("1280"));
    // Saved again without a change: no question.
    EXPECT_FALSE(o.model.save(v).askRestart);

    // The language in force chosen again asks nothing more.
    ASSERT_TRUE(QFile::copy(TAVIK_SHARE_DIR + QStringLiteral("/db/Language.dat"),
                            o.env.dbDir() + QStringLiteral("/Language.dat")));
    // A language must be in force before it can be chosen again, so it is loaded from the file
    // just copied into the data folder.
    ASSERT_TRUE(o.language.LoadLanguage(1));
    EXPECT_FALSE(o.model.changeLanguage(1600));
    EXPECT_EQ(o.scale.virtualWidth, 1280);
}
