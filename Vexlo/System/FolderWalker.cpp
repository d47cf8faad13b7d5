#include "Vexlo/System/FolderWalker.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace Vexlo::System {

CDirectoryWalker::CDirectoryWalker(const char* folderPath) : m_folderPath(folderPath) {}

CDirectoryWalker::~CDirectoryWalker() { Close(); }

bool CDirectoryWalker::IsDone() const { return m_stream == nullptr; }

void CDirectoryWalker::Close()
{
    if (m_stream)
        closedir(m_stream);
    m_stream = nullptr;
    m_entry = nullptr;
}

void CDirectoryWalker::First()
{
    Close();
    m_stream = opendir(m_folderPath.GetString());
    ReadEntry();
}

void CDirectoryWalker::Next()
{
    if (!IsDone())
        ReadEntry();
}

void CDirectoryWalker::ReadEntry()
{
    m_entry = m_stream ? readdir(m_stream) : nullptr;
    if (!m_entry)
        Close();
}

const char* CDirectoryWalker::GetValue() const { return m_entry ? m_entry->d_name : nullptr; }

bool CDirectoryWalker::IsFolder() const
{
    if (!m_entry)
        return false;
    if (m_entry->d_type != DT_UNKNOWN)
        return m_entry->d_type == DT_DIR;
    // Some file systems leave the type out of the listing; ask the entry
    // itself rather than miss its folders. A link is no folder either way.
    struct stat info;
    return fstatat(dirfd(m_stream), m_entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(info.st_mode);
}

} // namespace Vexlo::System
