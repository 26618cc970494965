#pragma once

// Points the user's Qt settings at a temporary folder for one test, so what a test stores there
// (the custom colours of the colour dialog, for one) never reaches the user's own settings.

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class UserSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }

    QTemporaryDir dir;
};
