#pragma once

// One node of a value tree: the editor's typed mirror of a piece of project data that the editor
// kernel owns. A node holds a number, a bool, a string or an enum constant (a leaf), one child per
// member of its struct type, or the elements of an array. Edits only ask the kernel (through the
// owning tree); nodes change, and emit their signals, when the kernel's notification is applied.
//
// Positions in arrays are 1-based. A path is the keys below the root joined with "/", array
// elements contributing their position as decimal text; the root's path is empty.

#include "kernel/game/proto.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QStringList>

#include <iterator>
#include <map>
#include <string>

class ValueTree;
struct meta;

class ValueNode : public QObject
{
    Q_OBJECT

public:
    // Only CreateNode makes nodes; member_attrs is the member record's static attribute set.
    explicit ValueNode(const attr_map* member_attrs);
    ~ValueNode() override;

    // Builds a node and its whole subtree from node JSON; null (nothing kept) on any failure. The
    // parent is recorded, but linking into its child list and setting the key is the caller's job.
    static ValueNode* CreateNode(const std::string& type, const QJsonValue& val, const QJsonValue& def,
                                 int array, ValueNode* parent, const attr_map* attrs);
    // The node written back as node JSON (structs carry "__OBJ_TYPE").
    QJsonValue ToJson() const;

    // Emits toBeDestroyed on every node of the subtree, children first; with deletion, schedules
    // this node (and so its subtree) for deletion from the event loop.
    void Release(bool deletion);
    // Binds a root to its tree, once.
    bool SetTree(ValueTree* tree);

    // Structure and navigation.
    ValueNode* Parent() const { return parent_; }
    ValueNode* Root();
    ValueTree* Tree();
    int ArrayType() const { return array_; }
    int Size() const;
    ValueNode* PrevSibling() const;
    ValueNode* Child(int index);
    ValueNode* Child(const std::string& key);
    ValueNode& operator[](int index);
    ValueNode& operator[](const std::string& key);
    ValueNode* Find(const std::string& path);

    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ValueNode*;
        using difference_type = std::ptrdiff_t;
        using pointer = ValueNode* const*;
        using reference = ValueNode* const&;

        explicit iterator(ValueNode* node = nullptr) : node_(node) {}
        reference operator*() const { return node_; }
        iterator& operator++()
        {
            node_ = node_->next_;
            return *this;
        }
        iterator operator++(int)
        {
            iterator old = *this;
            node_ = node_->next_;
            return old;
        }
        bool operator==(const iterator& o) const { return node_ == o.node_; }
        bool operator!=(const iterator& o) const { return node_ != o.node_; }

    private:
        ValueNode* node_;
    };
    iterator begin() const { return iterator(child_); }
    iterator end() const { return iterator(); }

    // Identity.
    std::string Key() const;
    int Index() const;
    std::string Path() const;
    const char* Name();
    const char* Desc();
    // The most basic type of the struct type's base chain that declares member key.
    static bool find_owner(const meta* type, const char* key, std::string& owner);
    const meta* Meta() const;
    const attr_map* MemberAttrs() const { return member_attrs_; }
    QStringList Tabs() const;

    // Typed reads of the value, or of the default with def.
    bool Get(double& out, bool def = false) const;
    bool Get(bool& out, bool def = false) const;
    bool Get(const char** out, bool def = false) const;
    bool Get(std::string& out, bool def = false) const;

    // Attributes the kernel keeps per node.
    std::string Attr(const std::string& key);
    attr_map Attrs();
    std::string Tab() { return Attr("TAB"); }
    bool IsHide() { return Attr("HIDE") == "true"; }
    bool HasGroup() { return !Attr("GROUP").empty(); }
    bool IsMixed() { return Attr("Mixed") == "true"; }
    bool IsDisabled() { return Attr("Enabled") == "false"; }
    bool IsResettable();

    // Modification state.
    bool IsModified() const;
    void Reset();

    // Edit requests: each asks the kernel through the tree and changes nothing here. Each returns
    // true when the kernel accepted the request, or when there was nothing to send.
    virtual bool Set(const char* s);
    virtual bool Set(bool b);
    virtual bool Set(double n);
    virtual bool Set(const QJsonObject& o);
    ValueNode& operator=(const QJsonObject& o);
    ValueNode& operator=(double n);
    ValueNode& operator=(bool b);
    ValueNode& operator=(const char* s);
    bool Insert(const QJsonValue& val = QJsonValue(), const char* type = nullptr, int index = -1);
    bool Insert(double n, int index);
    bool Insert(bool b, int index);
    bool Insert(const char* s, int index);
    bool Remove(int index);
    bool Move(int from, int to);
    void SetAttr(const std::string& key, const std::string& val);
    QJsonValue Copy();

    // Appliers of the kernel's notifications; notify asks for the change signals.
    bool RawSet(const QJsonValue& val, bool notify);
    bool RawCtor(const std::string& index, const QJsonObject& obj, bool notify);
    bool RawInsert(int index, const QJsonValue& val, bool notify);
    bool RawRemove(int index, bool notify);
    bool RawMove(int from, int to, bool notify);
    bool ChangeAttr(const std::string& index, const std::string& key, const std::string& value);
    // onModify on this node and, with ancestors, on every ancestor up to the root.
    void NotifyModify(bool ancestors);

signals:
    void onAssign();
    void onInsert(int index);
    void onRemove(int index, ValueNode* node);
    void onMove(int from, int to);
    void onCtor(std::string index, ValueNode* node);
    void onReplaced(ValueNode* newNode, ValueNode* oldNode);
    void onReset();
    void onModify();
    void onTextModify();
    void onFunctionNameModify(std::string name);
    void onCustomTriggerNameModify(std::string name);
    void onAttrChanged(std::string key, std::string value);
    void toBeDestroyed();
    void onRename();

private:
    union Value {
        double n;
        bool b;
        const char* s;
    };

    bool BuildArray(const std::string& type, const QJsonValue& val, const QJsonValue& def);
    bool BuildStruct(const QJsonValue& val, const QJsonValue& def);
    bool BuildLeaf(const QJsonValue& val, const QJsonValue& def);
    // The JSON of a node that is neither an array nor a structure.
    QJsonValue LeafJson() const;
    void Append(ValueNode*& last, ValueNode* node);
    ValueNode* ChildAt(int index) const;
    ValueNode* Member(const char* key, size_t len) const;
    std::string LabelKey(const std::string& owner, const char* suffix) const;
    void RaiseDirtyDepth(int depth);
    static int ScanModified(ValueNode* first, int depth);

    const meta* meta_ = nullptr;
    const char* key_ = nullptr;
    const char* name_ = nullptr;
    const char* desc_ = nullptr;
    const attr_map* member_attrs_ = nullptr;
    attr_map attr_cache_;
    ValueNode* child_ = nullptr;
    ValueNode* next_ = nullptr;
    ValueNode* parent_ = nullptr;
    int array_ = 0;
    Value value_{0.0};
    Value def_{0.0};
    unsigned char modified_ = 0;
    mutable unsigned char dirty_depth_ = 0;
    ValueTree* tree_ = nullptr;
};
