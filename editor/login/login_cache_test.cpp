#include "login_cache.h"

#include "global_value.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LoginCacheTest, TheCacheIsTheUsersAloneReadOnceAndMatchedExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("logincahce.tmp");
    const QJsonObject answer{{"access_token", "AbC123"}, {"uid", 7}, {"nick_name", "n"}};
    ASSERT_TRUE(WriteLoginCache(path, answer));
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              QFile::permissions(path) &
                  (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                   QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));

    EXPECT_FALSE(LoginFromCache(path, "abc123")); // letter case counts
    EXPECT_FALSE(QFile::exists(path));            // consumed all the same
    ASSERT_TRUE(WriteLoginCache(path, answer));
    EXPECT_FALSE(LoginFromCache(path, ""));
    ASSERT_TRUE(WriteLoginCache(path, QJsonObject{{"access_token", ""}}));
    EXPECT_FALSE(LoginFromCache(path, ""));

    ASSERT_TRUE(WriteLoginCache(path, answer));
    EXPECT_TRUE(LoginFromCache(path, "AbC123"));
    EXPECT_FALSE(QFile::exists(path));
    QVariant stored;
    GetGlobalValue(kLoginResponseKey, stored);
    EXPECT_EQ(7, stored.toJsonObject()["uid"].toInt());
    EXPECT_FALSE(LoginFromCache(path, "AbC123")); // a second start finds no cache
}

} // namespace
