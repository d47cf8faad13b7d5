#pragma once
// How a hosted Audio Unit is named: its component identity, and one unit
// of a listing.

#include <cstdint>

#include "Vexlo/Core/CharString.h"

namespace Vexlo::Audio::AUHost {

// The component description without flags. All three zero names no unit;
// subType and manufacturer zero with a type name the first registered
// component of that type.
struct AUPluginID
{
    uint32_t type = 0;
    uint32_t subType = 0;
    uint32_t manufacturer = 0;

    bool IsNone() const { return type == 0 && subType == 0 && manufacturer == 0; }
    bool operator==(const AUPluginID& other) const = default;
};

struct AUPluginEntry
{
    AUPluginID id;
    Core::CCharString name;
    // The plug-in category of the unit's type (AUPluginCategory).
    int32_t category = 0;
};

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
