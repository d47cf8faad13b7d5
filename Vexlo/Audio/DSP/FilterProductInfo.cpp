/*
 * Keeps the texts and the category that describe a filter and tells listeners when they change.
 * The text setters and CopyFrom go through Store, which compares before it writes, and SetCategory
 * does the same for the number. Listeners share one event, and the notification does not say which
 * member changed.
 */
#include "Vexlo/Audio/DSP/FilterProductInfo.h"

namespace Vexlo::Audio::DSP {

CFilterProductInfo::CFilterProductInfo(const char* makerName, const char* productName,
                                       const char* version, const char* copyright,
                                       const char* description, int32_t category,
                                       const char* shortName)
    : makerName_(makerName), productName_(productName), shortName_(shortName),
      version_(version), copyright_(copyright), description_(description), category_(category)
{
}

CFilterProductInfo::CFilterProductInfo(const CFilterProductInfo& other)
    : IConstObjectInfo(), IConstProductInfo(), IConstFilterProductInfo()
{
    CopyFrom(other);
}

const char* CFilterProductInfo::GetShortName() const
{
    // The test is on the length, so an empty short name counts as none given.
    return shortName_.GetLength() > 0 ? shortName_.GetString() : productName_.GetString();
}

bool CFilterProductInfo::Store(Core::CCharString& member, const char* text)
{
    if (!member.IsDifferentFromText(text))
        return false;
    // Assigned before the notification, so a listener that reads the text back gets the new one.
    member = text;
    changedEvent_.Notify();
    return true;
}

void CFilterProductInfo::CopyFrom(const IConstFilterProductInfo& source)
{
    if (&source == this)
        return;
    Store(description_, source.GetDescription());
    Store(copyright_, source.GetCopyright());
    Store(makerName_, source.GetMakerName());
    Store(productName_, source.GetName());
    Store(shortName_, source.GetShortName());
    Store(version_, source.GetVersion());
    SetCategory(source.GetCategory());
    // The calls above notify while later members are still old; this one comes when all are in
    // place. A copy that changes two texts and nothing else notifies three times.
    changedEvent_.Notify();
}

void CFilterProductInfo::SetMakerName(const char* text) { Store(makerName_, text); }
void CFilterProductInfo::SetProductName(const char* text) { Store(productName_, text); }
void CFilterProductInfo::SetVersion(const char* text) { Store(version_, text); }
void CFilterProductInfo::SetCopyright(const char* text) { Store(copyright_, text); }
void CFilterProductInfo::SetDescription(const char* text) { Store(description_, text); }

void CFilterProductInfo::SetCategory(int32_t category)
{
    if (category == category_)
        return;
    category_ = category;
    changedEvent_.Notify();
}

} // namespace Vexlo::Audio::DSP
