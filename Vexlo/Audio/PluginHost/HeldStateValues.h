#pragma once
// Copying the named values of a state record between a stream and the
// memory object that holds the record of a plug-in that is not loaded.
// Values are written back in the record's own order, so that a record read
// and saved again gives the same document.

#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

namespace Vexlo::Audio::PluginHost {

enum class EHeldValueKind { kInt, kBool, kData };

// A present value replaces the held one; a missing one removes it, except
// from an incremental stream. True when the value was present.
bool TakeHeldValue(const Serialization::IReadDataStream& from, Serialization::CMemDataObject& held,
                   const char* name, EHeldValueKind kind);
// Writes the held value when there is one; true when written.
bool PutHeldValue(const Serialization::CMemDataObject& held, Serialization::IWriteDataStream& to, const char* name,
                  EHeldValueKind kind);

}  // namespace Vexlo::Audio::PluginHost
