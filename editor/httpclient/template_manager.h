#pragma once

// Requests of the web service's game templates; answers arrive through HttpWrapper's
// signalRequestResultEx.

#include <QString>

namespace template_manager {

// GET of one template by id on the login domain; nothing is sent while no login domain is stored.
void request_template_by_id(const QString& id);

} // namespace template_manager
