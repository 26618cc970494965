#include "string_pool.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// One heap block per text: the header, then the text with its NUL inline.
struct PoolEntry
{
    int32_t length;
    PoolEntry* next;
    uint32_t hash;
    char text[1];
};

struct StringPool
{
    PoolEntry** buckets = nullptr;
    int32_t count = 0;
    int32_t size = 0;
};

// The pool is never torn down: its texts are promised for the program's life, and static
// destructors elsewhere may still compare or read them.
StringPool g_pool;

// Short texts hash every byte from the last to the first; long ones every step-th byte from the
// end, so hashing reads at most about 32 bytes. Bytes count as signed, as the stored hashes expect.
uint32_t HashText(const char* text, uint32_t len)
{
    uint32_t h = len;
    const uint32_t step = (len >> 5) + 1;
    for (uint32_t i = len; i >= step; i -= step) {
        const int32_t c = static_cast<signed char>(text[i - 1]);
        h ^= (h << 5) + (h >> 2) + static_cast<uint32_t>(c);
    }
    return h;
}

// Rehashes into n buckets (a power of two not below the current size). Stored hashes make this a
// pure relinking of entries.
void ResizeStringPool(int32_t n)
{
    void* grown = std::realloc(g_pool.buckets, sizeof(PoolEntry*) * static_cast<size_t>(n));
    if (!grown)
        std::abort();
    g_pool.buckets = static_cast<PoolEntry**>(grown);
    for (int32_t i = g_pool.size; i < n; ++i)
        g_pool.buckets[i] = nullptr;
    const uint32_t mask = static_cast<uint32_t>(n - 1);
    for (int32_t i = 0; i < g_pool.size; ++i) {
        PoolEntry* e = g_pool.buckets[i];
        g_pool.buckets[i] = nullptr;
        while (e) {
            PoolEntry* next = e->next;
            PoolEntry*& head = g_pool.buckets[e->hash & mask];
            e->next = head;
            head = e;
            e = next;
        }
    }
    g_pool.size = n;
}

} // namespace

void InitStringPool()
{
    if (g_pool.size == 0)
        ResizeStringPool(512);
}

const char* InternString(const char* text)
{
    // A text interned before the start-up made the pool must not index an empty bucket array.
    InitStringPool();
    const size_t len = std::strlen(text);
    const uint32_t h = HashText(text, static_cast<uint32_t>(len));
    for (PoolEntry* e = g_pool.buckets[h & static_cast<uint32_t>(g_pool.size - 1)]; e; e = e->next) {
        if (static_cast<size_t>(e->length) == len && std::memcmp(e->text, text, len) == 0)
            return e->text;
    }
    if (g_pool.count >= g_pool.size)
        ResizeStringPool(g_pool.size * 2);
    auto* e = static_cast<PoolEntry*>(std::malloc(offsetof(PoolEntry, text) + len + 1));
    if (!e)
        std::abort();
    e->length = static_cast<int32_t>(len);
    e->hash = h;
    std::memcpy(e->text, text, len + 1);
    PoolEntry*& head = g_pool.buckets[h & static_cast<uint32_t>(g_pool.size - 1)];
    e->next = head;
    head = e;
    ++g_pool.count;
    return e->text;
}

int StringPoolBucketCount()
{
    return g_pool.size;
}
