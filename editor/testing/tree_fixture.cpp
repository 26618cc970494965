#include "tree_fixture.h"

#include "vnode.h"
#include "vtree.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

QString TestData(const char* name)
{
    return QStringLiteral(MW_TESTDATA_DIR "/testdata/") + QString::fromUtf8(name);
}

std::string Text(const QJsonValue& v)
{
    return v.toString().toStdString();
}

} // namespace

QJsonObject TreeFixture::SceneJson()
{
    return RecordingTransport::ReadJson(TestData("scene_tree.json")).object();
}

void TreeFixture::SetUp()
{
    kernel.AddMetas(RecordingTransport::ReadJson(TestData("metas.json")).array());
    kernel.AddTree("t", SceneJson());
    ASSERT_TRUE(TreeSet::GetInst().Connect("t", &tree));
    kernel.ClearRequests();
}

void TreeFixture::TearDown()
{
    if (TreeSet::GetInst().GetTree("t"))
        TreeSet::GetInst().DisConnect("t");
    FlushDeletes();
}

void TreeFixture::FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ValueNode* TreeFixture::Root() const
{
    return tree->Root();
}

ValueNode* TreeFixture::At(const std::string& path) const
{
    ValueNode* node = tree->Root()->Find(path);
    EXPECT_TRUE(node) << path;
    return node;
}

void TreeFixture::NotifyEdits()
{
    auto treeOf = [](const QJsonArray& p) { return TreeSet::GetInst().GetTree(Text(p[0])); };
    auto answer = [](bool ok) { return ok ? RecordingTransport::Ok() : RecordingTransport::Refused(); };
    kernel.On("OP_ASSIGN", [=](const QJsonObject& r) {
        const QJsonArray p = r["params"].toArray();
        return answer(treeOf(p)->RespondAssign(Text(p[1]), Text(p[2]), p[3]));
    });
    kernel.On("OP_INSERT", [=](const QJsonObject& r) {
        const QJsonArray p = r["params"].toArray();
        ValueTree* t = treeOf(p);
        const int index = p[2].isNull() ? t->Root()->Find(Text(p[1]))->Size() + 1 : p[2].toInt();
        return answer(t->RespondInsert(Text(p[1]), index, p[4]));
    });
    kernel.On("OP_REMOVE", [=](const QJsonObject& r) {
        const QJsonArray p = r["params"].toArray();
        ValueTree* t = treeOf(p);
        const int index = p[2].toInt() == -1 ? t->Root()->Find(Text(p[1]))->Size() : p[2].toInt();
        return answer(t->RespondRemove(Text(p[1]), index));
    });
    kernel.On("OP_MOVE", [=](const QJsonObject& r) {
        const QJsonArray p = r["params"].toArray();
        return answer(treeOf(p)->RespondMove(Text(p[1]), p[2].toInt(), p[3].toInt()));
    });
    kernel.On("NODE_SET_ATTR", [=](const QJsonObject& r) {
        const QJsonArray p = r["params"].toArray();
        return answer(treeOf(p)->RespondAttrChanged(Text(p[1]), Text(p[2]), Text(p[3]), Text(p[4])));
    });
}
