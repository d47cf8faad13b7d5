/*
 * Gives scripts a file type whose open is checked against the folders that the engine's wrapper
 * names. OpenConfined finds the wrapper through the active context, ResolveConfinedPath turns the
 * script's name into a real path and compares it with the folders, and the add-on's CScriptFile
 * then opens that path. Reading, writing and positioning go straight to the add-on's methods.
 */
#include "Vexlo/AngelScriptEngine/ASConfinedFile.h"

#include <angelscript.h>
#include <angelscript/scriptfile.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Vexlo/AngelScriptEngine/ASEngine.h"
#include "Vexlo/AngelScriptEngine/ASRegistrations.h"

namespace Vexlo::AngelScriptEngine {

using namespace AngelScript;

namespace {

// realpath allocates the result when given no buffer, hence the free. On failure real stays as it
// was and errno still tells why, which ResolveConfinedPath reads.
bool RealPath(const std::string& path, std::string& real) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return false;
  real = resolved;
  free(resolved);
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// lstat looks at the entry itself, so a link whose target is missing counts as existing; stat
// would report it as absent.
bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// path must already be real; the folder is resolved here so that links and ".." are gone from both
// sides. A null, empty or missing folder contains nothing.
bool LiesInside(const std::string& path, const char* folder) {
  std::string root;
  if (!folder || !*folder || !RealPath(folder, root)) return false;
  // The test below would look for a second slash right after this root and refuse "/a", so the
  // root folder is handled apart.
  if (root == "/") return true;
  // The character after the prefix must be a slash: with root /a/skin, /a/skin/x passes and
  // /a/skin2/x does not.
  return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

// A name that does not exist yet, for writing: its folder must exist, and
// the name itself must be a plain new entry (not "..", not a dangling link
// that the open would follow out of the folder).
bool ResolveNewFile(const std::string& full, std::string& resolved) {
  const size_t slash = full.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : full.substr(0, slash));
  const std::string leaf = slash == std::string::npos ? full : full.substr(slash + 1);
  if (leaf.empty() || leaf == "." || leaf == "..") return false;
  std::string realFolder;
  if (!RealPath(folder, realFolder)) return false;
  resolved = realFolder == "/" ? "/" + leaf : realFolder + "/" + leaf;
  return !Exists(resolved);
}

CScriptFile* CreateFile() { return new CScriptFile(); }

// Runs as a script's open call: the active context leads to the engine, and the engine to its
// wrapper. Without a wrapper, or when the name is refused, the script gets -1.
int OpenConfined(CScriptFile* file, const std::string& name, const std::string& mode) {
  asIScriptContext* context = asGetActiveContext();
  CASEngine* wrapper = context ? CASEngine::FromEngine(context->GetEngine()) : nullptr;
  if (!wrapper) return -1;
  const char* folders[] = {wrapper->GetSkinFolder(), wrapper->GetUserSkinsFolder()};
  std::string resolved;
  if (!ResolveConfinedPath(name.c_str(), mode.c_str(), wrapper->GetSkinFolder(), folders, 2, resolved)) {
    if (Core::IMessageLog* log = wrapper->GetMessageLog()) {
      const std::string text = "Error: file.open refused \"" + name + "\" (" + mode +
                               "): only files inside the skin's folder or the user skins folder can be opened";
      log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
    }
    return -1;
  }
  // Opens the resolved path rather than the script's name, so the folder check applies to the very
  // path handed over.
  return file->Open(resolved, mode);
}

}  // namespace

bool ResolveConfinedPath(const char* name, const char* mode, const char* baseFolder, const char* const* folders,
                         int folderCount, std::string& resolved) {
  resolved.clear();
  if (!name || !*name || !mode) return false;
  // Whole modes are compared, so "r+" or "wb" is refused.
  const bool reading = std::strcmp(mode, "r") == 0;
  if (!reading && std::strcmp(mode, "w") != 0 && std::strcmp(mode, "a") != 0) return false;

  std::string full = name;
  if (full[0] != '/') {
    if (!baseFolder || !*baseFolder) return false;
    full = std::string(baseFolder) + "/" + full;
  }
  std::string candidate;
  // With base /s/skin and mode "w", a missing new.txt fails with ENOENT and becomes
  // /s/skin/new.txt, while ../x.txt becomes /s/x.txt and passes only if another folder holds it.
  // errno has to be tested before a further call can change it.
  if (RealPath(full, candidate)) {
    if (!IsRegularFile(candidate)) return false;
  } else if (reading || errno != ENOENT || !ResolveNewFile(full, candidate)) {
    return false;
  }
  for (int i = 0; i < folderCount; ++i) {
    if (LiesInside(candidate, folders[i])) {
      resolved = candidate;
      return true;
    }
  }
  return false;
}

void RegisterConfinedFile(asIScriptEngine& engine, CASRegistrations& check) {
  const char* type = "file";
  check.Check(engine.RegisterObjectType(type, 0, asOBJ_REF), "file");
  check.Check(engine.RegisterObjectBehaviour(type, asBEHAVE_FACTORY, "file @f()", asFUNCTION(CreateFile), asCALL_CDECL),
              "file @f()");
  check.Check(engine.RegisterObjectBehaviour(type, asBEHAVE_ADDREF, "void f()", asMETHOD(CScriptFile, AddRef),
                                             asCALL_THISCALL),
              "file addref");
  check.Check(engine.RegisterObjectBehaviour(type, asBEHAVE_RELEASE, "void f()", asMETHOD(CScriptFile, Release),
                                             asCALL_THISCALL),
              "file release");

  struct CMethod {
    const char* declaration;
    asSFuncPtr function;
  };
  const CMethod methods[] = {
      {"int close()", asMETHOD(CScriptFile, Close)},
      {"int getSize() const", asMETHOD(CScriptFile, GetSize)},
      {"bool isEndOfFile() const", asMETHOD(CScriptFile, IsEOF)},
      {"string readString(uint)", asMETHOD(CScriptFile, ReadString)},
      {"string readLine()", asMETHOD(CScriptFile, ReadLine)},
      {"int64 readInt(uint)", asMETHOD(CScriptFile, ReadInt)},
      {"uint64 readUInt(uint)", asMETHOD(CScriptFile, ReadUInt)},
      {"float readFloat()", asMETHOD(CScriptFile, ReadFloat)},
      {"double readDouble()", asMETHOD(CScriptFile, ReadDouble)},
      {"int writeString(const string &in)", asMETHOD(CScriptFile, WriteString)},
      {"int writeInt(int64, uint)", asMETHOD(CScriptFile, WriteInt)},
      {"int writeUInt(uint64, uint)", asMETHOD(CScriptFile, WriteUInt)},
      {"int writeFloat(float)", asMETHOD(CScriptFile, WriteFloat)},
      {"int writeDouble(double)", asMETHOD(CScriptFile, WriteDouble)},
      {"int getPos() const", asMETHOD(CScriptFile, GetPos)},
      {"int setPos(int)", asMETHOD(CScriptFile, SetPos)},
      {"int movePos(int)", asMETHOD(CScriptFile, MovePos)},
  };
  // OpenConfined is a free function that takes the object as its first argument, so it needs
  // another calling convention than the methods in the table.
  check.Check(engine.RegisterObjectMethod(type, "int open(const string &in, const string &in)",
                                          asFUNCTION(OpenConfined), asCALL_CDECL_OBJFIRST),
              "file open");
  for (const CMethod& method : methods)
    check.Check(engine.RegisterObjectMethod(type, method.declaration, method.function, asCALL_THISCALL),
                method.declaration);
  check.Check(engine.RegisterObjectProperty(type, "bool mostSignificantByteFirst",
                                            asOFFSET(CScriptFile, mostSignificantByteFirst)),
              "file mostSignificantByteFirst");
}

}  // namespace Vexlo::AngelScriptEngine
