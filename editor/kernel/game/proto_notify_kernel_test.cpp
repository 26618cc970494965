// The whole road of an edit: a node asks the real editor kernel, the kernel applies the edit and
// notifies through the host callback object, the dispatcher's handler changes the mirror, and only
// then does the request return.

#include "game_entry.h"
#include "game_interface.h"
#include "kernel/game/proto.h"
#include "vnode.h"
#include "vtree.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class KernelRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game_kernel_open(MW_SOURCE_DIR "/kernel", game_.path().toStdString(),
                                     std::make_unique<GameInterface>()));
        root_ = TreeSet::GetInst().Create(
            "ShapeSet",
            QJsonObject{{"__OBJ_TYPE", "ShapeSet"},
                        {"title", "t"},
                        {"tags", QJsonArray{"a", "b"}},
                        {"shapes", QJsonArray{QJsonObject{{"__OBJ_TYPE", "Shape"}, {"name", "one"}}}}});
        ASSERT_TRUE(root_);
    }

    void TearDown() override
    {
        if (root_)
            root_->Release(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        game_kernel_close();
    }

    // The kernel's own copy of the tree.
    QJsonObject KernelTree() const
    {
        const QByteArray request =
            QJsonDocument(QJsonObject{{"proto", "VALUE"},
                                      {"type", "TREE_SYNC"},
                                      {"params", QJsonArray{QString::fromStdString(root_->Tree()->Id())}}})
                .toJson(QJsonDocument::Compact);
        return QJsonDocument::fromJson(ProtoSend(QJsonDocument::fromJson(request).object()))["data"]
            .toObject();
    }

    QTemporaryDir game_;
    ValueNode* root_ = nullptr;
};

TEST_F(KernelRoundTrip, EditsReachTheMirrorBeforeTheRequestReturns)
{
    ASSERT_TRUE(root_->Child("title")->Set("renamed"));
    std::string title;
    ASSERT_TRUE(root_->Child("title")->Get(title));
    EXPECT_EQ(title, "renamed");

    ValueNode* tags = root_->Child("tags");
    ASSERT_TRUE(tags->Insert("c", -1));
    ASSERT_TRUE(tags->Move(3, 1));
    ASSERT_TRUE(tags->Remove(2));
    EXPECT_EQ(tags->ToJson(), (QJsonArray{"c", "b"}));

    tags->Child(1)->SetAttr("Lock", "true");
    EXPECT_EQ(tags->Child(1)->Attr("Lock"), "true");

    EXPECT_EQ(root_->ToJson(), QJsonValue(KernelTree()));
}

} // namespace
