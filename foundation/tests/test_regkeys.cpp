/*
 * Checks the rules that RegKeys lays over a SettingsStore: how values are converted, trimmed and
 * limited on the way in and out, which names are stored protected, and which hive may be written.
 * Most tests write through one layer and read through the other, so that the stored form and the
 * returned form can be told apart. The fixture gives each test its own user file, machine file and
 * protection key in a temporary folder. ReadRegText and CutAtNul are checked as the rawer way of
 * reading, which does not trim and has a lower length limit.
 */
#include "foundation/RegKeys.h"
#include "foundation/winhelpers/RegText.h"
#include "foundation/winhelpers/WinText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using foundation::RegKeys;
using Hive = platform::SettingsStore::Hive;

namespace {

// The short forms reg.get and reg.set work on this key under CurrentUser, so values written here
// through the store are visible to them.
const QString kKey = foundation::kTavikSettingsKey;

// Members are built in the order declared, each from those before it. The store is created before
// SetUp makes the two folders, which is early enough because nothing is read or written until the
// test body.
struct RegKeysTest : ::testing::Test {
    QTemporaryDir dir;
    QString userFile = dir.filePath(QStringLiteral("user/registry.ini"));
    QString machineFile = dir.filePath(QStringLiteral("machine/registry.ini"));
    platform::SettingsStore store{userFile, machineFile};
    platform::Protect protect{dir.filePath(QStringLiteral("user/protect.key"))};
    RegKeys reg{store, protect};

    void SetUp() override
    {
        QDir().mkpath(dir.filePath(QStringLiteral("user")));
        QDir().mkpath(dir.filePath(QStringLiteral("machine")));
    }
    // Reads the file directly, past the store, to see what really lies on disk. A file that cannot
    // be opened gives no bytes.
    QByteArray userFileBytes() const
    {
        QFile f(userFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(RegKeysTest, ReadRulesOfStoredTexts)
{
    struct Case {
        QString stored;
        QString expected;
    };
    // "DEF" is the default passed to each read, so a result of "DEF" means that the stored text
    // was refused. The limit is 1023 characters; a longer text is not shortened but replaced by
    // the default, whereas a NUL does cut the text.
    const Case cases[] = {
        {QString(), QString()},                                   // empty: one space, reads back empty
        {QStringLiteral("  padded  "), QStringLiteral("padded")}, // outer spaces trimmed
        {QString(1023, QLatin1Char('x')), QString(1023, QLatin1Char('x'))},
        {QString(1024, QLatin1Char('x')), QStringLiteral("DEF")}, // does not fit: the default
        {QStringLiteral("a=b;c\\d"), QStringLiteral("a=b;c\\d")},
        {QStringLiteral("before") + QChar(0) + QStringLiteral("after"), QStringLiteral("before")},
    };
    // Each case overwrites the same value, so no result can come from an earlier one.
    for (const Case& c : cases) {
        ASSERT_TRUE(reg.SetRegValue(Hive::CurrentUser, kKey, QStringLiteral("Value"), c.stored));
        EXPECT_EQ(reg.GetRegValue(Hive::CurrentUser, kKey, QStringLiteral("Value"), QStringLiteral("DEF")), c.expected)
            << c.stored.size();
    }
    // The empty text is stored as one space.
    reg.SetRegValue(Hive::CurrentUser, kKey, QStringLiteral("Value"), QString());
    // Going round RegKeys shows the space itself. It keeps a stored empty text apart from a
    // missing value, which would read as the default.
    EXPECT_EQ(store.read(Hive::CurrentUser, kKey, QStringLiteral("Value")), QStringLiteral(" "));
}

TEST_F(RegKeysTest, DefaultsAndConvertedValues)
{
    const QString name = QStringLiteral("Missing");
    EXPECT_EQ(reg.GetRegValue(Hive::CurrentUser, kKey, name), QString());
    EXPECT_EQ(reg.GetRegValue(Hive::CurrentUser, kKey, name, true), QStringLiteral("True"));
    EXPECT_EQ(reg.GetRegValue(Hive::CurrentUser, kKey, name, false), QStringLiteral("False"));
    EXPECT_EQ(reg.GetRegValue(Hive::CurrentUser, kKey, name, 1152), QStringLiteral("1152"));
    // C++ prefers turning a string literal into bool over building a QString, so this guards
    // against a text default coming back as "True".
    EXPECT_EQ(reg.GetRegValue(Hive::CurrentUser, kKey, name, "text"), QStringLiteral("text"));

    reg.SetRegValue(Hive::CurrentUser, kKey, QStringLiteral("Flag"), true);
    reg.SetRegValue(Hive::CurrentUser, kKey, QStringLiteral("Width"), 256);
    reg.SetRegValue(Hive::CurrentUser, kKey, QStringLiteral("Name"), "Player1");
    // The same spelling as for defaults: a boolean is kept as a word, not as 1 or 0.
    EXPECT_EQ(store.read(Hive::CurrentUser, kKey, QStringLiteral("Flag")), QStringLiteral("True"));
    EXPECT_EQ(reg.get(QStringLiteral("WIDTH")), QStringLiteral("256")); // names match loosely
    EXPECT_EQ(reg.get(QStringLiteral("name")), QStringLiteral("Player1"));
}

TEST_F(RegKeysTest, ProtectedNamesNeverStoredInClear)
{
    const QString secret = QStringLiteral("s3cret-Pass;word");
    // Password and ServerPass are protected from the start, without a call to addProtectedName.
    ASSERT_TRUE(reg.set(QStringLiteral("Password"), secret));
    ASSERT_TRUE(reg.set(QStringLiteral("ServerPass"), secret));
    EXPECT_FALSE(userFileBytes().contains(secret.toUtf8()));
    // The store returns an optional; it can be opened here because the asserted write above has
    // filled it.
    EXPECT_TRUE(platform::Protect::isProtected(*store.read(Hive::CurrentUser, kKey, QStringLiteral("Password"))));
    EXPECT_EQ(reg.get(QStringLiteral("Password")), secret);
    // Protected names are matched without regard to case too, otherwise this would return the
    // protected form.
    EXPECT_EQ(reg.get(QStringLiteral("serverpass")), secret);

    // A later name joins; values of such names written in clear by older copies still read.
    reg.addProtectedName(QStringLiteral("NickPass"));
    // Writing through the store skips the protection and so plants a clear value under a protected
    // name. The next reg.set replaces it with a protected one.
    store.write(Hive::CurrentUser, kKey, QStringLiteral("NickPass"), QStringLiteral("old-clear"));
    EXPECT_EQ(reg.get(QStringLiteral("NickPass"), QStringLiteral("DEF")), QStringLiteral("old-clear"));
    reg.set(QStringLiteral("NickPass"), QStringLiteral("new-one"));
    EXPECT_FALSE(userFileBytes().contains("new-one"));
    EXPECT_EQ(reg.get(QStringLiteral("NickPass")), QStringLiteral("new-one"));

    // The empty password reads back empty, protected or not.
    reg.set(QStringLiteral("Password"), QString());
    // The default must not appear: the value is present, and empty is its true content.
    EXPECT_EQ(reg.get(QStringLiteral("Password"), QStringLiteral("DEF")), QString());

    // A prefixed value that will not open reads as the default.
    store.write(Hive::CurrentUser, kKey, QStringLiteral("Password"), QStringLiteral("PROT1:AAAAbroken"));
    // The caller gets the default and not the unreadable stored text, which could otherwise be
    // taken for a password.
    EXPECT_EQ(reg.get(QStringLiteral("Password"), QStringLiteral("DEF")), QStringLiteral("DEF"));
    // Other names are read as stored, prefix or not.
    store.write(Hive::CurrentUser, kKey, QStringLiteral("Plain"), QStringLiteral("PROT1:AAAA"));
    EXPECT_EQ(reg.get(QStringLiteral("Plain")), QStringLiteral("PROT1:AAAA"));
}

TEST_F(RegKeysTest, MachineWideValuesReadButNeverWritten)
{
    {
        // Creates the empty file. Leaving the block closes it before another store opens the same
        // path.
        QFile f(machineFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The store's own file format is written by a store on the machine file's path.
    platform::SettingsStore writer(machineFile, QString());
    // A store keeps CurrentUser in its first file. This one has the machine file there, so what it
    // writes as CurrentUser is LocalMachine to the fixture's store.
    ASSERT_TRUE(writer.write(Hive::CurrentUser, QStringLiteral("Software\\Other\\Setup"), QStringLiteral("Path"),
                             QStringLiteral("  /opt/other  ")));

    // Both the key path and the value name match in any case, and the outer spaces are trimmed.
    EXPECT_EQ(reg.GetRegValue(Hive::LocalMachine, QStringLiteral("software\\other\\setup"), QStringLiteral("PATH")),
              QStringLiteral("/opt/other"));
    EXPECT_FALSE(reg.SetRegValue(Hive::LocalMachine, QStringLiteral("Software\\Other\\Setup"), QStringLiteral("Path"),
                                 QStringLiteral("changed")));
    // Reading again proves that the refused write changed nothing, beyond merely returning false.
    EXPECT_EQ(reg.GetRegValue(Hive::LocalMachine, QStringLiteral("Software\\Other\\Setup"), QStringLiteral("Path")),
              QStringLiteral("/opt/other"));

    QString text = QStringLiteral("unchanged");
    EXPECT_EQ(foundation::WinTools::ReadRegText(store, Hive::LocalMachine, QStringLiteral("Software\\Other\\Setup"),
                                                QStringLiteral("Path"), text),
              foundation::WinTools::kRegOk);
    EXPECT_EQ(text, QStringLiteral("  /opt/other  ")); // raw: no trim
    EXPECT_EQ(foundation::WinTools::ReadRegText(store, Hive::LocalMachine, QStringLiteral("Software\\Other\\Setup"),
                                                QStringLiteral("Nope"), text),
              foundation::WinTools::kRegNotFound);
}

// ReadRegText reports through its return code and fills text on success. The 257 characters of B
// are too many for it, although GetRegValue takes up to 1023.
TEST_F(RegKeysTest, ReadRegTextCutsAtNulAndRefusesLongValues)
{
    using foundation::WinTools::ReadRegText;
    store.write(Hive::CurrentUser, kKey, QStringLiteral("A"), QStringLiteral("abc") + QChar(0) + QStringLiteral("def"));
    store.write(Hive::CurrentUser, kKey, QStringLiteral("B"), QString(257, QLatin1Char('b')));
    QString text;
    EXPECT_EQ(ReadRegText(store, Hive::CurrentUser, kKey, QStringLiteral("A"), text), 0);
    EXPECT_EQ(text, QStringLiteral("abc"));
    EXPECT_EQ(ReadRegText(store, Hive::CurrentUser, kKey, QStringLiteral("B"), text), foundation::WinTools::kRegMoreData);
    // A refused read leaves the caller's text as it was, here still the result of the read before.
    EXPECT_EQ(text, QStringLiteral("abc"));

    EXPECT_EQ(foundation::WinTools::CutAtNul(QStringLiteral("no nul")), QStringLiteral("no nul"));
    EXPECT_EQ(foundation::WinTools::CutAtNul(QString(QChar(0)) + QStringLiteral("x")), QString());
}
