/*
 * Lists skin files into a tree for a menu. ScanSkinFolder walks one folder, gathers skins and
 * sub-folders in local vectors, calls itself once per sub-folder without descending, and appends
 * both lists to the tree at the end through Store.
 */
#include "Vexlo/Audio/Plugin/GUI/SkinFolder.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "Vexlo/System/FolderWalker.h"

namespace Vexlo::Audio::Plugin {

namespace {

// The tree's vectors grow one element at a time, copying what they hold:
// the entries are gathered first and stored in one go, so that a folder of
// thousands of skins is listed in linear time.
template <class T>
void Store(Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>& vector,
           const std::vector<T>& values) {
  // Entries already held stay in front, so several folders can be scanned into one tree: 3 held
  // and 2 new give size 5, the new ones at 3 and 4.
  const int size = vector.GetSize();
  vector.SetSize(size + static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) vector[size + static_cast<int>(i)] = values[i];
}

bool IsDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

bool HasSkinExtension(const char* name) {
  // The last dot counts and case matters: "a.b.xml" matches, "a.XML" does not.
  const char* dot = std::strrchr(name, '.');
  return dot != nullptr && std::strcmp(dot, ".xml") == 0;
}

std::string JoinPath(const char* folder, const char* name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name;
}

SkinFile MakeSkin(const Core::CCharString& name, const char* path) {
  SkinFile skin;
  skin.name = name;
  skin.path = path;
  return skin;
}

}  // namespace

Core::CCharString SkinDisplayName(const char* entryName) {
  std::string name(entryName != nullptr ? entryName : "");
  // Cuts at the last dot only, so "dark.blue.xml" becomes "Dark.blue"; folder names are cut too,
  // "v1.2" giving "V1".
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  // The cast is needed because toupper is undefined for negative char values.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return Core::CCharString(name.c_str());
}

int ScanSkinFolder(const char* folderPath, SkinFolder& tree, bool descend) {
  if (folderPath == nullptr || folderPath[0] == '\0') return 0;
  int found = 0;
  std::vector<SkinFile> skins;
  std::vector<SkinFolder> subFolders;
  System::CDirectoryWalker walker(folderPath);
  for (walker.First(); !walker.IsDone(); walker.Next()) {
    const char* entry = walker.GetName();
    const std::string path = JoinPath(folderPath, entry);
    const Core::CCharString name = SkinDisplayName(entry);
    if (descend && walker.IsFolder()) {
      // Following these would scan this folder again or its parent.
      if (IsDotEntry(entry)) continue;
      SkinFolder sub(name.GetString());
      const int count = ScanSkinFolder(path.c_str(), sub, false);
      // Three skins in "blue" make a sub-tree "Blue"; a single one becomes the item "Blue" with
      // that file's path; an empty sub-folder leaves no trace.
      if (count >= 2)
        subFolders.push_back(sub);
      else if (count == 1)
        skins.push_back(MakeSkin(name, sub.GetItemsCollection().GetItem(0).path.GetString()));
      found += count;
    } else if (HasSkinExtension(entry)) {
      skins.push_back(MakeSkin(name, path.c_str()));
      ++found;
    }
  }
  Store(tree.GetSubFoldersCollection().GetVector(), subFolders);
  Store(tree.GetItemsCollection().GetVector(), skins);
  return found;
}

}  // namespace Vexlo::Audio::Plugin
