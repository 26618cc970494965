#pragma once

// Mirrored value trees and the registry of them. A ValueTree mirrors one tree of the editor kernel
// under its id: it is read directly, edited only through requests to the kernel, and changed only
// when the kernel's notifications arrive through the Respond operations.

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>

#include <map>
#include <string>

class ValueNode;

class ValueTree : public QObject
{
    Q_OBJECT

public:
    ValueTree();
    ~ValueTree() override;

    // Fetches the kernel's tree and binds its root here.
    bool Init(const std::string& id);
    std::string Id() const { return id_; }
    ValueNode* Root() const { return root_; }

    // Requests to the kernel. node names the place by its path (null: the root); for a copy or an
    // assignment it is the parent of the node concerned, named by key.
    QJsonValue RequestCopy(ValueNode* node, const std::string& index);
    bool RequestAssign(ValueNode* node, const std::string& index, const QJsonValue& val);
    bool RequestInsert(ValueNode* node, int index, const char* type, const QJsonValue& val);
    bool RequestRemove(ValueNode* node, int index);
    bool RequestMove(ValueNode* node, int from, int to);

    // The kernel's notifications, applied to the node at path.
    bool RespondAssign(const std::string& path, const std::string& index, const QJsonValue& val);
    bool RespondCtor(const std::string& path, const std::string& index, const QJsonObject& val);
    bool RespondInsert(const std::string& path, int index, const QJsonValue& val);
    bool RespondRemove(const std::string& path, int index);
    bool RespondMove(const std::string& path, int from, int to);
    bool RespondAttrChanged(const std::string& path, const std::string& index, const std::string& key,
                            const std::string& value);

private:
    std::string id_;
    ValueNode* root_ = nullptr;
};

// Every mirrored tree by id. The set owns its trees: they enter only through Connect and are deleted
// only by DisConnect; trees still registered when the program ends are left alone.
class TreeSet : public QObject
{
    Q_OBJECT

public:
    static TreeSet& GetInst();

    // Mirrors the kernel's tree id; out (may be null) receives the new tree.
    bool Connect(const std::string& id, ValueTree** out);
    bool DisConnect(const std::string& id);
    ValueTree* GetTree(const std::string& id) const;
    // A new kernel tree of the struct type, filled from val (null for none), mirrored here and
    // deleted in the kernel again when its root is released. Returns the root.
    ValueNode* Create(const std::string& type, const QJsonValue& val);

private:
    TreeSet() = default;

    std::map<std::string, ValueTree*> trees_;
};
