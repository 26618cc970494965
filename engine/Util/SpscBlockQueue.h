#pragma once

// Lock-free single-producer, single-consumer queue: a ring of blocks, each a power-of-two ring of
// slots. The producer touches only the tail side, the consumer only the front side; each reads the
// other side's index with acquire ordering and caches it. Blocks are reused in the ring and freed
// only with the queue; growth doubles the block size up to 512 slots.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace ZELK {

template <class T> class SpscBlockQueue
{
public:
    static constexpr size_t kMaxGrowSize = 512;

    explicit SpscBlockQueue(size_t capacityHint = 15)
    {
        size_t largest = ceilPowerOfTwo(capacityHint + 1);
        Block* first;
        if (largest <= 2 * kMaxGrowSize) {
            first = makeBlock(largest);
            if (!first)
                throw std::bad_alloc();
            first->next.store(first, std::memory_order_relaxed);
            largestBlockSize_ = largest;
        } else {
            const size_t count = (capacityHint + 2 * kMaxGrowSize - 3) / (kMaxGrowSize - 1);
            first = nullptr;
            Block* last = nullptr;
            for (size_t i = 0; i < count; ++i) {
                Block* b = makeBlock(kMaxGrowSize);
                if (!b) {
                    freeRing(first, last);
                    throw std::bad_alloc();
                }
                if (!first)
                    first = b;
                else
                    last->next.store(b, std::memory_order_relaxed);
                last = b;
            }
            last->next.store(first, std::memory_order_relaxed);
            largestBlockSize_ = kMaxGrowSize;
        }
        frontBlock_.store(first, std::memory_order_relaxed);
        tailBlock_.store(first, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }

    ~SpscBlockQueue()
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        Block* front = frontBlock_.load(std::memory_order_relaxed);
        Block* b = front;
        do {
            Block* next = b->next.load(std::memory_order_relaxed);
            size_t i = b->front.load(std::memory_order_relaxed);
            const size_t tail = b->tail.load(std::memory_order_relaxed);
            for (; i != tail; i = (i + 1) & b->sizeMask)
                b->slot(i)->~T();
            std::free(b);
            b = next;
        } while (b != front);
    }

    SpscBlockQueue(const SpscBlockQueue&) = delete;
    SpscBlockQueue& operator=(const SpscBlockQueue&) = delete;

    // Producer side. False only when a new block could not be allocated (the element is lost).
    template <class U> bool enqueue(U&& element)
    {
        Block* b = tailBlock_.load(std::memory_order_relaxed);
        const size_t tail = b->tail.load(std::memory_order_relaxed);
        const size_t next = (tail + 1) & b->sizeMask;
        if (next != b->producerFront ||
            next != (b->producerFront = b->front.load(std::memory_order_acquire))) {
            new (b->slot(tail)) T(std::forward<U>(element));
            b->tail.store(next, std::memory_order_release);
            return true;
        }
        Block* following = b->next.load(std::memory_order_acquire);
        if (following != frontBlock_.load(std::memory_order_acquire)) {
            // The consumer has left that block: it is empty and can be reused.
            following->producerFront = following->front.load(std::memory_order_acquire);
            const size_t t = following->tail.load(std::memory_order_relaxed);
            new (following->slot(t)) T(std::forward<U>(element));
            following->tail.store((t + 1) & following->sizeMask, std::memory_order_release);
            tailBlock_.store(following, std::memory_order_release);
            return true;
        }
        const size_t size = largestBlockSize_ >= kMaxGrowSize ? largestBlockSize_ : largestBlockSize_ * 2;
        Block* grown = makeBlock(size);
        if (!grown)
            return false;
        largestBlockSize_ = size;
        new (grown->slot(0)) T(std::forward<U>(element));
        grown->tail.store(1, std::memory_order_relaxed);
        grown->consumerTail = 1;
        grown->next.store(b->next.load(std::memory_order_relaxed), std::memory_order_relaxed);
        b->next.store(grown, std::memory_order_release);
        tailBlock_.store(grown, std::memory_order_release);
        return true;
    }

    // Consumer side.
    bool tryDequeue(T& out)
    {
        Block* f = frontBlock_.load(std::memory_order_relaxed);
        size_t front = f->front.load(std::memory_order_relaxed);
        if (front != f->consumerTail || front != (f->consumerTail = f->tail.load(std::memory_order_acquire)))
            return take(f, front, out);
        if (f == tailBlock_.load(std::memory_order_acquire))
            return false;
        // The producer moved on; look once more at this block, then step to the next one.
        f->consumerTail = f->tail.load(std::memory_order_acquire);
        if (front != f->consumerTail)
            return take(f, front, out);
        Block* next = f->next.load(std::memory_order_acquire);
        next->consumerTail = next->tail.load(std::memory_order_acquire);
        frontBlock_.store(next, std::memory_order_release);
        return take(next, next->front.load(std::memory_order_relaxed), out);
    }

    // Blocks in the ring and the size of the largest one, for diagnostics.
    size_t blockCount() const
    {
        size_t n = 0;
        const Block* front = frontBlock_.load(std::memory_order_acquire);
        const Block* b = front;
        do {
            ++n;
            b = b->next.load(std::memory_order_acquire);
        } while (b != front);
        return n;
    }
    size_t largestBlockSize() const { return largestBlockSize_; }

private:
    struct Block
    {
        alignas(64) std::atomic<size_t> front{0};
        size_t consumerTail = 0;
        alignas(64) std::atomic<size_t> tail{0};
        size_t producerFront = 0;
        alignas(64) std::atomic<Block*> next{nullptr};
        char* data = nullptr;
        size_t sizeMask = 0;

        T* slot(size_t i) { return reinterpret_cast<T*>(data) + i; }
    };

    static size_t ceilPowerOfTwo(size_t n)
    {
        size_t p = 1;
        while (p < n)
            p <<= 1;
        return p;
    }

    static size_t roundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

    // One allocation: the block's fields, then its slots.
    static Block* makeBlock(size_t size)
    {
        constexpr size_t align = alignof(Block) > alignof(T) ? alignof(Block) : alignof(T);
        const size_t header = roundUp(sizeof(Block), alignof(T));
        void* raw = std::aligned_alloc(align, roundUp(header + sizeof(T) * size, align));
        if (!raw)
            return nullptr;
        Block* b = new (raw) Block;
        b->data = static_cast<char*>(raw) + header;
        b->sizeMask = size - 1;
        return b;
    }

    static void freeRing(Block* first, Block* last)
    {
        for (Block* b = first; b;) {
            Block* next = b == last ? nullptr : b->next.load(std::memory_order_relaxed);
            std::free(b);
            b = next;
        }
    }

    static bool take(Block* b, size_t front, T& out)
    {
        T* element = b->slot(front);
        out = std::move(*element);
        element->~T();
        b->front.store((front + 1) & b->sizeMask, std::memory_order_release);
        return true;
    }

    alignas(64) std::atomic<Block*> frontBlock_{nullptr};
    alignas(64) std::atomic<Block*> tailBlock_{nullptr};
    size_t largestBlockSize_ = 0;
};

} // namespace ZELK
