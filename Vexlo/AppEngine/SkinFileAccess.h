#pragma once
// Opening the files that skins name (included documents, scripts, images).
// Skins are user content: a path may name a FIFO, a device or a folder,
// which would block a load forever or never end it. Only regular files are
// opened; the paths themselves are used as given, since absolute paths and
// the path variables are part of the skin language.

#include <cstdint>

namespace Vexlo::AppEngine {

// Tells one file from another whatever path names it.
struct CSkinFileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const CSkinFileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
};

// The path names a regular file (symbolic links followed).
bool IsRegularSkinFile(const char* path);

// A descriptor open for reading (the caller closes it), or -1 when the path
// names no regular file or cannot be opened. The open itself never waits
// (a FIFO is refused, not read); identity (may be null) receives the file's.
int OpenSkinFileForReading(const char* path, CSkinFileIdentity* identity);

}  // namespace Vexlo::AppEngine
