#include "globaleventconnect.h"

#include "app/usage_report.h"
#include "kernel/game/proto_map.h"
#include "kernel/game/proto_save.h"
#include "mapwright.h"
#include "modal_alert.h"
#include "signal_hub.h"
#include "widgets/dialogs/alert_dialog.h"

GlobalEventConnect& GlobalEventConnect::GetInst()
{
    static GlobalEventConnect inst;
    return inst;
}

GlobalEventConnect::GlobalEventConnect()
{
    Signal* hub = Signal::GetInst();
    connect(hub, &Signal::qAppQuit, this, [] {
        if (!Mapwright::GetInst().IsModified())
            return;
        const int answer =
            g_modal_alert(AlertDialog::AskKind, tr("Application"),
                          tr("Some document has been modified.\nDo you want to save all your changes?"),
                          AlertDialog::Yes | AlertDialog::No);
        if (answer == AlertDialog::Yes)
            request_async_save([](bool) {}, true);
    });
    connect(hub, &Signal::aboutToQuit, this, [] { GameAnalyticsClient::GetInst().SendSessionEnd(); });
    connect(hub, &Signal::forcedToLogout, this, [] {
        const int answer = g_modal_alert(AlertDialog::AskKind, tr("Application"),
                                         tr("Your account is online on another device."),
                                         AlertDialog::Yes | AlertDialog::No);
        if (answer == AlertDialog::Yes)
            emit Signal::GetInst()->doLoginBusiness(false);
    });
    connect(hub, &Signal::addBlockList, this, [] { request_add_block_list(); });
    connect(hub, &Signal::addRegion, this, [] { request_add_region(); });
}
