#include "value_utils.h"

#include "tree_fixture.h"
#include "vnode.h"

#include <gtest/gtest.h>

namespace {

class ValueUtilsTest : public TreeFixture
{
};

TEST_F(ValueUtilsTest, ReadersTakeTheShapeOrLeaveTheOutputUntouched)
{
    QPointF p(-1, -1);
    EXPECT_TRUE(ValueGet::Vector2(At("parts/1/position"), p));
    EXPECT_EQ(QPointF(1, 2), p);
    p = QPointF(-1, -1);
    EXPECT_FALSE(ValueGet::Vector2(At("parts/1/shape"), p)); // no "x"
    EXPECT_FALSE(ValueGet::Vector2(nullptr, p));
    EXPECT_EQ(QPointF(-1, -1), p);
    QRectF r(1, 1, 1, 1);
    EXPECT_FALSE(ValueGet::RectF(At("parts/1/position"), r));
    EXPECT_EQ(QRectF(1, 1, 1, 1), r);
    QPointF ux(7, 7), uy(7, 7);
    EXPECT_FALSE(ValueGet::UVector2(At("parts/1/position"), ux, uy));
    EXPECT_EQ(QPointF(7, 7), ux);
    double seconds = 3;
    EXPECT_FALSE(ValueGet::Time(At("parts/1/position"), seconds));
    EXPECT_EQ(3, seconds);
    QString asset = "x";
    EXPECT_TRUE(ValueGet::Asset(At("parts/1/position"), asset));
    EXPECT_EQ("", asset);
}

TEST_F(ValueUtilsTest, WritersSendOneRequestAndNeverReachThroughMissingMembers)
{
    kernel.On("OP_ASSIGN", RecordingTransport::Ok());
    EXPECT_TRUE(ValueSet::Vector2(At("parts/1/position"), QPointF(4, 5)));
    const auto sent = kernel.RequestsOf("OP_ASSIGN");
    ASSERT_EQ(1u, sent.size());
    EXPECT_NE(std::string::npos, sent[0].find("\"x\":4")) << sent[0];
    EXPECT_NE(std::string::npos, sent[0].find("\"y\":5"));
    kernel.ClearRequests();
    // A node of another shape: every step of the member paths is checked, nothing is sent.
    EXPECT_FALSE(ValueSet::UVector2(At("parts/1/position"), QPointF(1, 2), QPointF(3, 4)));
    EXPECT_FALSE(ValueSet::UVector2(nullptr, QPointF(1, 2), QPointF(3, 4)));
    EXPECT_FALSE(ValueSet::Time(At("parts/1/position"), 1.5));
    EXPECT_FALSE(ValueSet::Text(At("parts/1/position"), "t"));
    EXPECT_TRUE(kernel.RequestsOf("OP_ASSIGN").empty());
}

TEST_F(ValueUtilsTest, AttributeFlagsAndLists)
{
    bool b = true;
    EXPECT_TRUE(AttrGet::HIDE("", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(AttrGet::RValue("true", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(AttrGet::HIDE("TRUE", b)); // case-sensitive
    EXPECT_TRUE(b);
    QStringList list;
    EXPECT_TRUE(AttrGet::Compatible("A,,B", list));
    EXPECT_EQ((QStringList{"A", "", "B"}), list);
    EXPECT_TRUE(AttrGet::Compatible("", list));
    EXPECT_EQ(QStringList{""}, list);
}

TEST_F(ValueUtilsTest, DisplayTexts)
{
    QString text = "untouched";
    EXPECT_TRUE(GetValueText(At("parts/1/visible"), text));
    EXPECT_EQ("true", text);
    EXPECT_TRUE(GetValueText(At("parts/1/name"), text));
    EXPECT_EQ("a", text);
    EXPECT_TRUE(GetValueText(At("gravity"), text));
    EXPECT_EQ("9.8", text);
    EXPECT_FALSE(GetValueText(nullptr, text));
    EXPECT_EQ("9.8", text);
}

} // namespace
