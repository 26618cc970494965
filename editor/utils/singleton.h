#pragma once

// Base of the editor's process-wide services: the object registers itself while it lives, and
// GetInst returns it (null before it is made and after it is gone). A second object replaces the
// first as the instance.

namespace utils {

template <typename T> class Singleton
{
public:
    static T* GetInst() { return instance_ ? static_cast<T*>(instance_) : nullptr; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() { instance_ = this; }
    virtual ~Singleton()
    {
        if (instance_ == this)
            instance_ = nullptr;
    }

private:
    // Kept as the base: the derived object is complete only once its constructor has run.
    static inline Singleton* instance_ = nullptr;
};

} // namespace utils
