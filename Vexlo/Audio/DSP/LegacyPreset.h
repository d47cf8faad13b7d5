#pragma once
// Factory presets that a filter carried in older versions; the plug-in
// framework offers them as the plug-in's presets when there are any.

#include <cstdint>

#include "Vexlo/Audio/DSP/ParameterValueSets.h"

namespace Vexlo::Audio::DSP {

class ILegacyPreset
{
public:
    // The framework loads type 0 and type 1 presets differently.
    virtual int32_t GetType() const = 0;
    // Null when the preset has none.
    virtual const char* GetName() const = 0;
    virtual const char* GetText() const = 0;
    virtual const Containers::IConstValueVector<double>& GetParamsValues() const = 0;
    virtual ~ILegacyPreset() = default;
};

class ILegacyPresets
{
public:
    virtual int32_t GetCount() const = 0;
    // Presets of type 0.
    virtual int32_t GetPlainCount() const = 0;
    // The index must be below GetCount.
    virtual const ILegacyPreset& GetItem(int32_t index) const = 0;
    virtual ~ILegacyPresets() = default;
};

// What a preset is built from; the texts and values are copied.
struct CLegacyPresetRecord
{
    int32_t type = 0;
    const char* name = nullptr;
    const char* text = nullptr;
    int32_t valueCount = 0;
    const double* values = nullptr;
};

class CLegacyPreset : public ILegacyPreset
{
public:
    explicit CLegacyPreset(const CLegacyPresetRecord& record);
    CLegacyPreset(const CLegacyPreset&) = delete;
    CLegacyPreset& operator=(const CLegacyPreset&) = delete;
    ~CLegacyPreset() override;

    int32_t GetType() const override { return type_; }
    const char* GetName() const override { return name_; }
    const char* GetText() const override { return text_; }
    const Containers::IConstValueVector<double>& GetParamsValues() const override
    {
        return values_;
    }

private:
    int32_t type_;
    char* name_;
    char* text_;
    CParamsValues values_;
};

class CLegacyPresets : public ILegacyPresets
{
public:
    // Empty with a null array or a count of 0.
    CLegacyPresets(int32_t count = 0, const CLegacyPresetRecord* records = nullptr);
    CLegacyPresets(const CLegacyPresets&) = delete;
    CLegacyPresets& operator=(const CLegacyPresets&) = delete;
    ~CLegacyPresets() override;

    int32_t GetCount() const override { return count_; }
    int32_t GetPlainCount() const override { return plainCount_; }
    const ILegacyPreset& GetItem(int32_t index) const override { return *presets_[index]; }

private:
    CLegacyPreset** presets_ = nullptr;
    int32_t count_ = 0;
    int32_t plainCount_ = 0;
};

} // namespace Vexlo::Audio::DSP
