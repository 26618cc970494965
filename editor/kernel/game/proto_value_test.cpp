#include "kernel/game/proto_value.h"

#include "log_capture.h"
#include "recording_transport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ValueRequests, SendExactEnvelopes)
{
    struct Case
    {
        std::function<bool()> send;
        const char* text;
    };
    std::string s;
    QJsonValue v;
    attr_map attrs;
    const Case cases[] = {
        {[&] { return request_op_assign("t", "a/b", "x", QJsonValue(1)); },
         R"({"params":["t","a/b","x",1],"proto":"VALUE","type":"OP_ASSIGN"})"},
        {[&] { return request_op_assign("t", "", "title", QJsonValue("")); },
         R"({"params":["t","","title",""],"proto":"VALUE","type":"OP_ASSIGN"})"},
        {[&] { return request_op_insert("t", "parts", -1, nullptr, QJsonValue("s")); },
         R"({"params":["t","parts",null,null,"s"],"proto":"VALUE","type":"OP_INSERT"})"},
        {[&] { return request_op_insert("t", "parts", 0, nullptr, QJsonValue()); },
         R"({"params":["t","parts",null,null,null],"proto":"VALUE","type":"OP_INSERT"})"},
        {[&] {
             return request_op_insert("t", "parts", 3, "Vector3", QJsonObject{{"x", 1}});
         },
         R"({"params":["t","parts",3,"Vector3",{"x":1}],"proto":"VALUE","type":"OP_INSERT"})"},
        {[&] { return request_op_remove("t", "parts", -1); },
         R"({"params":["t","parts",-1],"proto":"VALUE","type":"OP_REMOVE"})"},
        {[&] { return request_op_move("t", "parts", 1, 3); },
         R"({"params":["t","parts",1,3],"proto":"VALUE","type":"OP_MOVE"})"},
        {[&] { return request_op_modify_params("t", "params/2", "value", QJsonValue("Number")); },
         R"({"params":["t","params/2","value","Number"],"proto":"VALUE","type":"OP_CTOR"})"},
        {[&] { return request_node_copy("t", "parts", "2", v); },
         R"({"params":["t","parts","2"],"proto":"VALUE","type":"NODE_COPY"})"},
        {[&] { return request_node_attr("t", "parts/1", "name", "Max", s); },
         R"({"params":["t","parts/1","name","Max"],"proto":"VALUE","type":"NODE_ATTR"})"},
        {[&] { return request_node_attrs("t", "", "parts", attrs); },
         R"({"params":["t","","parts"],"proto":"VALUE","type":"NODE_ATTRS"})"},
        {[&] { return request_node_set_attr("t", "", "title", "HIDE", "true"); },
         R"({"params":["t","","title","HIDE","true"],"proto":"VALUE","type":"NODE_SET_ATTR"})"},
        {[&] { return request_value("Trigger", v); },
         R"({"params":["Trigger"],"proto":"VALUE","type":"VALUE"})"},
        {[&] { return request_start_record(); }, R"({"proto":"VALUE","type":"START_RECORD"})"},
        {[&] { return request_stop_record(); }, R"({"proto":"VALUE","type":"STOP_RECORD"})"},
    };
    RecordingTransport kernel;
    kernel.On("NODE_ATTR", RecordingTransport::Ok("1"));
    kernel.On("NODE_ATTRS", RecordingTransport::Ok(QJsonObject()));
    kernel.On("VALUE", RecordingTransport::Ok(QJsonObject()));
    for (const char* type : {"OP_ASSIGN", "OP_INSERT", "OP_REMOVE", "OP_MOVE", "OP_CTOR", "NODE_COPY",
                             "NODE_SET_ATTR", "START_RECORD", "STOP_RECORD"})
        kernel.On(type, RecordingTransport::Ok());
    for (const Case& c : cases) {
        kernel.ClearRequests();
        EXPECT_TRUE(c.send()) << c.text;
        ASSERT_EQ(kernel.Requests().size(), 1u);
        EXPECT_EQ(kernel.Requests()[0], c.text);
    }
}

TEST(ValueRequests, ReadTheirPayloads)
{
    RecordingTransport kernel;
    attr_map attrs{{"Old", "x"}};
    kernel.On("NODE_ATTRS", R"({"ok":true,"data":{"Max":5,"Min":"0"}})");
    EXPECT_TRUE(request_node_attrs("t", "", "k", attrs));
    EXPECT_EQ(attrs, (attr_map{{"Max", ""}, {"Min", "0"}, {"Old", "x"}}));

    QJsonValue copy(7);
    kernel.On("NODE_COPY", R"({"ok":true})");
    EXPECT_TRUE(request_node_copy("t", "", "k", copy));
    EXPECT_TRUE(copy.isNull());
    kernel.On("NODE_COPY", R"({"ok":true,"data":[1,2]})");
    EXPECT_TRUE(request_node_copy("t", "", "k", copy));
    EXPECT_EQ(copy, QJsonValue(QJsonArray{1, 2}));

    QJsonValue value(1);
    LogCapture log;
    kernel.On("VALUE", R"({"ok":true,"data":[]})");
    EXPECT_FALSE(request_value("T", value));
    EXPECT_TRUE(log.Contains(R"(LOG_PROCESS_ERROR(resp["data"].isObject()) at line)"));
    EXPECT_EQ(value, QJsonValue(1));
    kernel.On("VALUE", R"({"ok":true,"data":{"contexts":[]}})");
    EXPECT_TRUE(request_value("T", value));
    EXPECT_TRUE(value.toObject().contains("contexts"));
}

TEST(ValueRequests, RecordAndCtorAcceptAnyAnswerButARefusal)
{
    RecordingTransport kernel;
    const std::function<bool()> requests[] = {
        [] { return request_start_record(); },
        [] { return request_stop_record(); },
        [] { return request_op_modify_params("t", "p", "value", QJsonValue("Number")); },
    };
    for (const char* type : {"START_RECORD", "STOP_RECORD", "OP_CTOR"})
        kernel.On(type, R"({"data":1})");
    for (const auto& send : requests)
        EXPECT_TRUE(send());

    for (const char* type : {"START_RECORD", "STOP_RECORD"})
        kernel.On(type, "not json");
    EXPECT_TRUE(request_start_record());
    EXPECT_TRUE(request_stop_record());

    // A refusal is not reported as done.
    for (const char* type : {"START_RECORD", "STOP_RECORD", "OP_CTOR"})
        kernel.On(type, RecordingTransport::Refused());
    for (const auto& send : requests) {
        LogCapture log;
        EXPECT_FALSE(send());
        EXPECT_TRUE(log.Contains(R"(LOG_PROCESS_ERROR(resp["ok"].toBool()))"));
    }

    for (const char* type : {"START_RECORD", "STOP_RECORD", "OP_CTOR"})
        kernel.NoAnswer(type);
    for (const auto& send : requests) {
        LogCapture log;
        EXPECT_FALSE(send());
        EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(resp_msg)"));
    }
    kernel.On("OP_CTOR", "[]");
    EXPECT_FALSE(request_op_modify_params("t", "p", "value", QJsonValue("Number")));
}

} // namespace
