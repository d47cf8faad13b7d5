#pragma once
// Copy and paste of serializable objects as XML text on the clipboard, under
// private types whose names carry the kind of the data and its type (see
// MakeClipboardTypeName). The content is the text of a document with the
// root "ClipboardData" holding the object as the object value "Data" and,
// for objects copied with their class, its identifier as the text "DataType".
//
// dataType and dataKind may be null: a null dataKind matches any kind, a
// null dataType any type; when building a name both count as empty.

#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::System {
class IClipboard;
}

namespace Vexlo::Serialization {

class IObjectClipboard {
 public:
  // Empties the clipboard; callers open it before copying.
  virtual bool Open() = 0;
  // As Copy, also recording the object's class so that PasteObject can
  // re-create it; without a dataType the name carries the class identifier.
  virtual bool CopyObject(const ITypeSerializable& object, const char* dataType,
                          const char* dataKind) = 0;
  virtual bool Copy(const ISerialize& object, const char* dataType, const char* dataKind) = 0;
  // A type matches dataType when it is dataType itself or a class registered
  // as that interface.
  virtual bool CanPaste(const char* dataType, const char* dataKind) const = 0;
  virtual bool CanPasteObject(const char* interfaceId, const char* dataKind) const = 0;
  // Reads the first matching content into the object; later matches are not
  // tried.
  virtual bool Paste(IDeSerialize& object, const char* dataType, const char* dataKind) = 0;
  // A new object of the copied class, as the factory made it for interfaceId
  // (cast it back to that interface), owned by the caller; null when nothing
  // fits. Its data is not read: the factory hands out an interface this code
  // cannot read through, so callers follow with Paste into the new object.
  virtual void* PasteObject(const char* interfaceId, const char* dataKind) = 0;
  virtual ~IObjectClipboard() = default;
};

class CObjectClipboard : public IObjectClipboard {
 public:
  // The clipboard is not owned; without one every operation fails.
  explicit CObjectClipboard(System::IClipboard* clipboard);

  bool Open() override;
  bool CopyObject(const ITypeSerializable& object, const char* dataType,
                  const char* dataKind) override;
  bool Copy(const ISerialize& object, const char* dataType, const char* dataKind) override;
  bool CanPaste(const char* dataType, const char* dataKind) const override;
  bool CanPasteObject(const char* interfaceId, const char* dataKind) const override;
  bool Paste(IDeSerialize& object, const char* dataType, const char* dataKind) override;
  void* PasteObject(const char* interfaceId, const char* dataKind) override;

 private:
  bool CopyAs(const ISerialize& object, const char* classId, const char* typeName);

  System::IClipboard* clipboard_;
};

}  // namespace Vexlo::Serialization
