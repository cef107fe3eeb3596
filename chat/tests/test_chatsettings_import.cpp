/*
 * Checks the takeover of a predecessor's chat settings, which is decided once and then remembered.
 * The tests prepare the stored values through env, queue the answers its prompts will give, call
 * ImportPredecessorSettings and compare the result, the prompts shown and what was stored.
 * Chat_Upgrade carries the decision from one start to the next: "True" after an import, "False"
 * after a refusal or when no predecessor was found, and no value when the program has to exit
 * first. Values and answers must be in place before the call, since the call reads them while it
 * runs.
 */
#include "chat/ChatContext.h"
#include "chat/settings/ImportPredecessor.h"
#include "chat/tests/test_chatsettings_env.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::chat;
using namespace tavik::chat::testing;
using foundation::kChatSettingsKey;
using foundation::kTavikSettingsKey;
using platform::Prompts;

namespace {

// Plays the predecessor's install folder. It must hold the files listed in the Yes test, and none
// of them may be empty.
const QString kFixture = TAVIK_FIXTURES + QStringLiteral("/corvath");
// Compared whole with the prompt's text, so a change of wording there has to be made here too.
const QString kQuestion = QStringLiteral("Tavik Chat has found an installtion of CorvChat. Would you like to upgrade?");

// env must stay declared before context, because members are built in that order and context takes
// env's parts in its constructor.
struct ImportTest : ::testing::Test {
    ChatEnv env;
    ChatContext context{env.data, env.reg, env.prompts};

    // Gives the value as it is stored, so a protected password comes back in its protected form,
    // and no value at all if the name was never written.
    std::optional<QString> chat(const QString& name) const { return env.stored(kChatSettingsKey, name); }

    // Sets both values an import needs. The test for an empty MainDir sets the first one by hand
    // instead.
    void predecessorInstalled()
    {
        env.setMachineValue(kPredecessorInstallKey, QStringLiteral("Install_Dir"), kFixture);
        env.setUserValue(kTavikSettingsKey, QStringLiteral("MainDir"), QStringLiteral("/opt/tavik"));
    }
};

} // namespace

TEST_F(ImportTest, NoPredecessorDecidesFalseWithoutAskingAndNeverAsksAgain)
{
    EXPECT_EQ(ImportPredecessorSettings(context), ImportResult::NotImported);
    EXPECT_EQ(chat(QStringLiteral("Chat_Upgrade")), QStringLiteral("False"));
    EXPECT_TRUE(env.prompts.shown.isEmpty());

    // Even once a predecessor appears, the decision stands.
    predecessorInstalled();
    // With a Yes waiting, a call that wrongly asked again would import and leave a prompt in the
    // list, so both checks below would fail.
    env.prompts.answers = {Prompts::Answer::Yes};
    EXPECT_EQ(ImportPredecessorSettings(context), ImportResult::NotImported);
    EXPECT_TRUE(env.prompts.shown.isEmpty());
}

TEST_F(ImportTest, AnImportDoneBeforeIsReported)
{
    // The import itself writes "True"; the lower-case value here shows that reading it back does
    // not depend on case.
    env.setUserValue(kChatSettingsKey, QStringLiteral("Chat_Upgrade"), QStringLiteral("true"));
    predecessorInstalled();
    EXPECT_EQ(ImportPredecessorSettings(context), ImportResult::Imported);
    EXPECT_TRUE(env.prompts.shown.isEmpty());
}

TEST_F(ImportTest, YesWritesTheValuesUnderTheirNewNamesAndCopiesTheFiles)
{
    predecessorInstalled();
    const auto old = [this](const char* name, const QString& value) {
        env.setUserValue(kPredecessorChatKey, QString::fromLatin1(name), value);
    };
    // Two names change on the way: IndivdualLog arrives as IndividualLog and NoticeEnable as
    // NoticeEnabled. NoticeInterval and the others set here keep theirs.
    old("IndivdualLog", QStringLiteral("False"));
    old("NoticeEnable", QStringLiteral("False"));
    old("NoticeInterval", QStringLiteral("30"));
    old("PlayerName", QStringLiteral("OldNick"));
    old("ChatPassword", QStringLiteral("corv-secret"));
    old("Email", QStringLiteral("old@example.org"));
    old("CustomMessage", QStringLiteral("Tables: open"));
    // The path starts with the old install folder, so that the check further down can tell a moved
    // path from one copied unchanged.
    old("ThemePath", kFixture + QStringLiteral("\\Themes\\Blue.TavikCTheme"));
    old("UseThemes", QStringLiteral("True"));
    old("BanMask", QStringLiteral("not a number")); // keeps its variable (0)
    env.prompts.answers = {Prompts::Answer::Yes};

    EXPECT_EQ(ImportPredecessorSettings(context), ImportResult::Imported);
    // The checks below index the list, so the test has to stop here if no prompt was shown.
    ASSERT_EQ(env.prompts.shown.size(), 1);
    EXPECT_EQ(env.prompts.shown[0].text, kQuestion);
    EXPECT_EQ(env.prompts.shown[0].title, QStringLiteral("Upgrade CorvChat?"));
    EXPECT_EQ(env.prompts.shown[0].buttons, Prompts::Buttons::YesNo);

    EXPECT_EQ(chat(QStringLiteral("Chat_Upgrade")), QStringLiteral("True"));
    EXPECT_EQ(chat(QStringLiteral("IndividualLog")), QStringLiteral("False"));
    EXPECT_EQ(chat(QStringLiteral("NoticeEnabled")), QStringLiteral("False"));
    EXPECT_EQ(chat(QStringLiteral("NoticeInterval")), QStringLiteral("30"));
    // WriteLog, QueryServers and ConnectOnStart were not set under the old key, yet they are
    // written too, with the values their variables already had.
    EXPECT_EQ(chat(QStringLiteral("WriteLog")), QStringLiteral("True"));
    EXPECT_EQ(chat(QStringLiteral("QueryServers")), QStringLiteral("False"));
    EXPECT_EQ(chat(QStringLiteral("ConnectOnStart")), QStringLiteral("False"));
    EXPECT_EQ(chat(QStringLiteral("BanMask")), QStringLiteral("0"));
    EXPECT_EQ(chat(QStringLiteral("UseThemes")), QStringLiteral("True"));
    EXPECT_EQ(chat(QStringLiteral("PlayerName")), QStringLiteral("OldNick"));
    // The name must reach the running context as well as the store, or the first connection would
    // still use the earlier nick.
    EXPECT_EQ(context.CurrentNicks.value(0), QStringLiteral("OldNick"));
    EXPECT_EQ(chat(QStringLiteral("Email")), QStringLiteral("old@example.org"));
    // The colon of "Tables: open" is replaced by a hyphen.
    EXPECT_EQ(chat(QStringLiteral("CustomMessage")), QStringLiteral("Tables- open"));
    // No alternate nick was set above, so one is made up from a fixed stem and a number; only its
    // form can be checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^TavikChatUser\\d+$")).match(*chat(QStringLiteral("Alternate1"))).hasMatch());

    // The password is stored protected, yet reads back.
    const QString storedPassword = chat(QStringLiteral("ChatPassword")).value_or(QString());
    EXPECT_TRUE(platform::Protect::isProtected(storedPassword));
    EXPECT_FALSE(storedPassword.contains(QStringLiteral("corv-secret")));
    // GetRegValue undoes the protection, while chat() above shows the stored form.
    EXPECT_EQ(env.reg.GetRegValue(foundation::Hive::CurrentUser, kChatSettingsKey, QStringLiteral("ChatPassword")),
              QStringLiteral("corv-secret"));

    // Files land in the program folder; the theme path follows them there.
    EXPECT_EQ(chat(QStringLiteral("ThemePath")), env.home + QStringLiteral("\\Themes\\Blue.TavikCTheme"));
    for (const char* file : {"db/AutoJoins.lst", "commandsc.lst", "Ignore.lst", "Themes/Blue.TavikCTheme",
                             "Themes/Extra/back.txt"}) {
        const QString name = QString::fromLatin1(file);
        EXPECT_EQ(fileBytes(env.path(name)), fileBytes(kFixture + QLatin1Char('/') + name)) << file;
        // Equality alone would also hold if both reads came back empty.
        EXPECT_FALSE(fileBytes(env.path(name)).isEmpty()) << file;
    }
}

TEST_F(ImportTest, NoDecidesFalse)
{
    predecessorInstalled();
    env.prompts.answers = {Prompts::Answer::No};
    EXPECT_EQ(ImportPredecessorSettings(context), ImportResult::NotImported);
    EXPECT_EQ(chat(QStringLiteral("Chat_Upgrade")), QStringLiteral("False"));
    // Tests that no value exists, not that it is "False": a refusal writes the decision but none
    // of the settings.
    EXPECT_FALSE(chat(QStringLiteral("WriteLog")));
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("Ignore.lst"))));
}

TEST_F(ImportTest, EmptyMainDirEndsTheProgramWithItsMessage)
{
    // Only the install folder is set, so MainDir is missing when the answer is Yes.
    env.setMachineValue(kPredecessorInstallKey, QStringLiteral("Install_Dir"), kFixture);
    env.prompts.answers = {Prompts::Answer::Yes};
    EXPECT_EQ(ImportPredecessorSettings(context), ImportResult::MustExit);
    // The question comes first and the message second, so the user has already agreed when the
    // import stops.
    ASSERT_EQ(env.prompts.shown.size(), 2);
    EXPECT_EQ(env.prompts.shown[1].text,
              QStringLiteral("You must run Tavik before attempting a chat upgrade, please run Tavik"));
    EXPECT_EQ(env.prompts.shown[1].title, QStringLiteral("Upgrade Error"));
    EXPECT_EQ(env.prompts.shown[1].buttons, Prompts::Buttons::Ok);
    EXPECT_FALSE(chat(QStringLiteral("Chat_Upgrade"))); // decided at the next start
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("Ignore.lst"))));
}
