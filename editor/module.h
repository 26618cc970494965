#pragma once

#include "kernel/game/proto_module.h"

#include <QObject>

#include <map>
#include <string>
#include <vector>

class ValueNode;
class ValueTree;

// The editor's registry of the game's modules and their items, mirrored from the kernel. It is
// loaded when a game opens and afterwards changes only through the kernel's item notifications.

// One item of a module: its small property map, and its full value tree fetched on first use.
class Item : public QObject
{
    Q_OBJECT

public:
    Item(const std::string& module, const std::string& item);
    ~Item() override;

    // Reads the properties from the kernel.
    bool Init();

    // The property's text, or null when the item has no such property.
    const char* GetProperty(const char* name) const;

    // The root of the item's value tree, mirrored on the first call; null on failure.
    ValueNode* GetVal();

    // Empties the properties, reads them again and, on success, emits onPropertiesReset.
    bool ResetProperties();

signals:
    void onPropertiesReset();

private:
    std::string module_;
    std::string item_;
    ValueTree* tree_ = nullptr;
    prop_map props_;
};

class Module
{
public:
    explicit Module(const std::string& module);
    virtual ~Module();

    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Loads the module's items (no item signals while loading).
    bool Init();

    // Creates, initialises and registers the item; with notify, announces it on the signal hub.
    bool AddItem(const std::string& item, bool notify = true);

    // Announces the item's deletion on the signal hub, then unregisters and deletes it.
    bool DelItem(const std::string& item);

    // The item, or null when the module has none of that id.
    Item* GetItem(const std::string& item) const;
    bool HasItem(const std::string& item) const;
    // Every id in id order.
    std::vector<std::string> GetItemIds() const;
    // Every id in the kernel's order, later additions appended.
    const std::vector<std::string>& GetOrderedItemIds() const { return item_ids_; }

    // The number of ids from base on (in id order) that match the whole pattern (ECMAScript). With a
    // pattern of base followed by "_\\d*$", count + 1 is the number a copy of base is named with.
    int CountMatchingItems(const std::string& base, const std::string& pattern) const;

private:
    std::string module_;
    std::map<std::string, Item*> items_;
    std::vector<std::string> item_ids_; // kernel order, later additions appended
};

class ModuleMgr
{
public:
    static ModuleMgr& GetInst();

    virtual ~ModuleMgr();

    // Loads every module the kernel lists.
    bool Init();

    // The module of that name, or null (logged) when there is none.
    Module* GetModule(const std::string& name) const;
    // Every module name in name order.
    std::vector<std::string> GetModuleNames() const;

    // Deletes every module and so every item; always true. The program calls it before it ends:
    // the destructor leaves the modules alone, because the items' tree set may be gone by then.
    bool Release();

private:
    ModuleMgr() = default;

    std::map<std::string, Module*> modules_;
};
