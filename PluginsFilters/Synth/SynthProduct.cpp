// The instrument edition's entry functions and product information.
#include "PluginsFilters/ProductEntryFunctions.h"
#include "Vexlo/Audio/Plugin/GUI/GUIFactory.h"
#include "PluginsFilters/Synth/BraidmontSynth.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/PackageInfo.h"

namespace PluginsFilters {

namespace {

// Built by the module's static initialisation, before the host calls in.
const DSP::CFilterProductInfo productInfo("Tolvane Audio", "Tolvane's Braidmont Synth", "1.74",
                                          "Copyright Tolvane Audio. All rights reserved.", "", 10,
                                          "QX Braidmont Synth");
const Vexlo::Audio::Plugin::CPackageInfo packageInfo("Tolvane Audio", "Tolvane's Braidmont", "");

// Packs four characters into one integer, the first in the highest byte: 'f', 'c', '0', '0' give
// 0x66633030.
constexpr int32_t FourCharacters(char a, char b, char c, char d)
{
    // Going through unsigned char keeps a negative char from spreading its sign over the higher
    // bytes, and shifting as unsigned keeps a first character above 0x7F from overflowing a signed
    // int.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24 |
                                static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16 |
                                static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8 |
                                static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

} // namespace

// Nothing here keeps the pointer, so the new filter belongs to the caller.
DSP::IFilter* CreateFilter() { return new CBraidmontSynth(); }

Vexlo::Audio::Plugin::ICustomPluginGUI* CreatePluginGUI() { return Vexlo::Audio::Plugin::CreateAudioPluginSkinGUI(); }

// Points at a static object of this module, so the caller must not delete it nor use it after the
// module is unloaded.
const DSP::IConstFilterProductInfo* GetProductInfo() { return &productInfo; }

const Vexlo::Audio::Plugin::IPackageInfo* GetPackageInfo() { return &packageInfo; }

int32_t GetUniqueID() { return FourCharacters('f', 'c', '0', '0'); }

double GetDefaultOutputRefreshRate() { return 50.0; }

Vexlo::Audio::Plugin::CPluginOptions GetPluginOptions()
{
    // Members not set below keep the values that CPluginOptions gives them.
    Vexlo::Audio::Plugin::CPluginOptions options;
    options.saveState = true;
    options.historySize = 128;
    options.passThrough[0] = true;
    options.passThrough[1] = true;
    options.passThrough[2] = false;
    options.passThrough[3] = true;
    options.releaseCustomPropertiesOnGUIThread = true;
    options.programChangesOnGUIThread = true;
    return options;
}

} // namespace PluginsFilters
