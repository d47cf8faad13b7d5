#pragma once
// Reads a polymorphic member kept in an ownership holder. A borrowed object
// (typically a shared library instance) is never changed: the read works on
// a private clone or on a new object, and the holder then owns the result.

#include <memory>

#include "Vexlo/Core/Ownership.h"
#include "Vexlo/Serialization/RuntimeDeSerializer.h"

namespace Vexlo::Serialization {

template <class I>
class TOwnershipWithCloneTypeDeSerializer : public IDeSerialize {
 public:
  explicit TOwnershipWithCloneTypeDeSerializer(Core::TOwnershipWithClone<const I>& holder)
      : m_holder(&holder) {}

  // On success the holder owns what was read (null for a member stored as
  // null: its owner applies its default). On failure the holder is unchanged.
  bool DeSerialize(const IReadDataStream& stream) override {
    const I* const current = m_holder->Get();
    const I* working = nullptr;
    // A clone made here for an incremental read of a borrowed object; it
    // dies with the read unless the holder ends up keeping it.
    std::unique_ptr<const I> privateCopy;

    if (m_holder->IsOwned()) {
      working = current;
    } else if (stream.IsIncremental()) {
      bool isNull = false;
      stream.ReadBool("isNull", isNull);
      char* type = nullptr;
      if (stream.ReadString("type", type)) {
        delete[] type;  // a stored class: the reader creates a new object
      } else if (current) {
        privateCopy.reset(current->Clone());
        working = privateCopy.get();
      }
    }

    TRuntimeDeSerializer<I> reader(&working);
    if (!reader.DeSerialize(stream)) {
      // The reader leaves either null, the holder's own object or the
      // private copy in the slot; the copy goes with privateCopy.
      return stream.IsIncremental();
    }
    if (working == privateCopy.get()) privateCopy.release();
    m_holder->Set(working, 1);  // destroys an owned previous object it replaces
    return true;
  }

 private:
  Core::TOwnershipWithClone<const I>* m_holder;
};

}  // namespace Vexlo::Serialization
