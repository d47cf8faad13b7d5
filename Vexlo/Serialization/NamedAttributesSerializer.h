#pragma once
// A named-attribute set on a data stream: the nested object "namedValues"
// holding the pairs sorted by name, as a list of "item" + index objects with
// the values "name" and "value" and the count "itemCount".

#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Serialization {

class CNamedAttributesSerializer : public virtual ISerialize {
 public:
  // The set is not owned.
  explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes& set)
      : m_set(&set) {}
  bool Serialize(IWriteDataStream& stream) const override;

 private:
  const Containers::IConstNamedAttributes* m_set;
};

class CNamedAttributesDeSerializer : public virtual IDeSerialize {
 public:
  // The set is not owned.
  explicit CNamedAttributesDeSerializer(Containers::INamedAttributes& set) : m_set(&set) {}
  // Replaces the content of the set; an incremental stream updates the
  // current pairs. A failed read from a complete stream empties the set.
  bool DeSerialize(const IReadDataStream& stream) override;

 private:
  Containers::INamedAttributes* m_set;
};

class CSerializableNamedAttributes : public virtual ISerializable {
 public:
  explicit CSerializableNamedAttributes(Containers::INamedAttributes& set)
      : m_serializer(set), m_deSerializer(set) {}

  bool Serialize(IWriteDataStream& stream) const override {
    return m_serializer.Serialize(stream);
  }
  bool DeSerialize(const IReadDataStream& stream) override {
    return m_deSerializer.DeSerialize(stream);
  }

 private:
  CNamedAttributesSerializer m_serializer;
  CNamedAttributesDeSerializer m_deSerializer;
};

}  // namespace Vexlo::Serialization
