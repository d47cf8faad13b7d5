#pragma once
// Model files into skin models, and the objects of one model made visible in
// another.

#include "Vexlo/AppEngine/ISkinModel.h"
#include "Vexlo/Core/IMessageLog.h"

namespace Vexlo::AppEngine {

// Reads a file whose root is a MODEL element into the model, with the
// pre-pass, reporting every problem in the log. Callers judge the load by
// the answer and by the errors in the log; a failed load keeps what was
// built.
bool LoadSkinModelFile(const char* path, ISkinModel& model, Core::IMessageLog* log);

// Adds every object of source's objects dictionary to target's, not owned,
// under source's name, "." and the identifier (the identifier alone when
// source has no name), when the filter (null: every name) accepts that
// name. True when every addition succeeded. The target must lose the
// objects before source destroys them.
bool ImportModelObjects(ISkinModel& target, const ISkinModel& source, const ISkinModelExposure* filter);

}  // namespace Vexlo::AppEngine
