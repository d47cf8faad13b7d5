#pragma once
// One unit of a listing, and the component codes behind an identity
// (AUPluginID, the component description without flags, is declared with
// the loader).

#include <cstdint>

#include "Vexlo/Audio/AUHost/AUPluginLoader.h"
#include "Vexlo/Core/CharString.h"

namespace Vexlo::Audio::AUHost {

struct AUPluginEntry
{
    AUPluginID id;
    Core::CCharString name;
    // The plug-in category of the unit's type (AUPluginCategory).
    int32_t category = 0;
};

// All three zero names no unit. subType and manufacturer zero with a type
// name the first registered component of that type.
inline bool IsNoUnit(const AUPluginID& id)
{
    return id.type == 0 && id.subType == 0 && id.manufacturer == 0;
}

// The identity's codes as the component layer spells them.
inline uint32_t CodeOf(int32_t field)
{
    return static_cast<uint32_t>(field);
}
inline int32_t FieldOf(uint32_t code)
{
    return static_cast<int32_t>(code);
}

// The first four bytes of text (UTF-8) from the most significant byte down;
// a shorter text leaves the low bytes zero; null gives 0.
uint32_t FourCharCodeFromText(const char* text);

// Whether units of the type are listed: effects, music effects,
// generators, MIDI processors, instruments and panners.
bool IsListedType(uint32_t type);
// The plug-in category number of a component type (PluginCategory.h):
// effects 2, instruments 10, generators 11, MIDI processors 12, panners
// 13, anything else 14.
int32_t AUPluginCategory(uint32_t type);

} // namespace Vexlo::Audio::AUHost
