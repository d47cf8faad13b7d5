#pragma once

#include "Vexlo/Core/CharString.h"

namespace Vexlo::System {

// A loaded code module. Once loaded it stays loaded for the life of the
// process: hosted code may have left callbacks and threads behind.
class CBundle;

using BundleFunction = void (*)();

// Loads a shared object, or a module folder "Name.vst3" whose binary is
// Contents/<arch>-linux/Name.so. Null on failure; the loader's reason then
// goes to errorText when given.
CBundle* LoadBundle(const char* path, Core::CCharString* errorText = nullptr);
// The module's exported function of that name, or null.
BundleFunction GetBundleFunction(CBundle* bundle, const char* name,
                                 Core::CCharString* errorText = nullptr);
// Gives up the caller's reference; the module itself stays loaded.
void ReleaseBundle(CBundle* bundle);
// The loader's handle of the module (what dlopen answered), for module
// entry functions that take it; null for a null bundle.
void* GetBundleHandle(CBundle* bundle);

} // namespace Vexlo::System
