#pragma once
// A data stream over one element of an XML document (the document is owned
// elsewhere). Numbers are stored as text in the "C" locale: doubles with 20
// significant digits, floats with 11, so documents read the same everywhere.
//
// Layouts (modes):
//   0 values as attributes, nested objects as child elements named after the
//     value (the only layout the system writes);
//   1 every value as a child element named after the value, its text child
//     holding the value;
//   2 every value as a typed child element ("BOOL", "INTEGER", "INTEGER64",
//     "FLOAT", "DOUBLE", "STRING", "DATA", "OBJECT") whose attribute "name"
//     holds the value name.
// Value names are used as XML names without checking.

#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/NameHashSet.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Vexlo::Serialization {

class CXmlBaseDataObject : public virtual IReadWriteDataStream {
 public:
  static constexpr int kAttributeMode = 0;
  static constexpr int kElementMode = 1;
  static constexpr int kTypedElementMode = 2;

  // A null element makes every operation fail.
  CXmlBaseDataObject(tinyxml2::XMLElement* element, int mode,
                     const Containers::IConstNamedAttributes* context);
  CXmlBaseDataObject(const CXmlBaseDataObject&) = delete;
  CXmlBaseDataObject& operator=(const CXmlBaseDataObject&) = delete;

  bool IsIncremental() const override;
  // A value whose text does not parse (or a byte block whose text has a bad
  // length) fails and leaves the variable as it was.
  bool ReadBool(const char* name, bool& value) const override;
  bool ReadInt(const char* name, int32_t& value) const override;
  bool ReadInt64(const char* name, int64_t& value) const override;
  bool ReadFloat(const char* name, float& value) const override;
  bool ReadDouble(const char* name, double& value) const override;
  bool ReadString(const char* name, char*& text) const override;
  bool ReadData(const char* name, void*& data, int& size) const override;
  bool ReadData(const char* name, void*& data, size_t& size) const override;
  bool ReadObject(const char* name, IDeSerialize& object) const override;
  bool ReadDataInto(const char* name, void* buffer, size_t& size) const override;
  const Containers::IConstNamedAttributes* GetContext() const override;
  // The element is left alone.
  ~CXmlBaseDataObject() override = default;

  virtual bool HasValue(const char* name) const;

  // Every write first removes the value of that name, so a value rewritten
  // moves to the place of its last write. Between its writes the stream is
  // its element's only writer: it learns the names the element holds once,
  // and a name added behind its back would not be removed before a write of
  // the same name.
  bool WriteBool(const char* name, const bool& value) override;
  bool WriteInt(const char* name, const int32_t& value) override;
  bool WriteInt64(const char* name, const int64_t& value) override;
  bool WriteFloat(const char* name, const float& value) override;
  bool WriteDouble(const char* name, const double& value) override;
  bool WriteString(const char* name, const char* text) override;
  bool WriteData(const char* name, const void* data, size_t size) override;
  bool WriteObject(const char* name, const ISerialize& object) override;

  // Removes the attribute (mode 0) and the first matching child element.
  virtual bool RemoveValue(const char* name);
  // Removes every child node; in mode 0 every attribute as well.
  virtual void Clear();

 protected:
  // For owners that replace the document behind the stream.
  void SetElement(tinyxml2::XMLElement* element) {
    m_element = element;
    m_namesKnown = false;
  }
  tinyxml2::XMLElement* GetElement() const { return m_element; }

 private:
  tinyxml2::XMLElement* FindChild(const char* name) const;
  // The stored text of a plain value, null when absent; in mode 0 a nested
  // object's element counts as present only when allowElement is set.
  const char* FindText(const char* name, bool allowElement, bool& present) const;
  const char* FindNumberText(const char* name) const;
  bool WriteValueText(const char* name, const char* typedTag, const char* text);
  void LearnNames();
  void RemoveBeforeWrite(const char* name);

  tinyxml2::XMLElement* m_element;
  int m_mode;
  const Containers::IConstNamedAttributes* m_context;
  // Every name the element may hold, once m_namesKnown.
  CNameHashSet m_names;
  bool m_namesKnown = false;
};

}  // namespace Vexlo::Serialization
