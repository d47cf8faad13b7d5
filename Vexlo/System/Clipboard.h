#pragma once
// The system clipboard: typed blocks of bytes under named types, with a
// change count that tells readers whether the content was replaced.
//
// The process-wide clipboard is the system clipboard while the GUI has its
// display open, on the thread that uses the display (ClipboardBackEnd.h):
// other programs see what it holds and it reads what they copied. Elsewhere,
// and for every other instance, the content stays inside the process.

#include <memory>

#include "Vexlo/Containers/IConstValueIterator.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/ConstBuffer.h"
#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::System {

class IClipboard {
 public:
  // Takes the clipboard and empties it; callers open it before copying.
  virtual bool Open() = 0;
  // Adds the type when it is not on the clipboard yet, then stores a copy of
  // the bytes for it (replacing earlier bytes of that type).
  virtual bool SetData(const void* bytes, int size, const char* type) = 0;
  // False for a null type.
  virtual bool HasFormat(const char* type) const = 0;
  // Changes each time the clipboard is taken; -1 when there is no clipboard.
  virtual int GetChangeCount() const = 0;
  // A new buffer owned by the caller, or null when the type is null or absent.
  virtual Core::IConstBuffer* GetData(const char* type) const = 0;
  // A new iterator owned by the caller over the type names, in the order they
  // were added, as they were when it was made; null when there is no clipboard.
  virtual Containers::IConstValueIterator<const char*>* GetFormats() const = 0;
  virtual ~IClipboard() = default;
};

// Private clipboard types are named kClipboardTypePrefix + data kind +
// kClipboardTypeSeparator + data type.
inline constexpr const char kClipboardTypePrefix[] = "_TolvaneAudio_-[";
inline constexpr int kClipboardTypePrefixLength = sizeof(kClipboardTypePrefix) - 1;
inline constexpr const char kClipboardTypeSeparator[] = "]-";

// Plain UTF-8 text without a terminating zero, the type other programs
// exchange text in. Text of another program under it that is not valid
// UTF-8 is refused.
inline constexpr const char kClipboardTypeUTF8Text[] = "UTF8_STRING";

// The private type name for data of that type and kind; null counts as
// empty for both. A new[] text the caller deletes.
char* MakeClipboardTypeName(const char* type, const char* dataKind);

class CClipboard : public IClipboard {
 public:
  // The process-wide clipboard, made on first use.
  static CClipboard& GetInstance();

  // An empty clipboard of its own (the process-wide one is GetInstance).
  CClipboard();
  ~CClipboard() override;
  CClipboard(const CClipboard&) = delete;
  CClipboard& operator=(const CClipboard&) = delete;

  bool Open() override;
  bool SetData(const void* bytes, int size, const char* type) override;
  bool HasFormat(const char* type) const override;
  int GetChangeCount() const override;
  Core::IConstBuffer* GetData(const char* type) const override;
  Containers::IConstValueIterator<const char*>* GetFormats() const override;

 private:
  // The bytes are shared with the buffers handed out, so a buffer stays valid
  // when the clipboard is emptied or its type rewritten meanwhile.
  struct CEntry {
    Core::CCharString type;
    std::shared_ptr<const unsigned char[]> bytes;
    int size = 0;
  };

  int FindEntry(const char* type) const;

  mutable CCriticalSection lock_;
  Core::TDynamicVector<CEntry> entries_;
  int changeCount_ = 0;
};

}  // namespace Vexlo::System
