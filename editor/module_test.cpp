#include "module.h"
#include "module_auxiliary.h"

#include "log_capture.h"
#include "module_fixture.h"
#include "signal_hub.h"
#include "vnode.h"
#include "vtree.h"

#include <QColor>
#include <QJsonArray>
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

TEST_F(Modules, ListsIdsInIdAndKernelOrder)
{
    Module* block = ModuleMgr::GetInst().GetModule("block");
    EXPECT_TRUE(block->AddItem("a0", false));
    EXPECT_EQ(block->GetItemIds(), (std::vector<std::string>{"a0", "b1", "b2"}));
    EXPECT_EQ(block->GetOrderedItemIds(), (std::vector<std::string>{"b2", "b1", "a0"}));
    EXPECT_TRUE(block->HasItem("b1"));
    EXPECT_FALSE(block->HasItem("b3"));
    EXPECT_EQ(ModuleMgr::GetInst().GetModuleNames(), (std::vector<std::string>{"block", "map"}));
}

// Copies of an id whose characters are special in patterns are all counted: the walk starts at
// the id itself, not at its escaped form (which sorts after "a.b_1" and would skip every copy).
TEST_F(Modules, CountMatchingItemsCountsTheCopiesOfAnId)
{
    Module* block = ModuleMgr::GetInst().GetModule("block");
    for (const char* id : {"a.b", "a.b_1", "a.b_2", "a.bc_1", "b1_7"})
        ASSERT_TRUE(block->AddItem(id, false));
    EXPECT_EQ(block->CountMatchingItems("a.b", "a\\.b_\\d*$"), 2);
    EXPECT_EQ(block->CountMatchingItems("b1", "b1_\\d*$"), 1);
    EXPECT_EQ(block->CountMatchingItems("zz", "zz_\\d*$"), 0);
    LogCapture log;
    EXPECT_EQ(block->CountMatchingItems("a(", "a(_\\d*$"), 0);
    EXPECT_TRUE(log.Contains("a valid pattern"));
}

TEST_F(Modules, DisplayNamesAndFilteringGoThroughTheLanguageTexts)
{
    kernel.On("TEXT", [](const QJsonObject& r) {
        return RecordingTransport::Ok("text of " + r["params"].toArray().at(0).toString());
    });
    EXPECT_EQ(ModuleAuxiliary::GetItemName("block", "b1"), QStringLiteral("text of B1"));
    {
        LogCapture log;
        EXPECT_EQ(ModuleAuxiliary::GetItemName("block", "b9"), QString());
        EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(i)"));
    }
    EXPECT_EQ(ModuleAuxiliary::Filtrate("block", QString()), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(ModuleAuxiliary::Filtrate("block", QStringLiteral("2")), std::vector<std::string>{"b2"});
    EXPECT_EQ(ModuleAuxiliary::Filtrate("block", QStringLiteral("of B1")), std::vector<std::string>{"b1"});
    EXPECT_EQ(ModuleAuxiliary::Filtrate("block", QStringLiteral("b")),
              (std::vector<std::string>{"b1", "b2"}));
    EXPECT_TRUE(ModuleAuxiliary::Filtrate("tile", QString()).empty());
}

// The icon is read from the snapshot only when the snapshot holds a whole icon.
TEST(BlockIcon, ImagesNeedAWholeSnapshot)
{
    std::vector<unsigned char> buffer(BlockIcon::kSize * BlockIcon::kSize * 4, 0);
    buffer[0] = 255;
    buffer[3] = 128;
    const QImage image = BlockIcon::ToImage(buffer);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(128, 128));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0, 128));
    buffer.pop_back();
    LogCapture log;
    EXPECT_TRUE(BlockIcon::ToImage(buffer).isNull());
    EXPECT_TRUE(BlockIcon::ToImage({}).isNull());
}

TEST(BlockIcon, NoIconsBeforeInit)
{
    LogCapture log;
    EXPECT_TRUE(BlockIcon::GetInst().GetImage("b1").isNull());
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(module_)"));
}

} // namespace
