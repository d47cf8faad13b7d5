/*
 * Moves single named values between a stream and a held in-memory record, through one copy routine
 * that both directions share and that picks the read and write calls by the value's kind.
 */
#include "Vexlo/Audio/PluginHost/HeldStateValues.h"

namespace Vexlo::Audio::PluginHost {

namespace {

bool CopyValue(const Serialization::IReadDataStream& from, Serialization::IWriteDataStream& to, const char* name,
               EHeldValueKind kind) {
  switch (kind) {
    case EHeldValueKind::kInt: {
      int32_t value = 0;
      return from.ReadInt(name, value) && to.WriteInt(name, value);
    }
    case EHeldValueKind::kBool: {
      bool value = false;
      return from.ReadBool(name, value) && to.WriteBool(name, value);
    }
    case EHeldValueKind::kData: {
      void* data = nullptr;
      size_t size = 0;
      if (!from.ReadData(name, data, size)) return false;
      // A null block is written as zero bytes from a valid pointer. The buffer from ReadData is
      // freed after the write, whether or not it succeeded.
      const bool written = to.WriteData(name, data != nullptr ? data : "", data != nullptr ? size : 0);
      delete[] static_cast<unsigned char*>(data);
      return written;
    }
  }
  return false;
}

}  // namespace

bool TakeHeldValue(const Serialization::IReadDataStream& from, Serialization::CMemDataObject& held,
                   const char* name, EHeldValueKind kind) {
  if (CopyValue(from, held, name, kind)) return true;
  // A full source without the value means it is gone, so the held one is removed; an incremental
  // source may just omit what did not change, so it is kept.
  if (!from.IsIncremental()) held.RemoveValue(name);
  return false;
}

bool PutHeldValue(const Serialization::CMemDataObject& held, Serialization::IWriteDataStream& to, const char* name,
                  EHeldValueKind kind) {
  return CopyValue(held, to, name, kind);
}

}  // namespace Vexlo::Audio::PluginHost
