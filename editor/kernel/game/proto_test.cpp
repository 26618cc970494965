#include "kernel/game/proto.h"

#include "Debug/SwitchableProfiler.h"
#include "kernel/game/proto_value.h"
#include "log_capture.h"
#include "platform/Profiler.h"
#include "recording_transport.h"

#include <gtest/gtest.h>

namespace {

TEST(ProtoSend, WritesCompactJsonWithKeysAscending)
{
    RecordingTransport kernel;
    kernel.On("OP_ASSIGN", RecordingTransport::Ok());
    const QJsonObject envelope{
        {"type", "OP_ASSIGN"}, {"proto", "VALUE"}, {"params", QJsonArray{"t", "a/b", "x", 1}}};
    EXPECT_STREQ(ProtoSend(envelope), R"({"ok":true})");
    ASSERT_EQ(kernel.Requests().size(), 1u);
    EXPECT_EQ(kernel.Requests()[0], R"({"params":["t","a/b","x",1],"proto":"VALUE","type":"OP_ASSIGN"})");
}

TEST(ProtoSend, TimesEachRequestUnderItsType)
{
    RecordingTransport kernel;
    ZELK::SwitchableProfiler::Enable(true);
    platform::profiler::clearRecords();
    ProtoSend(QJsonObject{{"type", "OP_ASSIGN"}, {"proto", "VALUE"}});
    ProtoSend(QJsonObject{{"proto", "VALUE"}});
    ZELK::SwitchableProfiler::Enable(false);
    std::vector<std::string> names;
    for (const auto& e : platform::profiler::recordedEvents())
        names.push_back(e.description->name);
    EXPECT_EQ(names, (std::vector<std::string>{"lua-request:OP_ASSIGN", "lua-request:"}));
    EXPECT_EQ(kernel.Requests().back(), R"({"proto":"VALUE"})");
}

TEST(ProtoSend, WithoutKernelEntryGivesNoAnswer)
{
    SetKernelEntry(nullptr);
    EXPECT_EQ(ProtoSend(QJsonObject{{"type", "X"}}), nullptr);
    LogCapture log;
    std::string val = "kept";
    EXPECT_FALSE(request_node_attr("t", "", "k", "Min", val));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(resp_msg)"));
    EXPECT_TRUE(log.Contains("in request_node_attr"));
    EXPECT_EQ(val, "kept");
}

TEST(AnswerCheck, RejectsMalformedAnswersAndKeepsTheOutput)
{
    struct Case
    {
        std::optional<std::string> answer;
        const char* failure;
    };
    const Case cases[] = {
        {std::nullopt, "resp_msg"},
        {"", "doc.isObject()"},
        {"null", "doc.isObject()"},
        {"not json", "doc.isObject()"},
        {"[1]", "doc.isObject()"},
        {"{}", R"(resp["ok"].isBool())"},
        {R"({"ok":1})", R"(resp["ok"].isBool())"},
        {R"({"ok":"true"})", R"(resp["ok"].isBool())"},
        {R"({"ok":false,"data":"x"})", R"(resp["ok"].toBool())"},
        {R"({"ok":true})", R"(resp["data"].isString())"},
        {R"({"ok":true,"data":5})", R"(resp["data"].isString())"},
    };
    RecordingTransport kernel;
    for (const Case& c : cases) {
        if (c.answer)
            kernel.On("NODE_ATTR", *c.answer);
        else
            kernel.NoAnswer("NODE_ATTR");
        LogCapture log;
        std::string val = "kept";
        EXPECT_FALSE(request_node_attr("t", "", "k", "Min", val)) << c.failure;
        EXPECT_EQ(val, "kept");
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.failure;
        EXPECT_NE(lines[0].find(std::string("LOG_PROCESS_ERROR(") + c.failure + ")"), std::string::npos)
            << lines[0];
    }
    kernel.On("NODE_ATTR", R"({"ok":true,"data":"5"})");
    std::string val;
    EXPECT_TRUE(request_node_attr("t", "", "k", "Min", val));
    EXPECT_EQ(val, "5");
}

TEST(AnswerCheck, ListsAppendUntilTheFirstBadElement)
{
    RecordingTransport kernel;
    const auto read = [](std::vector<std::string>& out) {
        proto::Answer answer(PROTO_SITE, proto::FullEnvelope("TEST", "LIST"));
        return answer.Ok() && answer.ReadList(out);
    };
    std::vector<std::string> out{"old"};
    kernel.On("LIST", R"({"ok":true,"data":{}})");
    EXPECT_TRUE(read(out));
    EXPECT_EQ(out, std::vector<std::string>{"old"});

    LogCapture log;
    kernel.On("LIST", R"({"ok":true,"data":{"a":1}})");
    EXPECT_FALSE(read(out));
    EXPECT_TRUE(log.Contains(R"(LOG_PROCESS_ERROR(CheckArray(resp["data"])))"));

    kernel.On("LIST", R"({"ok":true,"data":["a",2,"b"]})");
    EXPECT_FALSE(read(out));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(it->isString())"));
    EXPECT_EQ(out, (std::vector<std::string>{"old", "a"}));
}

TEST(AnswerCheck, MapsStoreMembersInKeyOrder)
{
    RecordingTransport kernel;
    kernel.On("MAP", R"({"ok":true,"data":{"b":"2","a":"1","c":3,"d":"4"}})");
    attr_map strict{{"a", "old"}}, loose;
    LogCapture log;
    proto::Answer answer(PROTO_SITE, proto::FullEnvelope("TEST", "MAP"));
    ASSERT_TRUE(answer.Ok());
    EXPECT_FALSE(answer.ReadMap(strict, true));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(it.value().isString())"));
    EXPECT_EQ(strict, (attr_map{{"a", "1"}, {"b", "2"}}));
    EXPECT_TRUE(answer.ReadMap(loose, false));
    EXPECT_EQ(loose, (attr_map{{"a", "1"}, {"b", "2"}, {"c", ""}, {"d", "4"}}));
}

TEST(CheckArray, AcceptsArraysAndEmptyObjects)
{
    EXPECT_TRUE(CheckArray(QJsonArray()));
    EXPECT_TRUE(CheckArray(QJsonArray{1}));
    EXPECT_TRUE(CheckArray(QJsonObject()));
    EXPECT_FALSE(CheckArray(QJsonObject{{"a", 1}}));
    EXPECT_FALSE(CheckArray(QJsonValue()));
    EXPECT_FALSE(CheckArray(QJsonValue("x")));
    EXPECT_FALSE(CheckArray(QJsonValue(0)));
    EXPECT_FALSE(CheckArray(QJsonValue(QJsonValue::Undefined)));
}

TEST(ImportAttrs, CopiesTextsUntilTheFirstNonText)
{
    LogCapture log;
    attr_map attrs{{"keep", "1"}};
    EXPECT_TRUE(import_attrs(QJsonValue(), attrs));
    EXPECT_EQ(attrs, (attr_map{{"keep", "1"}}));

    // "Max" sorts before "Min": nothing is copied.
    EXPECT_FALSE(import_attrs(QJsonObject{{"Min", "0"}, {"Max", 5}}, attrs));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(it.value().isString()) at line"));
    EXPECT_TRUE(log.Contains("in import_attrs"));
    EXPECT_EQ(attrs, (attr_map{{"keep", "1"}}));

    EXPECT_FALSE(import_attrs(QJsonObject{{"A", "1"}, {"B", 2}}, attrs));
    EXPECT_EQ(attrs, (attr_map{{"A", "1"}, {"keep", "1"}}));

    EXPECT_FALSE(import_attrs(QJsonArray(), attrs));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(val.isObject())"));

    EXPECT_TRUE(import_attrs(QJsonObject{{"keep", "2"}}, attrs));
    EXPECT_EQ(attrs["keep"], "2");
}

} // namespace
