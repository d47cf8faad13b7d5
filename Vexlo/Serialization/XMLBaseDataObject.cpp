/*
 * Reads and writes the named values of one XML element in three layouts: attributes, child
 * elements or typed child elements. Plain reads look a value up through FindText, which hides the
 * layout, and then parse, copy or decode its text. Plain writes format their value and go through
 * WriteValueText, which clears the old value of that name before storing the new one. A nested
 * object gets its own stream over its child element, with the same layout and context. Writes
 * share a set of known names, learned at the first write, which spares most new names a search
 * through the element.
 */
#include "Vexlo/Serialization/XMLBaseDataObject.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstring>

#include "Vexlo/Serialization/Base64.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/Serialization/StoredNumberText.h"

namespace Vexlo::Serialization {
namespace {

// The size counts the terminator, so "abc" takes 4 bytes. The copy comes from new[] and must be
// released with delete[].
char* CopyText(const char* text) {
  const size_t size = std::strlen(text) + 1;
  char* copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

}  // namespace

// No names are learned here. That waits for the first write, so a stream used only for reading
// never pays for the walk through the element.
CXmlBaseDataObject::CXmlBaseDataObject(tinyxml2::XMLElement* element, int mode,
                                       const Containers::IConstNamedAttributes* context)
    : m_element(element), m_mode(mode), m_context(context) {}

// A missing value is therefore an error to readers that ask: TVectorDeSerializer fails as soon as
// one element cannot be read.
bool CXmlBaseDataObject::IsIncremental() const { return false; }

const Containers::IConstNamedAttributes* CXmlBaseDataObject::GetContext() const {
  return m_context;
}

// Where several children match, the first in document order wins.
tinyxml2::XMLElement* CXmlBaseDataObject::FindChild(const char* name) const {
  if (!m_element || !name) return nullptr;
  if (m_mode != kTypedElementMode) return m_element->FirstChildElement(name);
  // Any tag is accepted on reading: only the "name" attribute identifies.
  for (tinyxml2::XMLElement* child = m_element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    // Attribute with a second argument returns null unless the attribute exists and equals that
    // value.
    if (child->Attribute("name", name)) return child;
  }
  return nullptr;
}

// Presence is reported apart from the text because an empty element gives a null text and is still
// present. Callers that accept empty values must test present, not the pointer.
const char* CXmlBaseDataObject::FindText(const char* name, bool allowElement,
                                         bool& present) const {
  present = false;
  if (!m_element || !name) return nullptr;
  if (m_mode == kAttributeMode) {
    if (const tinyxml2::XMLAttribute* attribute = m_element->FindAttribute(name)) {
      present = true;
      return attribute->Value();
    }
    // In attribute mode a number must be an attribute, while strings, byte blocks and HasValue
    // also accept a child element. With a child "gain" holding the text 5 and no such attribute,
    // ReadInt fails but ReadString gives "5".
    if (!allowElement) return nullptr;
  }
  const tinyxml2::XMLElement* child = FindChild(name);
  present = child != nullptr;
  return child ? child->GetText() : nullptr;
}

// Drops the presence flag, since a number without text is as unreadable as a missing one.
const char* CXmlBaseDataObject::FindNumberText(const char* name) const {
  bool present = false;
  return FindText(name, false, present);
}

bool CXmlBaseDataObject::HasValue(const char* name) const {
  bool present = false;
  FindText(name, true, present);
  return present;
}

// Like the other number reads, tests the text first, so that Parse is not handed a null pointer.
bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const {
  const char* text = FindNumberText(name);
  return text && StoredNumberText::Parse(text, value);
}

bool CXmlBaseDataObject::ReadInt(const char* name, int32_t& value) const {
  const char* text = FindNumberText(name);
  return text && StoredNumberText::Parse(text, value);
}

bool CXmlBaseDataObject::ReadInt64(const char* name, int64_t& value) const {
  const char* text = FindNumberText(name);
  return text && StoredNumberText::Parse(text, value);
}

bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const {
  const char* text = FindNumberText(name);
  return text && StoredNumberText::Parse(text, value);
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const {
  const char* text = FindNumberText(name);
  return text && StoredNumberText::Parse(text, value);
}

// The caller owns the new[] copy. The pointer passed in is overwritten without being released, and
// is left alone when the value is absent.
bool CXmlBaseDataObject::ReadString(const char* name, char*& text) const {
  bool present = false;
  const char* stored = FindText(name, true, present);
  if (!present) return false;
  text = CopyText(stored ? stored : "");
  return true;
}

bool CXmlBaseDataObject::ReadData(const char* name, void*& data, size_t& size) const {
  bool present = false;
  const char* stored = FindText(name, true, present);
  if (!present) return false;
  // An element without text holds the empty block, as an empty text does.
  size_t decodedSize = 0;
  unsigned char* block = Core::Base64Decode(stored ? stored : "", decodedSize);
  // The outputs are set only after the decoding succeeded, so a failed read leaves the caller's
  // pointer and size as they were.
  if (!block) return false;
  data = block;
  size = decodedSize;
  return true;
}

bool CXmlBaseDataObject::ReadData(const char* name, void*& data, int& size) const {
  size_t wide = 0;
  if (!ReadData(name, data, wide)) return false;
  size = static_cast<int>(wide);
  return true;
}

bool CXmlBaseDataObject::ReadDataInto(const char* name, void* buffer, size_t& size) const {
  bool present = false;
  const char* stored = FindText(name, true, present);
  if (!present) return false;
  if (!stored) return true;
  const size_t length = std::strlen(stored);
  if (!Core::IsBase64Length(length)) return false;
  // The size is worked out before anything is decoded, so the buffer is not touched unless the
  // whole block fits.
  const size_t storedSize = Core::GetBase64DecodedSize(stored, length);
  // A null buffer asks for the size only. A caller can call once without a buffer, allocate what
  // size then says, and call again.
  if (!buffer) {
    size = storedSize;
    return true;
  }
  // The call fails but still reports the size needed, so the caller can retry with a larger
  // buffer.
  if (size < storedSize) {
    size = storedSize;
    return false;
  }
  size = Core::Base64DecodeInto(buffer, size, stored);
  return true;
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const {
  tinyxml2::XMLElement* child = FindChild(name);
  if (!child) return false;
  // This stream lives only for the call, so the object must not keep a reference to it.
  const CXmlBaseDataObject subStream(child, m_mode, m_context);
  return object.DeSerialize(subStream);
}

// Learned once, the names let a write of a new name go without a search
// through the element, which made writing an element of many values cost as
// their square.
void CXmlBaseDataObject::LearnNames() {
  // Works on m_element without a null test: WriteValueText and WriteObject make that test before
  // they come here.
  m_names.Clear();
  m_namesKnown = true;
  if (m_mode == kAttributeMode) {
    for (const tinyxml2::XMLAttribute* attribute = m_element->FirstAttribute(); attribute;
         attribute = attribute->Next())
      m_names.Insert(CNameHashSet::HashOf(attribute->Name()));
  }
  for (const tinyxml2::XMLElement* child = m_element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    // A typed child is known by its "name" attribute, as its tag only tells the type. One without
    // that attribute is skipped, because FindChild could not find it either.
    const char* name = m_mode == kTypedElementMode ? child->Attribute("name") : child->Name();
    if (name) m_names.Insert(CNameHashSet::HashOf(name));
  }
}

// A name stays among the known ones after its removal: the element may hold
// it twice, and a name wrongly taken for held costs only the search.
void CXmlBaseDataObject::RemoveBeforeWrite(const char* name) {
  if (!m_namesKnown) LearnNames();
  // The first write of "gain" to an empty element finds no such hash and only adds it. The second
  // finds it and removes the old value first.
  const uint64_t hash = CNameHashSet::HashOf(name);
  if (m_names.MayContain(hash))
    RemoveValue(name);
  else
    m_names.Insert(hash);
}

// The typed tag matters in mode 2 only. An integer "gain" of 1 becomes an attribute gain in mode
// 0, a child gain with the text 1 in mode 1, and a child INTEGER whose attribute "name" is gain in
// mode 2.
bool CXmlBaseDataObject::WriteValueText(const char* name, const char* typedTag,
                                        const char* text) {
  if (!m_element || !name) return false;
  // Must come before the insertion. New children are appended, and FindChild returns the first
  // match, so an old child left in place would hide the new value.
  RemoveBeforeWrite(name);
  // A null text is stored as an empty one, so the value reads back as present.
  if (!text) text = "";
  if (m_mode == kAttributeMode) {
    m_element->SetAttribute(name, text);
    return true;
  }
  tinyxml2::XMLElement* child =
      m_element->InsertNewChildElement(m_mode == kElementMode ? name : typedTag);
  if (m_mode == kTypedElementMode) child->SetAttribute("name", name);
  child->InsertNewText(text);
  return true;
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value) {
  return WriteValueText(name, "BOOL", value ? "1" : "0");
}

bool CXmlBaseDataObject::WriteInt(const char* name, const int32_t& value) {
  StoredNumberText::TText text;
  StoredNumberText::Format(text, value);
  return WriteValueText(name, "INTEGER", text);
}

bool CXmlBaseDataObject::WriteInt64(const char* name, const int64_t& value) {
  StoredNumberText::TText text;
  StoredNumberText::Format(text, value);
  return WriteValueText(name, "INTEGER64", text);
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value) {
  StoredNumberText::TText text;
  StoredNumberText::Format(text, value);
  return WriteValueText(name, "FLOAT", text);
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value) {
  StoredNumberText::TText text;
  StoredNumberText::Format(text, value);
  return WriteValueText(name, "DOUBLE", text);
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* text) {
  return WriteValueText(name, "STRING", text);
}

bool CXmlBaseDataObject::WriteData(const char* name, const void* data, size_t size) {
  if (!m_element || !name) return false;
  char* text = EncodeBase64(data, size);
  const bool written = WriteValueText(name, "DATA", text);
  // The library keeps its own copy of the text, so the buffer can go at once, whether or not the
  // write succeeded.
  delete[] text;
  return written;
}

// A nested object is a child element in every mode. If its Serialize fails, the child stays in the
// element with whatever was written so far.
bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object) {
  if (!m_element || !name) return false;
  RemoveBeforeWrite(name);
  tinyxml2::XMLElement* child =
      m_element->InsertNewChildElement(m_mode == kTypedElementMode ? "OBJECT" : name);
  if (m_mode == kTypedElementMode) child->SetAttribute("name", name);
  CXmlBaseDataObject subStream(child, m_mode, m_context);
  return object.Serialize(subStream);
}

// Succeeds even when nothing of that name exists; only a missing element is a failure.
bool CXmlBaseDataObject::RemoveValue(const char* name) {
  if (!m_element) return false;
  if (!name) return true;
  // Mode 0 goes on to the children as well, because a nested object of that name is stored as an
  // element.
  if (m_mode == kAttributeMode) m_element->DeleteAttribute(name);
  if (tinyxml2::XMLElement* child = FindChild(name)) m_element->DeleteChild(child);
  return true;
}

void CXmlBaseDataObject::Clear() {
  if (!m_element) return;
  m_element->DeleteChildren();
  m_names.Clear();
  // The set is exact for an emptied element, so the next write need not walk through it.
  m_namesKnown = true;
  if (m_mode != kAttributeMode) return;
  // Starts again from the first attribute each time, since the one just looked at has been
  // deleted.
  while (const tinyxml2::XMLAttribute* attribute = m_element->FirstAttribute())
    m_element->DeleteAttribute(attribute->Name());
}

}  // namespace Vexlo::Serialization
