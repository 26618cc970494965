#include "kernel/game/proto_scene_tool.h"

#include "kernel/game/proto.h"

namespace {

// The answers of the scene size and move speed: a number "value" at the top level, "ok" unread.
bool ValueAnswer(const proto::Site& site, const char* type, const QJsonArray& params, double& value)
{
    proto::Answer answer(site, proto::ShortEnvelope(type, params));
    return answer.Object() && answer.ReadMember("value", "resp[\"value\"].isDouble()", value);
}

} // namespace

bool request_game_undo()
{
    return proto::Notice("GAME", "OP", "UNDO");
}

bool request_game_redo()
{
    return proto::Notice("GAME", "OP", "REDO");
}

bool request_esc()
{
    return proto::ShortNotice("esc");
}

bool request_focusmode(const QString& mode)
{
    return proto::ShortNotice("focusmode", mode);
}

bool request_select_region(const bool& on)
{
    return proto::ShortNotice("select_region", on);
}

bool request_send_block_list(const bool& on)
{
    return proto::ShortNotice("request_send_block_list", on);
}

bool request_send_region(bool on)
{
    return proto::ShortNotice("request_send_region", on);
}

bool request_eraser()
{
    return proto::ShortNotice("eraser");
}

bool request_coordinateaxis(const QString& text)
{
    return proto::ShortNotice("coordinateaxis", text);
}

bool request_req_count()
{
    return proto::ShortNotice("req_count");
}

bool request_mirror(const int& axis)
{
    return proto::ShortNotice("mirror", axis);
}

bool request_rotate(const int& code)
{
    return proto::ShortNotice("rotate", code);
}

bool request_find_focusobj()
{
    return proto::ShortNotice("find_focusobj");
}

bool request_focus_pos(const float& x, const float& y, const float& z)
{
    return proto::ShortNotice("focus_pos", double(x), double(y), double(z));
}

bool request_focus_aabb(const float& min_x, const float& min_y, const float& min_z, const float& max_x,
                        const float& max_y, const float& max_z)
{
    return proto::ShortNotice("focus_aabb", double(min_x), double(min_y), double(min_z), double(max_x),
                              double(max_y), double(max_z));
}

bool request_entity_item_click(const QString& id)
{
    return proto::ShortNotice("entity_item_click", id);
}

bool request_region_item_click(const QString& id)
{
    return proto::ShortNotice("region_item_click", id);
}

bool request_paste()
{
    return proto::ShortNotice("paste");
}

bool request_showcomponentitem(const std::string& name)
{
    return proto::ShortNotice("showcomponentitem", name);
}

bool request_set_scene_width(double width)
{
    double value = 0;
    return ValueAnswer(PROTO_SITE, "request_scene_width", proto::Params("Set", width), value);
}

bool request_set_scene_height(double height)
{
    double value = 0;
    return ValueAnswer(PROTO_SITE, "request_scene_height", proto::Params("Set", height), value);
}

bool request_move_speed(const QString& op, int& speed)
{
    double value = 0;
    if (!ValueAnswer(PROTO_SITE, "request_move_speed", proto::Params(op, speed), value))
        return false;
    speed = proto::WholeNumber(value);
    return true;
}
