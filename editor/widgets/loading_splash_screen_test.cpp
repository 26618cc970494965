#include "widgets/loading_splash_screen.h"

#include <QMovie>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(LoadingSplashScreen, ProgressIsGuardedAndClamped)
{
    LoadingSplashScreen splash;
    splash.updateProgress(3, 4);
    EXPECT_EQ(splash.progress(), 75);
    splash.updateProgress(5, 0); // no total: ignored, no division by zero
    splash.updateProgress(5, -2);
    EXPECT_EQ(splash.progress(), 75);
    splash.updateProgress(150);
    EXPECT_EQ(splash.progress(), 100);
    splash.updateProgress(-3);
    EXPECT_EQ(splash.progress(), 0);
}

TEST(LoadingSplashScreen, MovieIsInstalledOnceAndAClickKeepsItShown)
{
    LoadingSplashScreen splash;
    QSignalSpy changed(&splash, &LoadingSplashScreen::movieChanged);
    auto* first = new QMovie;
    splash.setMovie(first);
    splash.setMovie(first);
    splash.setMovie(static_cast<QMovie*>(nullptr));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(first->parent(), &splash);
    splash.setMovie(QString("missing.gif"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(first->state(), QMovie::NotRunning);

    splash.resize(300, 200);
    splash.show();
    QTest::mouseClick(&splash, Qt::LeftButton);
    EXPECT_TRUE(splash.isVisible());
}

} // namespace
