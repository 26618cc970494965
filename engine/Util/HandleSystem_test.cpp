#include "Util/HandleSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZELK {
namespace {

TEST(HandleSystem, AFreedSlotIsReusedWithTheNextSerialAndOldHandlesGoStale)
{
    auto table = std::make_unique<HandleSystem<int>>();
    int a = 1, b = 2;
    const uint32_t ha = table->alloc(&a);
    EXPECT_EQ(table->get(ha), &a);
    table->free(ha);
    EXPECT_EQ(table->get(ha), nullptr);
    const uint32_t hb = table->alloc(&b);
    EXPECT_EQ(hb & 0xFFFF, ha & 0xFFFF);
    EXPECT_EQ(hb >> 16, (ha >> 16) + 1);
    EXPECT_EQ(table->get(ha), nullptr);
    EXPECT_EQ(table->get(hb), &b);
    table->free(ha); // stale: nothing happens
    EXPECT_EQ(table->get(hb), &b);
}

TEST(HandleSystem, AFullTableRefusesTheNextEntryAndRecoversAfterAFree)
{
    auto table = std::make_unique<HandleSystem<int>>();
    int x = 0;
    std::vector<uint32_t> handles;
    for (uint32_t i = 0; i < 0xFFFF; ++i)
        handles.push_back(table->alloc(&x));
    EXPECT_EQ(table->alloc(&x), (HandleSystem<int>::kInvalid));
    EXPECT_EQ(table->get(HandleSystem<int>::kInvalid), nullptr);
    table->free(handles[100]);
    const uint32_t again = table->alloc(&x);
    EXPECT_EQ(again & 0xFFFF, 100u);
    // Frees out of order keep the free list intact.
    table->free(handles[5000]);
    table->free(handles[7]);
    EXPECT_EQ(table->alloc(&x) & 0xFFFF, 7u);
    EXPECT_EQ(table->alloc(&x) & 0xFFFF, 5000u);
    EXPECT_EQ(table->alloc(&x), (HandleSystem<int>::kInvalid));
}

} // namespace
} // namespace ZELK
