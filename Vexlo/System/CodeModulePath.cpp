#include "Vexlo/System/CodeModulePath.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace Vexlo::System {

namespace {

void ThisModuleMarker() {}

// The link map has no file name for the main executable; the kernel's link
// is then the only reliable source.
Core::CCharString ReadExecutablePath()
{
    for (int size = PATH_MAX;; size *= 2) {
        char* buffer = new char[size];
        const ssize_t length = readlink("/proc/self/exe", buffer, size);
        if (length >= 0 && length < size) {
            buffer[length] = '\0';
            return Core::CCharString(buffer, true);
        }
        delete[] buffer;
        if (length < 0)
            return Core::CCharString();
    }
}

} // namespace

CModulePath::CModulePath(const void* codeAddress)
{
    if (!codeAddress)
        codeAddress = reinterpret_cast<const void*>(&ThisModuleMarker);
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(codeAddress, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0) {
        m_baseAddress = info.dli_fbase;
        if (map && map->l_name && map->l_name[0]) {
            // A module opened by a relative name keeps that name; anchor it.
            // Absolute names stay as loaded, links included, because data
            // files are looked up beside the module under its own name.
            char* absolute = map->l_name[0] == '/' ? nullptr : realpath(map->l_name, nullptr);
            m_path.AssignString(absolute ? absolute : map->l_name, true);
            std::free(absolute);
            return;
        }
    }
    m_path = ReadExecutablePath();
}

const char* CModulePath::GetFileName() const
{
    const char* path = GetPath();
    const char* slash = std::strrchr(path, '/');
    return slash && slash != path ? slash + 1 : path;
}

} // namespace Vexlo::System
