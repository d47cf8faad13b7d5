#pragma once

#include "Vexlo/Core/CharString.h"

namespace Vexlo::System {

// Where the code module (executable or shared object) that holds a given
// address lives on disk, and where it is loaded.
class CModulePath
{
public:
    // Without an address: the module that holds this code.
    explicit CModulePath(const void* codeAddress = nullptr);

    // "" when the platform does not tell.
    const char* GetPath() const { return m_path.GetString(); }
    // After the last '/'; a leading '/' alone does not count.
    const char* GetFileName() const;
    void* GetBaseAddress() const { return m_baseAddress; }

private:
    void* m_baseAddress = nullptr;
    Core::CCharString m_path;
};

} // namespace Vexlo::System
