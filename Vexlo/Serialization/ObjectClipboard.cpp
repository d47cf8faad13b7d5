/*
 * Puts objects on the clipboard as XML text under a private type name, and finds them again by
 * that name. Copying writes the class name, if there is one, and the object under one XML root,
 * then hands the printed text over. Pasting takes the first clipboard format whose kind and type
 * part fit and parses its content. From there Paste fills the caller's object from "Data", while
 * PasteObject creates an object of the class named in "DataType". The object factory's
 * registrations decide whether a class fits a requested interface.
 */
#include "Vexlo/Serialization/ObjectClipboard.h"

#include <cstring>
#include <memory>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Runtime/ObjectsFactory.h"
#include "Vexlo/Serialization/XMLDataObject.h"
#include "Vexlo/System/Clipboard.h"

namespace Vexlo::Serialization {

namespace {

constexpr char kRootName[] = "ClipboardData";
constexpr char kDataTypeName[] = "DataType";
constexpr char kDataName[] = "Data";

using FormatsIterator = Containers::IConstValueIterator<const char*>;

// The type part of a private type name whose kind fits dataKind (any kind
// when null), or null for any other name.
const char* TypePartIfKindFits(const char* name, const char* dataKind) {
  if (!name ||
      std::strncmp(name, System::kClipboardTypePrefix, System::kClipboardTypePrefixLength) != 0) {
    return nullptr;
  }
  // After the prefix come the kind, the separator and the type part. For the kind "skin" and the
  // type "CKnob" the result points at "CKnob" inside name itself, so it lives no longer than name.
  const char* kind = name + System::kClipboardTypePrefixLength;
  const char* separator = std::strstr(kind, System::kClipboardTypeSeparator);
  if (!separator) return nullptr;
  if (dataKind) {
    const size_t kindLength = static_cast<size_t>(separator - kind);
    // The length test is needed because strncmp looks at kindLength characters only: a stored kind
    // "skin" would otherwise pass for a dataKind "skinpart".
    if (std::strlen(dataKind) != kindLength || std::strncmp(kind, dataKind, kindLength) != 0) {
      return nullptr;
    }
  }
  return separator + std::strlen(System::kClipboardTypeSeparator);
}

bool IsRegisteredAs(const char* classId, const char* interfaceId) {
  return Runtime::IsObjectFactoryRegistered(classId, interfaceId);
}

bool TypePartMatches(const char* typePart, const char* dataType) {
  // A null dataType accepts every type part; otherwise the part must equal it or name a class
  // registered for it as an interface.
  return !dataType || std::strcmp(typePart, dataType) == 0 || IsRegisteredAs(typePart, dataType);
}

std::unique_ptr<FormatsIterator> Formats(const System::IClipboard* clipboard) {
  return std::unique_ptr<FormatsIterator>(clipboard ? clipboard->GetFormats() : nullptr);
}

// The first type name on the clipboard whose kind fits and whose type part
// the predicate accepts.
template <class Accept>
bool FindFirstName(const System::IClipboard* clipboard, const char* dataKind, Accept accept,
                   Core::CCharString& found) {
  // Formats are tried in the order the clipboard lists them, and found is set only when the result
  // is true.
  std::unique_ptr<FormatsIterator> formats = Formats(clipboard);
  if (!formats) return false;
  for (formats->First(); !formats->IsDone(); formats->Next()) {
    const char* typePart = TypePartIfKindFits(formats->GetValue(), dataKind);
    if (typePart && accept(typePart)) {
      found = formats->GetValue();
      return true;
    }
  }
  return false;
}

// The content is meant to end with its zero byte, but the bytes may come
// from anyone: the text is taken up to the first zero within the data only.
bool ParseContent(const System::IClipboard& clipboard, const char* typeName, CXmlDataObject& xml) {
  std::unique_ptr<Core::IConstBuffer> data(clipboard.GetData(typeName));
  if (!data || !data->GetData() || data->GetSize() <= 0) return false;
  const char* text = static_cast<const char*>(data->GetData());
  // The size caps the search for the zero: "<a/>" gives a length of 4 whether it comes as 4 bytes
  // without a zero or as 5 with one.
  return xml.Parse(text, strnlen(text, static_cast<size_t>(data->GetSize())));
}

bool ReadDataType(const CXmlDataObject& xml, Core::CCharString& classId) {
  char* text = nullptr;
  if (!xml.ReadString(kDataTypeName, text)) return false;
  classId.Adopt(text);
  return true;
}

}  // namespace

CObjectClipboard::CObjectClipboard(System::IClipboard* clipboard) : clipboard_(clipboard) {}

bool CObjectClipboard::Open() { return clipboard_ && clipboard_->Open(); }

bool CObjectClipboard::CopyObject(const ITypeSerializable& object, const char* dataType,
                                  const char* dataKind) {
  // The clipboard name prefers dataType, but "DataType" inside the content always gets the
  // object's own class, or an empty text when it has none. PasteObject can therefore find the
  // class even under an interface's name.
  const char* classId = object.GetTypeId();
  Core::CCharString typeName(System::MakeClipboardTypeName(dataType ? dataType : classId, dataKind),
                             true);
  return CopyAs(object, classId ? classId : "", typeName.GetString());
}

bool CObjectClipboard::Copy(const ISerialize& object, const char* dataType, const char* dataKind) {
  Core::CCharString typeName(System::MakeClipboardTypeName(dataType, dataKind), true);
  // The null class keeps "DataType" out of the content, so Paste can read it but PasteObject,
  // which needs a class name, cannot.
  return CopyAs(object, nullptr, typeName.GetString());
}

// A null classId leaves "DataType" out. Nothing reaches the clipboard unless
// the whole object was written: a half-written object would paste as a
// damaged one.
bool CObjectClipboard::CopyAs(const ISerialize& object, const char* classId,
                              const char* typeName) {
  if (!clipboard_) return false;
  CXmlDataObject xml(kRootName);
  bool written = true;
  if (classId) written = xml.WriteString(kDataTypeName, classId);
  written = written && xml.WriteObject(kDataName, object);
  char* text = nullptr;
  written = written && xml.Print(text);
  Core::CCharString content(text, true);
  if (!written) return false;
  // The terminating zero goes along: a text of 120 characters is stored as 121 bytes.
  return clipboard_->SetData(content.GetString(), content.GetLength() + 1, typeName);
}

bool CObjectClipboard::CanPaste(const char* dataType, const char* dataKind) const {
  Core::CCharString found;
  // Decided by the format names alone, without parsing any content, so a later Paste can still
  // fail.
  return FindFirstName(
      clipboard_, dataKind, [dataType](const char* type) { return TypePartMatches(type, dataType); },
      found);
}

bool CObjectClipboard::CanPasteObject(const char* interfaceId, const char* dataKind) const {
  if (!interfaceId || !clipboard_) return false;
  std::unique_ptr<FormatsIterator> formats = Formats(clipboard_);
  if (!formats) return false;
  for (formats->First(); !formats->IsDone(); formats->Next()) {
    const char* typePart = TypePartIfKindFits(formats->GetValue(), dataKind);
    if (!typePart) continue;
    // This comes first because a type part that is itself a fitting class needs no parsing.
    if (IsRegisteredAs(typePart, interfaceId)) return true;
    if (std::strcmp(typePart, interfaceId) == 0) {
      // Named after the interface: only the content says which class it holds.
      CXmlDataObject xml(kRootName);
      Core::CCharString classId;
      // The answer for this format is final and later ones are not tried, which matches
      // PasteObject: it too settles on the first name that fits.
      return ParseContent(*clipboard_, formats->GetValue(), xml) && ReadDataType(xml, classId) &&
             IsRegisteredAs(classId.GetString(), interfaceId);
    }
  }
  return false;
}

bool CObjectClipboard::Paste(IDeSerialize& object, const char* dataType, const char* dataKind) {
  Core::CCharString typeName;
  if (!FindFirstName(
          clipboard_, dataKind,
          [dataType](const char* type) { return TypePartMatches(type, dataType); }, typeName)) {
    return false;
  }
  CXmlDataObject xml(kRootName);
  // The object is touched only after the content has parsed, so a missing or malformed text leaves
  // it as it was.
  return ParseContent(*clipboard_, typeName.GetString(), xml) && xml.ReadObject(kDataName, object);
}

void* CObjectClipboard::PasteObject(const char* interfaceId, const char* dataKind) {
  if (!interfaceId) return nullptr;
  Core::CCharString typeName;
  if (!FindFirstName(
          clipboard_, dataKind,
          [interfaceId](const char* type) {
            return std::strcmp(type, interfaceId) == 0 || IsRegisteredAs(type, interfaceId);
          },
          typeName)) {
    return nullptr;
  }
  CXmlDataObject xml(kRootName);
  Core::CCharString classId;
  // The class is taken from the content even when the format name already carries one, so content
  // without "DataType" gives null.
  if (!ParseContent(*clipboard_, typeName.GetString(), xml) || !ReadDataType(xml, classId)) {
    return nullptr;
  }
  return Runtime::CreateObject(classId.GetString(), interfaceId);
}

}  // namespace Vexlo::Serialization
