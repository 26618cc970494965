#include "lang.h"
#include "lang_net_update.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>

#include <gtest/gtest.h>

namespace {

void MakeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries)
{
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto& [name, data] : entries) {
        QuaZipFile f(&zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
        f.write(data);
        f.close();
    }
    zip.close();
}

QByteArray Answer(const QString& url, const QString& md5)
{
    return QString(R"({"code":1,"data":{"file_url":"%1","file_md5":"%2"}})").arg(url, md5).toUtf8();
}

TEST(LangTest, WebLocales)
{
    EXPECT_EQ("es-Es", WebLocale("es"));
    EXPECT_EQ("en-TH", WebLocale("th"));
    EXPECT_EQ("", WebLocale("de"));
}

TEST(LangNetUpdateTest, InstallsAVerifiedPackAndRefusesOthers)
{
    QTemporaryDir root;
    QDir().mkpath(root.filePath("conf/lang"));
    const QString offered = root.filePath("offered.zip");
    MakeZip(offered,
            {{"lang/en.json", "{}"}, {"qt/editor_en.qm", "qm"}, {"../../evil.txt", "x"}, {"X.QM", "upper"}});
    const QString md5 = LangNetUpdate::FileMd5(offered);
    ASSERT_EQ(32, md5.size());

    int installed = 0;
    LangNetUpdate update("1", "1.0.0", "http://127.0.0.1:1/none", root.path(), [&] { ++installed; });
    QStringList fetched;
    update.download = [&](const QString& url, const QString& path) {
        fetched << url;
        return QFile::copy(offered, path);
    };

    // Not what was offered: dropped, nothing installed.
    EXPECT_TRUE(update.Serve(Answer("https://cdn.example/pc_lang.zip", QString(32, '0'))));
    EXPECT_EQ(0, installed);
    EXPECT_FALSE(QFile::exists(root.filePath("pc_lang.zip")));

    EXPECT_TRUE(update.Serve(Answer("https://cdn.example/pc_lang.zip", md5)));
    EXPECT_EQ(1, installed);
    EXPECT_TRUE(QFile::exists(root.filePath("conf/lang/en.json")));
    EXPECT_TRUE(QFile::exists(root.filePath("translations/editor_en.qm")));
    EXPECT_TRUE(QFile::exists(root.filePath("conf/lang/X.QM")));     // the extension test keeps case
    EXPECT_TRUE(QFile::exists(root.filePath("conf/lang/evil.txt"))); // flattened, never outside
    EXPECT_FALSE(QFile::exists(QDir(root.path()).absoluteFilePath("../evil.txt")));

    // The same pack again: the MD5s agree and nothing is fetched.
    EXPECT_TRUE(update.Serve(Answer("https://cdn.example/pc_lang.zip", md5)));
    EXPECT_EQ(2, fetched.size());
    EXPECT_TRUE(update.Serve("{\"code\":0}"));
    EXPECT_TRUE(update.Serve("not json"));

    // A failed download ends the worker.
    update.download = [](const QString&, const QString&) { return false; };
    EXPECT_FALSE(update.Serve(Answer("https://cdn.example/other.zip", QString(32, '1'))));
}

TEST(LangNetUpdateTest, PacksComeOverHttpsOnly)
{
    QTemporaryDir root;
    LangNetUpdate update("1", "1.0.0", "http://127.0.0.1:1/none", root.path(), {});
    EXPECT_FALSE(update.download("http://127.0.0.1:1/pc_lang.zip", root.filePath("a.zip")));
    EXPECT_FALSE(update.download("file:///etc/passwd", root.filePath("a.zip")));
    EXPECT_FALSE(QFile::exists(root.filePath("a.zip")));
}

} // namespace
