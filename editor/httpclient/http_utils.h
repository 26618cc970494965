#pragma once

// Builders of the web API requests that the shell sends, over HttpWrapper: the header list most
// requests carry, the start-editor report and the online-status check. Answers arrive through
// HttpWrapper's signals.

#include "httpclient/http_wrapper.h"

namespace http_utils {

// The common header list: who asks (when logged in), which versions, country and language.
HttpPairs make_common_headers();

// PUT of the editor web API's event path with the device, "start_editor", the time and the version
// as its query; the answer is only logged.
void report_start_editor();

// GET of the login domain's online-status check; nothing is sent while no login domain is stored.
void request_online_status_check();

// DELETE of the login domain's session: ends the stored login. Nothing is sent without one.
void request_logout();

} // namespace http_utils
