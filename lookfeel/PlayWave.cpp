/*
 * Plays wave files in the background. WavePlayer checks the switch and the file, then hands the
 * path to its backend, which owns one QSoundEffect per sound.
 */
#include "lookfeel/PlayWave.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>

namespace tavik::lookfeel {

QtSoundBackend::QtSoundBackend(QObject* parent)
    : QObject(parent)
{
}

QtSoundBackend::~QtSoundBackend() = default;

// Runs before each new sound, since destroying an effect would cut it off. Effects still loading
// are neither Ready nor in Error and stay.
void QtSoundBackend::dropFinished()
{
    std::erase_if(m_playing, [](const std::unique_ptr<QSoundEffect>& e) {
        return e->status() == QSoundEffect::Error || (e->status() == QSoundEffect::Ready && !e->isPlaying());
    });
}

void QtSoundBackend::play(const QString& path)
{
    dropFinished();
    auto effect = std::make_unique<QSoundEffect>();
    QSoundEffect* e = effect.get();
    e->setSource(QUrl::fromLocalFile(path));
    // Starts once loaded; a file that will not load is dropped on the next play.
    QObject::connect(e, &QSoundEffect::statusChanged, this, [e] {
        if (e->status() == QSoundEffect::Ready && !e->isPlaying())
            e->play();
    });
    // A source that is ready at once may send no further status change, so it is started here; the
    // isPlaying test above prevents a second start.
    if (e->status() == QSoundEffect::Ready)
        e->play();
    m_playing.push_back(std::move(effect));
}

WavePlayer::WavePlayer(SoundBackend& backend)
    : m_backend(backend)
{
}

void WavePlayer::PlayWave(const QString& path)
{
    if (!m_enabled || path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_backend.play(path);
}

} // namespace tavik::lookfeel
