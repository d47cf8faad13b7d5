#include "Vexlo/DataModel/GUIWidgets/ParamFineEditDialogHook.h"

namespace Vexlo::DataModel::GUIWidgets {

namespace {

// Set and read on the GUI thread only, like every widget.
IParamFineEditDialogFactory* g_factory = nullptr;

}  // namespace

void SetParamFineEditDialogFactory(IParamFineEditDialogFactory* factory) { g_factory = factory; }

IParamFineEditDialogFactory* GetParamFineEditDialogFactory() { return g_factory; }

}  // namespace Vexlo::DataModel::GUIWidgets
