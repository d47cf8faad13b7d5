// A model state arrives in every preset and state chunk a host hands back:
// any bytes must be read, or refused, in bounded time and memory, and leave
// the model's objects usable. The input is an XML document whose root holds
// the model's "state", read into a model with a few persistent objects of
// each stored kind, a collection and a group.

#include <cstddef>
#include <cstdint>

#include "Vexlo/AppEngine/ModelState.h"
#include "Vexlo/AppEngine/ObjectsGroup.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureCustomProperty.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/Math/MathFactories.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using namespace Vexlo::AppEngine;

// Counts only: building items is not what is fuzzed here.
class CCountedCollection : public Vexlo::DataModel::ICollection {
 public:
  int GetCount() const override { return m_count; }
  void SetCount(int count) override {
    m_changing.Notify(count);
    m_count = count;
    m_changed.Notify();
  }
  Vexlo::Core::TIArgEventProvider<int>& GetCountChangingEvent() const override { return m_changing; }
  Vexlo::Core::IEventProvider& GetCountChangedEvent() const override { return m_changed; }
  bool PreCompile() override { return true; }
  void Disconnect() override {}

 private:
  int m_count = 0;
  mutable Vexlo::Core::TArgEventProvider<int> m_changing;
  mutable Vexlo::Core::CEventProvider m_changed;
};

void AddPersistent(CSkinModel& model, const char* id) { model.AddPersistentObject(id, nullptr, false); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = Vexlo::Math::AreMathFactoriesRegistered();
  (void)registered;
  Vexlo::CoreUtilities::CMemMessageLog log;
  CCountedCollection items;
  {
    CSkinModel model(nullptr, nullptr, &log);
    auto* param = new Vexlo::DataModel::Objects::CCaptureParam();
    param->GetInfo().SetMaxValue(10.0);
    model.AddObject("p", param, nullptr, 1);
    model.AddObject("c", static_cast<CurveKind::W*>(new Vexlo::DataModel::Objects::CCaptureCurve()), nullptr, 1);
    model.AddObject("s", static_cast<SurfaceKind::W*>(new Vexlo::DataModel::Objects::CCaptureSurface()), nullptr, 1);
    model.AddObject("t", static_cast<StringKind::W*>(new Vexlo::DataModel::Objects::CCaptureString()), nullptr, 1);
    model.AddObject("x", static_cast<CustomPropertyKind::W*>(new Vexlo::DataModel::Objects::CCaptureCustomProperty()),
                    nullptr, 1);
    model.AddObject("items", static_cast<Vexlo::DataModel::ICollection*>(&items), nullptr, 0);
    auto* group = new CObjectsGroup();
    model.AddObject("g", static_cast<Vexlo::DataModel::IObjectsGroup*>(group), nullptr, 1);
    group->AddObject("p", *model.GetObjectsDictionary().GetObject("p"));
    for (const char* id : {"p", "c", "s", "t", "x", "items", "g"}) AddPersistent(model, id);

    Vexlo::Serialization::CXmlDataObject document("Root");
    if (document.Parse(reinterpret_cast<const char*>(data), size)) {
      model.DeSerialize(document);
      // What was read can be stored again.
      Vexlo::Serialization::CXmlDataObject stored("Root");
      model.Serialize(stored);
    }
  }
  return 0;
}
