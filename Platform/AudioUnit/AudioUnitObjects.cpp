/*
 * Copies texts and presets into heap arrays that own every string in them, so the caller's
 * originals may go once Create returns. The last Release deletes the array, whose destructor frees
 * each text before the table that holds them.
 */
#include "Platform/AudioUnit/AudioUnitObjects.h"

#include <cstring>

namespace Platform::AudioUnit {

char* AUCreateString(const char* text)
{
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text);
    // The extra byte holds the terminating zero, which memcpy copies too: "abc" has length 3 and
    // takes 4 bytes.
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

void AUReleaseString(char* text)
{
    delete[] text;
}

void AUArray::Release() const
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The acquire-release order makes other threads' earlier use of the array finish before the
    // delete.
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

AUStringArray* AUStringArray::Create(const char* const* texts, uint32_t count)
{
    return new AUStringArray(texts, count);
}

AUStringArray::AUStringArray(const char* const* texts, uint32_t count) : AUArray(count), texts_(new char*[count])
{
    // A null entry is stored as an empty text, so readers get no null pointer.
    for (uint32_t i = 0; i < count; ++i)
        texts_[i] = AUCreateString(texts[i] ? texts[i] : "");
}

AUStringArray::~AUStringArray()
{
    for (uint32_t i = 0; i < GetCount(); ++i)
        AUReleaseString(texts_[i]);
    delete[] texts_;
}

AUPresetArray* AUPresetArray::Create(const AUPreset* presets, uint32_t count)
{
    return new AUPresetArray(presets, count);
}

AUPresetArray::AUPresetArray(const AUPreset* presets, uint32_t count) : AUArray(count), presets_(new AUPreset[count])
{
    for (uint32_t i = 0; i < count; ++i) {
        presets_[i].presetNumber = presets[i].presetNumber;
        presets_[i].presetName = AUCreateString(presets[i].presetName ? presets[i].presetName : "");
    }
}

AUPresetArray::~AUPresetArray()
{
    // The cast is sound because the constructor allocated each name with AUCreateString; only the
    // record's field is const.
    for (uint32_t i = 0; i < GetCount(); ++i)
        AUReleaseString(const_cast<char*>(presets_[i].presetName));
    delete[] presets_;
}

} // namespace Platform::AudioUnit
