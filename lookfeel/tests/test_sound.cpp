/*
 * Checks that a wave path reaches the sound backend only when sounds are switched on and the path
 * names an existing file. A recording backend collects the paths in place of playing them.
 */
#include "lookfeel/PlayWave.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavik::lookfeel;

namespace {

struct RecordingBackend : SoundBackend {
    QStringList played;
    void play(const QString& path) override { played << path; }
};

} // namespace

TEST(PlayWave, ObeysSoundsSwitchAndSkipsMissingFiles)
{
    QTemporaryDir dir;
    const QString wave = dir.filePath(QStringLiteral("reset.wav"));
    {
        QFile f(wave);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Four bytes are no complete wave, yet the path must still be passed on.
        f.write("RIFF");
    }
    RecordingBackend backend;
    WavePlayer player(backend);

    player.setSoundsEnabled(false);
    player.PlayWave(wave);
    EXPECT_TRUE(backend.played.isEmpty());

    player.setSoundsEnabled(true);
    player.PlayWave(dir.filePath(QStringLiteral("missing.wav")));
    player.PlayWave(QString());
    player.PlayWave(dir.path()); // a folder is no sound
    EXPECT_TRUE(backend.played.isEmpty());

    player.PlayWave(wave);
    EXPECT_EQ(backend.played, QStringList{wave});
}
