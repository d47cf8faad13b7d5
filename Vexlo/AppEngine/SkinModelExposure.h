#pragma once

#include <set>
#include <string>

#include <boost/unordered_set.hpp>

#include "Vexlo/CoreUtilities/CharEquals.h"

namespace Vexlo::AppEngine {

// A set of object paths: which identifiers a model accepts when it
// registers objects (its required objects), which it exposes to scripts and
// other models, and which a model section persists. Texts holding '*' are
// patterns standing for any run of characters.
class ISkinModelExposure {
 public:
  // Adds the path and every prefix of it that ends before a '.' or a '['
  // (a.b[2].c adds a, a.b, a.b[2] and a.b[2].c). Null adds nothing.
  virtual void Add(const char* path) = 0;
  // Exact entries compare by content, patterns match the whole name; both
  // case-sensitively. False for null.
  virtual bool IsExposed(const char* name) const = 0;
  // Adds every entry to target; an entry beginning with prefix + "." loses
  // that beginning, or has it replaced by replacement + "." when given.
  virtual void Export(ISkinModelExposure& target, const char* prefix, const char* replacement) const = 0;
  virtual ~ISkinModelExposure() = default;
};

class CSkinModelExposure : public ISkinModelExposure {
 public:
  CSkinModelExposure();

  void Add(const char* path) override;
  bool IsExposed(const char* name) const override;
  void Export(ISkinModelExposure& target, const char* prefix, const char* replacement) const override;

  // The name is never exposed from now on, whatever was or is added,
  // until Clear.
  void Exclude(const char* name);
  void Clear();
  bool IsEmpty() const { return m_exact.empty() && m_patterns.empty(); }

 private:
  struct CHash {
    std::size_t operator()(const std::string& text) const { return CoreUtilities::CCharHash()(text.c_str()); }
  };

  void AddEntry(std::string entry);
  static void ExportEntry(const std::string& entry, ISkinModelExposure& target, const std::string& prefix,
                          const char* replacement);

  boost::unordered_set<std::string, CHash> m_exact;
  std::set<std::string> m_patterns;
  std::set<std::string> m_excluded;
};

}  // namespace Vexlo::AppEngine
