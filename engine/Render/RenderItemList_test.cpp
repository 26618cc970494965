#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Effect/AbstractRender.h"
#include "Model/Mesh.h"
#include "Render/Material.h"
#include "Render/RenderItemList.h"

namespace ZELK {
namespace {

std::vector<std::string> drawn;

// An item that records its drawing, with a material of its own.
class Item : public AbstractRender
{
public:
    Item(std::string name, float blendOrder = 0.0f) : name(std::move(name)), mesh(this->name)
    {
        material = new Material(this->name);
        material->addRef();
        sortValues[1] = blendOrder;
    }
    ~Item() override { material->release(); }
    void render() override { drawn.push_back(name); }
    Material* getMaterial() override
    {
        material->addRef();
        return material;
    }
    Mesh* getMesh() override { return &mesh; }

    std::string name;
    Mesh mesh;
    Material* material;
};

class RenderItemListTest : public ::testing::Test
{
protected:
    void SetUp() override { drawn.clear(); }
    RenderItemList list{0, nullptr, nullptr, nullptr, nullptr};
};

TEST_F(RenderItemListTest, KindsAreDrawnInTheirOrderAndDuplicatesTwice)
{
    Item opaque1("opaque1"), opaque2("opaque2"), twice("twice"), glass("glass");
    twice.material->kind.byteA = 1;
    glass.material->kind.byteB = 0;
    glass.material->kind.byteC = 1;
    for (Item* item : {&glass, &opaque2, &twice, &opaque1})
        list.addItem(item, nullptr, nullptr);
    EXPECT_EQ(list.opaque().size(), 2u);
    EXPECT_EQ(glass.itemList, &list);
    struct Between : RenderItemListBetween
    {
        void run() override { drawn.push_back("between"); }
    } between;
    list.setBetween(&between);
    list.drawItems();
    EXPECT_EQ(drawn, (std::vector<std::string>{"twice", "opaque2", "opaque1", "twice", "between", "glass"}));

    // A custom draw replaces everything, the between-object too.
    drawn.clear();
    int calls = 0;
    list.drawItems([&](auto&, auto&, auto&, auto&) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(drawn.empty());
    list.clearItems();
    EXPECT_TRUE(list.opaque().empty());
}

TEST_F(RenderItemListTest, BlendedItemsSortFarFirstAndStayStableOnTies)
{
    Item near("near", 1.0f), far("far", 5.0f), tieA("tieA", 3.0f), tieB("tieB", 3.0f);
    for (Item* item : {&near, &far, &tieA, &tieB}) {
        item->material->kind.intA = 2;
        item->material->kind.byteC = 1;
        list.addItem(item, nullptr, nullptr);
    }
    list.drawItems();
    EXPECT_EQ(drawn, (std::vector<std::string>{"far", "tieA", "tieB", "near"}));
    // An owner item without the render flag keeps an item out of the blended list.
    RenderItemList other(1, nullptr, nullptr, nullptr, nullptr);
    Item owner("owner");
    owner.renderFlag = 0;
    other.addItem(&near, &owner, nullptr);
    EXPECT_TRUE(other.blended().empty());
    EXPECT_EQ(owner.itemList, &other);
}

TEST_F(RenderItemListTest, AComparatorSortsTheOpaqueItemsByTheirMeshValue)
{
    RenderItemList sorted(
        0, nullptr, [](AbstractRender* a, AbstractRender* b) { return a->sortValues[0] < b->sortValues[0]; },
        nullptr, nullptr);
    Item a("a"), b("b");
    a.mesh.sortValues[0] = 2.0f;
    b.mesh.sortValues[0] = 1.0f;
    sorted.addItem(&a, nullptr, nullptr);
    sorted.addItem(&b, nullptr, nullptr);
    sorted.drawItems();
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "a"}));
}

} // namespace
} // namespace ZELK
