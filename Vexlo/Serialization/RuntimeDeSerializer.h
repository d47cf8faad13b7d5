#pragma once
// Reads back a polymorphic member written by CTypeSerializer ("isNull",
// "type", content under the encoded name), re-creating the stored class
// through the object-factory registry when the slot does not already hold
// an object of that class.
//
// The reader never destroys what was in its slot: when it stores a new
// object or null there, the slot's owner still knows the previous object and
// decides about it.

#include <cstring>
#include <memory>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Runtime/ObjectFactory.h"
#include "Vexlo/Runtime/ObjectsFactory.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/Serialization/TypeSerializer.h"

namespace Vexlo::Serialization {

// The content of a polymorphic object of class typeId: under the name the
// type serializer writes, or else under the plain "content".
inline bool ReadTypeContent(const IReadDataStream& stream, IDeSerialize& object, const char* typeId) {
  const std::unique_ptr<char[]> name(CreateTypeContentName(typeId));
  if (stream.ReadObject(name.get(), object)) return true;
  return stream.ReadObject("content", object);
}

template <class I>
class TRuntimeDeSerializer : public IDeSerialize {
 public:
  // Told about each object the reader creates, before its content is read.
  using CreatedCommand = Core::TIArgCommand<I*>;

  // A list element: the reader targets its own pointer, null at first.
  TRuntimeDeSerializer() : m_target(&m_own) {}

  // Reads into the caller's slot; a null slot makes every read fail.
  explicit TRuntimeDeSerializer(const I** target, CreatedCommand* onCreated = nullptr)
      : m_target(target), m_onCreated(onCreated) {}

  // A copy of a list element targets its own copy of the pointer; a copy of
  // a reader of an outside slot reads into that same slot.
  TRuntimeDeSerializer(const TRuntimeDeSerializer& other)
      : m_target(other.TargetsOwn() ? &m_own : other.m_target),
        m_own(other.m_own),
        m_onCreated(other.m_onCreated),
        m_keepUnreadObjects(other.m_keepUnreadObjects) {}

  TRuntimeDeSerializer& operator=(const TRuntimeDeSerializer& other) {
    if (this == &other) return *this;
    m_target = other.TargetsOwn() ? &m_own : other.m_target;
    m_own = other.m_own;
    m_onCreated = other.m_onCreated;
    m_keepUnreadObjects = other.m_keepUnreadObjects;
    return *this;
  }

  ~TRuntimeDeSerializer() override = default;

  // What the slot holds: the object read, created or kept, or null.
  const I* Get() const { return m_target ? *m_target : nullptr; }
  void Set(const I* object) {
    if (m_target) *m_target = object;
  }

  // An object created for a known class whose content does not read (a
  // hosted plug-in that gained parameters since it was saved) stays in the
  // slot, and the read answers false: the object may still hold what it
  // could use, or keep the stored record to write it again.
  void KeepUnreadObjects(bool keep) { m_keepUnreadObjects = keep; }

  bool DeSerialize(const IReadDataStream& stream) override {
    if (!m_target) return false;
    bool isNull = false;
    if (stream.ReadBool("isNull", isNull)) {
      if (isNull) {
        *m_target = nullptr;
        return true;
      }
    } else if (!stream.IsIncremental()) {
      return false;
    }

    char* typeText = nullptr;
    if (!stream.ReadString("type", typeText)) {
      // An incremental stream may carry only the content that changed.
      if (stream.IsIncremental() && *m_target) return ReadInto(stream, *m_target, (*m_target)->GetTypeId());
      return false;
    }
    const std::unique_ptr<char[]> type(typeText);

    const I* current = *m_target;
    if (current) {
      const char* currentType = current->GetTypeId();
      if (currentType && std::strcmp(currentType, type.get()) == 0) return ReadInto(stream, current, type.get());
    }

    I* created = static_cast<I*>(Runtime::CreateObject(type.get(), Runtime::TInterfaceIdentifier<I>::Get()));
    if (!created) {
      *m_target = nullptr;
      return false;
    }
    if (m_onCreated) m_onCreated->Execute(created);
    if (!ReadTypeContent(stream, *created, type.get())) {
      if (m_keepUnreadObjects) {
        *m_target = created;
        return false;
      }
      delete created;
      *m_target = nullptr;
      return false;
    }
    *m_target = created;
    return true;
  }

 private:
  bool TargetsOwn() const { return m_target == &m_own; }

  // Members are held as constant objects; reading is the one change that
  // their holder makes to them.
  static bool ReadInto(const IReadDataStream& stream, const I* object, const char* typeId) {
    return ReadTypeContent(stream, *const_cast<I*>(object), typeId);
  }

  const I** m_target;
  const I* m_own = nullptr;
  CreatedCommand* m_onCreated = nullptr;
  bool m_keepUnreadObjects = false;
};

}  // namespace Vexlo::Serialization
