#pragma once
// Looks into a stored polymorphic value without reading it: whether the
// stream is an undo snapshot and, only then, whether the value carries its
// "isNull" and "type" entries (a snapshot may carry only changed content,
// which belongs to the object already in place).


#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Serialization {

class CTypeDeSerializerTester : public IDeSerialize {
 public:
  bool DeSerialize(const IReadDataStream& stream) override {
    m_probed = true;
    m_incremental = stream.IsIncremental();
    if (m_incremental) {
      bool isNull = false;
      m_hasIsNull = stream.ReadBool("isNull", isNull);
      char* type = nullptr;
      m_hasType = stream.ReadString("type", type);
      delete[] type;
    }
    return true;
  }

  // False when the value is absent.
  bool WasProbed() const { return m_probed; }
  bool IsIncremental() const { return m_incremental; }
  bool HasIsNull() const { return m_hasIsNull; }
  bool HasType() const { return m_hasType; }

 private:
  bool m_probed = false;
  bool m_incremental = false;
  bool m_hasIsNull = false;
  bool m_hasType = false;
};

}  // namespace Vexlo::Serialization
