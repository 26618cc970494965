#include "vtree.h"

#include "kernel/game/proto_tree.h"
#include "kernel/game/proto_value.h"
#include "utils/log_process.h"
#include "vnode.h"

#include <memory>

ValueTree::ValueTree() : QObject(nullptr) {}

ValueTree::~ValueTree()
{
    if (root_) {
        root_->Release(true);
        root_ = nullptr;
    }
}

bool ValueTree::Init(const std::string& id)
{
    id_ = id;
    if (!request_tree_sync(id, root_)) {
        // The log names the call as the tree's log readers know it, with the root by address.
        utils::LogProcessError("request_tree_sync(id, &root_)", __LINE__, __PRETTY_FUNCTION__, __FILE__);
        return false;
    }
    LOG_PROCESS_ERROR(root_);
    LOG_PROCESS_ERROR(root_->SetTree(this));
    // Whoever destroys the root leaves this tree without one; the tree stays registered.
    connect(root_, &QObject::destroyed, this, [this] { root_ = nullptr; });
    return true;
}

QJsonValue ValueTree::RequestCopy(ValueNode* node, const std::string& index)
{
    QJsonValue ret;
    LOG_PROCESS_ERROR_RET(request_node_copy(id_, node ? node->Path() : "", index, ret), QJsonValue());
    return ret;
}

bool ValueTree::RequestAssign(ValueNode* node, const std::string& index, const QJsonValue& val)
{
    LOG_PROCESS_ERROR(request_op_assign(id_, node ? node->Path() : "", index, val));
    return true;
}

bool ValueTree::RequestInsert(ValueNode* node, int index, const char* type, const QJsonValue& val)
{
    LOG_PROCESS_ERROR(request_op_insert(id_, node ? node->Path() : "", index, type, val));
    return true;
}

bool ValueTree::RequestRemove(ValueNode* node, int index)
{
    LOG_PROCESS_ERROR(request_op_remove(id_, node ? node->Path() : "", index));
    return true;
}

bool ValueTree::RequestMove(ValueNode* node, int from, int to)
{
    LOG_PROCESS_ERROR(request_op_move(id_, node ? node->Path() : "", from, to));
    return true;
}

bool ValueTree::RespondAssign(const std::string& path, const std::string& index, const QJsonValue& val)
{
    ValueNode* parent = root_ ? root_->Find(path) : nullptr;
    LOG_PROCESS_ERROR(parent);
    ValueNode* node = parent->Child(index);
    LOG_PROCESS_ERROR(node);
    LOG_PROCESS_ERROR(node->RawSet(val, true));
    return true;
}

bool ValueTree::RespondCtor(const std::string& path, const std::string& index, const QJsonObject& val)
{
    ValueNode* node = root_ ? root_->Find(path) : nullptr;
    LOG_PROCESS_ERROR(node);
    LOG_PROCESS_ERROR(node->RawCtor(index, val, true));
    return true;
}

bool ValueTree::RespondInsert(const std::string& path, int index, const QJsonValue& val)
{
    ValueNode* node = root_ ? root_->Find(path) : nullptr;
    LOG_PROCESS_ERROR(node);
    LOG_PROCESS_ERROR(node->RawInsert(index, val, true));
    return true;
}

bool ValueTree::RespondRemove(const std::string& path, int index)
{
    ValueNode* node = root_ ? root_->Find(path) : nullptr;
    LOG_PROCESS_ERROR(node);
    LOG_PROCESS_ERROR(node->RawRemove(index, true));
    return true;
}

bool ValueTree::RespondMove(const std::string& path, int from, int to)
{
    ValueNode* node = root_ ? root_->Find(path) : nullptr;
    LOG_PROCESS_ERROR(node);
    LOG_PROCESS_ERROR(node->RawMove(from, to, true));
    return true;
}

bool ValueTree::RespondAttrChanged(const std::string& path, const std::string& index, const std::string& key,
                                   const std::string& value)
{
    ValueNode* node = root_ ? root_->Find(path) : nullptr;
    LOG_PROCESS_ERROR(node);
    LOG_PROCESS_ERROR(node->ChangeAttr(index, key, value));
    return true;
}

TreeSet& TreeSet::GetInst()
{
    static TreeSet set;
    return set;
}

bool TreeSet::Connect(const std::string& id, ValueTree** out)
{
    LOG_PROCESS_ERROR(trees_.find(id) == trees_.end());
    std::unique_ptr<ValueTree> tree(new ValueTree);
    LOG_PROCESS_ERROR(tree->Init(id));
    if (out)
        *out = tree.get();
    trees_[id] = tree.release();
    return true;
}

bool TreeSet::DisConnect(const std::string& id)
{
    const auto it = trees_.find(id);
    LOG_PROCESS_ERROR(it != trees_.end());
    // Unregistered before it is deleted: releasing its root may call back here for the same id
    // (the deletion hook of a created tree), which must then find nothing left to delete.
    ValueTree* tree = it->second;
    trees_.erase(it);
    delete tree;
    return true;
}

ValueTree* TreeSet::GetTree(const std::string& id) const
{
    const auto it = trees_.find(id);
    return it == trees_.end() ? nullptr : it->second;
}

ValueNode* TreeSet::Create(const std::string& type, const QJsonValue& val)
{
    std::string id;
    ValueTree* tree = nullptr;
    LOG_PROCESS_ERROR(request_tree_create(type, val, id));
    {
        // Should the new tree fail to connect (its sync refused or unbuildable), the kernel's tree
        // would be mirrored by nobody: delete it rather than leave it behind. An id the set
        // already holds belongs to a live mirror, whose kernel tree must stay.
        struct DeleteUnmirrored
        {
            TreeSet* set;
            const std::string& id;
            const ValueTree* const& tree;
            ~DeleteUnmirrored()
            {
                if (!tree && !set->GetTree(id))
                    request_tree_delete(id);
            }
        } guard{this, id, tree};
        LOG_PROCESS_ERROR(Connect(id, &tree));
    }
    ValueNode* ret = tree->Root();
    LOG_PROCESS_ERROR(ret);
    // The kernel's tree lives as long as the mirror's root. Releasing the root while this very
    // tree is disconnected announces it again, so the kernel is asked to delete the tree once.
    connect(
        ret, &ValueNode::toBeDestroyed, ret,
        [this, id, deleted = false]() mutable {
            if (deleted)
                return;
            LOG_PROCESS_ERROR_RET(request_tree_delete(id), void());
            deleted = true;
            // During DisConnect of this very tree the set no longer holds it: nothing left to do.
            if (GetTree(id))
                LOG_PROCESS_ERROR_RET(DisConnect(id), void());
        },
        Qt::DirectConnection);
    return ret;
}
