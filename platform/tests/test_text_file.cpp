/*
 * Checks that text files get the exact bytes expected in code page 1252 and in little-endian
 * UTF-16. Writing is compared with raw bytes and reading with strings, so a mistake made alike in
 * both directions still shows.
 */
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tavik::platform;
using TextFile::Encoding;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(TextFile, Cp1252WritesAndReadsBytes)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/list.txt");
    const QString text = TextFile::joinLines({QStringLiteral("Caf\u00E9 \u20AC5"), QStringLiteral("\u65E5")});
    ASSERT_TRUE(TextFile::write(path, text, Encoding::Cp1252));
    // Each line ends in CRLF, the last included. The euro sign is byte 80 in this code page, and
    // the character it lacks becomes a question mark. The literal is split because the 5 would
    // otherwise be read as part of the hex escape.
    EXPECT_EQ(bytesOf(path), QByteArray("Caf\xE9 \x80" "5\r\n?\r\n"));
    ASSERT_TRUE(TextFile::append(path, QStringLiteral("more\n"), Encoding::Cp1252));
    EXPECT_EQ(TextFile::read(path, Encoding::Cp1252), QStringLiteral("Caf\u00E9 \u20AC5\r\n?\r\nmore\n"));
}

TEST(TextFile, Utf16HasOneByteOrderMark)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Language.dat");
    ASSERT_TRUE(TextFile::write(path, QStringLiteral("A\u20AC\r\n"), Encoding::Utf16Le));
    // The length is given because the bytes contain NULs: 2 for the mark and 2 for each of 4
    // characters make 10.
    EXPECT_EQ(bytesOf(path), QByteArray("\xFF\xFE" "A\0\xAC\x20\r\0\n\0", 10));
    EXPECT_EQ(TextFile::read(path, Encoding::Utf16Le), QStringLiteral("A\u20AC\r\n"));

    // Appending to an existing file adds no second mark; a new file gets one.
    ASSERT_TRUE(TextFile::append(path, QStringLiteral("B"), Encoding::Utf16Le));
    EXPECT_EQ(bytesOf(path).count("\xFF\xFE"), 1);
    EXPECT_EQ(TextFile::read(path, Encoding::Utf16Le), QStringLiteral("A\u20AC\r\nB"));
    const QString fresh = dir.path() + QStringLiteral("/fresh.dat");
    ASSERT_TRUE(TextFile::append(fresh, QStringLiteral("C"), Encoding::Utf16Le));
    EXPECT_EQ(bytesOf(fresh), QByteArray("\xFF\xFE" "C\0", 4));

    // Without a mark, with LF alone and with a stray odd byte.
    put(fresh, QByteArray("x\0\n\0y\0!", 7));
    EXPECT_EQ(TextFile::read(fresh, Encoding::Utf16Le), QStringLiteral("x\ny"));
}

TEST(TextFile, MissingFilesAndFolders)
{
    QTemporaryDir dir;
    EXPECT_FALSE(TextFile::read(dir.path() + QStringLiteral("/none"), Encoding::Cp1252).has_value());
    // Writing does not create missing folders.
    EXPECT_FALSE(TextFile::write(dir.path() + QStringLiteral("/no/such/dir/f"), QStringLiteral("x"), Encoding::Cp1252));
    EXPECT_EQ(TextFile::joinLines({}), QString());
}
