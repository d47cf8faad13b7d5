#pragma once

#include "Vexlo/Audio/Plugin/MTCaptureObjectFactory.h"
#include "Vexlo/Audio/Plugin/MTRefCountCaptureObjectFactory.h"
#include "Vexlo/Containers/IVector.h"
#include "Vexlo/CoreUtilities/Collection.h"

namespace Vexlo::Audio::Plugin {

// The filter's outputs of one kind, shown read-only. Each factory starts out
// referring to the filter's object at its index, with its changed flag
// raised and nothing fired; the objects must outlive that reference.
template <class T, class TConstInfo, class TInfo>
class TConstMTCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<TMTCaptureObjectFactory<T, TConstInfo, TInfo>,
                                               DataModel::TIConstCaptureObjectFactory<T, TConstInfo>> {
public:
  using Factory = TMTCaptureObjectFactory<T, TConstInfo, TInfo>;

  TConstMTCaptureObjectFactories(const Containers::IConstVector<TConstInfo>& infos,
                                 const Containers::IConstVector<T>& values, Core::ILock* lock) {
    this->GetVector().SetSize(infos.GetCount());
    for (int i = 0; i < infos.GetCount(); ++i) {
      Factory& factory = GetFactory(i);
      Detail::AssignInfo(factory.Info(), infos.GetItem(i));
      factory.SetValueReference(values.GetItem(i));
      factory.SetLock(lock);
    }
  }

  // The owner's access to the operations that are not on the interface.
  Factory& GetFactory(int index) { return this->GetVector()[index]; }
};

// The filter's inputs of one kind, shown writable, each holding a copy of
// its description's default. That first value is set before the lock, so
// its event fires with nobody listening yet.
template <class T, class TConstInfo, class TInfo>
class TMTRefCountCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<TMTRefCountCaptureObjectFactory<T, TConstInfo, TInfo>,
                                               DataModel::TICaptureObjectFactory<T, TConstInfo>> {
public:
  using Factory = TMTRefCountCaptureObjectFactory<T, TConstInfo, TInfo>;

  TMTRefCountCaptureObjectFactories(const Containers::IConstVector<TConstInfo>& infos, Core::ILock* lock) {
    this->GetVector().SetSize(infos.GetCount());
    for (int i = 0; i < infos.GetCount(); ++i) {
      Factory& factory = GetFactory(i);
      Detail::AssignInfo(factory.Info(), infos.GetItem(i));
      factory.SetValue(factory.GetInfo().GetDefaultValue());
      factory.SetLock(lock);
      factory.SetChangeCount(&changeCount_);
    }
  }

  Factory& GetFactory(int index) { return this->GetVector()[index]; }
  // Raised after every raise of a factory's changed flag: while it stands
  // still, no flag was raised since it was read.
  uint32_t GetChangeCount() const { return changeCount_.load(); }

private:
  std::atomic<uint32_t> changeCount_{0};
};

}  // namespace Vexlo::Audio::Plugin
