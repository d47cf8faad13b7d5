/*
 * Keeps one borrowed, process-wide factory through which parameter widgets open their fine-edit
 * dialogs, so its installer must replace it or set null before destroying it.
 */
#include "Vexlo/DataModel/GUIWidgets/ParamFineEditDialogHook.h"

namespace Vexlo::DataModel::GUIWidgets {

namespace {

// Set and read on the GUI thread only, like every widget.
IParamFineEditDialogFactory* g_factory = nullptr;

}  // namespace

void SetParamFineEditDialogFactory(IParamFineEditDialogFactory* factory) { g_factory = factory; }

IParamFineEditDialogFactory* GetParamFineEditDialogFactory() { return g_factory; }

std::unique_ptr<IParamFineEditDialog> OpenParamFineEditDialog(Controls::IParamControl& control,
                                                              GUI::ILightWidget& opener,
                                                              const Core::C2DPoint& screenPoint) {
  if (g_factory == nullptr)
    return nullptr;
  // A null answer becomes an empty pointer, the same result as having no factory installed.
  return std::unique_ptr<IParamFineEditDialog>(g_factory->Open(control, opener, screenPoint));
}

}  // namespace Vexlo::DataModel::GUIWidgets
