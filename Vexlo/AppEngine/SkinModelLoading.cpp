/*
 * Parses a model file into a skin model, and lends the objects of one model to another under
 * prefixed names. The two functions share no state. Importing clones nothing: the target's
 * dictionary refers to the source's own dynamic objects.
 */
#include "Vexlo/AppEngine/SkinModelLoading.h"

#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinParser.h"

namespace Vexlo::AppEngine {

bool LoadSkinModelFile(const char* path, ISkinModel& model, Core::IMessageLog* log) {
  CSkinParser parser(log);
  bool result = false;
  {
    // The factory's handlers live on the parser: it goes first.
    CSkinModelFactory factory(log, &parser, &model, nullptr);
    result = factory.ParseModelFile(path, true);
  }
  return result;
}

bool ImportModelObjects(ISkinModel& target, const ISkinModel& source, const ISkinModelExposure* filter) {
  const Core::CCharString prefix(source.GetName());
  const IConstSkinDynamicObjectsDictionary& objects = source.GetObjectsDictionary();
  bool result = true;
  Containers::IConstValueIterator<const char*>* ids = objects.GetObjectIds();
  for (ids->First(); !ids->IsDone(); ids->Next()) {
    Core::CCharString name;
    if (prefix.GetLength() > 0) {
      name = prefix;
      name.AppendText(".");
    }
    name.AppendText(ids->GetValue());
    if (filter && !filter->IsExposed(name.GetString())) continue;
    // The addition stands left of && so that it still runs after an earlier failure. A name the
    // filter refuses is not a failure.
    result = target.GetObjectsDictionary().AddObject(name.GetString(), objects.GetObject(ids->GetValue()), 0) && result;
  }
  delete ids;
  return result;
}

}  // namespace Vexlo::AppEngine
