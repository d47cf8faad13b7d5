// The skin model's state: the values of its persistent objects, saved and
// loaded directly or as the object "state" of a data stream.

#include "Vexlo/AppEngine/ModelState.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::AppEngine {

void CSkinModel::SaveState(CModelState& state) { state.Capture(m_persistent); }

void CSkinModel::LoadState(const CModelState& state, bool merge) {
  if (!m_enabled) {
    state.Apply(m_persistent, merge);
    return;
  }
  // Animated objects pause while the values change; proxies catch up after.
  Enable(false);
  state.Apply(m_persistent, merge);
  Enable(true);
}

bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const {
  CModelState state;
  state.Capture(m_persistent);
  return stream.WriteObject("state", state);
}

bool CSkinModel::DeSerialize(const Serialization::IReadDataStream& stream) {
  CModelState state;
  const bool incremental = stream.IsIncremental();
  // Values the stream lacks keep their current values.
  if (incremental) SaveState(state);
  const bool read = stream.ReadObject("state", state);
  // A full load that failed part-way still applies what it read, and gives
  // every other persistent object its default: a damaged preset loses only
  // what is damaged.
  LoadState(state, incremental);
  return read;
}

}  // namespace Vexlo::AppEngine
