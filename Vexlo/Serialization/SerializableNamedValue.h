#pragma once
// Name and value pairs that persist as the two values "name" and "value".

#include <cstdint>
#include <type_traits>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Serialization {

namespace NamedValueText {

// Takes over a text handed out by ReadString; true when it was read.
inline bool Read(const IReadDataStream& stream, const char* name, Core::CCharString& target) {
  char* text = nullptr;
  if (!stream.ReadString(name, text)) {
    delete[] text;
    return false;
  }
  target.Adopt(text);
  return true;
}

}  // namespace NamedValueText

// A name paired with a number, written as "name" and "value". Reading
// replaces the name only when it was read, and succeeds only when both were.
template <class T>
class TSerializableNamedValue : public virtual ISerializable {
  static_assert(std::is_same_v<T, double> || std::is_same_v<T, int32_t>, "a double or an int32_t");

 public:
  TSerializableNamedValue() = default;
  TSerializableNamedValue(const char* name, T value) : m_name(name), m_value(value) {}

  const char* GetName() const { return m_name.GetString(); }
  T GetValue() const { return m_value; }

  bool Serialize(IWriteDataStream& stream) const override {
    const bool nameWritten = stream.WriteString("name", m_name.GetString());
    bool valueWritten = false;
    if constexpr (std::is_same_v<T, double>)
      valueWritten = stream.WriteDouble("value", m_value);
    else
      valueWritten = stream.WriteInt("value", m_value);
    return nameWritten && valueWritten;
  }

  bool DeSerialize(const IReadDataStream& stream) override {
    const bool nameRead = NamedValueText::Read(stream, "name", m_name);
    bool valueRead = false;
    if constexpr (std::is_same_v<T, double>)
      valueRead = stream.ReadDouble("value", m_value);
    else
      valueRead = stream.ReadInt("value", m_value);
    return nameRead && valueRead;
  }

 private:
  Core::CCharString m_name;
  T m_value = T();
};

// A pair of texts: the element of serialized named-attribute sets.
template <>
class TSerializableNamedValue<char*> : public virtual ISerializable {
 public:
  TSerializableNamedValue() = default;
  TSerializableNamedValue(const char* name, const char* value) : m_name(name), m_value(value) {}

  const char* GetName() const { return m_name.GetString(); }
  const char* GetValue() const { return m_value.GetString(); }

  bool Serialize(IWriteDataStream& stream) const override {
    const bool nameWritten = stream.WriteString("name", m_name.GetString());
    const bool valueWritten = stream.WriteString("value", m_value.GetString());
    return nameWritten && valueWritten;
  }

  bool DeSerialize(const IReadDataStream& stream) override {
    const bool nameRead = NamedValueText::Read(stream, "name", m_name);
    const bool valueRead = NamedValueText::Read(stream, "value", m_value);
    return (nameRead && valueRead) || stream.IsIncremental();
  }

 private:
  Core::CCharString m_name;
  Core::CCharString m_value;
};

// A name paired with a serializable object owned elsewhere; the object is
// written as the nested object "value".
template <class T>
class TSerializableNamedPointer : public virtual ISerializable {
 public:
  TSerializableNamedPointer(const char* name, T* object) : m_name(name), m_object(object) {}

  const char* GetName() const { return m_name.GetString(); }
  T* GetObject() const { return m_object; }

  bool Serialize(IWriteDataStream& stream) const override {
    const bool nameWritten = stream.WriteString("name", m_name.GetString());
    const bool objectWritten = m_object && stream.WriteObject("value", *m_object);
    return nameWritten && objectWritten;
  }

  bool DeSerialize(const IReadDataStream& stream) override {
    const bool nameRead = NamedValueText::Read(stream, "name", m_name);
    const bool objectRead = m_object && stream.ReadObject("value", *m_object);
    return (nameRead && objectRead) || stream.IsIncremental();
  }

 private:
  Core::CCharString m_name;
  T* m_object;
};

}  // namespace Vexlo::Serialization
