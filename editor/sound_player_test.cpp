// The sound player on a short WAV file; it needs no sound device.

#include "sound_player.h"

#include <QDataStream>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One second of silence, 8 kHz mono 8-bit PCM.
void WriteWav(const QString& path)
{
    const quint32 samples = 8000;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1)
        << quint16(8);
    out.writeRawData("data", 4);
    out << samples;
    file.write(QByteArray(int(samples), char(128)));
}

TEST(SoundPlayer, StartsAtHalfVolumeAndRelaysEveryStateChange)
{
    SoundPlayer player;
    EXPECT_EQ(player.Volume(), 50);

    QTemporaryDir dir;
    const QString wav = dir.filePath("beep.wav");
    WriteWav(wav);
    QSignalSpy states(&player, &SoundPlayer::stateChanged);
    player.SetMedia(wav);
    player.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !states.isEmpty(); }, 5000));
    EXPECT_EQ(states.at(0).at(0).value<QMediaPlayer::State>(), QMediaPlayer::PlayingState);
    player.Stop();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return states.last().at(0).value<QMediaPlayer::State>() == QMediaPlayer::StoppedState; },
        5000));
}

} // namespace
