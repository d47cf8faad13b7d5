#pragma once
// A snapshot of the values of a skin model's named objects: what presets,
// state chunks and the skin widget store of a model, and what the model
// applies back. Captured from and applied to an object dictionary; written
// as "version" 4 followed by one list per kind of value ("params",
// "curves", "surfaces", "strings", "collectionCounts", "properties",
// "groups"), each list its count ("pCount") and its entries ("p0", "p1",
// ...), each entry "name" and "value", in ascending byte order of the
// names. Curves, surfaces and custom properties are typed values ("isNull",
// "type", content under Base64("content" + class identifier)); a group's
// value is a nested state.
#include <list>
#include <memory>

#include "Vexlo/AppEngine/SkinDynamicObjectsDictionary.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"
#include "Vexlo/Serialization/SerializableNamedValue.h"

namespace Vexlo::AppEngine {

// A name and a polymorphic value owned by the entry (may be null).
template <class I>
class TModelStateTypedEntry : public Serialization::ISerializable {
 public:
  TModelStateTypedEntry() = default;
  // Takes value over.
  TModelStateTypedEntry(const char* name, const I* value) : m_name(name), m_value(value) {}
  TModelStateTypedEntry(const TModelStateTypedEntry& other)
      : m_name(other.m_name), m_value(other.m_value ? other.m_value->Clone() : nullptr) {}
  TModelStateTypedEntry(TModelStateTypedEntry&& other) noexcept
      : m_name(other.m_name), m_value(std::move(other.m_value)) {}
  TModelStateTypedEntry& operator=(const TModelStateTypedEntry&) = delete;
  ~TModelStateTypedEntry() override = default;

  const char* GetName() const { return m_name.GetString(); }
  const I* GetValue() const { return m_value.get(); }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

 private:
  Core::CCharString m_name;
  std::unique_ptr<const I> m_value;
};

class CModelState;

// A group's name and the nested state of its members.
class CModelStateGroupEntry : public Serialization::ISerializable {
 public:
  CModelStateGroupEntry();
  CModelStateGroupEntry(const char* name, std::unique_ptr<CModelState> state);
  CModelStateGroupEntry(const CModelStateGroupEntry& other);
  CModelStateGroupEntry(CModelStateGroupEntry&& other) noexcept;
  CModelStateGroupEntry& operator=(const CModelStateGroupEntry&) = delete;
  ~CModelStateGroupEntry() override;

  const char* GetName() const { return m_name.GetString(); }
  const CModelState& GetState() const { return *m_state; }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;
  // How deep the entry's state lies in the stored document.
  void SetDepth(int depth);

 private:
  Core::CCharString m_name;
  std::unique_ptr<CModelState> m_state;
};

class CModelState : public Serialization::ISerializable {
 public:
  using ParamEntry = Serialization::TSerializableNamedValue<double>;
  using StringEntry = Serialization::TSerializableNamedValue<char*>;
  using CountEntry = Serialization::TSerializableNamedValue<int32_t>;
  using CurveEntry = TModelStateTypedEntry<Math::IFunction>;
  using SurfaceEntry = TModelStateTypedEntry<Math::IBinaryFunction>;
  using PropertyEntry = TModelStateTypedEntry<DataModel::Objects::IDynamicPropertyValue>;
  using GroupEntry = CModelStateGroupEntry;

  // Groups nested deeper than this are neither captured, stored nor read:
  // a stored document cannot make the reader recurse without bound.
  static constexpr int kMaxGroupDepth = 16;
  // The most items a stored count may ask a collection for.
  static constexpr int32_t kMaxCollectionCount = 4096;

  CModelState() = default;
  // The copy owns copies of the values: either may go first.
  CModelState(const CModelState&) = default;
  CModelState& operator=(const CModelState& other);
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
  const std::list<CurveEntry>& GetCurves() const { return m_curves; }
  const std::list<SurfaceEntry>& GetSurfaces() const { return m_surfaces; }
  const std::list<CountEntry>& GetCollectionCounts() const { return m_counts; }
  const std::list<PropertyEntry>& GetProperties() const { return m_properties; }
  const std::list<GroupEntry>& GetGroups() const { return m_groups; }

 private:
  friend class CModelStateGroupEntry;
  class CGroupsReader : public Serialization::IDeSerialize {
   public:
    explicit CGroupsReader(CModelState& state) : m_state(state) {}
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

   private:
    CModelState& m_state;
  };
  void CaptureAt(const IConstSkinDynamicObjectsDictionary& dictionary, int depth);
  void ApplyAt(const IConstSkinDynamicObjectsDictionary& dictionary, bool merge, int depth) const;
  void Sort();

  std::list<ParamEntry> m_params;
  std::list<CurveEntry> m_curves;
  std::list<SurfaceEntry> m_surfaces;
  std::list<StringEntry> m_strings;
  std::list<CountEntry> m_counts;
  std::list<PropertyEntry> m_properties;
  std::list<GroupEntry> m_groups;
  // Of this state in a stored document, for the reader's bound.
  int m_depth = 0;
};

}  // namespace Vexlo::AppEngine
