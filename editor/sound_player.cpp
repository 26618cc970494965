#include "sound_player.h"

#include <QMetaType>
#include <QUrl>

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<QMediaPlayer::State>("QMediaPlayer::State");
    player_.setVolume(50);
    connect(&player_, &QMediaPlayer::stateChanged, this, &SoundPlayer::stateChanged);
}

void SoundPlayer::SetMedia(const QString& path)
{
    player_.setMedia(QUrl::fromLocalFile(path));
}

void SoundPlayer::Play()
{
    player_.play();
}

void SoundPlayer::Stop()
{
    player_.stop();
}

void SoundPlayer::Pause()
{
    player_.pause();
}
