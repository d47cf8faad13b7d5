#pragma once

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Graphics/PlatformTypes.h"

namespace Vexlo::Graphics {

// One platform object shared by several holders (bitmaps and their shares,
// images and their shares, the font manager's entries). Each holder owns one
// count; the last to let go releases the object when it is owned.
template <class T>
class TSharedRecord {
public:
  explicit TSharedRecord(T object, bool owned = true) : m_owned(owned), m_object(object) {}
  TSharedRecord(const TSharedRecord&) = delete;
  TSharedRecord& operator=(const TSharedRecord&) = delete;

  T GetObject() const { return m_object; }
  // Replaces the object without releasing the old one (for borrowed views).
  T Exchange(T object) {
    T old = m_object;
    m_object = object;
    return old;
  }
  int GetCount() const { return m_count; }
  Core::CEventProvider& GetChangedEvent() { return m_changed; }

  void AddReference() {
    ++m_count;
    m_changed.Notify();
  }
  // Drops one count; the record deletes itself with the last one.
  static void DropReference(TSharedRecord* record) {
    --record->m_count;
    record->m_changed.Notify();
    if (record->m_count > 0)
      return;
    if (record->m_owned)
      Release(record->m_object);
    delete record;
  }

private:
  ~TSharedRecord() = default;

  bool m_owned;
  Core::CEventProvider m_changed;
  T m_object;
  int m_count = 1;
};

}  // namespace Vexlo::Graphics
