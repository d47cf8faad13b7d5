#pragma once
// A vector written as a count and numbered items. For the item name N:
//
//   N + "Count"   the element count (32-bit int)
//   N + i         element i, i in plain decimal (item0, item1, ..., item10)
//
// Elements are doubles (plain values), serializable objects (nested objects)
// or pointers to polymorphic objects (written through CTypeSerializer, so a
// null pointer is stored as "isNull" only).

#include <type_traits>

#include "Vexlo/Core/NumberText.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/Serialization/StoredListLimit.h"
#include "Vexlo/Serialization/TypeSerializer.h"

namespace Vexlo::Serialization {

// The value name of one part of a list: the item name plus a suffix, which
// is "Count" or an element index.
class CListValueName {
 public:
  CListValueName(const char* itemName, const char* suffix) {
    Core::NumberText::Format(m_text, sizeof m_text, "%s%s", itemName ? itemName : "", suffix);
  }
  CListValueName(const char* itemName, int index) {
    Core::NumberText::Format(m_text, sizeof m_text, "%s%d", itemName ? itemName : "", index);
  }
  const char* Get() const { return m_text; }

 private:
  char m_text[128];
};

namespace ListElements {

inline bool Write(IWriteDataStream& stream, const char* name, const double& value) {
  return stream.WriteDouble(name, value);
}

template <class T>
  requires std::is_base_of_v<ISerialize, T>
bool Write(IWriteDataStream& stream, const char* name, const T& object) {
  return stream.WriteObject(name, object);
}

template <class T>
  requires std::is_base_of_v<ITypeSerializable, T>
bool Write(IWriteDataStream& stream, const char* name, const T* object) {
  return stream.WriteObject(name, CTypeSerializer(object));
}

inline bool Read(const IReadDataStream& stream, const char* name, double& value) {
  return stream.ReadDouble(name, value);
}

template <class T>
  requires std::is_base_of_v<IDeSerialize, T>
bool Read(const IReadDataStream& stream, const char* name, T& object) {
  return stream.ReadObject(name, object);
}

}  // namespace ListElements

template <class V>
class TVectorSerializer : public ISerialize {
 public:
  // Neither the vector nor the name is copied: both must outlive the writer.
  TVectorSerializer(const V& vector, const char* itemName) : m_vector(&vector), m_itemName(itemName) {}

  bool Serialize(IWriteDataStream& stream) const override {
    const int count = m_vector->GetSize();
    bool written = stream.WriteInt(CListValueName(m_itemName, "Count").Get(), count);
    for (int i = 0; i < count; ++i)
      written = ListElements::Write(stream, CListValueName(m_itemName, i).Get(), (*m_vector)[i]) && written;
    return written;
  }

 private:
  const V* m_vector;
  const char* m_itemName;
};

// Reads the vector's present elements; the count stays as it is.
template <class V>
class TVectorDeSerializer : public IDeSerialize {
 public:
  TVectorDeSerializer(V& vector, const char* itemName) : m_vector(&vector), m_itemName(itemName) {}

  // An element that cannot be read keeps its value; the read then fails on
  // a full stream only.
  bool DeSerialize(const IReadDataStream& stream) override {
    bool allRead = true;
    for (int i = 0; i < m_vector->GetSize(); ++i)
      allRead = ListElements::Read(stream, CListValueName(m_itemName, i).Get(), (*m_vector)[i]) && allRead;
    return allRead || stream.IsIncremental();
  }

 protected:
  V& Vector() const { return *m_vector; }
  const char* ItemName() const { return m_itemName; }

 private:
  V* m_vector;
  const char* m_itemName;
};

// Takes the stored count first, then reads the elements. A count above the
// list's limit is refused before anything is sized: the vector stays as it
// is and the read fails.
template <class V>
class TDynamicVectorDeSerializer : public TVectorDeSerializer<V> {
 public:
  TDynamicVectorDeSerializer(V& vector, const char* itemName, int32_t maxCount = kMaxStoredListCount)
      : TVectorDeSerializer<V>(vector, itemName), m_maxCount(maxCount) {}

  bool DeSerialize(const IReadDataStream& stream) override {
    int32_t count = 0;
    if (stream.ReadInt(CListValueName(this->ItemName(), "Count").Get(), count)) {
      if (count > m_maxCount) return false;
      V& vector = this->Vector();
      vector.SetSize(count, count < vector.GetSize());
      return TVectorDeSerializer<V>::DeSerialize(stream);
    }
    // Without a count an incremental stream still updates the elements it
    // carries, but the list as a whole counts as not read.
    if (stream.IsIncremental()) TVectorDeSerializer<V>::DeSerialize(stream);
    return false;
  }

 private:
  int32_t m_maxCount;
};

}  // namespace Vexlo::Serialization
