#pragma once
// The few shared objects that cross between a host and a unit on this
// layer: texts made by one side and released by the other, and counted
// arrays of texts and of presets. A property answer that is one of these
// arrays hands the asker a reference of its own (release it when done).

#include <atomic>
#include <cstdint>

#include "Platform/AudioUnit/AudioUnitTypes.h"

namespace Platform::AudioUnit {

// A copy of text (UTF-8) for the other side; null text gives null.
char* AUCreateString(const char* text);
// Null is ignored.
void AUReleaseString(char* text);

// An immutable array whose last reference frees it.
class AUArray
{
public:
    AUArray(const AUArray&) = delete;
    AUArray& operator=(const AUArray&) = delete;

    void Retain() const { count_.fetch_add(1, std::memory_order_relaxed); }
    void Release() const;
    uint32_t GetCount() const { return size_; }

protected:
    explicit AUArray(uint32_t size) : size_(size) {}
    virtual ~AUArray() = default;

private:
    mutable std::atomic<int32_t> count_{1};
    uint32_t size_;
};

class AUStringArray final : public AUArray
{
public:
    // One reference, held by the caller; the texts are copied.
    static AUStringArray* Create(const char* const* texts, uint32_t count);
    const char* GetValueAtIndex(uint32_t index) const { return texts_[index]; }

private:
    AUStringArray(const char* const* texts, uint32_t count);
    ~AUStringArray() override;
    char** texts_;
};

class AUPresetArray final : public AUArray
{
public:
    // One reference, held by the caller; numbers and names are copied.
    static AUPresetArray* Create(const AUPreset* presets, uint32_t count);
    const AUPreset& GetValueAtIndex(uint32_t index) const { return presets_[index]; }

private:
    AUPresetArray(const AUPreset* presets, uint32_t count);
    ~AUPresetArray() override;
    AUPreset* presets_;
};

} // namespace Platform::AudioUnit
