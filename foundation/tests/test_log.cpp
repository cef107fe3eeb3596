/*
 * Checks the program log and the error reporter that writes to it, mostly by comparing real files
 * in a temporary folder byte for byte. The log tests get their Log from a fixture that fixes the
 * clock, so every line starts with the same known prefix, and they open it before writing. Two Log
 * objects over the same folder play two running copies of the program: the second gets no log in
 * plain mode and a dated file in advanced mode. Plain mode starts the file afresh, while advanced
 * mode appends and moves full files down a numbered row.
 */
#include "foundation/log/Log.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/StartLines.h"
#include "foundation/winhelpers/ReportError.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik;
using foundation::Log;
using foundation::LogSettings;

namespace {

const QDateTime kWhen(QDate(2005, 12, 15), QTime(22, 30, 0));
// The same moment as kWhen in twelve-hour form, so 22:30 reads 10:30 PM. The size checks below
// count these 24 bytes for every line written.
const QByteArray kPrefix = "12/15/2005 10:30:00 PM: ";

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing file and an empty one both give an empty result, so tests that care about the
    // difference ask for existence separately.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT leaves only this helper, not the calling test, and it needs a function
    // returning void. Opening this way replaces old content but creates no folder, so callers make
    // the Logs folder first.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct LogTest : ::testing::Test {
    QTemporaryDir dir;
    // The initialiser uses dir, so dir must stay declared above it. The folder itself is not
    // created here.
    QString logs = dir.filePath(QStringLiteral("Logs"));

    std::unique_ptr<Log> makeLog(bool advanced, int makeLog = 1)
    {
        auto log = std::make_unique<Log>(logs);
        LogSettings s;
        s.useAdvancedLog = advanced;
        s.makeLog = makeLog;
        log->setSettings(s);
        // The clock is set before OpenLog because the name of a dated log file is made from it
        // too.
        log->setNow([] { return kWhen; });
        return log;
    }
    QString path(const char* name) const { return QDir(logs).filePath(QString::fromLatin1(name)); }
};

struct RecordingPrompts : platform::NullPrompts {
    QStringList shown;
    Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title) override
    {
        // Both checks run for every message shown, so a test that uses these prompts also proves
        // the icon and the title.
        EXPECT_EQ(icon, Icon::Warning);
        EXPECT_EQ(title, QStringLiteral("Tavik"));
        shown << text;
        return NullPrompts::message(text, buttons, icon, title);
    }
};

} // namespace

TEST_F(LogTest, PlainModeStartsFreshLinesInCp1252WithCrLf)
{
    {
        // The block closes the first log at its end. While it was open, the second OpenLog would
        // fail in plain mode.
        auto first = makeLog(false);
        ASSERT_TRUE(first->OpenLog()); // creates the Logs folder
        first->WriteLog(QStringLiteral("first run"));
    }
    auto log = makeLog(false);
    ASSERT_TRUE(log->OpenLog());
    log->WriteLog(QStringLiteral("caf\u00e9 \u20ac"));
    log->WriteLog(QStringLiteral("connect;PASSWORD=hunter2;NAME=x"));
    log->WriteLog(QStringLiteral("pass: Password=abc"));
    // The line of the first run is gone. The accented letter and the euro sign are one byte each,
    // and a password is masked up to the next semicolon or the end of the line, whatever the case
    // of the key.
    EXPECT_EQ(readAll(path("Tavik.log")),
              kPrefix + "caf\xe9 \x80\r\n" + kPrefix + "connect;PASSWORD=***;NAME=x\r\n" + kPrefix + "pass: Password=***\r\n");
}

TEST_F(LogTest, StartLinesAndVersion)
{
    EXPECT_EQ(foundation::Startup::AppVersion(), QStringLiteral("1.3.533"));
    auto log = makeLog(false);
    ASSERT_TRUE(log->OpenLog());
    foundation::Startup::WriteStartLines(*log, QStringLiteral("/data"), QStringLiteral("Tavik"), kWhen);
    EXPECT_EQ(readAll(path("Tavik.log")),
              kPrefix + "/data/Tavik Ver:1.3.533\r\n" + kPrefix + "Program Starts: 12/15/2005 10:30:00 PM\r\n");
}

TEST_F(LogTest, PlainModeSecondCopyWritesNoLogAndWipesNothing)
{
    auto first = makeLog(false);
    ASSERT_TRUE(first->OpenLog());
    first->WriteLog(QStringLiteral("mine"));

    auto second = makeLog(false);
    // A refused OpenLog must leave the first copy's file untouched, and writing afterwards is
    // allowed but has no effect.
    EXPECT_FALSE(second->OpenLog());
    second->WriteLog(QStringLiteral("theirs"));
    first->WriteLog(QStringLiteral("still mine"));
    EXPECT_EQ(readAll(path("Tavik.log")), kPrefix + "mine\r\n" + kPrefix + "still mine\r\n");
    EXPECT_EQ(QDir(logs).entryList(QDir::Files).size(), 1);
}

TEST_F(LogTest, AdvancedModeSecondCopyWritesDatedFileAfterOneSecond)
{
    auto first = makeLog(true);
    ASSERT_TRUE(first->OpenLog());
    first->WriteLog(QStringLiteral("mine"));

    auto second = makeLog(true);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(second->OpenLog());
    // The second copy waits before it turns to a dated file, so this test takes at least a second.
    // The slashes, colons and blanks of the time become underscores in the name.
    EXPECT_GE(timer.elapsed(), 1000);
    EXPECT_EQ(second->currentPath(), path("Tavik12_15_2005_10_30_00_PM.log"));
    second->WriteLog(QStringLiteral("theirs"));
    EXPECT_EQ(readAll(path("Tavik12_15_2005_10_30_00_PM.log")), kPrefix + "theirs\r\n");
    EXPECT_EQ(readAll(path("Tavik.log")), kPrefix + "mine\r\n");
}

TEST_F(LogTest, AdvancedModeAppendsAndRotatesAtFiveMillionBytes)
{
    QDir().mkpath(logs);
    for (int k = 1; k <= 9; ++k)
        writeBytes(path(QStringLiteral("Tavik%1.log").arg(k).toLatin1().constData()), "gen " + QByteArray::number(k));
    writeBytes(path("Tavik.log"), QByteArray(4999990, 'o'));

    auto log = makeLog(true);
    ASSERT_TRUE(log->OpenLog());
    EXPECT_EQ(log->LogBytes(), 4999990);
    log->WriteLog(QStringLiteral("1234567")); // 4,999,999: not beyond
    // The counter takes the text and its line end but not the prefix: 4,999,990 + 7 + 2. The file
    // itself also grows by the 24 bytes of the prefix.
    EXPECT_EQ(log->LogBytes(), 4999999);
    EXPECT_EQ(QFileInfo(path("Tavik.log")).size(), 4999990 + kPrefix.size() + 9);

    log->WriteLog(QStringLiteral("crossing")); // beyond: reopened, the file is rotated away
    const QByteArray rotated = readAll(path("Tavik1.log"));
    EXPECT_EQ(rotated.size(), 4999990 + 2 * kPrefix.size() + 9 + 10);
    EXPECT_TRUE(rotated.endsWith(kPrefix + "crossing\r\n"));
    EXPECT_EQ(readAll(path("Tavik2.log")), "gen 1");
    // Each old file moves up by one number, and the former ninth, "gen 9", is dropped.
    EXPECT_EQ(readAll(path("Tavik9.log")), "gen 8");
    EXPECT_EQ(QFileInfo(path("Tavik.log")).size(), 0);
    EXPECT_GE(log->LogBytes(), Log::kRotateAt); // not reset by the rotation

    log->WriteLog(QStringLiteral("next")); // goes to the fresh file, which is then reopened
    // The counter was still beyond the limit, so this line caused another reopening, which read
    // the true length: 24 + 4 + 2 = 30. The file was small, so nothing was rotated.
    EXPECT_EQ(log->LogBytes(), kPrefix.size() + 6);
    log->WriteLog(QStringLiteral("after"));
    EXPECT_EQ(readAll(path("Tavik.log")), kPrefix + "next\r\n" + kPrefix + "after\r\n");
    EXPECT_EQ(readAll(path("Tavik2.log")), "gen 1");
}

TEST_F(LogTest, AdvancedModeRotatesAtStartWhenFull)
{
    QDir().mkpath(logs);
    writeBytes(path("Tavik.log"), QByteArray(5000000, 'o'));
    auto log = makeLog(true);
    ASSERT_TRUE(log->OpenLog());
    log->WriteLog(QStringLiteral("fresh")); // LogBytes still holds the old length: reopens
    // The rotation happened in OpenLog. The reopening after the write must not rotate again, or
    // the small new file would have replaced this one.
    EXPECT_EQ(QFileInfo(path("Tavik1.log")).size(), 5000000);
    EXPECT_EQ(readAll(path("Tavik.log")), kPrefix + "fresh\r\n");
}

TEST_F(LogTest, MakeLogZeroOpensButWritesNothing)
{
    QDir().mkpath(logs);
    writeBytes(path("Tavik.log"), "old content");
    auto plain = makeLog(false, 0);
    ASSERT_TRUE(plain->OpenLog());
    plain->WriteLog(QStringLiteral("dropped"));
    EXPECT_TRUE(QFileInfo::exists(path("Tavik.log")));
    // Plain mode empties the old file on opening even when writing is switched off.
    EXPECT_EQ(QFileInfo(path("Tavik.log")).size(), 0);
}

TEST_F(LogTest, EchoAtLevelFourExceptTableLines)
{
    auto log = makeLog(false);
    QStringList echoed;
    log->setEcho([&](const QString& t) { echoed << t; });
    ASSERT_TRUE(log->OpenLog());
    log->WriteLog(QStringLiteral("quiet"));
    // The settings are copied and changed in one field, so the mode and the write switch stay as
    // they were. The new level takes effect on the open log.
    LogSettings s = log->settings();
    s.messageLevel = 4;
    log->setSettings(s);
    log->WriteLog(QStringLiteral("loud PASSWORD=x"));
    log->WriteLog(QStringLiteral("table line"), true);
    // Neither the line written before the level was raised nor the table line is echoed, and the
    // password is masked before the echo sees the text.
    EXPECT_EQ(echoed, QStringList{QStringLiteral("loud PASSWORD=***")});
}

TEST_F(LogTest, ReportErrorComposesLogsAndWarns)
{
    auto log = makeLog(false);
    ASSERT_TRUE(log->OpenLog());
    RecordingPrompts prompts;
    foundation::ErrorReporter reporter(*log, prompts);
    int splashClosed = 0;
    reporter.setCloseSplash([&] { ++splashClosed; });

    QString message = QStringLiteral("Cannot open");
    // The message is changed in place: the error details are appended to the caller's string,
    // which is then logged and shown.
    reporter.ReportError(message, false, {53, QStringLiteral("File not found"), QStringLiteral("Tavik"), 0});
    EXPECT_EQ(message, QStringLiteral("Cannot open\r\rError 53: File not found (Tavik)"));
    EXPECT_EQ(prompts.shown, QStringList{message});
    EXPECT_EQ(splashClosed, 1);

    QString plain = QStringLiteral("Nothing wrong");
    // Silent leaves out the prompt but not the log line, and without error details the text stays
    // as it is.
    reporter.ReportError(plain, true);
    EXPECT_EQ(plain, QStringLiteral("Nothing wrong"));
    EXPECT_EQ(prompts.shown.size(), 1); // silent

    EXPECT_EQ(readAll(path("Tavik.log")),
              kPrefix + "Cannot open\r\rError 53: File not found (Tavik)\r\n" + kPrefix + "Nothing wrong\r\n");

    using foundation::ErrorReporter;
    // With an empty description the source in brackets is left out as well. In the next case the
    // error number is 0, so only the system error part is added.
    EXPECT_EQ(ErrorReporter::Compose(QStringLiteral("m"), {7, QString(), QStringLiteral("ignored"), 0}),
              QStringLiteral("m\r\rError 7"));
    EXPECT_EQ(ErrorReporter::Compose(QStringLiteral("m"), {0, QString(), QString(), 2}),
              QStringLiteral("m\r\rLast DLL Error: 2 No such file or directory"));
}

TEST(FileLength, CreatesMissingFiles)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("new.txt"));
    // Asking for the length creates the missing file, which is why it is 0 and the file exists
    // afterwards. In a folder that does not exist nothing can be created, and the result is 0 too.
    EXPECT_EQ(foundation::Startup::FileLength(missing), 0);
    EXPECT_TRUE(QFileInfo::exists(missing));
    writeBytes(missing, "12345");
    EXPECT_EQ(foundation::Startup::FileLength(missing), 5);
    EXPECT_EQ(foundation::Startup::FileLength(dir.filePath(QStringLiteral("no/such/dir.txt"))), 0);
}
