#pragma once

// A counted reference to an object with an intrusive use count (addRef/release, the object
// deleting itself at zero), such as a material. Holding a Ref keeps the object alive.

#include <utility>

namespace ZELK {

template <class T> class Ref
{
public:
    Ref() = default;
    Ref(T* object) : object_(object) // adds one reference
    {
        if (object_)
            object_->addRef();
    }
    Ref(const Ref& other) : Ref(other.object_) {}
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~Ref() { reset(); }
    Ref& operator=(Ref other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset()
    {
        if (T* object = std::exchange(object_, nullptr))
            object->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace ZELK
