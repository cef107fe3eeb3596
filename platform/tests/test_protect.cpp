/*
 * Checks that a secret is stored in a form that hides it and that opens again with the key file it
 * was made with. Each test has its own temporary directory, in which the key file appears on first
 * use. The tests follow a value into a settings file and back, look at the key file itself, and
 * try values that have to be refused.
 */
#include "platform/Protect.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace tavik::platform;

namespace {

class ProtectTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The folders above the file do not exist at first, so protecting a value has to create them.
    QString keyFile() const { return dir.path() + QStringLiteral("/cfg/Velmar/protect.key"); }
};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ProtectTest, StoredSecretNeverHoldsTheClearText)
{
    const QString secret = QStringLiteral("s3cr3t-P\u00E4ss;word=");
    Protect protect(keyFile());
    const QString stored = protect.protect(secret);
    ASSERT_TRUE(stored.startsWith(QStringLiteral("PROT1:")));
    EXPECT_TRUE(Protect::isProtected(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cr3t")));
    // Each protection takes a fresh nonce.
    EXPECT_NE(protect.protect(secret), stored);

    const QString registry = dir.path() + QStringLiteral("/registry.ini");
    SettingsStore store(registry, QString());
    ASSERT_TRUE(store.write(SettingsStore::Hive::CurrentUser, QStringLiteral("Software\\Velmar\\Tavik\\Settings"),
                            QStringLiteral("Password"), stored));
    const QByteArray file = readFile(registry);
    // The plain ASCII part is searched for on its own, because an escaped accented letter would
    // hide a match of the whole secret.
    EXPECT_FALSE(file.contains("s3cr3t"));
    EXPECT_FALSE(file.contains(secret.toUtf8()));

    // Another object (another run of the program) opens it with the same key file.
    EXPECT_EQ(Protect(keyFile()).unprotect(stored), secret);
    // An empty secret opens as an empty string and does not count as a failure.
    EXPECT_EQ(protect.unprotect(protect.protect(QString())), QString());
}

TEST_F(ProtectTest, KeyFileIsPrivateAndCreatedOnce)
{
    Protect protect(keyFile());
    ASSERT_FALSE(protect.protect(QStringLiteral("x")).isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QByteArray key = readFile(keyFile());
    EXPECT_EQ(key.size(), 32);
    // The key has to be reused: a new one would make the values stored earlier unreadable.
    protect.protect(QStringLiteral("y"));
    EXPECT_EQ(readFile(keyFile()), key);
    // No temporary files are left beside it.
    EXPECT_EQ(QDir(QFileInfo(keyFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ProtectTest, ClearValuesReadAsStoredAndDamagedValuesDoNot)
{
    Protect protect(keyFile());
    EXPECT_EQ(protect.unprotect(QStringLiteral("plain old password")), QStringLiteral("plain old password"));
    EXPECT_EQ(protect.unprotect(QString()), QString());

    const QString good = protect.protect(QStringLiteral("secret"));
    QString flipped = good;
    // Five from the end lies before any base64 padding, which is at most two characters. Swapping
    // in A or B changes the data but keeps it valid base64, so the value must fail on its content.
    const qsizetype at = flipped.size() - 5;
    flipped[at] = flipped.at(at) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const QStringList damaged = {
        flipped,
        good.left(good.size() - 8),
        QStringLiteral("PROT1:"),
        QStringLiteral("PROT1:not*base64!"),
        QStringLiteral("PROT1:") + QString::fromLatin1(QByteArray(20, 'x').toBase64()),
        Protect(dir.path() + QStringLiteral("/other.key")).protect(QStringLiteral("secret")),
    };
    // Failure is an empty optional, so a caller can tell it from a secret that is empty.
    for (const QString& value : damaged)
        EXPECT_FALSE(protect.unprotect(value).has_value()) << value.toStdString();

    // Without its key file nothing opens.
    ASSERT_TRUE(QFile::remove(keyFile()));
    EXPECT_FALSE(protect.unprotect(good).has_value());
}
