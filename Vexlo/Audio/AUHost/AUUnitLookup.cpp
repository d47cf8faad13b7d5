/*
 * Walks the component registry to list the units of the accepted types, and opens a single unit by
 * its type, subtype and manufacturer codes. Both paths take the unit's name and maker from the
 * component name through SplitComponentName; opening then hands the new unit instance to an
 * adapter.
 */
#include "Vexlo/Audio/AUHost/AUUnitLookup.h"

#include <cctype>
#include <cstring>

#include "Platform/AudioUnit/AudioComponent.h"

namespace Vexlo::Audio::AUHost {

using namespace Platform::AudioUnit;

namespace {

constexpr uint32_t kNameBufferSize = 256;

bool IsSpace(char c)
{
    // The cast is needed because isspace is undefined for a negative char, which bytes above 127
    // can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

Component Find(const AUPluginID& id)
{
    const ComponentDescription looking{CodeOf(id.type), CodeOf(id.subType), CodeOf(id.manufacturer), 0, 0};
    return FindNextComponent(nullptr, &looking);
}

// The four characters of a code as text, for a unit without any name.
Core::CCharString CodeText(uint32_t code)
{
    // The high byte comes first, so 0x61756678 reads "aufx"; the fifth char ends the text.
    char text[5] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                    static_cast<char>(code), 0};
    return Core::CCharString(text);
}

} // namespace

const char* GetDefaultPluginsFolder()
{
    return "/Library/Audio/Plug-ins/Components";
}

void SplitComponentName(const char* componentName, Core::CCharString& name, Core::CCharString& maker)
{
    name.Clear();
    maker.Clear();
    if (!componentName || !componentName[0])
        return;
    const char* colon = std::strchr(componentName, ':');
    // With the colon at position 0 there is no maker, so ": Unit" stays whole as the name.
    if (!colon || colon == componentName) {
        name.SetFromText(componentName);
        return;
    }
    // "Maker : Unit" gives "Unit" and "Maker". "Maker:" gives an empty name, which ListAudioUnits
    // has to replace.
    const char* unitName = colon + 1;
    while (*unitName && IsSpace(*unitName))
        ++unitName;
    name.SetFromText(unitName);
    const char* makerEnd = colon;
    while (makerEnd > componentName && IsSpace(makerEnd[-1]))
        --makerEnd;
    maker.AppendChars(componentName, static_cast<int>(makerEnd - componentName));
}

AUPluginEntries ListAudioUnits(const char* bundlePath)
{
    (void)bundlePath;
    return AUPluginEntries();
}

AUPluginEntries ListAudioUnits()
{
    AUPluginEntries entries;
    // The null description leaves the search unrestricted, so the type filter is applied inside
    // the loop.
    for (Component component = FindNextComponent(nullptr, nullptr); component;
         component = FindNextComponent(component, nullptr)) {
        ComponentDescription description{};
        char componentName[kNameBufferSize] = {};
        if (GetComponentInfo(component, &description, componentName, kNameBufferSize) != noErr ||
            !IsListedType(description.componentType))
            continue;
        AUPluginEntry entry;
        entry.id = {FieldOf(description.componentType), FieldOf(description.componentSubType),
                    FieldOf(description.componentManufacturer)};
        Core::CCharString maker;
        SplitComponentName(componentName, entry.name, maker);
        // Falls back from the split name to the whole component name, then to the subtype code, so
        // "Maker:" is listed as it stands.
        if (entry.name.GetLength() == 0)
            entry.name = componentName[0] ? Core::CCharString(componentName) : CodeText(CodeOf(entry.id.subType));
        entry.category = AUPluginCategory(CodeOf(entry.id.type));
        entries.push_back(entry);
    }
    return entries;
}

CAUPluginAdapter* OpenAudioUnit(const AUPluginID& id, AURunLoopRef loop)
{
    if (IsNoUnit(id))
        return nullptr;
    Component component = Find(id);
    if (!component)
        return nullptr;
    char componentName[kNameBufferSize] = {};
    Core::CCharString name;
    Core::CCharString maker;
    // Failing to read the info does not stop the opening; name and maker then stay empty.
    if (GetComponentInfo(component, nullptr, componentName, kNameBufferSize) == noErr)
        SplitComponentName(componentName, name, maker);
    AudioUnit unit = nullptr;
    if (OpenComponent(component, &unit) != noErr || !unit)
        return nullptr;
    return new CAUPluginAdapter(unit, name.GetString(), maker.GetString(), id, loop);
}

Plugin::IAudioPlugin* OpenAudioUnit(AUPluginID identity)
{
    return OpenAudioUnit(identity, AUGetMainRunLoop());
}

} // namespace Vexlo::Audio::AUHost
