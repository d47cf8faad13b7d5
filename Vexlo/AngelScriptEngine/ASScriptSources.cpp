/*
 * Reads script files whole into memory and adds them to a module builder as named sections.
 * IncludeScriptFile only works out the path and then goes through AddScriptFileSection, so
 * included files are opened and reported in the same way.
 */
#include "Vexlo/AngelScriptEngine/ASScriptSources.h"

#include <angelscript.h>
#include <angelscript/scriptbuilder.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Vexlo/AppEngine/SkinFileAccess.h"

namespace Vexlo::AngelScriptEngine {

using namespace AngelScript;

namespace {

bool ReadWholeFile(const char* path, std::string& text) {
  const int descriptor = AppEngine::OpenSkinFileForReading(path, nullptr);
  if (descriptor < 0) return false;
  text.clear();
  char buffer[65536];
  bool complete = true;
  for (;;) {
    // A read may return fewer bytes than asked for, so only 0 marks the end; a negative count
    // fails the file instead of passing on a cut-off script.
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      complete = false;
      break;
    }
    text.append(buffer, static_cast<size_t>(count));
  }
  close(descriptor);
  return complete;
}

}  // namespace

int AddScriptFileSection(CScriptBuilder& builder, const char* path) {
  // With a null buffer realpath allocates its result, freed below; a missing file gives null and
  // so an empty name.
  char* real = path && *path ? realpath(path, nullptr) : nullptr;
  const std::string name(real ? real : "");
  free(real);
  std::string text;
  if (name.empty() || !ReadWholeFile(name.c_str(), text)) {
    if (asIScriptEngine* engine = builder.GetEngine()) {
      const std::string message = std::string("Cannot read script file '") + (path ? path : "") + "'";
      engine->WriteMessage(path ? path : "", 0, 0, asMSGTYPE_ERROR, message.c_str());
    }
    return -1;
  }
  return builder.AddSectionFromMemory(name.c_str(), text.c_str(), static_cast<unsigned>(text.size()), 0);
}

int IncludeScriptFile(const char* include, const char* from, CScriptBuilder* builder, void*) {
  if (!include || !*include || !builder) return -1;
  std::string path(include);
  if (path[0] != '/') {
    std::string folder = from ? from : "";
    const size_t slash = folder.find_last_of('/');
    // Keeps the slash: "lib/x.as" included from "/skin/a/main.as" becomes "/skin/a/lib/x.as".
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    path = folder + path;
  }
  return AddScriptFileSection(*builder, path.c_str());
}

}  // namespace Vexlo::AngelScriptEngine
