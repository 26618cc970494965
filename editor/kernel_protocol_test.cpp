// The kernel protocol end to end: the editor's own API (metas, the tree set, value nodes, the
// recording bracket, saving) against the real editor kernel, with nothing standing in between.

#include "kernel/game/meta.h"
#include "kernel/game/proto_save.h"
#include "kernel/game/proto_value.h"
#include "kernel_mirror.h"
#include "recording_transport.h"
#include "signal_hub.h"
#include "utils/qt_art.h"
#include "vnode.h"
#include "vtree.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using KernelProtocol = KernelMirrorTest;

ValueNode* At(ValueNode* root, const std::string& path)
{
    ValueNode* node = root->Find(path);
    EXPECT_TRUE(node) << path;
    return node;
}

std::vector<std::string> NoteTypes(const std::vector<std::string>& notes)
{
    std::vector<std::string> types;
    for (const std::string& note : notes)
        types.push_back(
            QJsonDocument::fromJson(QByteArray::fromStdString(note))["type"].toString().toStdString());
    return types;
}

// Two shapes of two types, two tags and the default main shape.
QJsonObject ShapeSet()
{
    return QJsonObject{{"__OBJ_TYPE", "ShapeSet"},
                       {"title", "t"},
                       {"tags", QJsonArray{"a", "b"}},
                       {"shapes", QJsonArray{QJsonObject{{"__OBJ_TYPE", "Box"}, {"name", "one"}},
                                             QJsonObject{{"__OBJ_TYPE", "Shape"}, {"name", "two"}}}}};
}

// The test fixtures' own type descriptors live in the same process-wide cache as the kernel's, so a
// type both of them describe must be described alike, or tests would see each other's metas.
TEST_F(KernelProtocol, FixtureTypesAgreeWithTheKernelsOfTheSameName)
{
    const QJsonArray fixture = RecordingTransport::ReadJson(MW_TESTDATA_DIR "/testdata/metas.json").array();
    ASSERT_FALSE(fixture.isEmpty());
    int shared = 0;
    for (const QJsonValue& m : fixture) {
        const QString name = m["name"].toString();
        const QJsonObject has =
            Send(R"({"params":[")" + name.toStdString() + R"("],"proto":"META","type":"HAS_META"})");
        if (!has["has"].toBool())
            continue;
        ++shared;
        const QJsonObject answer =
            Send(R"({"params":[")" + name.toStdString() + R"("],"proto":"META","type":"META"})");
        EXPECT_EQ(answer["data"].toObject(), m.toObject()) << name.toStdString();
    }
    EXPECT_GT(shared, 0) << "the guard compares nothing";
}

// Run in a process of its own, so that no other test has cached the kernel's types yet.
class KernelMetaChain : public KernelMirrorTest
{
protected:
    // Mirrors trees of one base chain and returns the faults found, one per line.
    std::string MirrorTheChain()
    {
        std::string faults;
        auto expect = [&faults](bool ok, const char* what) {
            if (!ok)
                faults += std::string(what) + "\n";
        };
        requests_.clear();
        expect(Create("RoundedBox") != nullptr, "a RoundedBox tree is mirrored");
        // The chain is asked from the derived type down; each base is complete before the type
        // that names it.
        expect(MetasAsked() == std::vector<std::string>{"RoundedBox", "Box", "Shape", "string", "Material",
                                                        "Color", "number", "Vector3"},
               "each type of the tree is asked once, the chain from the derived type down");
        const meta* rounded = get_meta("RoundedBox");
        const meta* box = get_meta("Box");
        expect(rounded && box && rounded->v.struct_->base == box && box->v.struct_->base == get_meta("Shape"),
               "each meta holds its cached base");
        std::vector<std::string> members;
        for (const meta_member& m : rounded->v.struct_->members)
            members.push_back(m.identifier);
        expect(members == std::vector<std::string>{"name", "material", "color", "size", "radius"},
               "the members of the chain come base first");
        expect(MetasAsked().empty(), "reading cached metas asks nothing");

        expect(Create("RoundedBox") && Create("Box") && Create("Shape"),
               "more trees of the chain are mirrored");
        expect(MetasAsked().empty(), "the cache serves every later tree of the chain");
        // The process ends inside the test: the mirrors go first.
        LetGo();
        return faults;
    }

    // The types of the META requests sent since the last call.
    std::vector<std::string> MetasAsked()
    {
        std::vector<std::string> names;
        for (const std::string& r : requests_) {
            const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r));
            if (doc["type"] == "META")
                names.push_back(doc["params"][0].toString().toStdString());
        }
        requests_.clear();
        return names;
    }
};

TEST_F(KernelMetaChain, IsAskedOnceBaseFirstAndCached)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string faults = MirrorTheChain();
            std::fputs(faults.c_str(), stderr);
            std::exit(faults.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(KernelProtocol, EveryEditChangesTheMirrorOnlyWhenItsNotificationArrives)
{
    ValueNode* shapes = Create("ShapeSet", ShapeSet());
    ValueNode* config = Create("GameConfig");
    ASSERT_TRUE(shapes && config);
    const std::string shapesId = shapes->Tree()->Id();
    const struct
    {
        const char* what;
        ValueNode* root;
        std::function<bool()> edit;
        const char* note;
    } edits[] = {
        {"a text", shapes, [&] { return At(shapes, "title")->Set("renamed"); }, "PROPERTY_ASSIGN"},
        {"a number", shapes, [&] { return At(shapes, "shapes/1/size/x")->Set(2.5); }, "PROPERTY_ASSIGN"},
        {"an enum constant", shapes, [&] { return At(shapes, "shapes/2/material")->Set("metal"); },
         "PROPERTY_ASSIGN"},
        {"a struct, member by member", shapes,
         [&] {
             return At(shapes, "shapes/1/size")->Set(QJsonObject{{"x", 4}, {"y", 5}});
         },
         "PROPERTY_ASSIGN"},
        {"a bool", config, [&] { return At(config, "disable_block")->Set(true); }, "PROPERTY_ASSIGN"},
        {"a member rebuilt as a derived type", shapes,
         [&] { return request_op_modify_params(shapesId, shapes->Path(), "main", QJsonValue("RoundedBox")); },
         "PROPERTY_CTOR"},
        {"a text appended", shapes, [&] { return At(shapes, "tags")->Insert("c", -1); },
         "PROPERTY_ARRAY_INSERT"},
        {"a struct of a derived type inserted first", shapes,
         [&] {
             return At(shapes, "shapes")
                 ->Insert(QJsonObject{{"__OBJ_TYPE", "RoundedBox"}, {"name", "r"}}, "RoundedBox", 1);
         },
         "PROPERTY_ARRAY_INSERT"},
        {"the last element removed", shapes, [&] { return At(shapes, "tags")->Remove(-1); },
         "PROPERTY_ARRAY_REMOVE"},
        {"the first element removed", shapes, [&] { return At(shapes, "shapes")->Remove(1); },
         "PROPERTY_ARRAY_REMOVE"},
        {"an element moved", shapes, [&] { return At(shapes, "shapes")->Move(1, 2); }, "PROPERTY_ARRAY_MOVE"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        const QJsonValue before = e.root->ToJson();
        host_->delivery = RecordingHost::Delivery::Hold;
        TakeNotes();
        ASSERT_TRUE(e.edit());
        EXPECT_EQ(e.root->ToJson(), before) << "the request alone changes nothing here";
        EXPECT_EQ(NoteTypes(TakeNotes()), std::vector<std::string>{e.note});
        host_->Deliver();
        EXPECT_NE(e.root->ToJson(), before);
        EXPECT_EQ(e.root->ToJson(), KernelTree(e.root->Tree()->Id()));
    }
    EXPECT_EQ(At(shapes, "main")->Meta()->name, "RoundedBox");

    // Delivered as the editor's host delivers them, the notification is applied while the request
    // is still running.
    host_->delivery = RecordingHost::Delivery::Dispatch;
    ValueNode* title = At(shapes, "title");
    bool returned = false;
    bool changedInside = false;
    QObject::connect(title, &ValueNode::onAssign, [&] { changedInside = !returned; });
    ASSERT_TRUE(title->Set("again"));
    returned = true;
    EXPECT_TRUE(changedInside);

    // A refused edit sends its request and changes nothing.
    const QJsonValue before = shapes->ToJson();
    TakeNotes();
    EXPECT_FALSE(At(shapes, "tags")->Remove(5));
    EXPECT_TRUE(TakeNotes().empty());
    EXPECT_EQ(shapes->ToJson(), before);
}

TEST_F(KernelProtocol, ReleasingACreatedRootDeletesTheKernelsTree)
{
    ValueNode* root = Create("Vector3");
    ASSERT_TRUE(root);
    const std::string id = root->Tree()->Id();
    EXPECT_EQ(KernelTree(id),
              QJsonValue(QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", 0}, {"y", 0}, {"z", 0}}));
    TakeRequestTypes();
    root->Release(true);
    EXPECT_EQ(TakeRequestTypes(), std::vector<std::string>{"TREE_DELETE"});
    EXPECT_EQ(TreeSet::GetInst().GetTree(id), nullptr);
    EXPECT_FALSE(Ok(R"({"params":[")" + id + R"("],"proto":"VALUE","type":"TREE_SYNC"})"));
}

TEST_F(KernelProtocol, AttributesAreAskedOnceAndFollowTheirNotifications)
{
    ValueNode* root = Create("ShapeSet", ShapeSet());
    ASSERT_TRUE(root);
    ValueNode* name = At(root, "shapes/1/name");
    TakeRequestTypes();

    EXPECT_EQ(name->Attr("Visible"), "true"); // declared with the member
    EXPECT_FALSE(name->IsHide());
    EXPECT_EQ(TakeRequestTypes(), (std::vector<std::string>{"NODE_ATTR", "NODE_ATTR"}));
    EXPECT_EQ(name->Attr("Visible"), "true");
    EXPECT_FALSE(name->IsHide());
    EXPECT_TRUE(TakeRequestTypes().empty()) << "served from the cache";

    std::vector<std::pair<std::string, std::string>> changes;
    QObject::connect(name, &ValueNode::onAttrChanged,
                     [&](std::string key, std::string value) { changes.emplace_back(key, value); });
    host_->delivery = RecordingHost::Delivery::Hold;
    name->SetAttr("Visible", "false");
    EXPECT_EQ(TakeRequestTypes(), std::vector<std::string>{"NODE_SET_ATTR"});
    EXPECT_EQ(name->Attr("Visible"), "true") << "the request leaves the cache alone";
    host_->Deliver();
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"Visible", "false"}}));
    EXPECT_EQ(name->Attr("Visible"), "false");
    EXPECT_TRUE(TakeRequestTypes().empty());

    // A notified attribute is cached even when it was never asked for; array elements are addressed
    // by position.
    host_->delivery = RecordingHost::Delivery::Dispatch;
    At(root, "tags/2")->SetAttr("Lock", "true");
    EXPECT_EQ(At(root, "tags/2")->Attr("Lock"), "true");
    EXPECT_EQ(TakeRequestTypes(), std::vector<std::string>{"NODE_SET_ATTR"});

    // The whole set is asked each time and kept nowhere.
    EXPECT_EQ(name->Attrs(), (attr_map{{"Visible", "false"}}));
    EXPECT_EQ(name->Attrs(), (attr_map{{"Visible", "false"}}));
    EXPECT_EQ(TakeRequestTypes(), (std::vector<std::string>{"NODE_ATTRS", "NODE_ATTRS"}));
}

TEST_F(KernelProtocol, RecordsBracketGroupsOfEdits)
{
    ValueNode* root = Create("ShapeSet", ShapeSet());
    ASSERT_TRUE(root);
    TakeRequestTypes();
    TakeNotes();
    ASSERT_TRUE(request_start_record());
    ASSERT_TRUE(At(root, "title")->Set("grouped"));
    ASSERT_TRUE(At(root, "tags")->Insert("c", -1));
    ASSERT_TRUE(request_start_record()); // brackets nest
    ASSERT_TRUE(At(root, "shapes")->Remove(1));
    EXPECT_TRUE(request_stop_record());
    EXPECT_TRUE(request_stop_record());
    EXPECT_EQ(TakeRequestTypes(),
              (std::vector<std::string>{"START_RECORD", "OP_ASSIGN", "OP_INSERT", "START_RECORD", "OP_REMOVE",
                                        "STOP_RECORD", "STOP_RECORD"}));
    EXPECT_EQ(NoteTypes(TakeNotes()), (std::vector<std::string>{"PROPERTY_ASSIGN", "PROPERTY_ARRAY_INSERT",
                                                                "PROPERTY_ARRAY_REMOVE"}));
    EXPECT_EQ(root->ToJson(), KernelTree(root->Tree()->Id()));
    // A stop with no bracket open is refused, and the editor hears of it.
    EXPECT_FALSE(request_stop_record());
}

// The signals and callbacks of the saves, in the order they come, with the kernel's modified flag.
class KernelSave : public KernelMirrorTest
{
protected:
    void SetUp() override
    {
        KernelMirrorTest::SetUp();
        Signal* hub = Signal::GetInst();
        connections_ = {
            QObject::connect(
                hub, &Signal::onModifyFlagChanged,
                [this](bool modified, std::string) { events_.push_back(modified ? "modified" : "saved"); }),
            QObject::connect(hub, &Signal::onAnsyncSaveStarted,
                             [this](bool, int&, int&) { events_.push_back("started"); }),
            QObject::connect(
                hub, &Signal::onSaveFinished,
                [this](bool succ) { events_.push_back(succ ? "finished true" : "finished false"); }),
        };
        config_ = Mirror("TREE_ID_GAME_CONFIG");
        ASSERT_TRUE(config_);
    }
    void TearDown() override
    {
        for (const QMetaObject::Connection& c : connections_)
            QObject::disconnect(c);
        KernelMirrorTest::TearDown();
    }

    std::function<void(bool)> Callback()
    {
        return [this](bool succ) { events_.push_back(succ ? "callback true" : "callback false"); };
    }
    static void Tick()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> events;
        events.swap(events_);
        return events;
    }

    utils::UniTimer timer_{nullptr};
    ValueTree* config_ = nullptr;
    std::vector<std::string> events_;
    std::vector<QMetaObject::Connection> connections_;
};

TEST_F(KernelSave, SyncAndAsyncSavesEndInOrder)
{
    ASSERT_TRUE(At(config_->Root(), "disable_block")->Set(true));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"modified"});

    EXPECT_TRUE(request_save());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"saved", "finished true"})) << "all before it returns";

    ASSERT_TRUE(At(config_->Root(), "disable_storage")->Set(true));
    TakeEvents();
    TakeRequestTypes();
    EXPECT_TRUE(request_async_save(Callback(), false));
    EXPECT_EQ(TakeRequestTypes(), std::vector<std::string>{"OP:SAVE"});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"started", "saved"}));
    Tick();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"callback true", "finished true"}));

    // A save the kernel cannot write (a folder stands in the file's place) ends with false and
    // leaves the project modified.
    ASSERT_TRUE(At(config_->Root(), "disable_block")->Set(false));
    ASSERT_TRUE(QDir(game_.path()).rename("game_config.json", "saved.json"));
    ASSERT_TRUE(QDir(game_.path()).mkdir("game_config.json"));
    TakeEvents();
    EXPECT_FALSE(request_async_save(Callback(), false));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"started"});
    Tick();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"callback false", "finished false"}));
    EXPECT_FALSE(request_save());
    EXPECT_TRUE(TakeEvents().empty()) << "a failed save emits nothing";
}

TEST_F(KernelSave, ASavedProjectReopensIntoTheSameTrees)
{
    ASSERT_TRUE(At(config_->Root(), "disable_storage")->Set(true));
    ASSERT_TRUE(request_save());
    const QJsonValue saved = config_->Root()->ToJson();
    // Edits after the save are not kept.
    ASSERT_TRUE(At(config_->Root(), "disable_block")->Set(true));

    ASSERT_TRUE(Reopen());
    config_ = Mirror("TREE_ID_GAME_CONFIG");
    ASSERT_TRUE(config_);
    EXPECT_EQ(config_->Root()->ToJson(), saved);
    EXPECT_EQ(config_->Root()->ToJson(),
              QJsonValue(QJsonObject{
                  {"__OBJ_TYPE", "GameConfig"}, {"disable_block", false}, {"disable_storage", true}}));
}

} // namespace
