#pragma once
// Sets of texts keyed by name: the attributes of a skin element, the defines
// of the skin preprocessor and the context that a data stream carries.

#include <cstdint>

#include <boost/unordered_map.hpp>

#include "Vexlo/Containers/IConstValueIterator.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/CoreUtilities/CharEquals.h"

namespace Vexlo::Containers {

class IConstNamedAttributes {
 public:
  // The text of the name; null when absent or when the name is null.
  virtual const char* GetValue(const char* name) const = 0;
  // New iterators (the caller deletes them) over the names and over the
  // texts. Both walk the set in the same order, so the n-th name and the
  // n-th text belong together. They must not outlive the set nor survive a
  // change to it.
  virtual IConstValueIterator<const char*>* CreateNamesIterator() const = 0;
  virtual IConstValueIterator<const char*>* CreateValuesIterator() const = 0;
  virtual ~IConstNamedAttributes() = default;
};

class INamedAttributes : public virtual IConstNamedAttributes {
 public:
  virtual void SetValue(const char* name, const char* text) = 0;
  virtual void RemoveValue(const char* name) = 0;
  virtual void Clear() = 0;
  ~INamedAttributes() override = default;
};

// Names compare exactly (letter case matters). The iteration order is the
// hash map's.
class CNamedAttributes : public virtual INamedAttributes {
 public:
  CNamedAttributes();
  explicit CNamedAttributes(const IConstNamedAttributes& source);
  CNamedAttributes(const CNamedAttributes& source);
  CNamedAttributes& operator=(const CNamedAttributes& source);
  ~CNamedAttributes() override;

  // Replaces the content by a copy of every pair of the source.
  void AssignFrom(const IConstNamedAttributes& source);

  const char* GetValue(const char* name) const override;
  IConstValueIterator<const char*>* CreateNamesIterator() const override;
  IConstValueIterator<const char*>* CreateValuesIterator() const override;

  // A null or empty name does nothing; a null text is stored as the empty
  // text.
  void SetValue(const char* name, const char* text) override;
  void RemoveValue(const char* name) override;
  void Clear() override;

  uint32_t GetCount() const;

  // Keys are new[] copies owned by the set.
  using Map = boost::unordered_map<const char*, Core::CCharString, CoreUtilities::CCharHash,
                                   CoreUtilities::CCharEquals>;

 private:
  void CopyPairs(const IConstNamedAttributes& source);

  Map m_map;
};

}  // namespace Vexlo::Containers
