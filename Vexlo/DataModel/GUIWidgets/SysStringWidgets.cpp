/*
 * Binds a text field to a string, and tooltips to a parameter's or a string's text. In each class
 * the holder is the first base, so the held object exists before the GUI base is given it.
 */
#include "Vexlo/DataModel/GUIWidgets/SysStringWidgets.h"

namespace Vexlo::DataModel::GUIWidgets {

CGUISysStringEditBox::CGUISysStringEditBox(Controls::ICaptureString& string)
    : TRefHolder(string), CTextEditBoxBase(GetHeld()) {
  SetChangeOnType(true);
}

CGUISysStringEditBox::~CGUISysStringEditBox() = default;

CGUISysParamTooltip::CGUISysParamTooltip(const Controls::IConstCaptureParam& param, bool)
    : TRefHolder(param), CTooltipBase(GetHeld()) {}

CGUISysParamTooltip::~CGUISysParamTooltip() = default;

CGUISysStringTooltip::CGUISysStringTooltip(const Controls::IConstCaptureString& string, bool)
    : TRefHolder(string), CTooltipBase(GetHeld()) {}

CGUISysStringTooltip::~CGUISysStringTooltip() = default;

}  // namespace Vexlo::DataModel::GUIWidgets
