/*
 * Stores a data stream in an ini document: each object is a section named by its slash-separated
 * path, and plain values are keys in that section. Nested objects are written and read through
 * short-lived sub-streams that point at the same document with a longer path, so nothing has to be
 * merged afterwards. Plain reads go through FindText and plain writes through SetKey, with texts
 * kept as XML entities and blocks as Base64. The file-level class at the end holds the document
 * itself and moves it to and from disk.
 */
#include "Vexlo/Serialization/IniDataObject.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Vexlo/Serialization/Base64.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/Serialization/StoredNumberText.h"
#include "Vexlo/Serialization/XMLEntities.h"

namespace Vexlo::Serialization {
namespace {

constexpr char kSpaceReference[] = "&#x20;";

// Section names compare as the document compares them: ASCII letters
// without regard to case.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Stopping at the end of text keeps the loop inside a section name shorter than the prefix. After
// a match, text[prefixLength] is therefore still readable, which IsInSectionTree relies on.
bool StartsWithNoCase(const char* text, const char* prefix, size_t prefixLength) {
  for (size_t i = 0; i < prefixLength; ++i) {
    if (text[i] == '\0' || LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
  }
  return true;
}

// The document trims white space around values when it loads them, so
// spaces at either end are kept as character references.
Core::CCharString ProtectOuterSpaces(const char* encoded) {
  const size_t length = std::strlen(encoded);
  size_t leading = 0;
  while (leading < length && encoded[leading] == ' ') ++leading;
  // Bounded by what the first loop left, so a text of spaces only is not counted twice: for two
  // spaces leading is 2, trailing 0 and the middle part is empty. "  a " is stored as
  // "&#x20;&#x20;a&#x20;".
  size_t trailing = 0;
  while (trailing < length - leading && encoded[length - 1 - trailing] == ' ') ++trailing;
  Core::CCharString stored;
  for (size_t i = 0; i < leading; ++i) stored.AppendText(kSpaceReference);
  stored.AppendChars(encoded + leading, static_cast<int>(length - leading - trailing));
  for (size_t i = 0; i < trailing; ++i) stored.AppendText(kSpaceReference);
  return stored;
}

// The section of the path itself or one nested in it; with an empty path
// every section lies below it. A longer sibling ("audioX" beside "audio")
// is neither.
bool IsInSectionTree(const char* section, const char* path, size_t pathLength) {
  // For path "audio" the character at index 5 decides: the end of the name or a slash belongs to
  // the tree, the X of "audioX" does not.
  if (pathLength == 0) return true;
  if (!StartsWithNoCase(section, path, pathLength)) return false;
  return section[pathLength] == '\0' || section[pathLength] == '/';
}

}  // namespace

// Parent "song" and name "mix" give "song/mix"; an empty parent gives just "mix". ChildPath must
// join in the same way, since it looks for the sections that sub-streams create here.
CIniBaseDataObject::CIniBaseDataObject(const char* parentPath, const char* name,
                                       CIniDocument* document)
    : m_name(name), m_parentPath(parentPath), m_path(parentPath), m_document(document) {
  if (m_path.GetLength() > 0) m_path.AppendText("/");
  m_path.AppendString(m_name);
}

// The stream stands for a complete state, so a reader is not told to keep the values it fails to
// find.
bool CIniBaseDataObject::IsIncremental() const { return false; }

const Containers::IConstNamedAttributes* CIniBaseDataObject::GetContext() const {
  return nullptr;
}

Core::CCharString CIniBaseDataObject::ChildPath(const char* name) const {
  Core::CCharString path(m_path);
  if (path.GetLength() > 0) path.AppendText("/");
  path.AppendText(name);
  return path;
}

// Null means there is no such key, while an empty value is still found. The text belongs to the
// document and must not be deleted by the caller.
const char* CIniBaseDataObject::FindText(const char* name) const {
  if (!m_document || !name) return nullptr;
  return m_document->GetValue(m_path.GetString(), name, nullptr);
}

// A name may stand for a key in this section or for an object with sections below it; either one
// counts.
bool CIniBaseDataObject::HasValue(const char* name) const {
  if (!m_document || !name) return false;
  return FindText(name) || HasSectionTree(ChildPath(name).GetString());
}

// The null check keeps Parse from running on a missing key, and value then stays as it was. The
// other number reads do the same.
bool CIniBaseDataObject::ReadBool(const char* name, bool& value) const {
  const char* text = FindText(name);
  return text && StoredNumberText::Parse(text, value);
}

bool CIniBaseDataObject::ReadInt(const char* name, int32_t& value) const {
  const char* text = FindText(name);
  return text && StoredNumberText::Parse(text, value);
}

bool CIniBaseDataObject::ReadInt64(const char* name, int64_t& value) const {
  const char* text = FindText(name);
  return text && StoredNumberText::Parse(text, value);
}

bool CIniBaseDataObject::ReadFloat(const char* name, float& value) const {
  const char* text = FindText(name);
  return text && StoredNumberText::Parse(text, value);
}

bool CIniBaseDataObject::ReadDouble(const char* name, double& value) const {
  const char* text = FindText(name);
  return text && StoredNumberText::Parse(text, value);
}

// The text is set to null first, so a caller may delete[] it after a failure too. On success the
// caller owns the decoded copy.
bool CIniBaseDataObject::ReadString(const char* name, char*& text) const {
  text = nullptr;
  const char* stored = FindText(name);
  if (!stored) return false;
  text = Core::DecodeXMLEntities(stored);
  return true;
}

// The decoded text is only an intermediate step and is freed on both outcomes; data and size are
// set only once a block exists.
bool CIniBaseDataObject::ReadData(const char* name, void*& data, size_t& size) const {
  char* text = nullptr;
  if (!ReadString(name, text)) return false;
  size_t decodedSize = 0;
  unsigned char* block = Core::Base64Decode(text, decodedSize);
  delete[] text;
  if (!block) return false;
  data = block;
  size = decodedSize;
  return true;
}

bool CIniBaseDataObject::ReadData(const char* name, void*& data, int& size) const {
  // The size_t local selects the other overload; passing the int on would call this one again.
  size_t wide = 0;
  if (!ReadData(name, data, wide)) return false;
  size = static_cast<int>(wide);
  return true;
}

// Supports asking for the size first. For the stored text "QUJD", which is 3 bytes, a null buffer
// gives size 3 and true, a buffer of 2 gives size 3 and false, and a buffer of 3 is filled. Text
// whose length cannot be Base64 fails with size unchanged.
bool CIniBaseDataObject::ReadDataInto(const char* name, void* buffer, size_t& size) const {
  char* text = nullptr;
  if (!ReadString(name, text) || !text) return false;
  const size_t length = std::strlen(text);
  bool read = Core::IsBase64Length(length);
  if (read) {
    const size_t storedSize = Core::GetBase64DecodedSize(text, length);
    if (!buffer) {
      size = storedSize;
    } else if (size < storedSize) {
      size = storedSize;
      read = false;
    } else {
      size = Core::Base64DecodeInto(buffer, size, text);
    }
  }
  delete[] text;
  return read;
}

bool CIniBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const {
  if (!m_document || !name) return false;
  // An object that holds only nested objects has no section of its own.
  if (!HasSectionTree(ChildPath(name).GetString())) return false;
  // Lives only for this call, so the object must not keep a pointer to the stream. An object that
  // wrote nothing has no section and has already been reported as missing above.
  const CIniBaseDataObject subStream(m_path.GetString(), name, m_document);
  return object.DeSerialize(subStream);
}

// Expects text already in its stored form, since nothing is encoded here. Removing the name first
// also drops an object's sections when no key has that name, so a plain value can take an object's
// place.
bool CIniBaseDataObject::SetKey(const char* name, const char* storedText) {
  if (!m_document || !name) return false;
  RemoveValue(name);
  return m_document->SetValue(m_path.GetString(), name, storedText) >= 0;
}

bool CIniBaseDataObject::WriteBool(const char* name, const bool& value) {
  return WriteString(name, value ? "1" : "0");
}

bool CIniBaseDataObject::WriteInt(const char* name, const int32_t& value) {
  StoredNumberText::TText text;
  StoredNumberText::Format(text, value);
  return WriteString(name, text);
}

bool CIniBaseDataObject::WriteInt64(const char* name, const int64_t& value) {
  StoredNumberText::TText text;
  StoredNumberText::Format(text, value);
  return WriteString(name, text);
}

bool CIniBaseDataObject::WriteFloat(const char* name, const float& value) {
  StoredNumberText::TText text;
  StoredNumberText::Format(text, value);
  return WriteString(name, text);
}

bool CIniBaseDataObject::WriteDouble(const char* name, const double& value) {
  StoredNumberText::TText text;
  StoredNumberText::Format(text, value);
  return WriteString(name, text);
}

bool CIniBaseDataObject::WriteString(const char* name, const char* text) {
  char* encoded = Core::EncodeXMLEntities(text);
  // Must follow the entity encoding: the other way round, the ampersand of each space reference
  // would itself be encoded and the reference would read back as literal text.
  const Core::CCharString stored = ProtectOuterSpaces(encoded);
  delete[] encoded;
  return SetKey(name, stored.GetString());
}

bool CIniBaseDataObject::WriteData(const char* name, const void* data, size_t size) {
  char* text = EncodeBase64(data, size);
  // Base64 contains no ampersands or spaces, so it skips the encoding of WriteString and still
  // comes back intact through ReadString.
  const bool written = SetKey(name, text);
  delete[] text;
  return written;
}

bool CIniBaseDataObject::WriteObject(const char* name, const ISerialize& object) {
  if (!m_document || !name) return false;
  // The object replaces whatever was stored under its name: a plain value
  // and an earlier object with everything nested in it.
  RemoveValue(name);
  // Needed besides RemoveValue, which stops after deleting a key and touches the sections only if
  // there was none.
  RemoveSectionTree(ChildPath(name).GetString());
  CIniBaseDataObject subStream(m_path.GetString(), name, m_document);
  return object.Serialize(subStream);
}

// Missing and null names count as removed; only a missing document gives false.
bool CIniBaseDataObject::RemoveValue(const char* name) {
  if (!m_document) return false;
  if (!name) return true;
  if (FindText(name)) m_document->Delete(m_path.GetString(), name);
  else RemoveSectionTree(ChildPath(name).GetString());
  return true;
}

// Removes this object's section and those nested in it. Other sections of the document stay,
// unless the path is empty, which matches them all.
void CIniBaseDataObject::Clear() { RemoveSectionTree(m_path.GetString()); }

bool CIniBaseDataObject::HasSectionTree(const char* path) const {
  if (!m_document) return false;
  // The exact name is tried before listing all sections; the scan is for objects such as
  // "song/mix" that exist only through "song/mix/eq".
  if (m_document->GetSection(path)) return true;
  CIniDocument::TNamesDepend sections;
  m_document->GetAllSections(sections);
  const size_t pathLength = std::strlen(path);
  for (const CIniDocument::Entry& section : sections) {
    if (IsInSectionTree(section.pItem, path, pathLength)) return true;
  }
  return false;
}

void CIniBaseDataObject::RemoveSectionTree(const char* path) {
  if (!m_document) return;
  // The names belong to the document and go with their sections: take
  // copies before deleting anything.
  CIniDocument::TNamesDepend sections;
  m_document->GetAllSections(sections);
  const size_t pathLength = std::strlen(path);
  std::vector<Core::CCharString> doomed;
  for (const CIniDocument::Entry& section : sections) {
    if (IsInSectionTree(section.pItem, path, pathLength)) doomed.emplace_back(section.pItem);
  }
  // A null key deletes the whole section rather than one value in it.
  for (const Core::CCharString& section : doomed) m_document->Delete(section.GetString(), nullptr);
}

// The stream base keeps the address of the document in the holder base, so both end together. The
// empty parent path makes rootName the path of the root section.
CIniDataObject::CIniDataObject(const char* rootName)
    : Core::THolder<CIniDocument>(), CIniBaseDataObject("", rootName, &m_held) {}

bool CIniDataObject::LoadFile(const char* path) {
  // Runs before the path is even checked, so a failed load does not leave the old values of this
  // root in place.
  Clear();
  if (!path) return false;
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  const SI_Error loaded = m_held.LoadFile(file);
  std::fclose(file);
  return loaded >= 0;
}

bool CIniDataObject::SaveFile(const char* path) const {
  if (!path) return false;
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  CIniDocument::FileWriter writer(file);
  const SI_Error saved = m_held.Save(writer);
  // The writer does not report failed writes: a full disk shows here.
  const bool written = saved >= 0 && !std::ferror(file);
  // The error flag has to be read while the file is open, and fclose can fail too when it flushes
  // the last bytes. It stands first in the condition so that the file is closed even after a
  // failed write.
  return (std::fclose(file) == 0) && written;
}

}  // namespace Vexlo::Serialization
