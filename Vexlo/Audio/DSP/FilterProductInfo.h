#pragma once
// Who made a filter and what it is. Each filter class keeps one static
// description; the hosting adapters fill one per loaded plug-in with the
// setters.

#include <cstdint>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/IProductInfo.h"

namespace Vexlo::Audio::DSP {

// Category codes: 13 for the framework's filters, 10 for an instrument (the
// format wrapper declares such a plug-in an instrument), 14 for an effect.
inline constexpr int32_t kFilterCategoryInstrument = 10;
inline constexpr int32_t kFilterCategoryFramework = 13;
inline constexpr int32_t kFilterCategoryEffect = 14;

class IConstFilterProductInfo : public virtual DataModel::Objects::IConstProductInfo
{
public:
    // 0 to 14.
    virtual int32_t GetCategory() const = 0;
    // The maker is the product's vendor.
    const char* GetMakerName() const { return GetVendorName(); }
};

class CFilterProductInfo : public virtual IConstFilterProductInfo
{
public:
    CFilterProductInfo(const char* makerName = nullptr, const char* productName = nullptr,
                       const char* version = nullptr, const char* copyright = nullptr,
                       const char* description = nullptr, int32_t category = 0,
                       const char* shortName = nullptr);
    // Starts empty, then copies the other, so that the copy has no listeners.
    CFilterProductInfo(const CFilterProductInfo& other);
    CFilterProductInfo& operator=(const CFilterProductInfo&) = delete;

    // Texts point into the members and stay valid until the member changes.
    const char* GetName() const override { return productName_.GetString(); }
    const char* GetDescription() const override { return description_.GetString(); }
    Core::IEventProvider& GetChangedEvent() const override { return changedEvent_; }
    ~CFilterProductInfo() override = default;
    const char* GetVendorName() const override { return makerName_.GetString(); }
    // The product name when no short name was given.
    const char* GetShortName() const override;
    const char* GetVersion() const override { return version_.GetString(); }
    const char* GetCopyright() const override { return copyright_.GetString(); }
    int32_t GetCategory() const override { return category_; }

    // Each member that differs is stored and notified; a final notification
    // follows in any case.
    void CopyFrom(const IConstFilterProductInfo& source);

    // An equal value changes nothing and notifies nobody.
    void SetMakerName(const char* text);
    void SetProductName(const char* text);
    void SetVersion(const char* text);
    void SetCopyright(const char* text);
    void SetDescription(const char* text);
    void SetCategory(int32_t category);

private:
    bool Store(Core::CCharString& member, const char* text);

    Core::CCharString makerName_;
    Core::CCharString productName_;
    Core::CCharString shortName_;
    Core::CCharString version_;
    Core::CCharString copyright_;
    Core::CCharString description_;
    int32_t category_ = 0;
    mutable Core::CEventProvider changedEvent_;
};

} // namespace Vexlo::Audio::DSP
