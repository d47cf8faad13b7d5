/*
 * Keeps the element definitions of a skin in a map from name to attributes, and uses them to fill
 * in elements that carry such a name. Definitions enter through AddDefinition, which validates by
 * way of StoreDefinition, or through DeSerialize, which reads back what Serialize wrote.
 * ApplyDefinition then merges the defaults into an element and answers the base type to continue
 * with. Refusals and overrides are reported to the log, if there is one.
 */
#include "Vexlo/AppEngine/DefineParser.h"

#include <memory>
#include <string>
#include <utility>

#include "Vexlo/AppEngine/AttributeSetWalk.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/NamedAttributesSerializer.h"
#include "Vexlo/Serialization/SerializableNamedValue.h"

namespace Vexlo::AppEngine {

namespace {

constexpr const char* kBaseType = "base_type";

std::string DefinitionItemKey(int index) { return "item" + std::to_string(index); }

// One stored definition: "name" and the attributes as "value".
class CDefinitionItemWriter : public Serialization::ISerialize {
 public:
  // Borrows the name, so the writer must not outlive it; Serialize below uses it only as a
  // temporary within one WriteObject call.
  CDefinitionItemWriter(const char* name, const Containers::IConstNamedAttributes& attributes)
      : m_name(name), m_attributes(attributes) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    const bool nameWritten = stream.WriteString("name", m_name);
    // The value is written even when the name failed, yet both must succeed for a true result.
    return stream.WriteObject("value", m_attributes) && nameWritten;
  }

 private:
  const char* m_name;
  Serialization::CNamedAttributesSerializer m_attributes;
};

}  // namespace

void CDefineParser::LogError(const char* name, const char* text) const {
  if (!m_log) return;
  Core::CCharString message(name);
  message.AppendText(text);
  m_log->AddMessage(Core::IMessageLog::kError, message.GetString(), 0);
}

void CDefineParser::AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes) {
  // Removed first because inserting under a name that is already defined keeps the old definition.
  const bool replaced = m_definitions.Remove(name);
  StoreDefinition(name, attributes);
  if (replaced && m_log) {
    Core::CCharString message(name);
    message.AppendText(": this element has already been defined. The new definition overrides the previous one.");
    m_log->AddMessage(Core::IMessageLog::kWarning, message.GetString(), 0);
  }
}

void CDefineParser::StoreDefinition(const char* name, const Containers::IConstNamedAttributes& attributes) {
  const char* baseType = attributes.GetValue(kBaseType);
  if (!baseType) {
    LogError(name, ": invalid definition, the mandatory 'base_type' attribute is not defined");
    return;
  }
  if (Core::CCharString(baseType).IsEqualToText(name)) {
    LogError(name, ": base_type cannot be the same as the defined element name.");
    return;
  }
  m_definitions.Insert(name, std::make_unique<Containers::CNamedAttributes>(attributes));
}

// Resolves one level only. With a definition of base_type "Button" and width "10", an element that
// has just width "" keeps its empty width, gains base_type and gets "Button" back. That answer
// comes from the definition even if the element has a base_type of its own.
const char* CDefineParser::ApplyDefinition(const char* name, Containers::INamedAttributes& attributes) const {
  const Containers::CNamedAttributes* definition = m_definitions.Find(name);
  if (!definition) return nullptr;
  // An attribute the element has, even empty, is its own.
  ForEachAttribute(*definition, [&](const char* attribute, const char* text) {
    if (!attributes.GetValue(attribute)) attributes.SetValue(attribute, text);
  });
  return definition->GetValue(kBaseType);
}

const char* CDefineParser::GetBaseType(const char* name) const {
  const Containers::CNamedAttributes* definition = m_definitions.Find(name);
  return definition ? definition->GetValue(kBaseType) : nullptr;
}

bool CDefineParser::Serialize(Serialization::IWriteDataStream& stream) const {
  if (!stream.WriteInt("itemsCount", static_cast<int32_t>(m_definitions.GetCount()))) return false;
  int index = 0;
  // The index follows the map's own order, so two definitions become item0 and item1, matching the
  // count written before them.
  return m_definitions.ForEach([&](const char* name, const Containers::CNamedAttributes& attributes) {
    return stream.WriteObject(DefinitionItemKey(index++).c_str(), CDefinitionItemWriter(name, attributes));
  });
}

bool CDefineParser::DeSerialize(const Serialization::IReadDataStream& stream) {
  int32_t count = 0;
  // A missing or negative count fails before anything is stored; a count of 0 succeeds and changes
  // nothing.
  if (!stream.ReadInt("itemsCount", count) || count < 0) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto attributes = std::make_unique<Containers::CNamedAttributes>();
    Serialization::CSerializableNamedAttributes value(*attributes);
    Serialization::TSerializableNamedPointer<Serialization::CSerializableNamedAttributes> item("", &value);
    // Items read before a failure stay: if item1 of three cannot be read, item0 is already in the
    // map and the answer is false.
    if (!stream.ReadObject(DefinitionItemKey(i).c_str(), item)) return false;
    // The item wrote through value into the object that attributes owns, so moving the pointer
    // hands the filled set to the map.
    m_definitions.Insert(item.GetName(), std::move(attributes));
  }
  return true;
}

}  // namespace Vexlo::AppEngine
