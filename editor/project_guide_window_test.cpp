#include "project_guide_window.h"

#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProjectGuideWindowTest, ListsTheProjectFoldersByName)
{
    QTemporaryDir dir;
    for (const char* name : {"beta", "alpha", ".hidden"})
        QDir().mkpath(dir.filePath(name));
    ProjectGuideWindow guide;
    guide.SetProjectDirectory(dir.path());
    guide.Reload();
    ASSERT_EQ(2, guide.ProjectCount());
    EXPECT_EQ("alpha", guide.ProjectList()->item(0)->text());
    EXPECT_EQ("beta", guide.ProjectList()->item(1)->text());
    EXPECT_EQ(0, guide.ProjectList()->currentRow());

    guide.SetProjectDirectory(dir.filePath("none"));
    guide.Reload();
    EXPECT_EQ(0, guide.ProjectCount());
}

} // namespace
