// The rules of the hosting and connection entries and their dialogs: the connect dialog's start
// values and selection, the ports accepted, the host dialog's answer, the server options rows
// and the entries enabled while hosting or connected.
#include "table/core/ServerDialogRules.h"

#include "foundation/Texts.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace tavik::table::core;

namespace {

// The lambda holds its own copy of the hash, so a reader made from a temporary stays valid. A
// missing key returns the caller's default, which is how the tests reach the built-in start
// values.
SettingReader readerOf(const QHash<QString, QString>& stored)
{
    return [stored](const QString& name, const QString& def) { return stored.value(name, def); };
}

} // namespace

TEST(ServerRules, PortsAreWholeNumbersFromOneTo65535)
{
    // Surrounding blanks are accepted, but trailing letters and exponent notation are not. 65536
    // needs its own row because it would wrap to 0 if it were narrowed to quint16 before the range
    // check.
    const struct {
        const char* text;
        std::optional<quint16> want;
    } cases[] = {{"1", 1}, {" 17101 ", 17101}, {"65535", 65535}, {"0", std::nullopt}, {"65536", std::nullopt},
                 {"-1", std::nullopt}, {"", std::nullopt}, {"10a", std::nullopt}, {"1e3", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(portNumber(QString::fromLatin1(c.text)), c.want) << c.text;
}

TEST(ServerRules, TheConnectDialogStartsFromTheStoredValuesAndNoPasswordIsEmpty)
{
    // With nothing stored, each field shows the default that connectStart passes to the reader.
    const ConnectStart fresh = connectStart(readerOf({}));
    EXPECT_EQ(fresh.address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(fresh.port, QStringLiteral("1001"));
    EXPECT_EQ(fresh.password, QString());
    EXPECT_FALSE(fresh.spectator);
    const ConnectStart stored = connectStart(
        readerOf({{"IP", "host.example"}, {"PORT", "17101"}, {"Password", "pw"}, {"SpectatorMode", "1"}}));
    EXPECT_EQ(stored.address, QStringLiteral("host.example"));
    EXPECT_EQ(stored.port, QStringLiteral("17101"));
    EXPECT_EQ(stored.password, QStringLiteral("pw"));
    EXPECT_TRUE(stored.spectator);
}

TEST(ServerRules, SelectionGoesByPositionThenByTheTypedKey)
{
    const QStringList keys{"h:1", "h:2", "x:5"};
    // The wanted value is an index into keys, whose entries have the form address:port. For "h"
    // and "2" the typed key is "h:2", found at index 1.
    const struct {
        int selected;
        const char* address;
        const char* port;
        int want;
    } cases[] = {
        {1, "h", "1", 1},   // a selected row stays, whatever is typed
        {-1, "h", "2", 1},  // none selected: the typed key selects its row
        {-1, "h", "3", -1}, // an unknown key selects nothing
        {-1, "x", "5", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(connectSelection(keys, c.selected, QString::fromLatin1(c.address), QString::fromLatin1(c.port)), c.want)
            << c.address << ":" << c.port;
    // An empty list must give -1 and not index 0, which would point at no row.
    EXPECT_EQ(connectSelection({}, -1, QStringLiteral("h"), QStringLiteral("1")), -1);
}

TEST(ServerRules, AnEmptyHostPortGives1001)
{
    EXPECT_EQ(hostAnswer("pw", "", "").localPort, QStringLiteral("1001"));
    EXPECT_EQ(hostAnswer("pw", "10.0.0.1", "17101").localPort, QStringLiteral("17101"));
}

TEST(ServerRules, ServerOptionsReadTheStoredValuesAndStoreTrueFalseAndTheIndex)
{
    // These values serve as defaults for rows that are not stored: with an empty store all three
    // come back unchanged.
    ServerOptions inForce;
    inForce.allowCommands = true;
    inForce.serverPass = QStringLiteral("default");
    inForce.kickInactiveInX = 4;
    const ServerOptions none = readServerOptions(readerOf({}), inForce);
    EXPECT_TRUE(none.allowCommands);
    EXPECT_EQ(none.serverPass, QStringLiteral("default"));
    EXPECT_EQ(none.kickInactiveInX, 4);

    // Flags are read without regard to case, as "False" and "true" show. An index beyond the list,
    // here 40, is cut to the last entry so that it can still select a row.
    ServerOptions o = readServerOptions(
        readerOf({{"AllowCommands", "False"}, {"StartMinimized", "true"}, {"KickInactiveInX", "40"}}), inForce);
    EXPECT_FALSE(o.allowCommands);
    EXPECT_TRUE(o.startMinimized);
    EXPECT_EQ(o.kickInactiveInX, kKickTimeEntries - 1);

    o.kickInactiveInX = 5;
    o.serverPass = QStringLiteral("adm");
    o.startAtLoad = true;
    // Rows are compared in order, and flags are always written as "True" or "False":
    // StartMinimized was read as "true" and is stored as "True".
    const QList<std::pair<QString, QString>> want{{"AllowCommands", "False"}, {"StartMinimized", "True"},
                                                 {"StartAsSpec", "False"},    {"StartAtLoad", "True"},
                                                 {"MinimizeToTray", "False"}, {"ServerPass", "adm"},
                                                 {"KickInactiveInX", "5"}};
    EXPECT_EQ(serverOptionRows(o), want);

    // Entry 0 is a text of its own without a number. The later ones checked count in steps of
    // five, so index 5 gives 25 and index 12 gives 60, each followed by text 5036.
    const QStringList times = kickTimeEntries(tavik::foundation::PlainTexts());
    ASSERT_EQ(times.size(), kKickTimeEntries);
    EXPECT_EQ(times.at(0), QStringLiteral("5035"));
    EXPECT_EQ(times.at(5), QStringLiteral("25 5036"));
    EXPECT_EQ(times.at(12), QStringLiteral("60 5036"));
}

TEST(ServerRules, EntriesFollowHostingAndTheClientConnection)
{
    // The wanted entries are filled by position, so reordering the fields of HostingEntries would
    // silently change their meaning. The first value is on only without a client connection, the
    // next two follow hosting, and the last two are on only while not hosting.
    const struct {
        bool hosting;
        bool client;
        HostingEntries want;
    } cases[] = {
        {false, false, {true, false, false, true, true}},
        {true, false, {true, true, true, false, false}},
        {false, true, {false, false, false, true, true}},
        {true, true, {false, true, true, false, false}},
    };
    for (const auto& c : cases) {
        // Each failure prints both flags, hosting first, so "10" names the row that hosts without
        // a client.
        const HostingEntries e = hostingEntries(c.hosting, c.client);
        EXPECT_EQ(e.serve, c.want.serve) << c.hosting << c.client;
        EXPECT_EQ(e.serverStatus, c.want.serverStatus) << c.hosting << c.client;
        EXPECT_EQ(e.stopServing, c.want.stopServing) << c.hosting << c.client;
        EXPECT_EQ(e.connect, c.want.connect) << c.hosting << c.client;
        EXPECT_EQ(e.disconnect, c.want.disconnect) << c.hosting << c.client;
    }
}
