#pragma once

#include "Vexlo/Containers/IConstValueIterator.h"
#include "Vexlo/Core/CharString.h"

#include <dirent.h>

namespace Vexlo::System {

// Walks the entries of one folder in the file system's own order; "." and
// ".." come like any other entry, so callers skip them. A typical scan:
// First, then while !IsDone: GetValue and IsFolder, then Next.
class CDirectoryWalker : public virtual Containers::IConstValueIterator<const char*>
{
public:
    explicit CDirectoryWalker(const char* folderPath);
    CDirectoryWalker(const CDirectoryWalker&) = delete;
    CDirectoryWalker& operator=(const CDirectoryWalker&) = delete;
    ~CDirectoryWalker() override;

    // Done whenever no folder stream is open.
    bool IsDone() const override;
    void Close() override;
    // A folder that cannot be opened, or an empty one, leaves it done.
    void First() override;
    // Closes the folder after its last entry.
    void Next() override;
    // The current entry's name, null when there is none.
    const char* GetValue() const override;
    virtual bool IsFolder() const;

    const char* GetName() const { return GetValue(); }

private:
    void ReadEntry();

    dirent* m_entry = nullptr;
    DIR* m_stream = nullptr;
    Core::CCharString m_folderPath;
};

} // namespace Vexlo::System
