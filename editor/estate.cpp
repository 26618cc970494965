#include "estate.h"

#include "app/main_window.h"
#include "kernel/game/meta.h"
#include "mapwright.h"
#include "signal_hub.h"
#include "utils/log_process.h"
#include "vnode.h"
#include "vtree.h"

#include <QWidget>

namespace {

const char* const kSceneTree = "TREE_ID_SCENE_STATE";

bool ReadNumber(ValueNode& node, double& out)
{
    return node.Get(out);
}

// Each assignment of node emits signal with the node's new value; a value of another kind is
// logged and emits nothing.
template <typename T, typename... Args>
void ForwardAssign(EditState* state, ValueNode* node, void (EditState::*signal)(Args...))
{
    QObject::connect(node, &ValueNode::onAssign, state, [state, node, signal] {
        T value{};
        LOG_PROCESS_ERROR_RET(node->Get(value), void());
        (state->*signal)(value);
    });
}

// Each assignment of owner's member key emits signal with the member as an enumeration constant,
// when it lies in [lo, hi].
template <typename E>
void ForwardEnum(EditState* state, ValueNode* owner, const char* key, int lo, int hi,
                 void (EditState::*signal)(E))
{
    ValueNode* member = owner->Child(key);
    if (!member)
        return;
    QObject::connect(member, &ValueNode::onAssign, state, [=] {
        double v = 0;
        LOG_PROCESS_ERROR_RET((*owner)[key].Get(v), void());
        const int mode = int(v);
        LOG_PROCESS_ERROR_RET(mode >= lo && mode <= hi, void());
        (state->*signal)(E(mode));
    });
}

} // namespace

EditState& EditState::GetInst()
{
    static EditState inst;
    return inst;
}

EditState::EditState() : QObject(nullptr) {}

ValueNode* EditState::Root() const
{
    return scene_ ? scene_->Root() : nullptr;
}

ValueNode* EditState::Child(const char* key) const
{
    ValueNode* root = Root();
    return root ? root->Child(key) : nullptr;
}

bool EditState::Init()
{
    LOG_PROCESS_ERROR(TreeSet::GetInst().Connect(kSceneTree, &scene_));
    ValueNode* root = scene_->Root();
    LOG_PROCESS_ERROR(root);

    ValueNode* item = root->Child("focus");
    LOG_PROCESS_ERROR(item);
    connect(item, &ValueNode::onModify, this, [this, item] { OnFocus(item); });

    ValueNode* rect_pick_state = root->Child("rect_pick_state");
    LOG_PROCESS_ERROR(rect_pick_state);
    ForwardAssign<bool>(this, rect_pick_state, &EditState::onRectPickStateChanged);

    ValueNode* rect_pick_region = root->Child("rect_pick_region");
    LOG_PROCESS_ERROR(rect_pick_region);
    connect(rect_pick_region, &ValueNode::onModify, this, [this, rect_pick_region] {
        double v[4] = {};
        const char* keys[] = {"left", "top", "width", "height"};
        for (int i = 0; i < 4; ++i)
            LOG_PROCESS_ERROR_RET(ReadNumber((*rect_pick_region)[keys[i]], v[i]), void());
        emit onRectPickRegionChanged(QRectF(v[0], v[1], v[2], v[3]));
    });

    ValueNode* active_map = root->Child("active_map");
    LOG_PROCESS_ERROR(active_map);
    ForwardAssign<std::string>(this, active_map, &EditState::onActiveMapChanged);

    ValueNode* op = root->Child("operator");
    ValueNode* operator_items = op ? op->Child("items") : nullptr;
    LOG_PROCESS_ERROR(operator_items);
    for (ValueNode* element : *operator_items) {
        ValueNode* enable = element->Child("enable");
        if (!enable)
            continue;
        connect(enable, &ValueNode::onAssign, this, [enable] {
            bool flag = false;
            LOG_PROCESS_ERROR_RET(enable->Get(flag), void());
            std::string name;
            if (ValueNode* n = enable->Parent()->Child("name"))
                n->Get(name);
            emit Signal::GetInst()->SetBtnsState(name, flag);
        });
    }

    ValueNode* placer = root->Child("placer");
    LOG_PROCESS_ERROR(placer);
    connect(placer, &ValueNode::onModify, this, [this, placer] {
        std::string mode, data;
        LOG_PROCESS_ERROR_RET((*placer)["mode"].Get(mode), void());
        LOG_PROCESS_ERROR_RET((*placer)["data"].Get(data), void());
        emit onPlacerChanged(mode, data);
    });

    ValueNode* selector_state = root->Child("selector_state");
    LOG_PROCESS_ERROR(selector_state);
    connect(selector_state, &ValueNode::onAssign, this, [this, selector_state] {
        bool state = false;
        LOG_PROCESS_ERROR_RET(selector_state->Get(state), void());
        if (QWidget* window = Mapwright::GetInst().GetMainWindow())
            window->setCursor(state ? Qt::PointingHandCursor : Qt::ArrowCursor);
        emit onPointPickStateChanged(state);
    });

    ValueNode* picker = root->Child("picker");
    LOG_PROCESS_ERROR(picker);
    ForwardEnum(this, picker, "mode", emPICKER_MODE_NODE, emPICKER_MODE_BOX, &EditState::onPickerModeChanged);

    ValueNode* gizmo = root->Child("gizmo");
    LOG_PROCESS_ERROR(gizmo);
    ForwardEnum(this, gizmo, "type", emGIZMO_TYPE_NONE, emGIZMO_TYPE_SCALE, &EditState::onGizmoModeChanged);

    ValueNode* enable = root->Child("enable");
    LOG_PROCESS_ERROR(enable);
    ForwardAssign<bool>(this, enable, &EditState::onEnableChanged);

    ValueNode* align = root->Child("instance_align_setting");
    ValueNode* activate_align = align ? align->Child("activate_align") : nullptr;
    LOG_PROCESS_ERROR(activate_align);
    ForwardAssign<bool>(this, activate_align, &EditState::onAlignActivationChanged);
    return true;
}

void EditState::OnFocus(ValueNode* item)
{
    ValueNode* found = nullptr;
    bool clear = false;
    [&] {
        std::string tree_id, path;
        LOG_PROCESS_ERROR_RET((*item)["tree"].Get(tree_id), void());
        LOG_PROCESS_ERROR_RET((*item)["path"].Get(path), void());
        LOG_PROCESS_ERROR_RET((*item)["clear"].Get(clear), void());
        if (tree_id.empty())
            return;
        ValueTree* tree = TreeSet::GetInst().GetTree(tree_id);
        if (!tree)
            LOG_PROCESS_ERROR_RET(TreeSet::GetInst().Connect(tree_id, &tree), void());
        ValueNode* root = tree->Root();
        LOG_PROCESS_ERROR_RET(root, void());
        found = root->Find(path);
        LOG_PROCESS_ERROR_RET(found, void());
    }();
    if (!found)
        emit Signal::GetInst()->onFocusClear();
    else if (clear)
        emit Signal::GetInst()->onUnfocusValueNode(found);
    else
        emit Signal::GetInst()->onFocusValueNode(found);
}

bool EditState::SetScenePick(const char* key, const std::string& mode, const std::string& data)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode);
    LOG_PROCESS_ERROR((*vnode)[key]["mode"].Set(mode.c_str()));
    LOG_PROCESS_ERROR((*vnode)[key]["data"].Set(data.c_str()));
    return true;
}

bool EditState::SetScenePlacer(const std::string& mode, const std::string& data)
{
    return SetScenePick("placer", mode, data);
}

bool EditState::SetSceneSelector(const std::string& mode, const std::string& data)
{
    return SetScenePick("selector", mode, data);
}

bool EditState::GetScenePlacer(std::string& mode, std::string& data)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode);
    LOG_PROCESS_ERROR((*vnode)["placer"]["mode"].Get(mode));
    LOG_PROCESS_ERROR((*vnode)["placer"]["data"].Get(data));
    return true;
}

bool EditState::SwitchGizmo(int type)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode);
    ValueNode& gizmo = (*vnode)["gizmo"];
    if (type == emGIZMO_TYPE_SCALE) {
        const int mode = GetGizmoMode();
        if (mode != 0) {
            stored_mode_ = mode;
            SetGizmoMode(0);
        }
    } else if (stored_mode_ != -1) {
        LOG_PROCESS_ERROR(gizmo["mode"].Set(double(stored_mode_)));
        stored_mode_ = -1;
    }
    LOG_PROCESS_ERROR(gizmo["type"].Set(double(type)));
    return true;
}

bool EditState::SetPickerMode(int mode)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode);
    LOG_PROCESS_ERROR((*vnode)["picker"]["mode"].Set(double(mode)));
    return true;
}

int EditState::GetPickerMode()
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR_RET(vnode, int(emPICKER_MODE_NODE));
    double v = 0;
    LOG_PROCESS_ERROR_RET((*vnode)["picker"]["mode"].Get(v), int(emPICKER_MODE_NODE));
    return int(v);
}

int EditState::GetGizmo()
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR_RET(vnode, int(emGIZMO_TYPE_NONE));
    double v = 0;
    LOG_PROCESS_ERROR_RET((*vnode)["gizmo"]["type"].Get(v), int(emGIZMO_TYPE_NONE));
    return int(v);
}

bool EditState::SetGizmoMode(int mode)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode);
    LOG_PROCESS_ERROR((*vnode)["gizmo"]["mode"].Set(double(mode)));
    return true;
}

int EditState::GetGizmoMode()
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR_RET(vnode, 0);
    double v = 0;
    LOG_PROCESS_ERROR_RET((*vnode)["gizmo"]["mode"].Get(v), 0);
    return int(v);
}

void EditState::ToggleGizmoMode()
{
    SetGizmoMode(GetGizmoMode() == 0 ? 1 : 0);
}

bool EditState::SetGizmoMoveStep(double step)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode && (*vnode)["gizmo"]["step_move"].Set(step));
    return true;
}

double EditState::GetGizmoMoveStep()
{
    ValueNode* vnode = Root();
    double v = 0;
    LOG_PROCESS_ERROR_RET(vnode && (*vnode)["gizmo"]["step_move"].Get(v), 0.0);
    return v;
}

bool EditState::SetEnableGizmoMoveStep(bool flag)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode && (*vnode)["gizmo"]["step_move_enable"].Set(flag));
    return true;
}

bool EditState::SetGizmoRotateStep(unsigned int step)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode && (*vnode)["gizmo"]["step_rotate"].Set(double(step)));
    return true;
}

unsigned int EditState::GetGizmoRotateStep()
{
    ValueNode* vnode = Root();
    double v = 0;
    LOG_PROCESS_ERROR_RET(vnode && (*vnode)["gizmo"]["step_rotate"].Get(v), 0u);
    return unsigned(v);
}

bool EditState::SetEnableGizmoRotateStep(bool flag)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode && (*vnode)["gizmo"]["step_rotate_enable"].Set(flag));
    return true;
}

bool EditState::SetActiveMap(const std::string& map)
{
    ValueNode* node = Child("active_map");
    LOG_PROCESS_ERROR(node && node->Set(map.c_str()));
    return true;
}

bool EditState::GetActiveMap(std::string& map)
{
    ValueNode* node = Child("active_map");
    LOG_PROCESS_ERROR(node && node->Get(map));
    return true;
}

bool EditState::SetEnable(bool flag)
{
    ValueNode* node = Child("enable");
    LOG_PROCESS_ERROR(node && node->Set(flag));
    return true;
}

bool EditState::GetEnable()
{
    ValueNode* node = Child("enable");
    bool flag = false;
    LOG_PROCESS_ERROR(node && node->Get(flag));
    return flag;
}

bool EditState::SetPartAlign(bool flag)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode && (*vnode)["part_align"].Set(flag));
    return true;
}

bool EditState::SetInstantfixedState(bool state)
{
    ValueNode* node = Child("instantfixed_state");
    LOG_PROCESS_ERROR(node && node->Set(state));
    return true;
}

bool EditState::SetShowAllConstraint(bool show)
{
    ValueNode* node = Child("constraint_normally_on");
    LOG_PROCESS_ERROR(node && node->Set(show));
    return true;
}

bool EditState::SetInstanceAlignSetting(const std::string& key, double value)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode && (*vnode)["instance_align_setting"][key].Set(value));
    return true;
}

bool EditState::SetInstanceAlignSetting(const std::string& key, double x, double y, double z)
{
    ValueNode* vnode = Root();
    LOG_PROCESS_ERROR(vnode);
    ValueNode& axis = (*vnode)["instance_align_setting"][key];
    LOG_PROCESS_ERROR(axis["x"].Set(x));
    LOG_PROCESS_ERROR(axis["y"].Set(y));
    LOG_PROCESS_ERROR(axis["z"].Set(z));
    return true;
}

bool EditState::GetOperatorItemEnable(const QString& name)
{
    ValueNode* op = Child("operator");
    ValueNode* operator_items = op ? op->Child("items") : nullptr;
    LOG_PROCESS_ERROR(operator_items);
    bool result = false;
    const std::string wanted = name.toStdString();
    for (ValueNode* element : *operator_items) {
        std::string text;
        LOG_PROCESS_ERROR_RET((*element)["name"].Get(text), result);
        if (text == wanted)
            LOG_PROCESS_ERROR_RET((*element)["enable"].Get(result), result);
    }
    return result;
}

void EditState::SetPbType(ValueNode* node)
{
    ValueNode* pb_type = Child("pb_type");
    LOG_PROCESS_ERROR_RET(pb_type, void());
    const meta* type = node ? node->Meta() : nullptr;
    pb_type->Set(type ? type->name.c_str() : "");
}

ValueNode* EditState::PartPlaceEntry(const std::string& key) const
{
    ValueNode* settings = Child("part_place_settings");
    if (!settings)
        return nullptr;
    for (ValueNode* element : *settings) {
        std::string text;
        ValueNode* k = element->Child("key");
        if (k && k->Get(text) && text == key)
            return element;
    }
    return nullptr;
}

bool EditState::SetPartPlaceSetting(const std::string& key, const std::string& field, const std::string& text)
{
    if (ValueNode* entry = PartPlaceEntry(key))
        if (ValueNode* member = entry->Child(field))
            member->Set(text.c_str());
    return true;
}

bool EditState::SetPartPlaceColor(const std::string& key, const std::string& field, double r, double g,
                                  double b)
{
    if (ValueNode* entry = PartPlaceEntry(key)) {
        if (ValueNode* member = entry->Child(field)) {
            (*member)["r"].Set(r);
            (*member)["g"].Set(g);
            (*member)["b"].Set(b);
        }
    }
    return true;
}

bool EditState::GetPartPlaceSetting(const std::string& key, const std::string& field, std::string& text)
{
    if (ValueNode* entry = PartPlaceEntry(key))
        if (ValueNode* member = entry->Child(field))
            member->Get(text);
    return true;
}

bool EditState::GetPartPlaceColor(const std::string& key, const std::string& field, double& r, double& g,
                                  double& b)
{
    if (ValueNode* entry = PartPlaceEntry(key)) {
        if (ValueNode* member = entry->Child(field)) {
            (*member)["r"].Get(r);
            (*member)["g"].Get(g);
            (*member)["b"].Get(b);
        }
    }
    return true;
}
