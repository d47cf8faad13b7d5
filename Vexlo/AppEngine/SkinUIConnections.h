#pragma once
// How skin elements bind their widgets to the model objects they name
// ("param_id", "string_id", "curve_id", "surface_id", "param_info_id",
// "action"), and the attribute groups of the data-bound controls: the viewer
// configuration, parameter controls, meters, curve and surface viewers.
//
// Nothing is bound while the skin is parsed: each connection queues a
// connect command in the handler's model factory, which runs it once every
// object exists (the link step of the build), and gives the skin UI a
// disconnect command that moves the widget to the model's placeholder of
// the kind ("Parameter not found", ...) when the skin closes, so that no
// widget keeps a pointer into a model that is going away. A connection
// never fails at parse time; an identifier that names nothing, or an object
// of another kind, is reported at the link step and the widget keeps what
// it showed.

#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/DataModel/Objects/IAction.h"

namespace Vexlo::DataModel::Controls {
class CParamViewerConfig;
class ICurveViewer;
class IParamControl;
class IParamViewer;
class IParamViewerConfig;
class ISurfaceViewer;
}  // namespace Vexlo::DataModel::Controls

namespace Vexlo::AppEngine {

class CSkinUIElementsHandler;

// The attribute read is the prefix (null: none) followed by the name given
// with each; the read-only parameter and the surface take no prefix.
void ConnectConstString(CSkinUIElementsHandler& handler, Core::TIConnect<StringKind::R>& widget,
                        const Containers::IConstNamedAttributes& attributes, const char* prefix);
void ConnectString(CSkinUIElementsHandler& handler, Core::TIConnect<StringKind::W>& widget,
                   const Containers::IConstNamedAttributes& attributes, const char* prefix);
// "param_id".
void ConnectConstParam(CSkinUIElementsHandler& handler, Core::TIConnect<ParamKind::R>& widget,
                       const Containers::IConstNamedAttributes& attributes);
// prefix + "param_id".
void ConnectParam(CSkinUIElementsHandler& handler, Core::TIConnect<ParamKind::W>& widget,
                  const Containers::IConstNamedAttributes& attributes, const char* prefix);
// prefix + "param_info_id": the configuration maps over that description.
void ConnectParamInfo(CSkinUIElementsHandler& handler, DataModel::Controls::CParamViewerConfig& config,
                      const Containers::IConstNamedAttributes& attributes, const char* prefix);
void ConnectCurve(CSkinUIElementsHandler& handler, Core::TIConnect<CurveKind::R>& viewer,
                  const Containers::IConstNamedAttributes& attributes, const char* prefix);
// "surface_id".
void ConnectSurface(CSkinUIElementsHandler& handler, Core::TIConnect<SurfaceKind::R>& viewer,
                    const Containers::IConstNamedAttributes& attributes);
// "action", or "action_id" when there is no "action".
void ConnectAction(CSkinUIElementsHandler& handler, Core::TIConnect<DataModel::Objects::IConstAction>& button,
                   const Containers::IConstNamedAttributes& attributes);

// The viewer configuration attributes (every name after the prefix):
// "positions_count" (-1 keeps the parameter's own count), "response_curve",
// "reverse", "zoom", "offset", "enable_positions_zoom",
// "positions_zoom_base_factor", "max_positions_zoom", "scale" ("log" only)
// and "use_parameter_curve" (off only for "false"). Publishes, under the
// element's "id", prefix + "positions_count" (integer -1 to 65536),
// prefix + "zoom" (1 to "max_zoom", default 10) and prefix + "offset"
// (0 to 1); false when a requested publish failed.
bool ReadViewerConfigAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::IParamViewerConfig& config,
                                const Containers::IConstNamedAttributes& attributes, const char* prefix);
// The configuration, prefix + "fine_ratio" (default 10) as the fine factor,
// and prefix + "value": the control's position, real 0 to 1, written as the
// control's own gestures. The skin follows the control's gestures.
bool ReadParamControlAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::IParamControl& control,
                                const Containers::IConstNamedAttributes& attributes, const char* prefix);
// Meters: the configuration without prefix and a read-only ".value", the
// viewer's position, real 0 to 1.
bool ReadParamViewerAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::IParamViewer& viewer,
                               const Containers::IConstNamedAttributes& attributes);
// The x and y configurations (prefix + "x_", prefix + "y_") and
// "orientation" ("vertical", else horizontal), published as
// prefix + "orientation".
bool ReadCurveViewerAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::ICurveViewer& viewer,
                               const Containers::IConstNamedAttributes& attributes, const char* prefix);
// The x, y and z configurations (prefix + "x_", "y_", "z_").
bool ReadSurfaceViewerAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::ISurfaceViewer& viewer,
                                 const Containers::IConstNamedAttributes& attributes, const char* prefix);

}  // namespace Vexlo::AppEngine
