/*
 * Keeps the identifiers to be exposed, split into exact names and patterns containing '*', plus a
 * set of exclusions. Add also records the enclosing paths of what it is given, so IsExposed can
 * answer by a plain lookup and needs to walk only the patterns.
 */
#include "Vexlo/AppEngine/SkinModelExposure.h"

#include "Vexlo/Core/Wildcard.h"

namespace Vexlo::AppEngine {

namespace {

constexpr std::size_t kInitialBuckets = 16;

}  // namespace

CSkinModelExposure::CSkinModelExposure() : m_exact(kInitialBuckets) {}

void CSkinModelExposure::Add(const char* path) {
  if (!path) return;
  const std::string whole(path);
  // An exact entry came with all its prefixes: adding it again (the same
  // identifiers are required by many elements) adds nothing.
  if (whole.find('*') == std::string::npos && m_exact.find(whole) != m_exact.end()) return;
  // For "a.b[2].c" this adds "a" and "a.b[2]", then the whole path, and the bracket loop adds
  // "a.b".
  for (std::size_t dot = whole.find('.'); dot != std::string::npos; dot = whole.find('.', dot + 1))
    AddEntry(whole.substr(0, dot));
  AddEntry(whole);
  for (std::size_t bracket = whole.find('['); bracket != std::string::npos; bracket = whole.find('[', bracket + 1))
    AddEntry(whole.substr(0, bracket));
}

void CSkinModelExposure::AddEntry(std::string entry) {
  if (entry.find('*') != std::string::npos)
    m_patterns.insert(std::move(entry));
  else
    m_exact.insert(std::move(entry));
}

bool CSkinModelExposure::IsExposed(const char* name) const {
  if (!name) return false;
  // Exclusions win over exact names and patterns, but match the full name only: excluding "a" does
  // not hide "a.b".
  if (!m_excluded.empty() && m_excluded.count(name) != 0) return false;
  if (m_exact.find(std::string(name)) != m_exact.end()) return true;
  for (const std::string& pattern : m_patterns)
    if (Core::WildcardMatch(name, pattern.c_str(), true, '\0')) return true;
  return false;
}

// Exclusions are not exported.
void CSkinModelExposure::Export(ISkinModelExposure& target, const char* prefix, const char* replacement) const {
  std::string dottedPrefix;
  if (prefix && *prefix) dottedPrefix = std::string(prefix) + ".";
  // Copied first: the target may be this very set.
  const std::set<std::string> entries = [this] {
    std::set<std::string> all(m_patterns);
    all.insert(m_exact.begin(), m_exact.end());
    return all;
  }();
  for (const std::string& entry : entries) ExportEntry(entry, target, dottedPrefix, replacement);
}

void CSkinModelExposure::ExportEntry(const std::string& entry, ISkinModelExposure& target, const std::string& prefix,
                                     const char* replacement) {
  // With prefix "a" and replacement "b", "a.x" becomes "b.x", or just "x" if the replacement is
  // null. "a" itself and "ab.x" lack the dotted prefix and pass unchanged.
  if (prefix.empty() || entry.compare(0, prefix.size(), prefix) != 0) {
    target.Add(entry.c_str());
    return;
  }
  std::string renamed = entry.substr(prefix.size());
  if (replacement) renamed = std::string(replacement) + "." + renamed;
  target.Add(renamed.c_str());
}

void CSkinModelExposure::Exclude(const char* name) {
  if (name) m_excluded.insert(name);
}

void CSkinModelExposure::Clear() {
  m_exact.clear();
  m_patterns.clear();
  m_excluded.clear();
}

}  // namespace Vexlo::AppEngine
