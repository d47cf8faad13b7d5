/*
 * Writes the host parameters as a count followed by one named number each, and reads them back
 * within a single gesture. Reading goes by the size of the live collection, so the stored count
 * only shows whether the data was there.
 */
#include "Vexlo/Audio/Plugin/AudioPluginInputSerializers.h"

#include "Vexlo/DataModel/Objects/IParamInfo.h"

namespace Vexlo::Audio::Plugin {

bool CInputParamsSerializer::Serialize(Serialization::IWriteDataStream& stream) const {
  const int count = params_.GetCount();
  if (count <= 0) return true;
  bool written = stream.WriteInt("count", count);
  for (int i = 0; i < count; ++i) {
    const double value = params_.GetItem(i).GetValue();
    // The write stands left of && so that it still runs after an earlier failure; one bad entry
    // makes the result false but does not keep the later ones from being written.
    written = stream.WriteDouble(Serialization::CListValueName("p", i).Get(), value) && written;
  }
  return written;
}

bool CInputParamsSerializer::DeSerialize(const Serialization::IReadDataStream& stream) {
  const int count = params_.GetCount();
  if (count <= 0) return true;
  int32_t stored = 0;
  const bool hasCount = stream.ReadInt("count", stored);
  const bool incremental = stream.IsIncremental();
  // One gesture over the whole load, so that hosts record one change.
  for (int i = 0; i < count; ++i) params_.GetItem(i).BeginCapture();
  for (int i = 0; i < count; ++i) {
    Connections::CaptureParam& param = params_.GetItem(i);
    double value = 0.0;
    if (stream.ReadDouble(Serialization::CListValueName("p", i).Get(), value) &&
        std::isfinite(value))
      param.SetValue(value);
    else if (!incremental)
      param.SetValue(param.GetInfo().GetDefaultValue());
  }
  for (int i = 0; i < count; ++i) params_.GetItem(i).EndCapture();
  return hasCount || incremental;
}

}  // namespace Vexlo::Audio::Plugin
