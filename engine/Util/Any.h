#pragma once

// A box for one value of any copyable type, or nothing. Reading it as another type than the one
// it holds throws bad_any_cast.

#include <typeinfo>
#include <utility>

#include "Memory/AllocPolicy.h"

namespace ZELK {

class bad_any_cast : public std::bad_cast
{
public:
    const char* what() const noexcept override { return "bad_any_cast: failed conversion using any_cast"; }
};

class Any
{
public:
    class PlaceHolder : public AllocatedObject<CategorisedAllocPolicy>
    {
    public:
        virtual ~PlaceHolder() = default; // public: the box deletes through the base
        virtual PlaceHolder* clone() const = 0;
        virtual const std::type_info& type() const = 0;
    };

    template <class T> class Holder final : public PlaceHolder
    {
    public:
        explicit Holder(T v) : value(std::move(v)) {}
        PlaceHolder* clone() const override { return new Holder(value); }
        const std::type_info& type() const override { return typeid(T); }

        T value;
    };

    Any() = default;
    template <class T> Any(T value) : content_(new Holder<T>(std::move(value))) {}
    Any(const Any& other) : content_(other.content_ ? other.content_->clone() : nullptr) {}
    Any(Any&& other) noexcept : content_(std::exchange(other.content_, nullptr)) {}
    Any& operator=(Any other) noexcept
    {
        std::swap(content_, other.content_);
        return *this;
    }
    ~Any() { delete content_; }

    bool empty() const { return content_ == nullptr; }
    const std::type_info& type() const { return content_ ? content_->type() : typeid(void); }

    // The held value; throws bad_any_cast when the box is empty or holds another type.
    template <class T> const T& cast() const
    {
        if (!content_ || content_->type() != typeid(T))
            throw bad_any_cast();
        return static_cast<const Holder<T>*>(content_)->value;
    }

private:
    PlaceHolder* content_ = nullptr;
};

} // namespace ZELK
