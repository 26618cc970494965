#include "value_utils.h"

#include "kernel/game/meta.h"
#include "lang/lang.h"
#include "module.h"
#include "module_auxiliary.h"
#include "utils/log_process.h"
#include "vnode.h"

#include <QJsonObject>

#include <algorithm>

namespace {

bool IsType(ValueNode* vnode, const char* name)
{
    const meta* type = vnode ? vnode->Meta() : nullptr;
    return type && type->name == name;
}

// The member at the end of a path of keys, or null as soon as one step is missing.
ValueNode* Member(ValueNode* vnode, std::initializer_list<const char*> path)
{
    for (const char* key : path) {
        if (!vnode)
            return nullptr;
        vnode = vnode->Child(key);
    }
    return vnode;
}

bool SetNumber(ValueNode* member, double n)
{
    return member && member->Set(n);
}

} // namespace

namespace ValueGet {

bool Vector2(ValueNode* vnode, QPointF& point)
{
    LOG_PROCESS_ERROR(vnode);
    double x = 0, y = 0;
    ValueNode* _tmp = vnode->Child("x");
    LOG_PROCESS_ERROR(_tmp);
    LOG_PROCESS_ERROR(_tmp->Get(x));
    LOG_PROCESS_ERROR((*vnode)["y"].Get(y));
    point = QPointF(x, y);
    return true;
}

bool RectF(ValueNode* vnode, QRectF& rect)
{
    LOG_PROCESS_ERROR(vnode);
    double left = 0, top = 0, width = 0, height = 0;
    LOG_PROCESS_ERROR((*vnode)["left"].Get(left));
    LOG_PROCESS_ERROR((*vnode)["top"].Get(top));
    LOG_PROCESS_ERROR((*vnode)["width"].Get(width));
    LOG_PROCESS_ERROR((*vnode)["height"].Get(height));
    rect.setRect(left, top, width, height);
    return true;
}

bool Uuid(ValueNode* vnode, const char** uuid)
{
    LOG_PROCESS_ERROR(vnode);
    ValueNode* _tmp = vnode->Child("value");
    LOG_PROCESS_ERROR(_tmp);
    const char* val = nullptr;
    LOG_PROCESS_ERROR(_tmp->Get(&val));
    *uuid = val;
    return true;
}

bool Text(ValueNode* vnode, QString& text)
{
    if (!vnode)
        return false;
    const meta* meta = vnode->Meta();
    LOG_PROCESS_ERROR(meta && meta->name == "Text");
    std::string key;
    (*vnode)["value"].Get(key);
    text = get_text(key, false);
    return true;
}

bool Asset(ValueNode* vnode, QString& asset)
{
    std::string value;
    if (ValueNode* member = vnode ? vnode->Child("asset") : nullptr)
        member->Get(value);
    asset = QString::fromStdString(value);
    return true;
}

bool Time(ValueNode* vnode, double& seconds)
{
    if (!vnode)
        return false;
    const meta* meta = vnode->Meta();
    LOG_PROCESS_ERROR(meta && meta->name == "Time");
    double value = 0;
    (*vnode)["value"].Get(value);
    seconds = value / 20;
    return true;
}

bool UVector2(ValueNode* vnode, QPointF& udim_x, QPointF& udim_y)
{
    LOG_PROCESS_ERROR(vnode);
    double udim_x_scale = 0, udim_x_offect = 0, udim_y_scale = 0, udim_y_offect = 0;
    LOG_PROCESS_ERROR((*vnode)["UDim_X"]["Scale"].Get(udim_x_scale));
    LOG_PROCESS_ERROR((*vnode)["UDim_X"]["Offect"].Get(udim_x_offect));
    LOG_PROCESS_ERROR((*vnode)["UDim_Y"]["Scale"].Get(udim_y_scale));
    LOG_PROCESS_ERROR((*vnode)["UDim_Y"]["Offect"].Get(udim_y_offect));
    udim_x = QPointF(udim_x_scale, udim_x_offect);
    udim_y = QPointF(udim_y_scale, udim_y_offect);
    return true;
}

} // namespace ValueGet

namespace ValueSet {

bool Vector2(ValueNode* vnode, const QPointF& point)
{
    LOG_PROCESS_ERROR(vnode);
    const QJsonObject o{{"x", point.x()}, {"y", point.y()}};
    LOG_PROCESS_ERROR(vnode->Set(o));
    return true;
}

bool RectF(ValueNode* vnode, const QRectF& rect)
{
    LOG_PROCESS_ERROR(vnode);
    const QJsonObject ret{
        {"left", rect.left()}, {"top", rect.top()}, {"width", rect.width()}, {"height", rect.height()}};
    LOG_PROCESS_ERROR(vnode->Set(ret));
    return true;
}

bool Text(ValueNode* vnode, const QString& text)
{
    LOG_PROCESS_ERROR(vnode);
    QString current;
    if (ValueGet::Text(vnode, current) && current == text)
        return true;
    const meta* meta = vnode->Meta();
    LOG_PROCESS_ERROR(meta && meta->name == "Text");
    ValueNode& value = (*vnode)["value"];
    std::string key;
    value.Get(key);
    value.Set("");
    value.Set(key.c_str());
    set_text(key, text);
    emit vnode->onTextModify();
    emit value.onTextModify();
    return true;
}

bool Time(ValueNode* vnode, double seconds)
{
    LOG_PROCESS_ERROR(vnode);
    double current = 0;
    if (ValueGet::Time(vnode, current) && current == seconds)
        return true;
    const meta* meta = vnode->Meta();
    LOG_PROCESS_ERROR(meta && meta->name == "Time");
    (*vnode)["value"].Set(seconds * 20);
    return true;
}

// Every step of each member path is tested before it is used: a node of another shape fails the
// check instead of reaching through a missing member.
bool UVector2(ValueNode* vnode, const QPointF& udim_x, const QPointF& udim_y)
{
    LOG_PROCESS_ERROR(vnode);
    LOG_PROCESS_ERROR(SetNumber(Member(vnode, {"UDim_X", "Scale"}), udim_x.x()));
    LOG_PROCESS_ERROR(SetNumber(Member(vnode, {"UDim_X", "Offect"}), udim_x.y()));
    LOG_PROCESS_ERROR(SetNumber(Member(vnode, {"UDim_Y", "Scale"}), udim_y.x()));
    LOG_PROCESS_ERROR(SetNumber(Member(vnode, {"UDim_Y", "Offect"}), udim_y.y()));
    return true;
}

} // namespace ValueSet

namespace AttrGet {

namespace {
bool Flag(const std::string& value, bool& out)
{
    if (value.empty() || value == "false") {
        out = false;
        return true;
    }
    LOG_PROCESS_ERROR(value == "true");
    out = true;
    return true;
}
} // namespace

bool RValue(const std::string& value, bool& out)
{
    return Flag(value, out);
}

bool HIDE(const std::string& value, bool& out)
{
    return Flag(value, out);
}

bool Compatible(const std::string& value, QStringList& out)
{
    out = QString::fromStdString(value).split(',', Qt::KeepEmptyParts, Qt::CaseSensitive);
    return true;
}

} // namespace AttrGet

namespace {

// The translated "name" attribute of the enum type's constant whose value is value; false when
// no constant has it.
bool ConstantName(const meta* type, const std::string& value, QString& text)
{
    if (!type || !type->v.enum_)
        return false;
    for (const meta_constant& c : type->v.enum_->constants) {
        if (c.v == value) {
            const auto name = c.attrs.find("name");
            text = get_text(name == c.attrs.end() ? std::string() : name->second, false);
            return true;
        }
    }
    return false;
}

// An item of a module by id: its display name, or "[Error]" and the id when the module has no
// such item. Only the part before the first "/" is the item's id.
QString ModuleItemText(const std::string& module, std::string id)
{
    if (id.empty())
        return "(null)";
    id = id.substr(0, id.find('/'));
    Module* m = ModuleMgr::GetInst().GetModule(module);
    if (m && m->GetItem(id))
        return ModuleAuxiliary::GetItemName(module, id);
    return "[Error]" + QString::fromStdString(id);
}

bool ConsumeItemText(ValueNode* vnode, QString& text)
{
    std::string type;
    (*vnode)["type"].Get(type);
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    std::string id;
    if (type == "block" || type == "item")
        (*vnode)[type.c_str()].Get(id);
    text = ModuleItemText(type, id);
    return true;
}

bool ShopItemText(ValueNode* vnode, QString& text)
{
    ValueNode* type_node = vnode->Child("type");
    ValueNode* item_node = vnode->Child("item");
    std::string type, item;
    if (type_node)
        type_node->Get(type);
    if (item_node)
        item_node->Get(item);
    if (item.empty()) {
        text = "(null)";
        return true;
    }
    if (type == "user_currency")
        return ConstantName(get_meta("UserCurrencyEntry"), item, text);
    text = ModuleItemText(type, item);
    return true;
}

bool EnumText(ValueNode* vnode, QString& text)
{
    std::string value;
    if (!vnode->Get(value))
        return false;
    if (value.empty()) {
        text = "(null)";
        return true;
    }
    const std::string how = vnode->Attr("EnumText");
    const meta* type = vnode->Meta();
    if (how == "Value") {
        text = QString::fromStdString(value);
        return true;
    }
    if (how == "Name")
        return ConstantName(type, value, text);
    text = get_text((type ? type->name : std::string()) + "." + value, true);
    return true;
}

bool ArrayText(ValueNode* vnode, QString& text)
{
    QStringList parts;
    if (ValueNode* raw = vnode->Child("rawval")) {
        for (ValueNode* element : *raw) {
            if (std::string(element->Name()) == "T_Entity")
                return false;
            QString part;
            if (GetValueText(element, part))
                parts << part;
        }
    }
    if (parts.isEmpty() && vnode->Size() > 0)
        return false;
    text = QString("{%1}").arg(parts.join(','));
    return true;
}

bool StructText(ValueNode* vnode, QString& text)
{
    QString out = "{";
    for (ValueNode* member : *vnode) {
        QString part;
        if (!GetValueText(member, part))
            return false;
        out += get_text(std::string(member->Name()), true) + ":" + part + ", ";
    }
    if (out.endsWith(", "))
        out.chop(2);
    text = out + "}";
    return true;
}

} // namespace

bool GetValueText(ValueNode* vnode, QString& text)
{
    if (!vnode)
        return false;
    if (IsType(vnode, "Text"))
        return ValueGet::Text(vnode, text);
    if (IsType(vnode, "ConsumeItemType"))
        return ConsumeItemText(vnode, text);
    if (IsType(vnode, "ShopItemType"))
        return ShopItemText(vnode, text);
    if (IsType(vnode, "T_EntityArray") || IsType(vnode, "T_VarArray"))
        return true;
    const meta* type = vnode->Meta();
    const int kind = type ? type->specifier : 0;
    bool b = false;
    double n = 0;
    std::string s;
    switch (kind) {
    case TYPE_SPECIFIER_BOOL:
        if (!vnode->Get(b))
            return false;
        text = b ? "true" : "false";
        return true;
    case TYPE_SPECIFIER_STRING:
        if (!vnode->Get(s))
            return false;
        text = QString::fromStdString(s);
        return true;
    case TYPE_SPECIFIER_NUMBER:
        if (!vnode->Get(n))
            return false;
        text = QString::number(n, 'g', 6);
        return true;
    case TYPE_SPECIFIER_ENUM:
        return EnumText(vnode, text);
    default:
        break;
    }
    if (vnode->Attr("ParamsArray") == "Array" || (kind == TYPE_SPECIFIER_STRUCT && vnode->ArrayType()))
        return ArrayText(vnode, text);
    if (kind == TYPE_SPECIFIER_STRUCT)
        return StructText(vnode, text);
    return false;
}
