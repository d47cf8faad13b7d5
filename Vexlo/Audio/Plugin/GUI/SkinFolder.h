#pragma once
// The skins the skin menu offers: a tree of skin files found in the factory
// and user skins folders, each shown under a display name.

#include "Vexlo/Containers/Folder.h"
#include "Vexlo/Core/CharString.h"

namespace Vexlo::Audio::Plugin {

struct SkinFile {
  Core::CCharString name;
  Core::CCharString path;
};

using SkinFolder = Containers::Folder<SkinFile, SkinFile>;

// The entry name without its extension, first character in upper case.
Core::CCharString SkinDisplayName(const char* entryName);

// Adds the ".xml" files of a folder (the extension as written) to the tree
// in listing order, unsorted. Descending, each sub-folder holding two or
// more skins becomes a sub-tree and one holding a single skin becomes an
// entry named after the sub-folder; sub-folders are never descended
// further. Answers the number of skins found; a folder that cannot be read
// gives none.
int ScanSkinFolder(const char* folderPath, SkinFolder& tree, bool descend);

}  // namespace Vexlo::Audio::Plugin
