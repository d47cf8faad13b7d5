#include "Vexlo/AppEngine/SkinFileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vexlo::AppEngine {

bool IsRegularSkinFile(const char* path) {
  struct stat info;
  return path && *path && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

int OpenSkinFileForReading(const char* path, CSkinFileIdentity* identity) {
  // The test before the open keeps devices from being opened at all (an
  // open may have effects); the test after it on the open file settles
  // what was really opened.
  if (!IsRegularSkinFile(path)) return -1;
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  struct stat info;
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    return -1;
  }
  if (identity) {
    identity->device = static_cast<uint64_t>(info.st_dev);
    identity->inode = static_cast<uint64_t>(info.st_ino);
  }
  return descriptor;
}

}  // namespace Vexlo::AppEngine
