#pragma once
// A string object on the toolkit's text field, and tooltips that show a
// parameter's value text or a string's value: the tip reads its text when it
// is about to show, so it is always the current one.

#include "Vexlo/Core/Holder.h"
#include "Vexlo/DataModel/Controls/ParamTextViewer.h"
#include "Vexlo/DataModel/Controls/StringViewer.h"
#include "Vexlo/GUI/TextEditBox.h"
#include "Vexlo/GUI/Tooltip.h"

namespace Vexlo::DataModel::GUIWidgets {

// Every keystroke sets the whole text as the string's value, inside one
// edit gesture that ends with the edit (Return or the focus leaving).
class CGUISysStringEditBox : public Core::TRefHolder<Controls::CStringControl>,
                             public GUI::Widgets::CTextEditBoxBase {
 public:
  // The string is not owned; the skin rebinds the control later.
  explicit CGUISysStringEditBox(Controls::ICaptureString& string);
  ~CGUISysStringEditBox() override;
  Controls::CStringControl& GetStringControl() { return GetHeld(); }
};

// The value text of the parameter, with its unit, through the viewer's
// converter. The balloon look does not exist on this platform.
class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer>,
                            public GUI::Widgets::CTooltipBase {
 public:
  CGUISysParamTooltip(const Controls::IConstCaptureParam& param, bool balloon);
  ~CGUISysParamTooltip() override;
  Controls::CParamTextViewer& GetTextViewer() { return GetHeld(); }
};

class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer>, public GUI::Widgets::CTooltipBase {
 public:
  CGUISysStringTooltip(const Controls::IConstCaptureString& string, bool balloon);
  ~CGUISysStringTooltip() override;
  Controls::CStringViewer& GetStringViewer() { return GetHeld(); }
};

}  // namespace Vexlo::DataModel::GUIWidgets
