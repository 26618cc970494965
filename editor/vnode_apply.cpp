// Applying the kernel's notifications to value nodes: the only way nodes change after they are
// built. Each applier either changes the node and emits its signals, or logs, changes nothing and
// emits nothing.

#include "vnode.h"

#include "kernel/game/meta.h"
#include "string_pool.h"
#include "utils/log_process.h"

#include <QJsonArray>

#include <cstring>
#include <memory>

namespace {

const QString kObjType = QStringLiteral("__OBJ_TYPE");

} // namespace

bool ValueNode::RawSet(const QJsonValue& val, bool notify)
{
    if (val.isDouble()) {
        LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_NUMBER);
        const double n = val.toDouble();
        if (n == value_.n)
            return true;
        value_.n = n;
        modified_ = !qFuzzyCompare(n + 1, def_.n + 1);
    } else if (val.isBool()) {
        LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_BOOL);
        const bool b = val.toBool();
        if (b == value_.b)
            return true;
        value_.b = b;
        modified_ = b != def_.b;
    } else if (val.isString()) {
        LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_STRING ||
                          meta_->specifier == TYPE_SPECIFIER_ENUM);
        const char* s = InternString(val.toString().toUtf8().constData());
        if (s == value_.s)
            return true;
        value_.s = s;
        modified_ = s != def_.s;
    } else if (val.isObject()) {
        LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_STRUCT);
        // A change of concrete type arrives as a constructor notification, so "__OBJ_TYPE" and
        // members the struct does not have are ignored; a missing member is refused by its child.
        const QJsonObject obj = val.toObject();
        for (ValueNode* c = child_; c; c = c->next_)
            c->RawSet(obj.value(QString::fromStdString(c->Key())), false);
    } else if (val.isArray()) {
        LOG_PROCESS_ERROR(ArrayType());
        // The number of elements never changes here; surplus items are ignored.
        const QJsonArray items = val.toArray();
        int i = 0;
        for (ValueNode* c = child_; c; c = c->next_, ++i)
            c->RawSet(items.at(i), false);
    } else {
        LOG_PROCESS_ERROR(false);
    }
    if (modified_ && parent_)
        parent_->RaiseDirtyDepth(1);
    if (notify)
        emit onAssign();
    NotifyModify(notify);
    return true;
}

bool ValueNode::RawCtor(const std::string& index, const QJsonObject& obj, bool notify)
{
    const auto itType = obj.constFind(kObjType);
    LOG_PROCESS_ERROR(itType != obj.end());
    LOG_PROCESS_ERROR(itType->isString());
    LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_STRUCT);

    const std::string type = itType->toString().toStdString();
    std::unique_ptr<ValueNode> node;
    for (const meta_member& member : meta_->v.struct_->members) {
        if (member.identifier != index)
            continue;
        if (const meta* typeMeta = get_meta(type))
            node.reset(CreateNode(type, obj, typeMeta->value, member.array, this, &member.attrs));
        break;
    }
    LOG_PROCESS_ERROR(node);
    node->key_ = InternString(index.c_str());

    ValueNode* curr = child_;
    LOG_PROCESS_ERROR(curr);
    ValueNode* prev = nullptr;
    while (curr && !(curr->key_ && index == curr->key_)) {
        prev = curr;
        curr = curr->next_;
    }
    if (!curr)
        return false;

    ValueNode* added = node.release();
    added->next_ = curr->next_;
    if (prev)
        prev->next_ = added;
    else
        child_ = added;
    if (notify) {
        emit onCtor(index, added);
        NotifyModify(false);
    }
    curr->Release(true);
    // Detached for good: its deferred deletion must not reach back into this node.
    curr->parent_ = nullptr;
    curr->next_ = nullptr;
    emit onReplaced(added, nullptr);
    return true;
}

bool ValueNode::RawInsert(int index, const QJsonValue& val, bool notify)
{
    LOG_PROCESS_ERROR(ArrayType());
    LOG_PROCESS_ERROR(index > 0);

    std::string type = meta_->name;
    if (val.isObject()) {
        const QJsonObject obj = val.toObject();
        const auto itType = obj.constFind(kObjType);
        LOG_PROCESS_ERROR(itType != obj.end());
        LOG_PROCESS_ERROR(itType->isString());
        type = itType->toString().toStdString();
    }
    std::unique_ptr<ValueNode> node;
    if (const meta* typeMeta = get_meta(type))
        node.reset(CreateNode(type, val, typeMeta->value, 0, this, member_attrs_));
    LOG_PROCESS_ERROR(node);

    if (index == 1) {
        node->next_ = child_;
        child_ = node.release();
    } else {
        ValueNode* curr = ChildAt(index - 1);
        LOG_PROCESS_ERROR(curr);
        node->next_ = curr->next_;
        curr->next_ = node.release();
    }
    if (notify) {
        emit onInsert(index);
        NotifyModify(false);
    }
    return true;
}

bool ValueNode::RawRemove(int index, bool notify)
{
    LOG_PROCESS_ERROR(ArrayType());
    LOG_PROCESS_ERROR(index > 0);

    ValueNode* prev = nullptr;
    ValueNode* node = child_;
    for (int i = 1; node && i < index; ++i) {
        prev = node;
        node = node->next_;
    }
    if (!node)
        LOG_PROCESS_ERROR(false);

    if (prev)
        prev->next_ = node->next_;
    else
        child_ = node->next_;
    node->parent_ = nullptr;
    node->next_ = nullptr;
    if (notify) {
        emit onRemove(index, node);
        NotifyModify(false);
    }
    node->Release(true);
    return true;
}

bool ValueNode::RawMove(int from, int to, bool notify)
{
    LOG_PROCESS_ERROR(ArrayType());
    LOG_PROCESS_ERROR(from > 0 && to > 0);

    if (from != to) {
        ValueNode* prev_from = nullptr;
        ValueNode* node_from = child_;
        for (int i = 1; node_from && i < from; ++i) {
            prev_from = node_from;
            node_from = node_from->next_;
        }
        LOG_PROCESS_ERROR(node_from);
        ValueNode* prev_to = nullptr;
        ValueNode* node_to = child_;
        for (int i = 1; node_to && i < to; ++i) {
            prev_to = node_to;
            node_to = node_to->next_;
        }
        LOG_PROCESS_ERROR(node_to);
        // Both ends are checked before the list is touched, so a refused move changes nothing.
        if (!prev_from)
            LOG_PROCESS_ERROR(node_from == child_);
        if (to < from && !prev_to)
            LOG_PROCESS_ERROR(node_to == child_);

        if (prev_from)
            prev_from->next_ = node_from->next_;
        else
            child_ = node_from->next_;
        if (to < from) {
            // node_to lies before node_from, so its predecessor is unchanged by the unlinking.
            if (prev_to)
                prev_to->next_ = node_from;
            else
                child_ = node_from;
            node_from->next_ = node_to;
        } else {
            node_from->next_ = node_to->next_;
            node_to->next_ = node_from;
        }
    }
    if (notify) {
        emit onMove(from, to);
        NotifyModify(false);
    }
    return true;
}

bool ValueNode::ChangeAttr(const std::string& index, const std::string& key, const std::string& value)
{
    ValueNode* node = index.empty() ? this : Child(index);
    LOG_PROCESS_ERROR(node);
    node->attr_cache_[key] = value;
    emit node->onAttrChanged(key, value);
    return true;
}

void ValueNode::NotifyModify(bool ancestors)
{
    emit onModify();
    if (!ancestors)
        return;
    for (ValueNode* p = parent_; p; p = p->parent_)
        emit p->onModify();
}
