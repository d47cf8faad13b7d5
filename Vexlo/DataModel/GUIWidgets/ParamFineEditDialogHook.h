#pragma once
// Where a parameter widget opens the dialog in which the user types an exact
// value. The widgets only hold and replace what they opened; the dialog
// itself comes from whoever installs the factory (the fine-edit dialogs),
// so that widgets need not know the native dialog classes.

#include <memory>

#include "Vexlo/Core/Geometry.h"

namespace Vexlo::GUI {
class ILightWidget;
}  // namespace Vexlo::GUI

namespace Vexlo::DataModel::Controls {
class IParamControl;
}  // namespace Vexlo::DataModel::Controls

namespace Vexlo::DataModel::GUIWidgets {

// An open dialog, owned by the widget that opened it; deleting it closes it.
class IParamFineEditDialog {
 public:
  virtual ~IParamFineEditDialog() = default;
};

class IParamFineEditDialogFactory {
 public:
  // Creates a dialog on the control, with the window that hosts the opening
  // widget as owner, and shows it with its top-left corner at the screen
  // point. The caller owns the answer; null when no dialog could be made.
  virtual IParamFineEditDialog* Open(Controls::IParamControl& control, GUI::ILightWidget& opener,
                                     const Core::C2DPoint& screenPoint) = 0;
  virtual ~IParamFineEditDialogFactory() = default;
};

// Borrowed, process-wide; null (the default) opens nothing.
void SetParamFineEditDialogFactory(IParamFineEditDialogFactory* factory);
IParamFineEditDialogFactory* GetParamFineEditDialogFactory();

// A dialog on the control from the installed factory, at the screen point;
// null without a factory or when none could be made.
std::unique_ptr<IParamFineEditDialog> OpenParamFineEditDialog(Controls::IParamControl& control,
                                                              GUI::ILightWidget& opener,
                                                              const Core::C2DPoint& screenPoint);

}  // namespace Vexlo::DataModel::GUIWidgets
