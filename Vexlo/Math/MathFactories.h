#pragma once

namespace Vexlo::Math {

// The entry point of the math subsystem's registrations. Every creatable
// math class registers its factory from a static initialiser of its own
// unit, and a static library only contributes the units something
// references: whatever links VexloMath and creates function objects by
// class identifier (stored documents, the clipboard, tests) calls this once,
// which reads every unit's registration flags and so keeps the units in.
// True when every registration succeeded.
bool AreMathFactoriesRegistered();

}  // namespace Vexlo::Math
