#include "module.h"

#include "log_capture.h"
#include "module_fixture.h"
#include "signal_hub.h"
#include "vnode.h"
#include "vtree.h"

#include <QScopedPointer>

#include <vector>

namespace {

using Modules = ModuleFixture;

// Records the hub's item signals while it lives.
struct ItemSignals
{
    ItemSignals()
    {
        QObject::connect(Signal::GetInst(), &Signal::onAddItem, &context,
                         [this](std::string m, std::string i) { added.push_back(m + "/" + i); });
        QObject::connect(Signal::GetInst(), &Signal::onDelItem, &context,
                         [this](std::string m, std::string i) {
                             deleted.push_back(m + "/" + i);
                             stillThere = ModuleMgr::GetInst().GetModule(m)->GetItem(i) != nullptr;
                         });
    }
    QObject context;
    std::vector<std::string> added, deleted;
    bool stillThere = false;
};

TEST_F(Modules, LoadTheKernelsModulesAndItemsWithTheirProperties)
{
    Module* block = ModuleMgr::GetInst().GetModule("block");
    ASSERT_TRUE(block);
    ASSERT_TRUE(block->GetItem("b1"));
    EXPECT_STREQ(block->GetItem("b1")->GetProperty("name"), "B1");
    EXPECT_EQ(block->GetItem("b1")->GetProperty("size"), nullptr);
    EXPECT_TRUE(ModuleMgr::GetInst().GetModule("map")->GetItem("lobby"));

    LogCapture log;
    EXPECT_EQ(ModuleMgr::GetInst().GetModule("tile"), nullptr);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(it != modules_.end())"));
}

TEST_F(Modules, AddItemRegistersAndAnnouncesOnlyNewReadableItems)
{
    Module* block = ModuleMgr::GetInst().GetModule("block");
    refusedProps = {"broken"};
    ItemSignals heard;
    EXPECT_TRUE(block->AddItem("b3"));
    EXPECT_TRUE(block->AddItem("quiet", false));
    {
        LogCapture log;
        EXPECT_FALSE(block->AddItem("b1"));
        EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(items_.find(item) == items_.end())"));
    }
    {
        LogCapture log;
        EXPECT_FALSE(block->AddItem("broken"));
        EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(request_item_prop(module_, item_, props_))"));
        EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(obj->Init())"));
    }
    EXPECT_EQ(block->GetItem("broken"), nullptr);
    EXPECT_EQ(heard.added, std::vector<std::string>{"block/b3"});
}

TEST_F(Modules, DelItemAnnouncesBeforeDeleting)
{
    Module* block = ModuleMgr::GetInst().GetModule("block");
    ItemSignals heard;
    EXPECT_TRUE(block->DelItem("b2"));
    EXPECT_TRUE(heard.stillThere);
    EXPECT_EQ(block->GetItem("b2"), nullptr);
    LogCapture log;
    EXPECT_FALSE(block->DelItem("b2"));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(it != items_.end())"));
    EXPECT_EQ(heard.deleted, std::vector<std::string>{"block/b2"});
}

TEST_F(Modules, GetValMirrorsTheItemsTreeOnce)
{
    Item* lobby = ModuleMgr::GetInst().GetModule("map")->GetItem("lobby");
    ValueNode* root = lobby->GetVal();
    ASSERT_TRUE(root);
    EXPECT_EQ(lobby->GetVal(), root);
    EXPECT_EQ(kernel.RequestsOf("ITEM_DATA").size(), 1u);
    ValueTree* tree = TreeSet::GetInst().GetTree("map_lobby");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->property("module").toString(), "map");
    EXPECT_EQ(tree->property("item").toString(), "lobby");

    // Deleting the item lets its tree go.
    EXPECT_TRUE(ModuleMgr::GetInst().GetModule("map")->DelItem("lobby"));
    EXPECT_EQ(TreeSet::GetInst().GetTree("map_lobby"), nullptr);
}

TEST_F(Modules, ResetPropertiesRereadsThem)
{
    Item* b1 = ModuleMgr::GetInst().GetModule("block")->GetItem("b1");
    int resets = 0;
    QObject::connect(b1, &Item::onPropertiesReset, [&resets] { ++resets; });
    EXPECT_TRUE(b1->ResetProperties());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(kernel.RequestsOf("ITEM_PROP").size(), 1u);

    refusedProps = {"b1"};
    LogCapture log;
    EXPECT_FALSE(b1->ResetProperties());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(b1->GetProperty("name"), nullptr);
}

} // namespace
