#include "Vexlo/System/Clipboard.h"

#include <atomic>
#include <cstring>
#include <utility>

#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/System/ClipboardBackEnd.h"

namespace Vexlo::System {

namespace {

class CClipboardDataBuffer : public Core::IConstBuffer {
 public:
  CClipboardDataBuffer(std::shared_ptr<const unsigned char[]> bytes, int size)
      : bytes_(std::move(bytes)), size_(size) {}

  const void* GetData() const override { return bytes_.get(); }
  int GetSize() const override { return size_; }

 private:
  std::shared_ptr<const unsigned char[]> bytes_;
  int size_;
};

// Walks a copy of the names, so a clipboard changed meanwhile by another
// thread cannot pull them away under the caller.
class CClipboardFormatsIter : public Containers::IConstValueIterator<const char*> {
 public:
  explicit CClipboardFormatsIter(int count) : names_(count) {}

  Core::CCharString& NameAt(int index) { return names_[index]; }

  bool IsDone() const override { return index_ < 0; }
  void Close() override { index_ = -1; }
  void First() override { index_ = names_.GetSize() > 0 ? 0 : -1; }
  void Next() override {
    if (index_ >= 0 && ++index_ >= names_.GetSize()) index_ = -1;
  }
  const char* GetValue() const override { return index_ >= 0 ? names_[index_].GetString() : ""; }

 private:
  Core::TDynamicVector<Core::CCharString> names_;
  int index_ = -1;
};

std::atomic<IClipboardBackEnd*> g_backEnd{nullptr};

CClipboardFormatsIter* MakeFormatsIter(const Core::TDynamicVector<Core::CCharString>& names) {
  auto* iterator = new CClipboardFormatsIter(names.GetSize());
  for (int i = 0; i < names.GetSize(); ++i) iterator->NameAt(i) = names[i];
  return iterator;
}

}  // namespace

void SetClipboardBackEnd(IClipboardBackEnd* backEnd) { g_backEnd.store(backEnd, std::memory_order_release); }

IClipboardBackEnd* GetClipboardBackEnd() { return g_backEnd.load(std::memory_order_acquire); }

char* MakeClipboardTypeName(const char* type, const char* dataKind) {
  Core::CCharString name(kClipboardTypePrefix);
  name.AppendText(dataKind);
  name.AppendText(kClipboardTypeSeparator);
  name.AppendText(type);
  return name.Duplicate();
}

CClipboard& CClipboard::GetInstance() {
  static CClipboard clipboard;
  return clipboard;
}

CClipboard::CClipboard() = default;
CClipboard::~CClipboard() = default;

namespace {

// The system clipboard stands behind the process-wide instance only, and
// only where its back end serves the calling thread. Never called under the
// lock: a read from another program may wait for it.
IClipboardBackEnd* SystemBackEndFor(const CClipboard* clipboard) {
  IClipboardBackEnd* backEnd = GetClipboardBackEnd();
  if (backEnd == nullptr || clipboard != &CClipboard::GetInstance()) return nullptr;
  return backEnd->IsAvailable() ? backEnd : nullptr;
}

// Reads go to another program only while it, not this process, holds the
// system clipboard.
IClipboardBackEnd* ForeignOwnerFor(const CClipboard* clipboard) {
  IClipboardBackEnd* backEnd = SystemBackEndFor(clipboard);
  return backEnd != nullptr && !backEnd->IsOwner() ? backEnd : nullptr;
}

}  // namespace

int CClipboard::FindEntry(const char* type) const {
  for (int i = 0; i < entries_.GetSize(); ++i) {
    if (entries_[i].type.IsEqualToText(type)) return i;
  }
  return -1;
}

bool CClipboard::Open() {
  {
    Core::CAutoLock lock(lock_);
    // Shrinking drops the old entries' bytes now rather than when the slots
    // are reused.
    entries_.SetSize(0, true);
    ++changeCount_;
  }
  IClipboardBackEnd* backEnd = SystemBackEndFor(this);
  return backEnd == nullptr || backEnd->Claim();
}

bool CClipboard::SetData(const void* bytes, int size, const char* type) {
  if (!type || size < 0 || (size > 0 && !bytes)) return false;
  std::shared_ptr<unsigned char[]> copy(new unsigned char[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(copy.get(), bytes, static_cast<size_t>(size));
  // What the system clipboard no longer takes is not kept here either: the
  // content here is always what this process offers.
  if (IClipboardBackEnd* backEnd = SystemBackEndFor(this))
    if (!backEnd->Offer(type, copy, size)) return false;

  Core::CAutoLock lock(lock_);
  int index = FindEntry(type);
  if (index < 0) {
    index = entries_.GetSize();
    entries_.SetSize(index + 1);
    entries_[index].type = type;
  }
  entries_[index].bytes = std::move(copy);
  entries_[index].size = size;
  return true;
}

bool CClipboard::HasFormat(const char* type) const {
  if (!type) return false;
  if (IClipboardBackEnd* foreign = ForeignOwnerFor(this)) {
    Core::TDynamicVector<Core::CCharString> names;
    foreign->GetForeignFormats(names);
    for (int i = 0; i < names.GetSize(); ++i)
      if (names[i].IsEqualToText(type)) return true;
    return false;
  }
  Core::CAutoLock lock(lock_);
  return FindEntry(type) >= 0;
}

int CClipboard::GetChangeCount() const {
  // Other programs' copies count too; both counts only grow.
  IClipboardBackEnd* backEnd = this == &GetInstance() ? GetClipboardBackEnd() : nullptr;
  const int foreign = backEnd != nullptr ? backEnd->GetForeignChangeCount() : 0;
  Core::CAutoLock lock(lock_);
  return changeCount_ + foreign;
}

Core::IConstBuffer* CClipboard::GetData(const char* type) const {
  if (!type) return nullptr;
  if (IClipboardBackEnd* foreign = ForeignOwnerFor(this)) return foreign->GetForeignData(type);
  Core::CAutoLock lock(lock_);
  const int index = FindEntry(type);
  if (index < 0) return nullptr;
  return new CClipboardDataBuffer(entries_[index].bytes, entries_[index].size);
}

Containers::IConstValueIterator<const char*>* CClipboard::GetFormats() const {
  if (IClipboardBackEnd* foreign = ForeignOwnerFor(this)) {
    Core::TDynamicVector<Core::CCharString> names;
    foreign->GetForeignFormats(names);
    return MakeFormatsIter(names);
  }
  Core::CAutoLock lock(lock_);
  auto* iterator = new CClipboardFormatsIter(entries_.GetSize());
  for (int i = 0; i < entries_.GetSize(); ++i) iterator->NameAt(i) = entries_[i].type;
  return iterator;
}

}  // namespace Vexlo::System
