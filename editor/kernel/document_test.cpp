// The document base: signals on changes only, read-only files, and its auto-save file.

#include "kernel/document.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A document that saves a fixed text, or fails.
class TextDocument : public base::Document
{
public:
    bool Save(const QString& fileName, bool) override
    {
        if (fail)
            return false;
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly) && file.write("text") == 4;
    }
    bool fail = false;
};

} // namespace

TEST(Document, SignalsOnlyRealChanges)
{
    base::Document doc;
    QSignalSpy changed(&doc, &base::Document::changed);
    QSignalSpy moved(&doc, &base::Document::filePathChanged);
    QSignalSpy mime(&doc, &base::Document::mimeTypeChanged);

    doc.SetFilePath(QString());
    EXPECT_EQ(moved.count(), 0);
    doc.SetFilePath(QStringLiteral("/a/b.txt"));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toString(), QString());
    EXPECT_EQ(moved.at(0).at(1).toString(), QStringLiteral("/a/b.txt"));
    EXPECT_EQ(changed.count(), 1);

    doc.SetMimeType(QStringLiteral("text/plain"));
    doc.SetMimeType(QStringLiteral("text/plain"));
    EXPECT_EQ(mime.count(), 1);

    doc.SetDefaultDisplayName(QStringLiteral("b"));
    doc.SetDefaultDisplayName(QStringLiteral("b"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(doc.DisplayName(), QStringLiteral("b"));
    doc.SetPreferredDisplayName(QStringLiteral("B!"));
    EXPECT_EQ(doc.DisplayName(), QStringLiteral("B!"));
    EXPECT_EQ(changed.count(), 2);

    doc.SetId(Id("DocumentTest.doc"));
    EXPECT_EQ(doc.id(), Id("DocumentTest.doc"));
}

TEST(Document, ReadOnlyMeansNotWritableOrMissing)
{
    QTemporaryDir dir;
    base::Document doc;
    EXPECT_FALSE(doc.IsFileReadOnly());
    doc.SetFilePath(dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_TRUE(doc.IsFileReadOnly());
    QFile file(dir.filePath(QStringLiteral("here.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    doc.SetFilePath(file.fileName());
    EXPECT_FALSE(doc.IsFileReadOnly());
}

TEST(Document, TheAutoSaveFileGoesWithTheDocument)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("doc.autosave"));
    {
        TextDocument doc;
        doc.fail = true;
        EXPECT_FALSE(doc.AutoSave(saved));
        EXPECT_TRUE(doc.AutoSaveFile().isEmpty());
        doc.fail = false;
        EXPECT_TRUE(doc.AutoSave(saved));
        EXPECT_EQ(doc.AutoSaveFile(), saved);
        EXPECT_FALSE(doc.IsRestored());
        EXPECT_TRUE(QFile::exists(saved));
    }
    EXPECT_FALSE(QFile::exists(saved));

    TextDocument restored;
    ASSERT_TRUE(restored.AutoSave(saved));
    restored.SetRestoredFrom(saved);
    EXPECT_TRUE(restored.IsRestored());
    restored.RemoveAutoSaveFile();
    EXPECT_FALSE(restored.IsRestored());
    EXPECT_FALSE(QFile::exists(saved));
}
