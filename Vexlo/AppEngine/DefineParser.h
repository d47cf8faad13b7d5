#pragma once
// The DEFINEd elements of a skin document: element names of the document's
// own that stand for a base element with default attributes.

#include "Vexlo/AppEngine/TextKeyedOwnerMap.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/IMessageLog.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::AppEngine {

class CDefineParser : public virtual Serialization::ISerializable {
 public:
  // The log (not owned) may be null: nothing is reported then.
  explicit CDefineParser(Core::IMessageLog* log) : m_log(log) {}

  // "itemsCount", then "item0".. each with the element's "name" and its
  // attributes as "value". Reading adds to what is there: a name that is
  // defined keeps its definition.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  // Replaces an earlier definition of the name (with a warning), then
  // stores the new one.
  void AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes);
  // Stores a copy of the attributes, "base_type" included; a definition
  // without "base_type", or based on itself, is refused with an error.
  void StoreDefinition(const char* name, const Containers::IConstNamedAttributes& attributes);

  // Adds the definition's attributes that the element lacks and answers
  // its base type (owned by the store); null when the name is not defined.
  const char* ApplyDefinition(const char* name, Containers::INamedAttributes& attributes) const;
  const char* GetBaseType(const char* name) const;
  bool IsDefined(const char* name) const { return m_definitions.Find(name) != nullptr; }
  void RemoveDefinition(const char* name) { m_definitions.Remove(name); }
  void Clear() { m_definitions.Clear(); }

 private:
  void LogError(const char* name, const char* text) const;

  Core::IMessageLog* m_log;
  TTextKeyedOwnerMap<Containers::CNamedAttributes> m_definitions;
};

}  // namespace Vexlo::AppEngine
