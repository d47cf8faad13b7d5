// The first pass over a skin: every identifier that an element names is
// requested, so that the owner and the main pass publish exactly the
// objects the skin refers to.

#include <string>

#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;

// Here name is the name of an attribute, not of an object: the attribute's value is the identifier
// that gets requested.
void Request(CSkinUIElementsHandler& handler, const Attributes& attributes, const char* name) {
  handler.GetModelFactory().RequireAttributeObject(attributes, name);
}

// The attribute under each prefix: "curve_id" with "x_" is x_curve_id.
void RequestPrefixed(CSkinUIElementsHandler& handler, const Attributes& attributes, const char* name,
                     std::initializer_list<const char*> prefixes) {
  // The joined string is a temporary that lives until Request returns, so its pointer must not be
  // kept beyond the call.
  for (const char* prefix : prefixes) Request(handler, attributes, (std::string(prefix) + name).c_str());
}

// Like the other request functions, this returns true whatever the attributes hold: this pass
// collects names and reports no failure of its own.
bool RequestString(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  Request(handler, attributes, "string_id");
  return true;
}

bool RequestParam(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  Request(handler, attributes, "param_id");
  return true;
}

// Three attributes are asked for: x_param_id, y_param_id and z_param_id. The elements registered
// with this function share it, whichever axes they use.
bool RequestXYZParams(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  RequestPrefixed(handler, attributes, "param_id", {"x_", "y_", "z_"});
  return true;
}

// Six parameters in all: the two axis values, then a zoom and an offset for each axis.
bool RequestZoomPad(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  RequestPrefixed(handler, attributes, "param_id", {"x_", "y_"});
  for (const char* name : {"x_zoom_param_id", "y_zoom_param_id", "x_offset_param_id", "y_offset_param_id"})
    Request(handler, attributes, name);
  return true;
}

// The attribute is param_info_id, not param_id, so an element that carries only param_id would
// have nothing requested here.
bool RequestParamInfo(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  Request(handler, attributes, "param_info_id");
  return true;
}

bool RequestXYZParamInfos(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  RequestPrefixed(handler, attributes, "param_info_id", {"x_", "y_", "z_"});
  return true;
}

bool RequestCurve(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  Request(handler, attributes, "curve_id");
  return true;
}

bool RequestXYCurves(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  RequestPrefixed(handler, attributes, "curve_id", {"x_", "y_"});
  return true;
}

bool RequestSurface(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  Request(handler, attributes, "surface_id");
  return true;
}

// Two attributes can name an action, and both values are requested as identifiers in the same way.
bool RequestAction(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  Request(handler, attributes, "action_id");
  Request(handler, attributes, "action");
  return true;
}

// A menu item is an action with a check mark, so it builds on RequestAction and adds the parameter
// behind the mark. The ignored result is always true.
bool RequestMenuItem(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  RequestAction(handler, attributes);
  Request(handler, attributes, "checked_param_id");
  return true;
}

// Four objects: two strings for the path and the name, and two parameters.
bool RequestFileMenu(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  Request(handler, attributes, "file_path_string_id");
  Request(handler, attributes, "file_name_string_id");
  Request(handler, attributes, "root_path_index_param_id");
  Request(handler, attributes, "checked_param_id");
  return true;
}

// A persistent viewpoint publishes its six transform values: they must be
// made even when nothing else names them.
bool RequestView3D(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // The null test must come before the look at the first character. Without an id there is no name
  // to put before the suffixes, so nothing is added; that is no failure, hence true.
  const char* id = attributes.GetValue("id");
  if (!id || !*id || !Containers::AttributeEquals(attributes, "persistent_viewpoint", "true"))
    return true;
  // These names are composed rather than read from an attribute, so they go straight into the
  // required objects. An id of "cam" adds "cam.transform.tx" and five more. The spelling has to
  // match the id, dot and rest that IsPublishRequested puts together, or its test won't find them.
  for (const char* suffix : {".transform.tx", ".transform.ty", ".transform.tz", ".transform.rx", ".transform.ry",
                             ".transform.rz"})
    handler.GetModelFactory().GetRequiredObjects().Add((std::string(id) + suffix).c_str());
  return true;
}

}  // namespace

// Each element that names objects must be tied to a function asking for the right attributes. Left
// out, its names are requested only if something else refers to them, and the main pass may then
// not publish them. For example, a button with id "b1" publishes "b1.loop" only if that name was
// requested, say by a knob with param_id="b1.loop".
void RegisterSkinUIPreParseRequests(CSkinUIElementTable& table) {
  using E = ESkinUIElement;
  for (E element : {E::kText, E::kTextField, E::kTextEditBox, E::kTooltip}) table.SetPreParse(element, &RequestString);
  // These elements name their parameter in param_id. A new element with such an attribute belongs
  // in this list as well as in the table of start functions.
  for (E element : {E::kImageParamButton, E::kImageParamToggleSwitch, E::kInvisibleParamToggleSwitch,
                    E::kImageParamSlider, E::kImageParamMeter, E::kImageParamLinearMeter, E::kImageParamKnob,
                    E::kImageParamMenuButton, E::kInvisibleParamMenuButton, E::kParamText, E::kParamTextEditBox,
                    E::kInvisibleParamButton, E::kParamTextControl, E::kParamTooltip, E::kSystemParamCheckBox,
                    E::kSystemParamDropDownList})
    table.SetPreParse(element, &RequestParam);
  for (E element : {E::kXYZParamScratchPad, E::kXYZImageParamJoystick, E::kXYParamPad})
    table.SetPreParse(element, &RequestXYZParams);
  table.SetPreParse(E::kXYZoomSelectPad, &RequestZoomPad);
  // Scales and grids are tied to parameter infos instead of parameters: one info here, one for
  // each axis in the next line.
  for (E element : {E::kColorScale, E::kRuler}) table.SetPreParse(element, &RequestParamInfo);
  for (E element : {E::kGrid, E::kGrid3D}) table.SetPreParse(element, &RequestXYZParamInfos);
  for (E element : {E::kCurveGraph, E::kCurveGrid, E::kCurveXScale, E::kCurveYScale, E::kCurveOverTimeColorMap})
    table.SetPreParse(element, &RequestCurve);
  for (E element : {E::kXYCurvesGraph, E::kXYCurves3D}) table.SetPreParse(element, &RequestXYCurves);
  for (E element : {E::kSurfaceColorMap2DPlot, E::kColorSurface3D}) table.SetPreParse(element, &RequestSurface);
  for (E element : {E::kImageActionButton, E::kInvisibleActionButton, E::kSystemActionButton})
    table.SetPreParse(element, &RequestAction);
  // The last three elements each have a function of their own, because their attributes fit no
  // shared one.
  table.SetPreParse(E::kMenuItem, &RequestMenuItem);
  table.SetPreParse(E::kFileSelectMenu, &RequestFileMenu);
  table.SetPreParse(E::kView3D, &RequestView3D);
}

}  // namespace Vexlo::AppEngine
