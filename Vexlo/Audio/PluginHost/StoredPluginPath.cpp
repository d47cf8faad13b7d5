/*
 * Converts plug-in paths to and from the form kept in saved sessions, and builds a fallback name
 * and a state key. A null path or folder is read as empty text.
 */
#include "Vexlo/Audio/PluginHost/StoredPluginPath.h"

#include <memory>

#include "Vexlo/Core/NumberText.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::Audio::PluginHost {

Core::CCharString ToStoredPluginPath(const char* path, const char* pluginsFolder) {
  System::CFilePath file(path != nullptr ? path : "");
  file.Normalize();
  if (pluginsFolder != nullptr && pluginsFolder[0] != '\0') file.MakeRelative(pluginsFolder);
  const std::unique_ptr<char[]> folder(file.GetFolder());
  const std::unique_ptr<char[]> base(file.GetBaseName());
  // The two parts are joined without a separator, so the folder text has to bring its own trailing
  // slash.
  Core::CCharString stored(folder.get());
  stored.AppendText(base.get());
  stored.ReplaceAll("\\", "/");
  return stored;
}

Core::CCharString FromStoredPluginPath(const char* stored, const char* pluginsFolder, const char* extension) {
  System::CFilePath file(stored != nullptr ? stored : "");
  file.Normalize();
  Core::CCharString path;
  // A stored "Sub/Echo" with the folder "/P" and the extension "vst" gives "/P/Sub/Echo.vst"; a
  // text that starts with a slash is used without the folder.
  if (file.GetPath()[0] != '/') {
    System::CFilePath folder(pluginsFolder != nullptr ? pluginsFolder : "");
    folder.Normalize();
    folder.EnsureTrailingSlash();
    path = folder.GetPath();
  }
  path.AppendText(file.GetPath());
  path.AppendText(".");
  path.AppendText(extension);
  return path;
}

Core::CCharString PluginFileBaseName(const char* path) {
  const System::CFilePath file(path != nullptr ? path : "");
  return Core::CCharString(file.GetBaseName(), true);
}

Core::CCharString PluginStateKey(uint32_t identifier) {
  char digits[24];
  // Widened to 64 bits, so 4294967295 gives "plugin4294967295" and not "plugin-1".
  Core::NumberText::FormatInt(digits, sizeof digits, static_cast<int64_t>(identifier));
  Core::CCharString key("plugin");
  key.AppendText(digits);
  return key;
}

}  // namespace Vexlo::Audio::PluginHost
