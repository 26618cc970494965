#include "widgets/dialogs/about_dialog.h"

#include "Logic/GameVersionDefine.h"
#include "ini_manager.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The program's own pictures are compiled into the program's library; main registers them.
static void InitProgramResources()
{
    Q_INIT_RESOURCE(app);
}

namespace {

QString LabelText(const AboutDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

TEST(AboutDialog, ShowsTheVersionsAsStoredAndClosesWithOk)
{
    InitProgramResources();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("mapwright.ini");
    IniManager ini;
    {
        ini.Load(path); // no version key: the default is stored
        AboutDialog dialog;
        EXPECT_EQ(LabelText(dialog, "editorVersionLabel"), "1.0.0");
    }
    ini.SetValue("mapwright", "version", "<b>2.3.4-beta</b>");
    AboutDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "About");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    const auto* version = dialog.findChild<QLabel*>("editorVersionLabel");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), "<b>2.3.4-beta</b>");
    EXPECT_EQ(version->textFormat(), Qt::PlainText) << "the ini file's text is never markup";
    EXPECT_EQ(LabelText(dialog, "engineVersionLabel"),
              QString::number(QUARRIN::EngineVersionSetting::getEngineVersion()));
    const auto* logo = dialog.findChild<QLabel*>("logoLabel");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixmap(Qt::ReturnByValue).size(), QSize(56, 48));

    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(dialog.findChild<QPushButton*>("ok_button"), Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
