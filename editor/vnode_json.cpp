// Building value nodes from node JSON, and writing them back.

#include "vnode.h"

#include "kernel/game/meta.h"
#include "string_pool.h"
#include "utils/log_process.h"

#include <QJsonArray>

#include <memory>
#include <vector>

namespace {

const QString kObjType = QStringLiteral("__OBJ_TYPE");

const char* Intern(const QJsonValue& text)
{
    return InternString(text.toString().toUtf8().constData());
}

} // namespace

ValueNode* ValueNode::CreateNode(const std::string& type, const QJsonValue& val, const QJsonValue& def,
                                 int array, ValueNode* parent, const attr_map* attrs)
{
    LOG_PROCESS_ERROR(!val.isNull());
    LOG_PROCESS_ERROR(!def.isNull());
    // Whatever fails below deletes the node with the children already linked to it.
    std::unique_ptr<ValueNode> node(new ValueNode(attrs));
    node->parent_ = parent;
    node->meta_ = get_meta(type);
    node->array_ = array;
    LOG_PROCESS_ERROR(node->meta_);
    if (array) {
        if (!node->BuildArray(type, val, def))
            return nullptr;
    } else if (node->meta_->specifier == TYPE_SPECIFIER_STRUCT) {
        if (!node->BuildStruct(val, def))
            return nullptr;
    } else if (!node->BuildLeaf(val, def)) {
        return nullptr;
    }
    if (node->modified_ && parent)
        parent->RaiseDirtyDepth(1);
    return node.release();
}

void ValueNode::Append(ValueNode*& last, ValueNode* node)
{
    if (last)
        last->next_ = node;
    else
        child_ = node;
    last = node;
}

bool ValueNode::BuildArray(const std::string& type, const QJsonValue& val, const QJsonValue& def)
{
    LOG_PROCESS_ERROR(val.isArray() || val.isObject());
    LOG_PROCESS_ERROR(def.isArray() || def.isObject() || def.isDouble());
    // An object value holds no elements; a default that is not an array gives none of its own.
    const QJsonArray items = val.toArray();
    const QJsonArray defaults = def.toArray();
    ValueNode* last = nullptr;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonValue item = items[i];
        std::string elementType = type;
        if (item.isObject()) {
            const QJsonObject obj = item.toObject();
            const auto itType = obj.constFind(kObjType);
            LOG_PROCESS_ERROR(itType != obj.end());
            LOG_PROCESS_ERROR(itType->isString());
            elementType = itType->toString().toStdString();
        }
        ValueNode* curr = nullptr;
        if (i < defaults.size()) {
            curr = CreateNode(elementType, item, defaults[i], 0, this, member_attrs_);
        } else if (const meta* elementMeta = get_meta(elementType)) {
            curr = CreateNode(elementType, item, elementMeta->value, 0, this, member_attrs_);
        }
        LOG_PROCESS_ERROR(curr);
        Append(last, curr);
    }
    return true;
}

bool ValueNode::BuildStruct(const QJsonValue& val, const QJsonValue& def)
{
    LOG_PROCESS_ERROR(val.isObject() && def.isObject());
    const QJsonObject valObj = val.toObject();
    const QJsonObject defObj = def.toObject();
    ValueNode* last = nullptr;
    for (const meta_member& member : meta_->v.struct_->members) {
        const QString id = QString::fromStdString(member.identifier);
        const auto itVal = valObj.constFind(id);
        LOG_PROCESS_ERROR(itVal != valObj.end());
        const auto itDef = defObj.constFind(id);
        LOG_PROCESS_ERROR(itDef != defObj.end());

        // A struct member may hold a value of a derived type; its default then comes from that type.
        std::string memberType = member.type;
        QJsonValue memberDef = *itDef;
        bool known = true;
        if (itVal->isObject() && !member.array) {
            LOG_PROCESS_ERROR(itDef->isObject());
            const QJsonObject _obj = itVal->toObject();
            const auto itType = _obj.constFind(kObjType);
            LOG_PROCESS_ERROR(itType != _obj.end());
            LOG_PROCESS_ERROR(itType->isString());
            const std::string concrete = itType->toString().toStdString();
            if (concrete != memberType) {
                memberType = concrete;
                const meta* concreteMeta = get_meta(concrete);
                known = concreteMeta != nullptr;
                if (known)
                    memberDef = concreteMeta->value;
            }
        }
        ValueNode* curr =
            known ? CreateNode(memberType, *itVal, memberDef, member.array, this, &member.attrs) : nullptr;
        LOG_PROCESS_ERROR(curr);
        curr->key_ = InternString(member.identifier.c_str());
        Append(last, curr);
    }
    return true;
}

bool ValueNode::BuildLeaf(const QJsonValue& val, const QJsonValue& def)
{
    switch (meta_->specifier) {
    case TYPE_SPECIFIER_NUMBER:
        LOG_PROCESS_ERROR(val.isDouble() && def.isDouble());
        value_.n = val.toDouble();
        def_.n = def.toDouble();
        modified_ = !qFuzzyCompare(value_.n + 1, def_.n + 1);
        return true;
    case TYPE_SPECIFIER_BOOL:
        LOG_PROCESS_ERROR(val.isBool() && def.isBool());
        value_.b = val.toBool();
        def_.b = def.toBool();
        modified_ = value_.b != def_.b;
        return true;
    case TYPE_SPECIFIER_STRING:
    case TYPE_SPECIFIER_ENUM:
        LOG_PROCESS_ERROR(val.isString() && def.isString());
        value_.s = Intern(val);
        def_.s = Intern(def);
        // Pooled texts are equal exactly when their pointers are.
        modified_ = value_.s != def_.s;
        return true;
    default:
        LOG_PROCESS_ERROR(false);
    }
}

QJsonValue ValueNode::LeafJson() const
{
    switch (meta_->specifier) {
    case TYPE_SPECIFIER_NUMBER:
        return value_.n;
    case TYPE_SPECIFIER_BOOL:
        return value_.b;
    case TYPE_SPECIFIER_STRING:
    case TYPE_SPECIFIER_ENUM:
        return QString::fromUtf8(value_.s);
    default:
        return QJsonValue();
    }
}

QJsonValue ValueNode::ToJson() const
{
    const auto isContainer = [](const ValueNode* n) {
        return n->array_ || n->meta_->specifier == TYPE_SPECIFIER_STRUCT;
    };
    if (!isContainer(this))
        return LeafJson();
    // However deep the tree, nothing recurses: one frame per array or structure still open.
    struct Frame
    {
        const ValueNode* node;
        const ValueNode* next; // the next child to write
        QJsonArray items;
        QJsonObject obj;
    };
    const auto add = [](Frame& frame, const ValueNode* child, const QJsonValue& value) {
        if (frame.node->array_)
            frame.items.append(value);
        else
            frame.obj.insert(QString::fromStdString(child->Key()), value);
    };
    std::vector<Frame> open;
    open.push_back({this, child_, {}, {}});
    for (;;) {
        Frame& top = open.back();
        if (const ValueNode* c = top.next) {
            top.next = c->next_;
            if (isContainer(c))
                open.push_back({c, c->child_, {}, {}});
            else
                add(top, c, c->LeafJson());
            continue;
        }
        QJsonValue done;
        if (top.node->array_) {
            done = top.items;
        } else {
            // Last, so that it wins over a member of the same name.
            top.obj.insert(kObjType, QString::fromStdString(top.node->meta_->name));
            done = top.obj;
        }
        const ValueNode* node = top.node;
        open.pop_back();
        if (open.empty())
            return done;
        add(open.back(), node, done);
    }
}
