#pragma once

// A fixed table of 65,536 slots that hands out 32-bit handles (serial << 16 | slot) for objects
// that scripts hold: a handle stays valid until its slot is freed, after which the slot's serial
// moves on and every older handle to it is stale. Constant time, no allocation after start.

#include <array>
#include <cstdint>

namespace ZELK {

template <class T> class HandleSystem
{
public:
    static constexpr uint32_t kSlots = 65536;
    static constexpr uint32_t kInvalid = 0xFFFFFFFFu;

    // The handle of a new entry for the object, or kInvalid when every slot is taken (the caller
    // fails its creation; the table itself stays as it was).
    uint32_t alloc(T* object)
    {
        if (head_ >= 0xFFFF)
            return kInvalid;
        const uint32_t slot = head_;
        Slot& s = slots_[slot];
        head_ = (slot + s.skip + 1) & 0xFFFF; // free-list links are 16-bit and wrap
        s.object = object;
        ++live_;
        return (uint32_t(s.serial) << 16) | slot;
    }

    // Retires the handle's slot; a stale or invalid handle changes nothing.
    void free(uint32_t handle)
    {
        if (!get(handle))
            return;
        const uint32_t slot = handle & 0xFFFF;
        Slot& s = slots_[slot];
        s.object = nullptr;
        s.skip = uint16_t(head_ - slot - 1);
        head_ = slot;
        ++s.serial;
        --live_;
    }

    // The object of a live handle, or null for a stale, freed or forged one.
    T* get(uint32_t handle) const
    {
        if (handle == kInvalid)
            return nullptr;
        const Slot& s = slots_[handle & 0xFFFF];
        return (handle >> 16) == s.serial ? s.object : nullptr;
    }

    uint32_t liveCount() const { return live_; }

private:
    struct Slot
    {
        T* object = nullptr;
        uint16_t serial = 0;
        uint16_t skip = 0;
    };

    std::array<Slot, kSlots> slots_{};
    uint32_t head_ = 0;
    uint32_t live_ = 0;
};

} // namespace ZELK
