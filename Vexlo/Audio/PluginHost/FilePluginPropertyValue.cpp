/*
 * Copies serialized state from one object into another through a temporary in-memory record.
 */
#include "Vexlo/Audio/PluginHost/FilePluginPropertyValue.h"

namespace Vexlo::Audio::PluginHost {

bool CopyStateRecord(const Serialization::ISerialize& from, Serialization::IDeSerialize& to) {
  Serialization::CMemDataObject record;
  from.Serialize(record);
  return to.DeSerialize(record);
}

}  // namespace Vexlo::Audio::PluginHost
