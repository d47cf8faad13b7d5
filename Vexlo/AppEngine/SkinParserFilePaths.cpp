// File attributes of skin elements as paths: relative values are taken from
// the root document's folder, and a state or mask suffix is looked up as an
// attribute of its own or as a file named after the base file.

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Vexlo/AppEngine/SkinFileAccess.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::AppEngine {

namespace {

// The parts from..to-1 joined without separator.
Core::CCharString JoinPathParts(const std::vector<const char*>& parts, size_t from, size_t to) {
  Core::CCharString joined;
  for (size_t i = from; i < to; ++i) joined.AppendText(parts[i]);
  return joined;
}

// Leaves out null parts, so that later index arithmetic counts only parts that were given; an
// empty string is kept. The result borrows the caller's pointers, so the texts must outlive it.
std::vector<const char*> PresentParts(const CSkinParser::CTextParts& parts) {
  std::vector<const char*> present;
  for (int i = 0; i < parts.GetSize(); ++i)
    if (parts[i]) present.push_back(parts[i]);
  return present;
}

// Copies the terminator too. The copy comes from new[], so whoever receives a path made with it
// frees it with delete[].
char* CopyText(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

// A skin and the sub-skins and items it builds probe the same images and
// masks: one load reads the file system once for all of them.
CSkinParser::CFileProbes*& CSkinParser::LoadFileProbes() {
  // One pointer per thread, null while no load runs on that thread. It borrows the probes of the
  // parser that began the load.
  thread_local CFileProbes* probes = nullptr;
  return probes;
}

// Inside a load this gives the lending parser's probes, whichever parser asks. Outside a load each
// parser falls back on its own.
CSkinParser::CFileProbes& CSkinParser::ActiveFileProbes() {
  CFileProbes* load = LoadFileProbes();
  return load ? *load : m_fileProbes;
}

void CSkinParser::BeginLoadFileProbes() {
  // A parser built during a running load stops here with m_lendsFileExistence unset, so its own
  // end leaves the shared probes in place.
  if (LoadFileProbes()) return;
  // A new load sees the files as they are now.
  m_fileProbes.Clear();
  LoadFileProbes() = &m_fileProbes;
  m_lendsFileExistence = true;
}

void CSkinParser::EndLoadFileProbes() {
  // Only the parser that lent its probes may take them back. If a sub-skin's parser reset the
  // pointer, the rest of the outer load would lose the shared answers.
  if (!m_lendsFileExistence) return;
  LoadFileProbes() = nullptr;
  m_lendsFileExistence = false;
}

bool CSkinParser::FileExists(const char* path) {
  // Callers pass on the result of ResolvePathAttribute as it comes, null included, and a
  // std::string must not be built from null.
  if (!path || !*path) return false;
  auto& cache = ActiveFileProbes().exists;
  const std::string key(path);
  const auto cached = cache.find(key);
  if (cached != cache.end()) return cached->second;
  const bool exists = IsRegularSkinFile(path);
  // A missing file is remembered as well, so a file created during the load stays missing until
  // the probes are cleared.
  cache.emplace(key, exists);
  return exists;
}

// During a load this empties the lending parser's probes, not those of the parser it is called on.
void CSkinParser::ClearFileExistenceCache() { ActiveFileProbes().Clear(); }

// Null means that no answer was stored for the key; a stored empty answer comes back as a pointer
// to an empty string. The pointer leads into the cache, so it must not be used after the probes
// are cleared.
const std::string* CSkinParser::FindLookupAnswer(const std::string& key) {
  const auto& lookups = ActiveFileProbes().lookups;
  const auto found = lookups.find(key);
  return found == lookups.end() ? nullptr : &found->second;
}

void CSkinParser::StoreLookupAnswer(std::string key, std::string answer) {
  ActiveFileProbes().lookups.insert_or_assign(std::move(key), std::move(answer));
}

// The cache is keyed by the raw attribute text, which is enough only while the root folder stays
// the same: a changed root empties it first. The returned reference is into that cache, so it must
// not be kept across a change of root.
const std::string& CSkinParser::ResolvedValue(const char* value) const {
  if (std::strcmp(m_resolvedRoot.GetString(), m_rootDirectory.GetString()) != 0) {
    m_resolvedValues.clear();
    m_resolvedRoot = m_rootDirectory;
  }
  const auto found = m_resolvedValues.find(value);
  if (found != m_resolvedValues.end()) return found->second;
  System::CFilePath path(value);
  path.Normalize();
  if (path.MakeAbsolute(m_rootDirectory.GetString())) path.Normalize();
  const std::unique_ptr<char[]> resolved(path.Detach());
  return m_resolvedValues.emplace(value, resolved.get()).first->second;
}

// Returns null when the attribute is absent, otherwise an array the caller frees with delete[].
// With the value "button.png" and the insertion "_on", the file name becomes "button_on.png" in
// the root folder.
char* CSkinParser::ResolvePathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                        const char* insertion) const {
  const char* value = attributes.GetValue(name);
  if (!value) return nullptr;
  const std::string& resolved = ResolvedValue(value);
  if (!insertion || !*insertion) return CopyText(resolved);
  // Only the file name's extension counts: a dot in a folder name is no
  // place for a state suffix.
  System::CFilePath path(resolved.c_str());
  path.InsertBeforeExtension(insertion);
  return path.Detach();
}

// An attribute of the full name wins over one derived from the base attribute. Neither path is
// checked against the file system, so the result may name a missing file.
char* CSkinParser::GetFilePathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                        const char* suffix, const char* fallbackSuffix) const {
  Core::CCharString full(name);
  full.AppendText(suffix);
  if (attributes.GetValue(full.GetString())) return ResolvePathAttribute(attributes, full.GetString(), nullptr);
  if (fallbackSuffix && attributes.GetValue(name)) return ResolvePathAttribute(attributes, name, fallbackSuffix);
  return nullptr;
}

char* CSkinParser::SearchFilePathAttribute(const Containers::IConstNamedAttributes& attributes,
                                           const std::vector<const char*>& parts) {
  // Tries the most specific candidate first. For the parts "image", "_on", "_mask" it asks for the
  // attribute "image_on_mask", then for "image_on" with "_mask" put into its file name, then for
  // "image" with "_on_mask". Only then is "_mask" dropped and the same done for the two parts
  // left.
  for (size_t known = parts.size(); known > 0; --known) {
    for (size_t named = known; named > 0; --named) {
      const Core::CCharString name = JoinPathParts(parts, 0, named);
      if (!attributes.GetValue(name.GetString())) continue;
      const Core::CCharString insertion = JoinPathParts(parts, named, known);
      char* path = ResolvePathAttribute(attributes, name.GetString(), insertion.GetString());
      if (FileExists(path)) return path;
      // The path belongs to this loop until it is returned, so a candidate without a file is freed
      // before the next one.
      delete[] path;
    }
  }
  return nullptr;
}

char* CSkinParser::FindFilePathAttribute(const Containers::IConstNamedAttributes& attributes,
                                         const CTextParts& nameParts) {
  const std::vector<const char*> parts = PresentParts(nameParts);
  const Core::CCharString full = JoinPathParts(parts, 0, parts.size());
  // An attribute with the full name is an explicit choice and is returned without looking for its
  // file. The search below accepts only paths whose file exists.
  if (attributes.GetValue(full.GetString())) return ResolvePathAttribute(attributes, full.GetString(), nullptr);
  return SearchFilePathAttribute(attributes, parts);
}

char* CSkinParser::FindFilePathAttributeWithSuffixes(const Containers::IConstNamedAttributes& attributes,
                                                     const CTextParts& nameParts, const CTextParts& suffixParts) {
  const std::vector<const char*> names = PresentParts(nameParts);
  const std::vector<const char*> suffixes = PresentParts(suffixParts);
  std::vector<const char*> all = names;
  all.insert(all.end(), suffixes.begin(), suffixes.end());
  const Core::CCharString full = JoinPathParts(all, 0, all.size());
  if (attributes.GetValue(full.GetString())) return ResolvePathAttribute(attributes, full.GetString(), nullptr);
  // Names are dropped from the end and suffixes from the front. Names a, b with suffixes s, t give
  // the searches abst, abt, ast, at, so the last suffix is in each of them.
  for (size_t kept = names.size(); kept > 0; --kept) {
    for (size_t firstSuffix = 0; firstSuffix < suffixes.size(); ++firstSuffix) {
      std::vector<const char*> parts(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(kept));
      parts.insert(parts.end(), suffixes.begin() + static_cast<std::ptrdiff_t>(firstSuffix), suffixes.end());
      if (char* path = SearchFilePathAttribute(attributes, parts)) return path;
    }
  }
  return nullptr;
}

}  // namespace Vexlo::AppEngine
