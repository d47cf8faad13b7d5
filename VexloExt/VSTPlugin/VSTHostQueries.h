#pragma once
// The answers to the host's queries about the plug-in, computed from the
// product information.

#include <cstdint>

namespace VexloExt::VSTPlugin {

// The vendor version number of a version text: "1.74" and "1.7.4" give
// 1740, "1.05" gives 1050, "2" gives 2000.
int32_t ComputeVendorVersion(const char* version);
// The VST 2 plug-in category of a product category (0 to 14; any other: 0).
int32_t MapPlugCategory(int32_t productCategory);
// The tail as the host reads it: none (0) answers 1, infinite (-1) answers 0.
int32_t TranslateTailSize(int32_t tail);
// 1 for the capabilities the effect has; the configuration-view value only
// with an editor; 0 for anything else, a null text included.
intptr_t AnswerCanDo(const char* text, bool hasEditor);

}  // namespace VexloExt::VSTPlugin
