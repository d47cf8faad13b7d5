#pragma once
// Texts handed to a VST 2 host go into fixed buffers of the host's. They are
// cut to fit, never in the middle of a UTF-8 character, and always end with
// the terminating zero.

namespace VexloExt::VSTPlugin {

// The host's parameter texts: 24 bytes with the zero. The interface's
// nominal 8 would cut "Control 01" to "Control" and merge the forty names.
inline constexpr int kParamTextBytes = 24;
// Pin labels, vendor and product strings: 64 bytes with the zero.
inline constexpr int kLongTextBytes = 64;
// The effect name: 32 bytes with the zero.
inline constexpr int kEffectNameBytes = 32;

// Copies at most bytes - 1 bytes of text (null reads as empty) and the zero.
// Answers the number of bytes copied before the zero.
int CopyVSTText(char* destination, const char* text, int bytes);

}  // namespace VexloExt::VSTPlugin
