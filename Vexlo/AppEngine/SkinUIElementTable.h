#pragma once
// The vocabulary of the user-interface part of a skin: one row per element
// name, each with the start, end and pre-parse functions that the element
// handler registers on the skin parser (main pass: start and end; first
// pass: pre-parse). A row without a start function is not registered, so
// the parser skips that element with its information message.
//
// The element families fill their rows in their own registration function,
// called once when the built-in table is made (GetBuiltIn lists them).

#include "Vexlo/Containers/NamedAttributes.h"

namespace Vexlo::AppEngine {

class CCustomWidgetParser;
class CSkinUIElementsHandler;

// The rows in registration order.
enum class ESkinUIElement : int {
  kLoadFont,
  kColumn,
  kRow,
  kCell,
  kLayerStack,
  kTable,
  kTableRow,
  kImageGroupBox,
  kWindow,
  kWidget,
  kOrmelWindow,
  kOrmelWidget,
  kText,
  kTextField,
  kTextEditBox,
  kImage,
  kImageParamButton,
  kImageParamToggleSwitch,
  kInvisibleParamToggleSwitch,
  kImageParamSlider,
  kImageParamMeter,
  kImageParamLinearMeter,
  kImageParamKnob,
  kImageParamMenuButton,
  kInvisibleParamMenuButton,
  kXYZParamScratchPad,
  kXYZImageParamJoystick,
  kXYParamPad,
  kXYZoomSelectPad,
  kParamText,
  kParamTextEditBox,
  kInvisibleParamButton,
  kParamTextControl,
  kParamTooltip,
  kTooltip,
  kRuler,
  kColorScale,
  kGrid,
  kCurveGraph,
  kXYCurvesGraph,
  kCurveGrid,
  kCurveXScale,
  kCurveYScale,
  kCurveOverTimeColorMap,
  kSurfaceColorMap2DPlot,
  kImageActionButton,
  kInvisibleActionButton,
  kPopupMenu,
  kMenuItem,
  kMenuSeparator,
  kFileSelectMenu,
  kView3D,
  kXYCurves3D,
  kColorSurface3D,
  kGrid3D,
  kGLObject3D,
  kCollection,
  kForEach,
  kSystemParamCheckBox,
  kSystemParamDropDownList,
  kSystemActionButton,
  kCount
};

class CSkinUIElementTable {
 public:
  using Attributes = Containers::IConstNamedAttributes;
  using StartFunction = bool (*)(CSkinUIElementsHandler& handler, const Attributes& attributes);
  using EndFunction = bool (*)(CSkinUIElementsHandler& handler);
  using CustomStartFunction = bool (*)(CSkinUIElementsHandler& handler, CCustomWidgetParser& parser,
                                       const Attributes& attributes);

  struct CRow {
    const char* name = nullptr;
    StartFunction start = nullptr;
    EndFunction end = nullptr;
    StartFunction preParse = nullptr;
  };

  // Every name, no function.
  CSkinUIElementTable();

  // The table with every family that exists.
  static const CSkinUIElementTable& GetBuiltIn();

  static constexpr int kRowCount = static_cast<int>(ESkinUIElement::kCount);
  const CRow& GetRow(int index) const { return m_rows[index]; }
  const CRow& GetRow(ESkinUIElement element) const { return m_rows[static_cast<int>(element)]; }
  void SetElement(ESkinUIElement element, StartFunction start, EndFunction end);
  void SetPreParse(ESkinUIElement element, StartFunction preParse);
  // The custom widget elements (one per parser of the handler), with the
  // common end.
  void SetCustomWidget(CustomStartFunction start, CustomStartFunction preParse);
  CustomStartFunction GetCustomWidgetStart() const { return m_customStart; }
  CustomStartFunction GetCustomWidgetPreParse() const { return m_customPreParse; }

  // The common end of widget elements and the end of group cells.
  static bool EndWidgetElement(CSkinUIElementsHandler& handler);
  static bool EndGroupElement(CSkinUIElementsHandler& handler);

 private:
  CRow m_rows[kRowCount];
  CustomStartFunction m_customStart = nullptr;
  CustomStartFunction m_customPreParse = nullptr;
};

// The element families' registration functions (one per family file).
void RegisterSkinUIPreParseRequests(CSkinUIElementTable& table);
void RegisterSkinUILayoutElements(CSkinUIElementTable& table);
void RegisterSkinUIKnobElement(CSkinUIElementTable& table);
void RegisterSkinUIGraphElements(CSkinUIElementTable& table);
void RegisterSkinUIMenuElements(CSkinUIElementTable& table);
void RegisterSkinUISliderMeterElements(CSkinUIElementTable& table);
void RegisterSkinUIParamButtonElements(CSkinUIElementTable& table);
void RegisterSkinUIWindowElements(CSkinUIElementTable& table);
void RegisterSkinUISubSkinElements(CSkinUIElementTable& table);
void RegisterSkinUICustomWidgetElements(CSkinUIElementTable& table);
void RegisterSkinUITableAndImageElements(CSkinUIElementTable& table);
void RegisterSkinUIParamMenuAndTextElements(CSkinUIElementTable& table);
void RegisterSkinUITextElements(CSkinUIElementTable& table);
void RegisterSkinUIPadElements(CSkinUIElementTable& table);
void RegisterSkinUIActionAndSystemElements(CSkinUIElementTable& table);
void RegisterSkinUI3DElements(CSkinUIElementTable& table);

}  // namespace Vexlo::AppEngine
