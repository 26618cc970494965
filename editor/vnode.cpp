#include "vnode.h"

#include "kernel/game/meta.h"
#include "kernel/game/proto_value.h"
#include "string_pool.h"
#include "utils/log_process.h"
#include "vtree.h"

#include <QtDebug>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

ValueNode::ValueNode(const attr_map* member_attrs) : QObject(nullptr), member_attrs_(member_attrs) {}

ValueNode::~ValueNode()
{
    if (parent_) {
        if (parent_->child_ == this) {
            parent_->child_ = next_;
        } else {
            for (ValueNode* p = parent_->child_; p; p = p->next_) {
                if (p->next_ == this) {
                    p->next_ = next_;
                    break;
                }
            }
        }
    }
    // Children are freed without recursion, so a tree of any depth can go: each child's own
    // children join the list still to free before the child itself goes.
    ValueNode* pending = child_;
    child_ = nullptr;
    while (ValueNode* c = pending) {
        pending = c->next_;
        if (ValueNode* grandchild = c->child_) {
            ValueNode* last = grandchild;
            while (last->next_)
                last = last->next_;
            last->next_ = pending;
            pending = grandchild;
            c->child_ = nullptr;
        }
        c->parent_ = nullptr;
        c->next_ = nullptr;
        delete c;
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void ValueNode::Release(bool deletion)
{
    for (ValueNode* c = child_; c; c = c->next_)
        c->Release(false);
    emit toBeDestroyed();
    if (deletion)
        deleteLater();
}

bool ValueNode::SetTree(ValueTree* tree)
{
    LOG_PROCESS_ERROR(tree);
    LOG_PROCESS_ERROR(!tree_);
    LOG_PROCESS_ERROR(Root() == this);
    tree_ = tree;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Structure and navigation

ValueNode* ValueNode::Root()
{
    ValueNode* node = this;
    while (node->parent_)
        node = node->parent_;
    return node;
}

ValueTree* ValueNode::Tree()
{
    return Root()->tree_;
}

int ValueNode::Size() const
{
    if (!array_)
        return 0;
    int n = 0;
    for (ValueNode* c = child_; c; c = c->next_)
        ++n;
    return n;
}

ValueNode* ValueNode::PrevSibling() const
{
    if (!parent_ || parent_->child_ == this)
        return nullptr;
    ValueNode* p = parent_->child_;
    while (p && p->next_ != this)
        p = p->next_;
    return p;
}

ValueNode* ValueNode::ChildAt(int index) const
{
    ValueNode* c = child_;
    for (int i = 1; c && i < index; ++i)
        c = c->next_;
    return c;
}

ValueNode* ValueNode::Member(const char* key, size_t len) const
{
    for (ValueNode* c = child_; c; c = c->next_) {
        if (c->key_ && std::strncmp(c->key_, key, len) == 0 && c->key_[len] == '\0')
            return c;
    }
    return nullptr;
}

namespace {

// An array position written as decimal text: 1 and up, digits only, within int. Anything else,
// a number too large for int included, is 0, which names no element.
int ParseIndex(const char* text, size_t len)
{
    if (len == 0 || len > 10)
        return 0;
    long long value = 0;
    for (size_t i = 0; i < len; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        value = value * 10 + (text[i] - '0');
    }
    return value > std::numeric_limits<int>::max() ? 0 : int(value);
}

} // namespace

ValueNode* ValueNode::Child(int index)
{
    LOG_PROCESS_ERROR(ArrayType());
    LOG_PROCESS_ERROR(index > 0);
    return ChildAt(index);
}

ValueNode* ValueNode::Child(const std::string& key)
{
    LOG_PROCESS_ERROR(ArrayType() || meta_->specifier == TYPE_SPECIFIER_STRUCT);
    if (ArrayType())
        return Child(ParseIndex(key.c_str(), key.size()));
    return Member(key.c_str(), key.size());
}

ValueNode& ValueNode::operator[](int index)
{
    ValueNode* c = Child(index);
    return c ? *c : *this;
}

ValueNode& ValueNode::operator[](const std::string& key)
{
    ValueNode* c = Child(key);
    return c ? *c : *this;
}

ValueNode* ValueNode::Find(const std::string& path)
{
    if (path.empty())
        return this;
    // Every piece between two slashes is a segment, empty ones (doubled, leading or trailing
    // slashes) included.
    ValueNode* node = this;
    for (size_t begin = 0;;) {
        const size_t slash = path.find('/', begin);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        const char* segment = path.c_str() + begin;
        if (node->ArrayType()) {
            const int index = ParseIndex(segment, end - begin);
            LOG_PROCESS_ERROR(index > 0);
            node = node->ChildAt(index);
        } else if (node->meta_->specifier == TYPE_SPECIFIER_STRUCT) {
            node = node->Member(segment, end - begin);
        } else {
            node = node->Child(std::string(segment, end - begin));
        }
        LOG_PROCESS_ERROR(node);
        if (slash == std::string::npos)
            return node;
        begin = slash + 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Identity

std::string ValueNode::Key() const
{
    if (parent_ && parent_->array_) {
        int idx = 1;
        const ValueNode* c = parent_->child_;
        while (c && c != this) {
            c = c->next_;
            ++idx;
        }
        if (c)
            return std::to_string(idx);
        utils::LogProcessError("idx > 0", __LINE__, __PRETTY_FUNCTION__, __FILE__);
        if (!key_)
            utils::LogProcessError("key", __LINE__, __PRETTY_FUNCTION__, __FILE__);
    }
    return key_ ? key_ : "";
}

int ValueNode::Index() const
{
    LOG_PROCESS_ERROR(parent_);
    LOG_PROCESS_ERROR(parent_->ArrayType());
    int idx = 0;
    int pos = 1;
    for (const ValueNode* c = parent_->child_; c; c = c->next_, ++pos) {
        if (c == this) {
            idx = pos;
            break;
        }
    }
    LOG_PROCESS_ERROR(idx > 0);
    return idx;
}

std::string ValueNode::Path() const
{
    std::string path = Key();
    for (const ValueNode* a = parent_; a; a = a->parent_) {
        const std::string key = a->Key();
        if (!key.empty())
            path = key + "/" + path;
    }
    return path;
}

bool ValueNode::find_owner(const meta* type, const char* key, std::string& owner)
{
    if (!type || type->specifier != TYPE_SPECIFIER_STRUCT || !key)
        return false;
    if (type->v.struct_->base && find_owner(type->v.struct_->base, key, owner))
        return true;
    for (const meta_member& m : type->v.struct_->members) {
        if (m.identifier == key) {
            owner = type->name;
            return true;
        }
    }
    return false;
}

// The label key of a root is empty; of an array element, the element type's name; of a member,
// owner type, member key and suffix joined with ".".
std::string ValueNode::LabelKey(const std::string& owner, const char* suffix) const
{
    if (!parent_)
        return std::string();
    if (parent_->array_)
        return parent_->meta_->name;
    return owner + "." + key_ + "." + suffix;
}

const char* ValueNode::Name()
{
    if (!name_) {
        std::string _name;
        const meta* meta = parent_ ? parent_->meta_ : nullptr;
        if (parent_ && !parent_->array_)
            LOG_PROCESS_ERROR(find_owner(meta, key_, _name));
        name_ = InternString(LabelKey(_name, "name").c_str());
    }
    return name_;
}

const char* ValueNode::Desc()
{
    if (!desc_) {
        std::string _name;
        const meta* meta = parent_ ? parent_->meta_ : nullptr;
        if (parent_ && !parent_->array_)
            LOG_PROCESS_ERROR(find_owner(meta, key_, _name));
        desc_ = InternString(LabelKey(_name, "desc").c_str());
    }
    return desc_;
}

const meta* ValueNode::Meta() const
{
    LOG_PROCESS_ERROR(meta_);
    return meta_;
}

QStringList ValueNode::Tabs() const
{
    QStringList tabs;
    if (array_ || !meta_ || meta_->specifier != TYPE_SPECIFIER_STRUCT)
        return tabs;
    for (const meta_member& m : meta_->v.struct_->members) {
        const auto it = m.attrs.find("TAB");
        if (it == m.attrs.end())
            continue;
        const QString tab = QString::fromStdString(it->second);
        if (!tabs.contains(tab))
            tabs << tab;
    }
    return tabs;
}

// ---------------------------------------------------------------------------------------------
// Typed reads

bool ValueNode::Get(double& out, bool def) const
{
    LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_NUMBER);
    out = def ? def_.n : value_.n;
    return true;
}

bool ValueNode::Get(bool& out, bool def) const
{
    LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_BOOL);
    out = def ? def_.b : value_.b;
    return true;
}

bool ValueNode::Get(const char** out, bool def) const
{
    LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_STRING || meta_->specifier == TYPE_SPECIFIER_ENUM);
    *out = def ? def_.s : value_.s;
    return true;
}

bool ValueNode::Get(std::string& out, bool def) const
{
    LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_STRING || meta_->specifier == TYPE_SPECIFIER_ENUM);
    // An array node of texts holds no text of its own.
    const char* text = def ? def_.s : value_.s;
    out = text ? text : "";
    return true;
}

// ---------------------------------------------------------------------------------------------
// Attributes

std::string ValueNode::Attr(const std::string& key)
{
    const auto it = attr_cache_.find(key);
    if (it != attr_cache_.end())
        return it->second;
    if (!Tree())
        return std::string();
    std::string val;
    if (parent_)
        LOG_PROCESS_ERROR(request_node_attr(Tree()->Id(), parent_->Path(), Key(), key, val));
    else
        LOG_PROCESS_ERROR(request_node_attr(Tree()->Id(), "", Key(), key, val));
    attr_cache_.emplace(key, val);
    return val;
}

attr_map ValueNode::Attrs()
{
    attr_map attrs;
    if (!Tree())
        return attrs;
    if (parent_)
        LOG_PROCESS_ERROR_RET(request_node_attrs(Tree()->Id(), parent_->Path(), Key(), attrs), attrs);
    else
        LOG_PROCESS_ERROR_RET(request_node_attrs(Tree()->Id(), "", Key(), attrs), attrs);
    return attrs;
}

bool ValueNode::IsResettable()
{
    if (IsDisabled())
        return false;
    const std::string resettable = Attr("Resettable");
    return !IsMixed() && resettable != "false";
}

// ---------------------------------------------------------------------------------------------
// Modification state

bool ValueNode::IsModified() const
{
    if (modified_)
        return true;
    if (!dirty_depth_)
        return false;
    dirty_depth_ = static_cast<unsigned char>(ScanModified(child_, 1));
    return dirty_depth_ != 0;
}

void ValueNode::Reset()
{
    if (IsModified())
        emit onReset();
    else
        qDebug("Value dose not be modified, reset ignored.");
}

void ValueNode::RaiseDirtyDepth(int depth)
{
    for (ValueNode* node = this; node; node = node->parent_, ++depth) {
        const unsigned char d = static_cast<unsigned char>(depth < 255 ? depth : 255);
        if (node->dirty_depth_ < d)
            node->dirty_depth_ = d;
    }
}

int ValueNode::ScanModified(ValueNode* first, int depth)
{
    if (!first)
        return 0;
    bool found = false;
    int max = depth;
    for (ValueNode* c = first; c; c = c->next_) {
        if (c->modified_)
            found = true;
        if (c->dirty_depth_ && c->child_) {
            const int d = ScanModified(c->child_, depth + 1);
            c->dirty_depth_ = static_cast<unsigned char>(d < 255 ? d : 255);
            if (d) {
                found = true;
                if (d > max)
                    max = d;
            }
        }
    }
    return found ? max : 0;
}

// ---------------------------------------------------------------------------------------------
// Edit requests

bool ValueNode::Set(double n)
{
    LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_NUMBER);
    if (std::fabs(value_.n - n) < 0.00001 && !IsMixed())
        return true;
    ValueTree* tree = Tree();
    if (!tree)
        return false;
    LOG_PROCESS_ERROR(tree->RequestAssign(parent_, Key(), QJsonValue(n)));
    return true;
}

bool ValueNode::Set(bool b)
{
    LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_BOOL);
    if (value_.b == b && !IsMixed())
        return true;
    ValueTree* tree = Tree();
    if (!tree)
        return false;
    LOG_PROCESS_ERROR(tree->RequestAssign(parent_, Key(), QJsonValue(b)));
    return true;
}

bool ValueNode::Set(const char* s)
{
    LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_STRING || meta_->specifier == TYPE_SPECIFIER_ENUM);
    LOG_PROCESS_ERROR(s);
    if (value_.s && std::strcmp(value_.s, s) == 0 && !IsMixed())
        return true;
    ValueTree* tree = Tree();
    if (!tree)
        return false;
    LOG_PROCESS_ERROR(tree->RequestAssign(parent_, Key(), QJsonValue(s)));
    return true;
}

bool ValueNode::Set(const QJsonObject& o)
{
    LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_STRUCT);
    ValueTree* tree = Tree();
    if (!tree)
        return false;
    LOG_PROCESS_ERROR(tree->RequestAssign(parent_, Key(), QJsonValue(o)));
    return true;
}

ValueNode& ValueNode::operator=(const QJsonObject& o)
{
    LOG_PROCESS_ERROR_RET(Set(o), *this);
    return *this;
}

ValueNode& ValueNode::operator=(double n)
{
    LOG_PROCESS_ERROR_RET(Set(n), *this);
    return *this;
}

ValueNode& ValueNode::operator=(bool b)
{
    LOG_PROCESS_ERROR_RET(Set(b), *this);
    return *this;
}

ValueNode& ValueNode::operator=(const char* s)
{
    LOG_PROCESS_ERROR_RET(Set(s), *this);
    return *this;
}

bool ValueNode::Insert(const QJsonValue& val, const char* type, int index)
{
    LOG_PROCESS_ERROR(ArrayType());
    LOG_PROCESS_ERROR(index == -1 || index > 0);
    ValueTree* tree = Tree();
    LOG_PROCESS_ERROR(tree);
    LOG_PROCESS_ERROR(tree->RequestInsert(this, index, type, val));
    return true;
}

bool ValueNode::Insert(double n, int index)
{
    LOG_PROCESS_ERROR(ArrayType());
    LOG_PROCESS_ERROR(index == -1 || index > 0);
    ValueTree* tree = Tree();
    LOG_PROCESS_ERROR(tree);
    LOG_PROCESS_ERROR(tree->RequestInsert(this, index, NULL, QJsonValue(n)));
    return true;
}

bool ValueNode::Insert(bool b, int index)
{
    LOG_PROCESS_ERROR(ArrayType());
    LOG_PROCESS_ERROR(index == -1 || index > 0);
    ValueTree* tree = Tree();
    LOG_PROCESS_ERROR(tree);
    LOG_PROCESS_ERROR(tree->RequestInsert(this, index, NULL, QJsonValue(b)));
    return true;
}

bool ValueNode::Insert(const char* s, int index)
{
    LOG_PROCESS_ERROR(ArrayType());
    LOG_PROCESS_ERROR(index == -1 || index > 0);
    ValueTree* tree = Tree();
    LOG_PROCESS_ERROR(tree);
    LOG_PROCESS_ERROR(tree->RequestInsert(this, index, NULL, QJsonValue(s)));
    return true;
}

bool ValueNode::Remove(int index)
{
    LOG_PROCESS_ERROR(ArrayType());
    LOG_PROCESS_ERROR(index == -1 || index > 0);
    ValueTree* tree = Tree();
    LOG_PROCESS_ERROR(tree);
    LOG_PROCESS_ERROR(tree->RequestRemove(this, index));
    return true;
}

bool ValueNode::Move(int from, int to)
{
    LOG_PROCESS_ERROR(ArrayType());
    LOG_PROCESS_ERROR(from > 0 && to > 0);
    ValueTree* tree = Tree();
    if (!tree)
        return false;
    LOG_PROCESS_ERROR(tree->RequestMove(this, from, to));
    return true;
}

void ValueNode::SetAttr(const std::string& key, const std::string& val)
{
    if (!Tree())
        return;
    LOG_PROCESS_ERROR_RET(
        request_node_set_attr(Tree()->Id(), parent_ ? parent_->Path() : "", Key(), key, val), void());
}

QJsonValue ValueNode::Copy()
{
    ValueTree* tree = Tree();
    LOG_PROCESS_ERROR(tree);
    return tree->RequestCopy(parent_, Key());
}
