#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QSoundEffect;

namespace tavik::lookfeel {

// Plays one wave file without waiting.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    virtual void play(const QString& path) = 0;
};

// Qt Multimedia's sound effect player; keeps each effect alive until it has finished.
class QtSoundBackend final : public QObject, public SoundBackend {
    Q_OBJECT
public:
    explicit QtSoundBackend(QObject* parent = nullptr);
    ~QtSoundBackend() override;
    void play(const QString& path) override;

private:
    void dropFinished();
    std::vector<std::unique_ptr<QSoundEffect>> m_playing;
};

// Sounds of the program, obeying the sounds switch the theme sets (EnableSounds, 0 silent).
class WavePlayer {
public:
    explicit WavePlayer(SoundBackend& backend);

    void setSoundsEnabled(bool on) { m_enabled = on; }
    bool soundsEnabled() const { return m_enabled; }

    // Plays the file without waiting, when sounds are on; a missing file plays nothing.
    void PlayWave(const QString& path);

private:
    SoundBackend& m_backend;
    bool m_enabled = true;
};

} // namespace tavik::lookfeel
