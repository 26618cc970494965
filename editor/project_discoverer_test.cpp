// Project discovery: folder scans read each subfolder's ".meta" files, entry points obey their
// frozen set, and web answers hand out every object with an "id", at any depth of arrays.

#include "project_discoverer.h"

#include "log_capture.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void Write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class Discovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        Write(root + "/full/.meta/config.json",
              R"({"template_id": "tpl-1", "disable_block": true, "is_hide": 1})");
        Write(root + "/full/.meta/describe.json", R"({"text": "A full project"})");
        Write(root + "/full/.meta/img.png", "png");
        QDir(root).mkpath("empty");
        QDir(root).mkpath(".hidden");
        Write(root + "/plain.txt", "not a project");
        Write(root + "/stringy/.meta/config.json", R"({"disable_block": "true"})");
    }

    // The records by subfolder name.
    static QHash<QString, ProjectDiscoverer::Entry> ByName(const QList<ProjectDiscoverer::Entry>& entries)
    {
        QHash<QString, ProjectDiscoverer::Entry> byName;
        for (const ProjectDiscoverer::Entry& e : entries)
            byName.insert(e[ProjectDiscoverer::NameRole].toString(), e);
        return byName;
    }

    QTemporaryDir dir;
    QString root;
};

TEST_F(Discovery, AFolderScanReadsEachSubfoldersMetaFolder)
{
    ProjectDiscoverer discoverer;
    LogCapture log;
    const auto entries = ByName(discoverer.ScanFolder(root + "/"));
    ASSERT_EQ(entries.size(), 3); // no hidden folder, no plain file

    const ProjectDiscoverer::Entry full = entries["full"];
    EXPECT_EQ(full[ProjectDiscoverer::IdRole].value<QJsonValue>(), QJsonValue("tpl-1"));
    EXPECT_EQ(full[ProjectDiscoverer::DisplayNameRole].toString(), "full");
    EXPECT_EQ(full[ProjectDiscoverer::DescriptionRole].toString(), "A full project");
    EXPECT_EQ(full[ProjectDiscoverer::CoverUrlRole].toString(), root + "/full/.meta/img.png");
    EXPECT_EQ(full[ProjectDiscoverer::ArchiveUrlRole].toString(), root + "/full");
    EXPECT_EQ(full[ProjectDiscoverer::OriginUrlRole].toString(), root + "/");
    EXPECT_EQ(full[ProjectDiscoverer::HiddenRole].value<QJsonValue>(), QJsonValue(1));
    EXPECT_EQ(full[ProjectDiscoverer::TypeRole].toInt(), 1);
    EXPECT_EQ(full[ProjectDiscoverer::StateRole].toInt(), 0);
    EXPECT_FALSE(full.contains(ProjectDiscoverer::LocalExtraRole));

    const ProjectDiscoverer::Entry empty = entries["empty"];
    EXPECT_FALSE(empty[ProjectDiscoverer::IdRole].isValid());
    EXPECT_FALSE(empty[ProjectDiscoverer::HiddenRole].isValid());
    EXPECT_EQ(empty[ProjectDiscoverer::CoverUrlRole].toString(), QString());
    EXPECT_EQ(empty[ProjectDiscoverer::DescriptionRole].toString(), QString());
    EXPECT_EQ(empty[ProjectDiscoverer::Md5Role].toString(), QString());
    EXPECT_EQ(empty[ProjectDiscoverer::TypeRole].toInt(), 0);
    EXPECT_TRUE(log.Contains("Could not open the file:" + (root + "/empty/.meta/config.json").toStdString()));

    EXPECT_EQ(entries["stringy"][ProjectDiscoverer::TypeRole].toInt(), 0); // only JSON true counts
    EXPECT_TRUE(discoverer.ScanFolder(root + "/missing").isEmpty());
    EXPECT_TRUE(discoverer.ScanFolder(QString()).isEmpty());
}

TEST_F(Discovery, EntryPointsAreRegisteredFrozenAndDiscovered)
{
    ProjectDiscoverer discoverer;
    QSignalSpy found(&discoverer, &ProjectDiscoverer::EntryDiscovered);
    QSignalSpy removed(&discoverer, &ProjectDiscoverer::RemoveRequested);

    discoverer.Discover(root);
    EXPECT_EQ(discoverer.EntryPoints(), QSet<QString>{root});
    EXPECT_EQ(found.count(), 0); // registering scans nothing

    discoverer.FreezeEntryPoint(root);
    discoverer.RemoveEntryPoint(root);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(discoverer.EntryPoints(), QSet<QString>{root});
    discoverer.FreezeEntryPoint(root + "/full");
    discoverer.AddEntryPoint(root + "/full");
    EXPECT_EQ(discoverer.EntryPoints(), QSet<QString>{root});

    discoverer.DiscoverAll();
    ASSERT_EQ(found.count(), 3);
    EXPECT_EQ(found.at(0).at(0).value<ProjectDiscoverer::Entry>()[ProjectDiscoverer::LocalExtraRole],
              QString());

    discoverer.UnfreezeEntryPoint(root);
    discoverer.RemoveEntryPoint(root);
    discoverer.RemoveEntryPoint(QStringLiteral("/never/registered"));
    EXPECT_EQ(removed.count(), 2);
    EXPECT_TRUE(discoverer.EntryPoints().isEmpty());
}

TEST(WebDiscovery, PackagesAreObjectsWithAnIdAtAnyDepthOfArrays)
{
    QNetworkAccessManager manager;
    ProjectDiscoverer discoverer(&manager);
    QSignalSpy packages(&discoverer, &ProjectDiscoverer::Discovered);
    QSignalSpy errors(&discoverer, &ProjectDiscoverer::ErrorOccurred);

    const QByteArray answer =
        R"([{"id": "first"}, [{"id": "nested"}], {"name": "no id"}, 7, {"id": "outer", "list": [{"id": "inner"}]}])";
    discoverer.DiscoverEntryPoint("data:application/json," + QString::fromLatin1(answer.toPercentEncoding()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return packages.count() == 3; }, 5000));
    EXPECT_EQ(packages.at(0).at(0).toJsonObject()["id"].toString(), "first");
    EXPECT_EQ(packages.at(1).at(0).toJsonObject()["id"].toString(), "nested");
    EXPECT_EQ(packages.at(2).at(0).toJsonObject()["id"].toString(), "outer");
    EXPECT_EQ(errors.count(), 0);

    discoverer.DiscoverEntryPoint(QStringLiteral("data:application/json,%7Bnot%20json"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.count() == 1; }, 5000));
    EXPECT_FALSE(discoverer.ErrorString().isEmpty());
}

TEST(WebDiscovery, AnInvalidAddressAsksNothing)
{
    ProjectDiscoverer discoverer;
    QSignalSpy errors(&discoverer, &ProjectDiscoverer::ErrorOccurred);
    discoverer.DiscoverEntryPoint(QStringLiteral("http://[bad"));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(discoverer.ErrorString(), "Invalid Url");
    discoverer.DiscoverEntryPoint(QStringLiteral("   "));
    EXPECT_EQ(errors.count(), 1);
}

} // namespace
