/*
 * Turns preset records into objects that own copies of their texts and values, so the records need
 * not outlive the constructor. The list owns its presets through an array of pointers and deletes
 * them with itself.
 */
#include "Vexlo/Audio/DSP/LegacyPreset.h"

#include <cstring>

namespace Vexlo::Audio::DSP {

namespace {

// Null stays null, so a missing text remains distinct from an empty one.
char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

} // namespace

// A value count without a value array gives an empty vector, not a row of zeros.
CLegacyPreset::CLegacyPreset(const CLegacyPresetRecord& record)
    : type_(record.type), name_(CopyText(record.name)), text_(CopyText(record.text)),
      values_(record.values ? record.valueCount : 0, record.values)
{
}

CLegacyPreset::~CLegacyPreset()
{
    delete[] name_;
    delete[] text_;
}

CLegacyPresets::CLegacyPresets(int32_t count, const CLegacyPresetRecord* records)
{
    if (!records || count <= 0)
        return;
    presets_ = new CLegacyPreset*[count];
    for (int32_t i = 0; i < count; ++i) {
        presets_[i] = new CLegacyPreset(records[i]);
        // Types 0, 1, 0 give a plain count of 2.
        if (records[i].type == 0)
            ++plainCount_;
    }
    count_ = count;
}

CLegacyPresets::~CLegacyPresets()
{
    for (int32_t i = 0; i < count_; ++i)
        delete presets_[i];
    delete[] presets_;
}

} // namespace Vexlo::Audio::DSP
