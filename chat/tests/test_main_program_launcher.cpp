/*
 * Starts real child programs through MainProgramLauncher and reads the files they write, to learn
 * which arguments, folder and environment they were given. The child runs on its own, so
 * waitForLines polls its output. Environment variables belong to the whole process, so the tests
 * set them through EnvGuard, which unsets them at the end of its scope.
 */
#include "chat/launch/MainProgramLauncher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace tavik::chat;

namespace {

// The lines of a file written by a started program, once it holds at least `count` lines.
QStringList waitForLines(const QString& path, int count)
{
    const QDeadlineTimer deadline(10000);
    QStringList lines;
    while (!deadline.hasExpired()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lines.size() >= count)
                return lines;
        }
        QThread::msleep(20);
    }
    // After ten seconds the last lines read are returned, so a failed comparison shows how far the
    // program got.
    return lines;
}

struct EnvGuard {
    EnvGuard(const char* name, const QByteArray& value)
        : name(name)
    {
        qputenv(name, value);
    }
    ~EnvGuard() { qunsetenv(name); }
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name;
};

} // namespace

TEST(MainProgramLauncher, StartsTheStubWithItsArgumentsInTheProgramFolder)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("stub.log"));
    const EnvGuard program("TAVIK_MAIN_PROGRAM", (TAVIK_SOURCE_DIR + QStringLiteral("/tests/tools/tavik-stub")).toUtf8());
    const EnvGuard stubLog("TAVIK_STUB_LOG", log.toUtf8());
    const MainProgramLauncher launcher(dir.path());
    ASSERT_TRUE(launcher.installed());
    ASSERT_TRUE(launcher.start({"-RES", "1024", "-Connect", "10.0.0.5:1001", "-Spectate"}));
    // Five arguments, the "--" line and the working folder make seven lines.
    EXPECT_EQ(waitForLines(log, 7),
              (QStringList{"-RES", "1024", "-Connect", "10.0.0.5:1001", "-Spectate", "--", QDir(dir.path()).canonicalPath()}));
}

TEST(MainProgramLauncher, DropsTheAutomationSocketAndKnowsAMissingProgram)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("Tavik"));
    const QString out = dir.filePath(QStringLiteral("env.txt"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The path env.txt is relative, so the output reaches the expected place only when the
        // program runs in the launcher's folder.
        file.write("#!/bin/sh\necho \"[${TAVIK_AUTOMATION:-none}]\" > env.txt\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const EnvGuard automation("TAVIK_AUTOMATION", "/tmp/a.sock");
    const MainProgramLauncher launcher(dir.path());
    EXPECT_EQ(launcher.program(), QDir(dir.path()).filePath(QStringLiteral("Tavik")));
    ASSERT_TRUE(launcher.start({}));
    EXPECT_EQ(waitForLines(out, 1), QStringList{"[none]"});

    QFile::remove(script);
    EXPECT_FALSE(launcher.installed());
    const EnvGuard missing("TAVIK_MAIN_PROGRAM", dir.filePath(QStringLiteral("nothing")).toUtf8());
    EXPECT_FALSE(launcher.installed());
}
