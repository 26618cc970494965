#include "Util/Buffer.h"

#include "Memory/ZelkMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ZELK {
namespace {

TEST(Buffer, StreamedWritesStopAtTheEnd)
{
    Buffer buffer(8);
    EXPECT_TRUE(buffer.write(5, "hello"));
    EXPECT_EQ(buffer.getPosition(), 5u);
    EXPECT_FALSE(buffer.write(4, "more")); // nothing copied
    EXPECT_EQ(buffer.getPosition(), 5u);
    EXPECT_TRUE(buffer.write(3, "abc")); // exactly the rest
    EXPECT_TRUE(buffer.hasRoom(0));
    EXPECT_FALSE(buffer.hasRoom(1));
    EXPECT_EQ(std::memcmp(buffer.getData(), "helloabc", 8), 0);
    buffer.rewind();
    EXPECT_EQ(buffer.getCurrent(), buffer.getData());
}

TEST(Buffer, DetachHandsOverTheBytes)
{
    Buffer buffer(16);
    buffer.setFlag(3);
    uint8_t* bytes = nullptr;
    EXPECT_EQ(buffer.detach(bytes), 16u);
    EXPECT_NE(bytes, nullptr);
    EXPECT_EQ(buffer.getData(), nullptr);
    EXPECT_EQ(buffer.getSize(), 0u);
    EXPECT_EQ(buffer.getFlag(), 3); // the flag stays
    ZelkFree(bytes);                // the caller owns them; the buffer frees nothing
}

TEST(Buffer, WrappedBytesAreLeftAlone)
{
    char outside[4] = {'a', 'b', 'c', 'd'};
    {
        Buffer buffer;
        buffer.attach(4, outside);
        EXPECT_TRUE(buffer.write(2, "xy"));
    }
    EXPECT_EQ(std::memcmp(outside, "xycd", 4), 0);
    {
        const Buffer wrapped(4, outside, false);
        EXPECT_EQ(wrapped.getData(), reinterpret_cast<uint8_t*>(outside));
    }
    void* owned = ZelkMalloc(4);
    Buffer taking(4, owned, true); // freed on destruction
    EXPECT_EQ(taking.getSize(), 4u);
}

TEST(Buffer, CopiesOwnTheirBytes)
{
    Buffer source;
    source.copyFrom(3, "abc");
    Buffer copy;
    copy.copyFrom(source);
    EXPECT_NE(copy.getData(), source.getData());
    EXPECT_EQ(std::memcmp(copy.getData(), "abc", 3), 0);

    Buffer empty, fromEmpty;
    fromEmpty.copyFrom(empty);
    EXPECT_EQ(fromEmpty.getSize(), 0u);
    EXPECT_NE(fromEmpty.getData(), nullptr); // an owned block of 0 bytes

    copy.setFlag(9);
    copy.release();
    EXPECT_EQ(copy.getData(), nullptr);
    EXPECT_EQ(copy.getFlag(), 0);
}

} // namespace
} // namespace ZELK
