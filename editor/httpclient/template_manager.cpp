#include "httpclient/template_manager.h"

#include "httpclient/http_utils.h"
#include "login/global_value.h"

#include "engine/Log/Log.h"

namespace template_manager {

void request_template_by_id(const QString& id)
{
    const QString domain = GetLoginDomain();
    if (domain.isEmpty()) {
        ZELK_LOG_DEBUG("request template by id : url is empty.");
        return;
    }
    HttpWrapper::SendRequest("GET", domain + "/editor-api/v1/editor_templates?id=" + id, QString(),
                             http_utils::make_common_headers());
}

} // namespace template_manager
