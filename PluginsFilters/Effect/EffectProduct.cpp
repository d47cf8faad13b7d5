// The effect edition's entry functions and product information.
#include "PluginsFilters/Effect/BraidmontWithSideChain.h"
#include "PluginsFilters/ProductEntryFunctions.h"
#include "Vexlo/Audio/Plugin/GUI/GUIFactory.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/PackageInfo.h"

namespace PluginsFilters {

namespace {

// Built by the module's static initialisation, before the host calls in.
// Maker, copyright and package are the instrument edition's, so both
// editions share the per-user skins and presets folders.
const DSP::CFilterProductInfo productInfo("Tolvane Audio", "Tolvane's Braidmont", "1.74",
                                          "Copyright Tolvane Audio. All rights reserved.", "", 14,
                                          "QX Braidmont");
const Vexlo::Audio::Plugin::CPackageInfo packageInfo("Tolvane Audio", "Tolvane's Braidmont", "");

} // namespace

DSP::IFilter* CreateFilter() { return new CBraidmontWithSideChain(); }

Vexlo::Audio::Plugin::ICustomPluginGUI* CreatePluginGUI() { return Vexlo::Audio::Plugin::CreateAudioPluginSkinGUI(); }

const DSP::IConstFilterProductInfo* GetProductInfo() { return &productInfo; }

const Vexlo::Audio::Plugin::IPackageInfo* GetPackageInfo() { return &packageInfo; }

// The characters 1, k, h, 1, the first in the most significant byte.
int32_t GetUniqueID() { return 0x316B6831; }

double GetDefaultOutputRefreshRate() { return 50.0; }

Vexlo::Audio::Plugin::CPluginOptions GetPluginOptions()
{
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
