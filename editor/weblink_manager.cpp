#include "weblink_manager.h"

#include "ini_setting.h"
#include "login/global_value.h"

#define DOCS "https://docs.veltranet.example"
#define SITE "https://www.veltranet.example"
#define GUIDE "https://create.quarrin.example"
#define TERMS "https://terms.quarrin.example"
#define DASHBOARD "https://dashboard.quarrin.example"
#define FORUM "https://forum.quarrin.example"
#define OFFICIAL "https://www.quarrin.example"
#define FAQ "https://editor.veltranet.example"
#define CHAT "https://discord.gg/quarrin"
#define BOOK DOCS "/book176/ver276/zh-CN/"

namespace {

constexpr WebLink kLinks[] = {
    {"EditorSettings", BOOK "doc110508#%E7%BC%96%E8%BE%91%E5%99%A8%E8%AE%BE%E7%BD%AE33",
     GUIDE "/en/guide-book/?doc-id=2866"},
    {"FunctionBar", BOOK "doc110510#%E4%BD%BF%E7%94%A8%E9%9B%B6%E4%BB%B6%E5%BB%BA%E6%A8%A1100",
     GUIDE "/en/guide-book/?doc-id=2868"},
    {"GlobalSettings", BOOK "doc110517#%E5%85%A8%E5%B1%80%E8%AE%BE%E7%BD%AE1",
     GUIDE "/en/guide-book/?doc-id=2877"},
    {"RunGame", BOOK "doc110509#%E8%BF%90%E8%A1%8C%E8%B0%83%E8%AF%95%E6%B8%B8%E6%88%8F1",
     GUIDE "/en/guide-book/?doc-id=2867"},
    {"GameComponents", BOOK "doc110511#%E6%B8%B8%E6%88%8F%E7%BB%84%E4%BB%B61",
     GUIDE "/en/guide-book/?doc-id=2869"},
    {"CameraMovement", BOOK "doc110510#%E9%95%9C%E5%A4%B4%E7%A7%BB%E5%8A%A89",
     GUIDE "/en/guide-book/?doc-id=2868"},
    {"SwapToolDebugging", BOOK "doc110510#%E9%95%9C%E5%A4%B4%E7%A7%BB%E5%8A%A89",
     GUIDE "/en/guide-book/?doc-id=2868"},
    {"PropertiesPanel", BOOK "doc110511#%E5%9F%BA%E7%A1%80%E5%B1%9E%E6%80%A79",
     GUIDE "/en/guide-book/?doc-id=2869"},
    {"GameResources", BOOK "doc110510#%E6%B8%B8%E6%88%8F%E8%B5%84%E6%BA%90159",
     GUIDE "/en/guide-book/?doc-id=2868"},
    {"CreateNewRole",
     BOOK "doc110513#%E6%96%B0%E5%BB%BA/%E6%89%93%E5%BC%80%E8%A7%92%E8%89%B2%E6%96%87%E4%BB%B65",
     GUIDE "/en/guide-book/?doc-id=2871"},
    {"AppearancePanel", BOOK "doc110513#%E5%A4%96%E8%A7%82%E9%9D%A2%E6%9D%BF%E4%BB%8B%E7%BB%8D14",
     GUIDE "/en/guide-book/?doc-id=2871"},
    {"ActionsPanel", BOOK "doc110513#%E5%8A%A8%E4%BD%9C%E9%9D%A2%E6%9D%BF%E4%BB%8B%E7%BB%8D88",
     GUIDE "/en/guide-book/?doc-id=2871"},
    {"CreateNewUI",
     BOOK "doc110514#%E6%96%B0%E5%BB%BA/%E6%89%93%E5%BC%80%E7%95%8C%E9%9D%A2%E6%96%87%E4%BB%B64",
     GUIDE "/en/guide-book/?doc-id=2872"},
    {"UIControlLibrary", BOOK "doc110514#UI%E6%8E%A7%E4%BB%B6%E5%BA%9313",
     GUIDE "/en/guide-book/?doc-id=2872"},
    {"AddTheControl", BOOK "doc110514#UI%E6%8E%A7%E4%BB%B6%E5%BA%9313", GUIDE "/en/guide-book/?doc-id=2872"},
    {"ControlHierarchy",
     BOOK "doc110514#%E6%8E%A7%E4%BB%B6%E5%B1%82%E7%BA%A7%E7%AE%A1%E7%90%86%E9%9D%A2%E6%9D%BF23",
     GUIDE "/en/guide-book/?doc-id=2872"},
    {"PropertyPanel", BOOK "doc110514#%E5%B1%9E%E6%80%A7%E9%9D%A2%E6%9D%BF65",
     GUIDE "/en/guide-book/?doc-id=2872"},
    {"EventEditor", BOOK "doc110512", GUIDE "/en/guide-book/?doc-id=2870"},
    {"UserManual", DOCS "/docs/locale/user_guide", GUIDE "/en/guide-book/"},
    {"TermsOfService", SITE "/usage-terms-en.html", TERMS "/en/tos.html"},
    {"PrivacyPolicy", SITE "/privacy-policy-en20220327.html", TERMS "/en/pp.html"},
    {"UploadGameProtocol", SITE "/creator-terms-en.html", TERMS "/en/tos.html"},
    {"CreatorCenter", SITE "/me.html#/writing-center/game/manage", DASHBOARD},
    {"HelpCenter", CHAT, FORUM "/en/bug.html"},
    {"ApiManual", DOCS "/docs/locale/api-files", GUIDE "/en/api"},
    {"Quarrinplay", SITE, OFFICIAL},
    {"Question", FAQ "/viki-v2/docs/common_question_en/common_question_en-1craf8f8kpfjm/d1akok#d1akok",
     FAQ "/viki-v2/docs/common_question_en/common_question_en-1craf8f8kpfjm/d1akok#d1akok"},
    {"ForgetPassword", SITE "/#/forgetPassword", SITE "/#/forgetPassword"},
    {"personalCenter", SITE "/me.html", SITE "/me.html"},
};

// Accounts of the home region: no stored login region, or "veltra".
bool IsVeltraLogin()
{
    const QString region = GetLoginRegion();
    return region.isEmpty() || region == "veltra";
}

} // namespace

WebLinkManager::WebLinkManager() : ini_(std::make_unique<IniSetting>()) {}

WebLinkManager::~WebLinkManager() = default;

const WebLink* WebLinkManager::Table(int& count)
{
    count = int(std::size(kLinks));
    return kLinks;
}

void WebLinkManager::Load(const QString& path)
{
    ini_->open(path);
    for (const WebLink& link : kLinks) {
        for (const auto& [column, address] : {std::pair{"V", link.home}, std::pair{"M", link.other}}) {
            if (ini_->value(QString("%1/%2").arg(link.key, column), QString()).toString().isEmpty())
                ini_->setValue(link.key, column, address);
        }
    }
}

QString WebLinkManager::GetLink(const QString& key) const
{
    return ini_->value(QString("%1/%2").arg(key, IsVeltraLogin() ? "V" : "M"), QString()).toString();
}
