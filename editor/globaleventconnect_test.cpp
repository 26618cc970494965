// The application-wide reactions: the save prompt on quitting, the online-elsewhere question, and
// the kernel requests the hub asks for.

#include "globaleventconnect.h"

#include "mapwright.h"
#include "modal_alert.h"
#include "recording_transport.h"
#include "signal_hub.h"
#include "utils/qt_art.h"
#include "widgets/dialogs/alert_dialog.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class GlobalEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GlobalEventConnect::GetInst();
        g_modal_alert = [this](int kind, const QString& title, const QString& text, int) {
            asked.append(QString::number(kind) + " " + title + ": " + text);
            return answer;
        };
        kernel.On("OP", RecordingTransport::Ok());
    }
    void TearDown() override { emit Signal::GetInst()->onModifyFlagChanged(false, std::string()); }

    RecordingTransport kernel;
    utils::UniTimer timer{nullptr};
    QStringList asked;
    int answer = AlertDialog::No;
};

TEST_F(GlobalEvents, QuittingWithChangesAsksToSave)
{
    ASSERT_TRUE(Mapwright::GetInst().Init(0)); // follows the modified flag from here on
    emit Signal::GetInst()->qAppQuit();
    EXPECT_TRUE(asked.isEmpty()); // nothing modified

    emit Signal::GetInst()->onModifyFlagChanged(true, std::string());
    emit Signal::GetInst()->qAppQuit();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0],
              "4 Application: Some document has been modified.\nDo you want to save all your changes?");
    EXPECT_TRUE(kernel.Requests().empty());

    answer = AlertDialog::Yes;
    emit Signal::GetInst()->qAppQuit();
    EXPECT_EQ(kernel.Requests(),
              std::vector<std::string>{R"({"params":["SAVE"],"proto":"GAME","type":"OP"})"});
}

TEST_F(GlobalEvents, OnlineElsewhereLeadsToTheLoginOnlyWhenConfirmed)
{
    QSignalSpy login(Signal::GetInst(), &Signal::doLoginBusiness);
    emit Signal::GetInst()->forcedToLogout();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "4 Application: Your account is online on another device.");
    EXPECT_EQ(login.count(), 0);
    answer = AlertDialog::Yes;
    emit Signal::GetInst()->forcedToLogout();
    ASSERT_EQ(login.count(), 1);
    EXPECT_FALSE(login.at(0).at(0).toBool());
}

TEST_F(GlobalEvents, TheHubsKernelRequestsAreSent)
{
    emit Signal::GetInst()->addBlockList();
    emit Signal::GetInst()->addRegion();
    EXPECT_EQ(kernel.RequestsOf("request_add_block_list").size(), 1u);
    EXPECT_EQ(kernel.RequestsOf("request_add_region").size(), 1u);
}

} // namespace
