#pragma once
// A snapshot of the values of a skin model's named objects: what presets,
// state chunks and the skin widget store of a model, and what the model
// applies back. Captured from and applied to an object dictionary; written
// as "version" 4 followed by one list per kind of value, each list its
// count ("pCount") and its entries ("p0", "p1", ...), each entry "name" and
// "value", in ascending byte order of the names.
//
// The state holds the values of writable parameters ("params", items "p")
// and strings ("strings", items "s").

#include <list>

#include "Vexlo/AppEngine/SkinDynamicObjectsDictionary.h"
#include "Vexlo/Serialization/SerializableNamedValue.h"

namespace Vexlo::AppEngine {

class CModelState : public Serialization::ISerializable {
 public:
  using ParamEntry = Serialization::TSerializableNamedValue<double>;
  using StringEntry = Serialization::TSerializableNamedValue<char*>;

  CModelState() = default;
  CModelState(const CModelState&) = default;
  CModelState& operator=(const CModelState&) = default;
  ~CModelState() override = default;

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // Reads the lists in place: an incremental stream changes only what it
  // carries. A failed read keeps what was read before the failure.
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  // Replaces the content by the values of the dictionary's objects.
  void Capture(const IConstSkinDynamicObjectsDictionary& dictionary);
  // Gives the dictionary's objects the state's values; with merge false the
  // objects the state does not name return to their defaults first.
  // Identifiers the dictionary lacks, or of another kind, are reported on
  // the dictionary's log and skipped.
  void Apply(const IConstSkinDynamicObjectsDictionary& dictionary, bool merge) const;
  void Clear();

  const std::list<ParamEntry>& GetParams() const { return m_params; }
  const std::list<StringEntry>& GetStrings() const { return m_strings; }

 private:
  void Sort();

  std::list<ParamEntry> m_params;
  std::list<StringEntry> m_strings;
};

}  // namespace Vexlo::AppEngine
