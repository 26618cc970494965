#include "kernel_mirror.h"

#include "kernel/game/proto.h"
#include "vnode.h"
#include "vtree.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>

void KernelMirrorTest::SetUp()
{
    KernelTest::SetUp();
    RecordRequests();
}

void KernelMirrorTest::TearDown()
{
    LetGo();
    KernelTest::TearDown();
}

void KernelMirrorTest::RecordRequests()
{
    SetKernelEntry([this](const char* text) {
        requests_.emplace_back(text);
        return game_handle_editor_command(text);
    });
}

bool KernelMirrorTest::Reopen()
{
    LetGo();
    game_kernel_close();
    if (!Open())
        return false;
    RecordRequests();
    return true;
}

ValueNode* KernelMirrorTest::Create(const std::string& type, const QJsonValue& val)
{
    ValueNode* root = TreeSet::GetInst().Create(type, val);
    if (root)
        created_.push_back(root->Tree()->Id());
    return root;
}

ValueTree* KernelMirrorTest::Mirror(const std::string& id)
{
    ValueTree* tree = nullptr;
    if (!TreeSet::GetInst().Connect(id, &tree))
        return nullptr;
    mirrored_.push_back(id);
    return tree;
}

void KernelMirrorTest::LetGo()
{
    // A created tree goes with its root (the kernel's copy is deleted too); a test may have let it
    // go already.
    for (const std::string& id : created_) {
        if (ValueTree* tree = TreeSet::GetInst().GetTree(id))
            tree->Root()->Release(true);
    }
    for (const std::string& id : mirrored_) {
        if (TreeSet::GetInst().GetTree(id))
            TreeSet::GetInst().DisConnect(id);
    }
    created_.clear();
    mirrored_.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QJsonValue KernelMirrorTest::KernelTree(const std::string& id)
{
    const std::string request = QJsonDocument(QJsonObject{{"proto", "VALUE"},
                                                          {"type", "TREE_SYNC"},
                                                          {"params", QJsonArray{QString::fromStdString(id)}}})
                                    .toJson(QJsonDocument::Compact)
                                    .toStdString();
    return Send(request)["data"];
}

std::vector<std::string> KernelMirrorTest::TakeRequestTypes()
{
    std::vector<std::string> types;
    for (const std::string& text : requests_) {
        const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
        std::string type = request["type"].toString().toStdString();
        if (request["proto"] == "GAME" && type == "OP")
            type += ":" + request["params"][0].toString().toStdString();
        types.push_back(type);
    }
    requests_.clear();
    return types;
}
