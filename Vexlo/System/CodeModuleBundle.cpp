/*
 * Loads shared objects with dlopen and finds their functions with dlsym, passing the loader's
 * handle around as an opaque CBundle pointer. A folder path is first turned into the path of the
 * binary inside it, using the subfolder for the architecture being compiled. Failures come back as
 * null, with the reason put in the caller's string if one was given.
 */
#include "Vexlo/System/CodeModuleBundle.h"

#include "Vexlo/System/FilePath.h"
#include "Vexlo/System/FileSystem.h"

#include <cstring>
#include <dlfcn.h>

namespace Vexlo::System {

namespace {

#if defined(__x86_64__)
constexpr const char* kBinaryFolder = "Contents/x86_64-linux";
#elif defined(__aarch64__)
constexpr const char* kBinaryFolder = "Contents/aarch64-linux";
#elif defined(__i386__)
constexpr const char* kBinaryFolder = "Contents/i386-linux";
#else
#error "No module folder layout known for this architecture"
#endif

void SetError(Core::CCharString* errorText, const char* text)
{
    if (errorText)
        errorText->SetFromText(text ? text : "unknown loader error");
}

} // namespace

CBundle* LoadBundle(const char* path, Core::CCharString* errorText)
{
    if (!path || !*path) {
        SetError(errorText, "no module path given");
        return nullptr;
    }
    Core::CCharString binary;
    if (IsFolder(path)) {
        CFilePath folder(path);
        // The name must be read before anything is appended, since it comes from the last
        // component: "/p/Name.vst3" gives "Name", then
        // "/p/Name.vst3/Contents/x86_64-linux/Name.so" on x86-64.
        char* name = folder.GetBaseName();
        folder.Append(kBinaryFolder);
        folder.Append(name);
        delete[] name;
        binary.SetFromText(folder.GetPath());
        binary.AppendText(".so", false);
    } else {
        // A bare name would make the loader search the library paths; the
        // caller means a file in the current folder.
        if (!std::strchr(path, '/'))
            binary.SetFromText("./");
        binary.AppendText(path, false);
    }
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the module's symbols from serving modules loaded later.
    void* handle = dlopen(binary.GetString(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetError(errorText, dlerror());
        return nullptr;
    }
    return static_cast<CBundle*>(handle);
}

BundleFunction GetBundleFunction(CBundle* bundle, const char* name, Core::CCharString* errorText)
{
    if (!bundle || !name) {
        SetError(errorText, "no module or no function name given");
        return nullptr;
    }
    // Clears any older error, so the text read after a failed dlsym belongs to this lookup.
    dlerror();
    void* symbol = dlsym(bundle, name);
    if (!symbol) {
        SetError(errorText, dlerror());
        return nullptr;
    }
    return reinterpret_cast<BundleFunction>(symbol);
}

void* GetBundleHandle(CBundle* bundle)
{
    return bundle;
}

void ReleaseBundle(CBundle*)
{
    // Never dlclose: code of the module may still be referenced.
}

} // namespace Vexlo::System
