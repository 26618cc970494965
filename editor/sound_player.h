#pragma once

// Plays one local sound file with Qt Multimedia, apart from the game's own audio, and relays the
// player's state changes. Without a sound device the player still changes state; nothing is heard.

#include <QMediaPlayer>
#include <QObject>
#include <QString>

class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    explicit SoundPlayer(QObject* parent = nullptr);

    int Volume() const { return player_.volume(); }

signals:
    void stateChanged(QMediaPlayer::State state);

public slots:
    void SetMedia(const QString& path);
    void Play();
    void Stop();
    void Pause();

private:
    QMediaPlayer player_;
};
