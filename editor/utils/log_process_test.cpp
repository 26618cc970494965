#include "utils/log_process.h"

#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char* pretty;
    const char* expected;
};

TEST(QualifiedFunctionName, StripsReturnTypeAndParameters)
{
    const NameCase cases[] = {
        {"bool ValueTree::Init(const string&)", "ValueTree::Init"},
        {"bool request_op_assign(const string&, const string&, const string&, const QJsonValue&)",
         "request_op_assign"},
        {"ValueNode* ValueNode::Find(const string&)", "ValueNode::Find"},
        {"static ValueNode* ValueNode::CreateNode(const string&, int)", "ValueNode::CreateNode"},
        {"std::map<std::__cxx11::basic_string<char>, int> ns::A::Attrs() const", "ns::A::Attrs"},
        {"bool ns::B<T>::Get(T&) [with T = int]", "ns::B<T>::Get"},
        {"int main()", "main"},
        {"bool Foo::operator()(int) const", "Foo::operator()"},
        {"bool Foo::operator<(const Foo&) const", "Foo::operator<"},
        {"TreeSet::TreeSet()", "TreeSet::TreeSet"},
    };
    for (const auto& c : cases) {
        char buf[128];
        EXPECT_STREQ(utils::QualifiedFunctionName(c.pretty, buf, sizeof buf), c.expected) << c.pretty;
    }
}

TEST(QualifiedFunctionName, CutsToBuffer)
{
    char buf[5];
    EXPECT_STREQ(utils::QualifiedFunctionName("bool LongName::Method()", buf, sizeof buf), "Long");
}

bool CheckReturnsFalse(bool ok)
{
    LOG_PROCESS_ERROR(ok);
    return true;
}

int CheckReturnsValue(bool ok)
{
    LOG_PROCESS_ERROR_RET(ok, -1);
    return 1;
}

TEST(LogProcessError, LeavesWithTheFailureValue)
{
    EXPECT_TRUE(CheckReturnsFalse(true));
    EXPECT_FALSE(CheckReturnsFalse(false));
    EXPECT_EQ(CheckReturnsValue(true), 1);
    EXPECT_EQ(CheckReturnsValue(false), -1);
}

} // namespace
