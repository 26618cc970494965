#pragma once

// The allocator of every engine container and engine string: blocks from the engine allocator.

#include "Memory/AllocPolicy.h"

#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>

namespace ZELK {

template <typename T> class STLAllocatorBase
{
public:
    using value_type = T;
};

// Instances hold no state and are interchangeable.
template <typename T, typename AllocPolicy = NoMemTraceAllocPolicy> class SA : public STLAllocatorBase<T>
{
public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using propagate_on_container_move_assignment = std::true_type;
    using is_always_equal = std::true_type;

    template <typename U> struct rebind
    {
        using other = SA<U, AllocPolicy>;
    };

    SA() noexcept = default;
    SA(const SA&) noexcept = default;
    template <typename U> SA(const SA<U, AllocPolicy>&) noexcept {}
    SA& operator=(const SA&) noexcept = default;
    virtual ~SA() = default;

    T* allocate(size_type n)
    {
        if (n > max_size())
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocPolicy::allocateBytes(n * sizeof(T)));
    }
    void deallocate(T* ptr, size_type) { AllocPolicy::deallocateBytes(ptr); }
    size_type max_size() const noexcept { return std::numeric_limits<size_type>::max() / sizeof(T); }
};

template <typename T, typename U, typename P> bool operator==(const SA<T, P>&, const SA<U, P>&) noexcept
{
    return true;
}

template <typename T, typename U, typename P> bool operator!=(const SA<T, P>&, const SA<U, P>&) noexcept
{
    return false;
}

} // namespace ZELK
