-- The GAME operations (SAVE, CLOSE, QUALITYLEVEL) and the account and publishing queries.
local project = require "kernel.project"

local M = { quality_level = 2 }

function M.save()
    return { ok = project.save() }
end

function M.close()
    project.close()
    return { ok = true }
end

-- Levels 0 (low), 1 (mid) and 2 (high).
function M.set_quality_level(args)
    local level = type(args[1]) == "number" and math.tointeger(args[1])
    if not level or level < 0 or level > 2 then
        return { ok = false }
    end
    M.quality_level = level
    return { ok = true }
end

-- This kernel has no account service and no network: it answers every account and publishing
-- query as a kernel with nobody signed in, whatever the arguments (which it never keeps or logs).
M.signed_out_answers = {
    is_login = { ok = false, name = "" },
    request_login = { ok = false },
    request_logout = { ok = true },
    request_web_login = { ok = false },
    request_web_get_url = { ok = false, url = "" },
    request_simple_game_list = { ok = false, list = {} },
    request_basic_info = { ok = false, obj = {} },
    request_upload_game = { ok = false, obj = {} },
    request_game_latest_version = { ok = false, obj = {} },
    request_gen_sign_url = { ok = false, obj = {} },
    request_game_types = { ok = false, obj = {} },
    request_get_lang_type = { ok = false, lang = "" },
    get_md5 = { ok = false, md5 = "" },
    zip = { ok = false, path = "" },
}

return M
