// The kernel's modal alerts: shown inside the notification with their texts and buttons, the
// user's choice in the answer.

#include "kernel/game/process_dialog.h"

#include "json_text.h"
#include "modal_alert.h"
#include "widgets/dialogs/alert_dialog.h"

#include <gtest/gtest.h>

namespace {

class ModalAlerts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = g_modal_alert;
        g_modal_alert = [this](int kind, const QString& title, const QString& text, int buttons) {
            shown.append(QStringLiteral("%1|%2|%3|%4").arg(kind).arg(title, text).arg(buttons));
            return answer;
        };
    }
    void TearDown() override { g_modal_alert = saved_; }

    QStringList shown;
    int answer = AlertDialog::Closed;

private:
    decltype(g_modal_alert) saved_;
};

TEST_F(ModalAlerts, NoticesAnswerOnceClosed)
{
    EXPECT_EQ(JsonText(process_dialog_intersect({})), R"({"ok":true})");
    EXPECT_EQ(JsonText(process_request_item_error({{"error_code", 7}, {"file_path", "asset/a.png"}})),
              R"({"ok":true})");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "3|Fail|The generated result is empty, please re-select the object and try again|1");
    EXPECT_EQ(shown[1], "1|process_module_error|error code : 7,\n file path : asset/a.png|1");
}

TEST_F(ModalAlerts, ThePathfindingQuestionIsYesOnlyForYes)
{
    const std::pair<int, bool> cases[] = {
        {AlertDialog::Yes, true}, {AlertDialog::No, false}, {AlertDialog::Closed, false}, {0, false}};
    for (const auto& [button, ok] : cases) {
        answer = button;
        EXPECT_EQ(process_pop_enable_ai_dialog({})["ok"].toBool(), ok) << button;
    }
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].startsWith("1|title|To enable this feature can significantly provide pathfinding"));
    EXPECT_TRUE(shown[0].endsWith("|6"));
}

} // namespace
