#pragma once
// The base of our own objects that VST 3 plug-ins hold: one reference count
// shared by every interface face of the object; the release that brings it
// to 0 deletes the object.

#include <atomic>

#include "Platform/VST3/VST3Base.h"

namespace Vexlo::Audio::VST3Host {

class VST3FUnknown
{
public:
    VST3FUnknown() = default;
    VST3FUnknown(const VST3FUnknown&) = delete;
    VST3FUnknown& operator=(const VST3FUnknown&) = delete;

    Platform::VST3::uint32 AddReference() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }
    Platform::VST3::uint32 ReleaseReference()
    {
        const Platform::VST3::uint32 left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }
    Platform::VST3::uint32 GetReferenceCount() const { return references_.load(std::memory_order_acquire); }

protected:
    virtual ~VST3FUnknown() = default;

private:
    std::atomic<Platform::VST3::uint32> references_{1};
};

// Releases a plug-in's interface pointer when it goes.
template <class T>
class TVST3Ptr
{
public:
    TVST3Ptr() = default;
    // Takes over a reference the caller already holds.
    explicit TVST3Ptr(T* object) : object_(object) {}
    TVST3Ptr(const TVST3Ptr&) = delete;
    TVST3Ptr& operator=(const TVST3Ptr&) = delete;
    TVST3Ptr(TVST3Ptr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    TVST3Ptr& operator=(TVST3Ptr&& other) noexcept
    {
        if (this != &other) {
            Reset();
            object_ = other.object_;
            other.object_ = nullptr;
        }
        return *this;
    }
    ~TVST3Ptr() { Reset(); }

    void Reset()
    {
        if (object_)
            object_->release();
        object_ = nullptr;
    }
    // Hands the reference to the caller.
    T* Detach()
    {
        T* object = object_;
        object_ = nullptr;
        return object;
    }
    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // For calls that answer an interface through a void**.
    void** Out()
    {
        Reset();
        return reinterpret_cast<void**>(&object_);
    }

private:
    T* object_ = nullptr;
};

// The object's answer for interface I, or null.
template <class I>
TVST3Ptr<I> QueryInterface(Platform::VST3::FUnknown* object)
{
    TVST3Ptr<I> result;
    if (object && object->queryInterface(I::iid.Get(), result.Out()) != Platform::VST3::kResultOk)
        result.Detach();
    return result;
}

} // namespace Vexlo::Audio::VST3Host
