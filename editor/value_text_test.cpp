// Display texts of the item references that name a module item: consumables, shop entries and the
// user currencies of the shop.

#include "module_fixture.h"
#include "value_utils.h"
#include "vnode.h"
#include "vtree.h"

#include <QJsonArray>

namespace {

QJsonObject Struct(const char* name, const QJsonArray& members, const QJsonObject& value)
{
    return {{"specifier", "struct"},
            {"name", name},
            {"info", QJsonObject{{"member", members}, {"value", value}}}};
}

QJsonObject Member(const char* type, const QByteArray& identifier)
{
    return {{"type", type}, {"identifier", QString::fromUtf8(identifier)}, {"array", 0}};
}

QJsonObject Consume(const char* type, const char* block, const char* item)
{
    return {{"__OBJ_TYPE", "ConsumeItemType"}, {"type", type}, {"block", block}, {"item", item}};
}

QJsonObject Shop(const char* type, const char* item)
{
    return {{"__OBJ_TYPE", "ShopItemType"}, {"type", type}, {"item", item}};
}

class ValueTextTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        const QJsonObject costs = {{"__OBJ_TYPE", "Costs"},
                                   {"c0", Consume("BLOCK", "b1/variant", "")},
                                   {"c1", Consume("block", "stone", "")},
                                   {"c2", Consume("item", "", "")},
                                   {"c3", Consume("coin", "b1", "b1")},
                                   {"s0", Shop("block", "b2/x")},
                                   {"s1", Shop("block", "")},
                                   {"s2", Shop("user_currency", "gold")},
                                   {"s3", Shop("user_currency", "silver")},
                                   {"s4", Shop("map", "nowhere")}};
        QJsonArray members;
        for (const QString& key : costs.keys())
            if (key != "__OBJ_TYPE")
                members.append(
                    Member(key.startsWith('c') ? "ConsumeItemType" : "ShopItemType", key.toUtf8()));
        kernel.AddMetas({
            Struct("ConsumeItemType",
                   {Member("String", "type"), Member("String", "block"), Member("String", "item")},
                   Consume("", "", "")),
            Struct("ShopItemType", {Member("String", "type"), Member("String", "item")}, Shop("", "")),
            QJsonObject{{"specifier", "enum"},
                        {"name", "UserCurrencyEntry"},
                        {"info", QJsonObject{{"constant", QJsonArray{QJsonObject{
                                                              {"v", "gold"},
                                                              {"attrs", QJsonObject{{"name", "Gold"}}}}}}}}},
            Struct("Costs", members, costs),
        });
        kernel.AddTree("costs", costs);
        // The kernel's language table: a key translates to itself in capitals.
        kernel.On("TEXT", [](const QJsonObject& r) {
            return RecordingTransport::Ok(r["params"].toArray().at(0).toString().toUpper());
        });
        ASSERT_TRUE(TreeSet::GetInst().Connect("costs", &tree));
    }
    void TearDown() override
    {
        TreeSet::GetInst().DisConnect("costs");
        ModuleFixture::TearDown();
    }

    ValueTree* tree = nullptr;
};

TEST_F(ValueTextTest, ItemReferencesShowTheItemsNameOrWhatIsWrong)
{
    const struct
    {
        const char* member;
        bool ok;
        const char* text;
    } cases[] = {
        {"c0", true, "B1"},           // the type in any case; the id up to its first "/"
        {"c1", true, "[Error]stone"}, // the module has no such item
        {"c2", true, "(null)"},
        {"c3", true, "(null)"}, // neither a block nor an item: no id
        {"s0", true, "B2"},
        {"s1", true, "(null)"},
        {"s2", true, "GOLD"},
        {"s3", false, "untouched"}, // no such currency
        {"s4", true, "[Error]nowhere"},
    };
    for (const auto& c : cases) {
        QString text = "untouched";
        EXPECT_EQ(c.ok, GetValueText(tree->Root()->Child(c.member), text)) << c.member;
        EXPECT_EQ(c.text, text) << c.member;
    }
}

} // namespace
