#pragma once
// Process-wide engine services. Each class has one holder; Instance() reads it and never creates
// the instance: an owner (the engine root, the renderer's or the GUI's start-up) installs and
// destroys it. Instances live on the C heap (SingletonAlloc). The holder is a constant-initialised pointer,
// so Instance() is safe at any time, before main included, and answers null until the owner has installed the
// instance.

#include "Memory/AllocPolicy.h"

#include <utility>

namespace ZELK {

template <class T> class Singleton : public SingletonAlloc
{
public:
    static T* Instance() { return sInstance; }

    // Installs a new instance; one already held is deleted first (after the new one is built).
    template <class... Args> static T* create(Args&&... args)
    {
        return install(new T(std::forward<Args>(args)...));
    }
    static T* install(T* instance)
    {
        T* previous = sInstance;
        sInstance = instance;
        if (previous && previous != instance)
            delete previous;
        return instance;
    }
    // Deletes the held instance, if any, and leaves the holder null.
    static void destroy()
    {
        T* previous = sInstance;
        sInstance = nullptr;
        delete previous;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    virtual ~Singleton() = default;

private:
    static inline T* sInstance = nullptr;
};

} // namespace ZELK
