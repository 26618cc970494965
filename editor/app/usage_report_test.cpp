#include "usage_report.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QJsonObject OnlyEvent(const QByteArray& body)
{
    const QJsonArray events = QJsonDocument::fromJson(body).array();
    EXPECT_EQ(1, events.size());
    return events.at(0).toObject();
}

TEST(UsageReportTest, SignatureIsBase64OfHmacSha256)
{
    EXPECT_EQ("97yD9DBThCSxMpjmqm+xQ+9NWaFJRhdZl0edvC0aPNg=",
              GameAnalyticsClient::Sign("The quick brown fox jumps over the lazy dog", "key"));
}

TEST(UsageReportTest, TemplateIsReadOnceAndCopiedIntoEveryEvent)
{
    GameAnalyticsClient& client = GameAnalyticsClient::GetInst();
    EXPECT_TRUE(client.DesignBody("x").isEmpty()); // no template yet: nothing to send

    QTemporaryDir dir;
    const QString path = dir.filePath("events.json");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"enable": 0, "user_id": "u1", "category": "mine"})");
    f.close();
    client.LoadConfig(path);
    EXPECT_FALSE(QFile::exists(path));

    const QJsonObject design = OnlyEvent(client.DesignBody("startEditor:succ"));
    EXPECT_EQ("design", design["category"].toString()); // the event's own category wins
    EXPECT_EQ("startEditor:succ", design["event_id"].toString());
    EXPECT_EQ("u1", design["user_id"].toString());
    EXPECT_EQ(0, design["enable"].toInt());

    // Without "startTime" the length counts from 1970.
    const QJsonObject end = OnlyEvent(client.SessionEndBody());
    EXPECT_EQ("session_end", end["category"].toString());
    EXPECT_GT(end["length"].toDouble(), 1.7e9);
    client.SendDesignEvent("disabled"); // "enable" 0: built, not posted

    // A file without an object stays and changes nothing.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[]");
    f.close();
    client.LoadConfig(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ("u1", OnlyEvent(client.DesignBody("y"))["user_id"].toString());
}

TEST(UsageReportTest, MissingLibrariesChangeNothing)
{
    DataReportLoad();
    DataReportPushEvent("log_out");
    EXPECT_EQ(0, DataReportEventCount());
    EXPECT_EQ(0, DataReportPushActiveEvent());
    LoadMonitorLibrary();
    ConfigureMonitorLibrary("nick");
}

} // namespace
