// The connection attributes of the skin elements and the attribute groups
// of the data-bound controls.

#include "Vexlo/AppEngine/SkinUIConnections.h"

#include <cmath>

#include "Vexlo/AppEngine/ConnectCommands.h"
#include "Vexlo/AppEngine/ISkinModel.h"
#include "Vexlo/AppEngine/ModelConnectCommand.h"
#include "Vexlo/AppEngine/ModelNameParsers.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/Core/ArgCommandWrapper.h"
#include "Vexlo/DataModel/Controls/CurveViewer.h"
#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/Controls/SurfaceViewer.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using DataModel::Controls::IParamViewerConfig;

// The prefix "x_" and the name "zoom" give "x_zoom"; a null prefix gives the bare name. Callers
// use GetString() on the returned temporary, so that pointer is valid only until the end of the
// full expression.
Core::CCharString Prefixed(const char* prefix, const char* name) {
  Core::CCharString text(prefix ? prefix : "");
  text.AppendText(name);
  return text;
}

// Connects the target to the placeholder, or to whatever it was given.
template <class Target, class Argument>
void AddDisconnect(CSkinUIElementsHandler& handler, Target& target, void (Target::*connect)(Argument&),
                   Argument& placeholder) {
  using Command = Core::TArgCommand<Target, Argument&>;
  // Disconnecting is done by connecting once more: the command calls the same method with the
  // placeholder, so the target ends up referring to that instead of to the object it was linked
  // to.
  handler.GetSkinUI().AddDisconnectCommand(
      new Core::TArgCommandWrapper<Command>(Command(&target, connect), placeholder), true);
}

// The identifier (null when absent) is looked up as I at the link step.
template <class I>
void QueueConnection(CSkinUIElementsHandler& handler, Core::TIConnect<I>& target, const char* identifier,
                     I& placeholder) {
  // Nothing is connected during this call. One command goes to the model factory for the link step
  // and one to the skin's interface for disconnecting. Both hold the address of the target, which
  // therefore has to stay alive as long as either may run.
  CSkinModelFactory& factory = handler.GetModelFactory();
  factory.AddConnectCommand(new TConnectByRefCommand<Core::TIConnect<I>, I>(
      &factory.GetLookupDictionary(), &target, &Core::TIConnect<I>::Connect, identifier));
  AddDisconnect(handler, target, &Core::TIConnect<I>::Connect, placeholder);
}

// The placeholders are the receiving model's: the one the lookups search.
ISkinModel& PlaceholderModel(CSkinUIElementsHandler& handler) {
  return handler.GetModelFactory().GetReceivingModel();
}

// The count a skin stores and restores: -1 (the parameter's own) to 65536.
constexpr double kMaxPublishedPositionsCount = 65536.0;

// Published properties are exchanged as doubles, so the whole count is widened here and rounded
// back in SetPositionsCount.
double GetPositionsCount(IParamViewerConfig& config) { return config.GetPositionsCount(); }
void SetPositionsCount(IParamViewerConfig& config, double count) {
  // Without this test a NaN would become a valid count: fmax ignores a NaN operand, so fmax(NaN,
  // -1.0) is -1, and the count would silently be reset.
  if (std::isnan(count))
    return;
  // The limits are applied before the rounding, so that lround and the cast only see values that
  // fit: 1e12 becomes 65536, -7 becomes -1, and 12.5 is rounded to 13.
  config.SetPositionsCount(static_cast<int>(std::lround(std::fmin(std::fmax(count, -1.0), kMaxPublishedPositionsCount))));
}
double GetZoom(IParamViewerConfig& config) { return config.GetZoom(); }
// Unlike the count, zoom and offset are passed on without limits of their own at this level.
void SetZoom(IParamViewerConfig& config, double zoom) { config.SetZoom(zoom); }
double GetOffset(IParamViewerConfig& config) { return config.GetOffset(); }
void SetOffset(IParamViewerConfig& config, double offset) { config.SetOffset(offset); }

}  // namespace

// Asks for the string as StringKind::R, where ConnectString asks for StringKind::W. Both read the
// prefixed "string_id" and use the same placeholder. A missing attribute still queues both
// commands, with a null identifier.
void ConnectConstString(CSkinUIElementsHandler& handler, Core::TIConnect<StringKind::R>& widget,
                        const Attributes& attributes, const char* prefix) {
  QueueConnection<StringKind::R>(handler, widget, attributes.GetValue(Prefixed(prefix, "string_id").GetString()),
                                 PlaceholderModel(handler).GetStringNotFound());
}

void ConnectString(CSkinUIElementsHandler& handler, Core::TIConnect<StringKind::W>& widget,
                   const Attributes& attributes, const char* prefix) {
  QueueConnection<StringKind::W>(handler, widget, attributes.GetValue(Prefixed(prefix, "string_id").GetString()),
                                 PlaceholderModel(handler).GetStringNotFound());
}

// Takes no prefix, so an element can have only one such connection, whereas ConnectParam can serve
// several with different prefixes.
void ConnectConstParam(CSkinUIElementsHandler& handler, Core::TIConnect<ParamKind::R>& widget,
                       const Attributes& attributes) {
  QueueConnection<ParamKind::R>(handler, widget, attributes.GetValue("param_id"),
                                PlaceholderModel(handler).GetParamNotFound());
}

void ConnectParam(CSkinUIElementsHandler& handler, Core::TIConnect<ParamKind::W>& widget,
                  const Attributes& attributes, const char* prefix) {
  QueueConnection<ParamKind::W>(handler, widget, attributes.GetValue(Prefixed(prefix, "param_id").GetString()),
                                PlaceholderModel(handler).GetParamNotFound());
}

// The configuration receives its information through SetParamInfo rather than through a Connect
// method, so the two steps of QueueConnection are written out here. The lambda holds the
// configuration by reference, which therefore has to outlive the queued command.
void ConnectParamInfo(CSkinUIElementsHandler& handler, DataModel::Controls::CParamViewerConfig& config,
                      const Attributes& attributes, const char* prefix) {
  using Info = DataModel::Objects::IConstParamInfo;
  CSkinModelFactory& factory = handler.GetModelFactory();
  factory.AddConnectCommand(MakeModelConnectCommand<Info>(
      factory.GetLookupDictionary(), attributes.GetValue(Prefixed(prefix, "param_info_id").GetString()),
      [&config](Info& info) { config.SetParamInfo(info); }));
  // The placeholder is the information of the "not found" parameter, so no separate placeholder
  // object is needed.
  const Info& placeholder = PlaceholderModel(handler).GetParamNotFound().GetInfo();
  AddDisconnect<DataModel::Controls::CParamViewerConfig, const Info>(
      handler, config, &DataModel::Controls::CParamViewerConfig::SetParamInfo, placeholder);
}

void ConnectCurve(CSkinUIElementsHandler& handler, Core::TIConnect<CurveKind::R>& viewer,
                  const Attributes& attributes, const char* prefix) {
  QueueConnection<CurveKind::R>(handler, viewer, attributes.GetValue(Prefixed(prefix, "curve_id").GetString()),
                                PlaceholderModel(handler).GetCurveNotFound());
}

void ConnectSurface(CSkinUIElementsHandler& handler, Core::TIConnect<SurfaceKind::R>& viewer,
                    const Attributes& attributes) {
  QueueConnection<SurfaceKind::R>(handler, viewer, attributes.GetValue("surface_id"),
                                  PlaceholderModel(handler).GetSurfaceNotFound());
}

void ConnectAction(CSkinUIElementsHandler& handler, Core::TIConnect<DataModel::Objects::IConstAction>& button,
                   const Attributes& attributes) {
  const char* identifier = attributes.GetValue("action");
  // "action" takes precedence and "action_id" is read only when it is absent. The test is for
  // null, so an empty "action" still counts as given.
  if (!identifier)
    identifier = attributes.GetValue("action_id");
  QueueConnection<DataModel::Objects::IConstAction>(handler, button, identifier,
                                                    PlaceholderModel(handler).GetActionNotFound());
}

// Applies the attributes to the configuration first and publishes its count, zoom and offset
// afterwards. The prefix lets one element describe several configurations: with "x_" the zoom is
// read from "x_zoom". A failure does not stop the work; it is collected in the result while the
// remaining steps still run.
bool ReadViewerConfigAttributes(CSkinUIElementsHandler& handler, IParamViewerConfig& config,
                                const Attributes& attributes, const char* prefix) {
  auto name = [prefix](const char* attribute) { return Prefixed(prefix, attribute); };
  const int count = Containers::GetIntAttribute(attributes, name("positions_count").GetString(), -1);
  // The value -1 doubles as the mark for an absent attribute, so neither a missing count nor a
  // written -1 touches what the configuration already has.
  if (count != -1)
    config.SetPositionsCount(count);
  // Guarded by presence so that a configuration set up beforehand keeps its response curve when
  // the skin names none.
  if (attributes.GetValue(name("response_curve").GetString()))
    config.SetResponseCurve(static_cast<int>(ParseResponseCurveName(attributes, name("response_curve").GetString())));
  bool result = handler.GetModelFactory().ReadReverseAttribute(config, attributes, prefix);
  // Zoom and offset are written in either case, so an absent attribute resets them to 1.0 and 0.0,
  // unlike the count and the response curve above.
  config.SetZoom(Containers::GetDoubleAttribute(attributes, name("zoom").GetString(), 1.0));
  config.SetOffset(Containers::GetDoubleAttribute(attributes, name("offset").GetString(), 0.0));
  // This can only switch the positions zoom on; any other value leaves the configuration as it
  // was.
  if (Containers::AttributeEquals(attributes, name("enable_positions_zoom").GetString(), "true"))
    config.SetPositionsZoomEnabled(true);
  config.SetPositionsZoomBaseFactor(
      Containers::GetIntAttribute(attributes, name("positions_zoom_base_factor").GetString(), 1));
  config.SetMaxPositionsZoom(Containers::GetIntAttribute(attributes, name("max_positions_zoom").GetString(), -1));
  // The next two settings follow opposite defaults: the scale is logarithmic only for "log", while
  // the parameter's curve is used unless the attribute is "false".
  config.SetLogScale(Containers::AttributeEquals(attributes, name("scale").GetString(), "log"));
  config.SetUseParamCurve(!Containers::AttributeEquals(attributes, name("use_parameter_curve").GetString(), "false"));

  CPublishedInfo countInfo;
  // These limits match the ones SetPositionsCount enforces and have to change together with them,
  // or the published range would promise values that the setter cuts off.
  countInfo.minimum = -1.0;
  countInfo.maximum = kMaxPublishedPositionsCount;
  countInfo.type = 1;
  // Publishing stands to the left of && here and below so that it runs even after an earlier
  // failure. With the operands swapped, one failure would leave the later properties unpublished.
  result = handler.PublishProperty(attributes, prefix, "positions_count", countInfo, config, &GetPositionsCount,
                                   &SetPositionsCount, &config.GetChangedEvent()) &&
           result;
  CPublishedInfo zoomInfo;
  zoomInfo.minimum = 1.0;
  // "max_zoom" sets the upper end of the published range, 10.0 when absent. It goes into the
  // description only and is not passed to the configuration.
  zoomInfo.maximum = Containers::GetDoubleAttribute(attributes, name("max_zoom").GetString(), 10.0);
  result = handler.PublishProperty(attributes, prefix, "zoom", zoomInfo, config, &GetZoom, &SetZoom,
                                   &config.GetZoomChangedEvent()) &&
           result;
  const CPublishedInfo offsetInfo;
  result = handler.PublishProperty(attributes, prefix, "offset", offsetInfo, config, &GetOffset, &SetOffset,
                                   &config.GetOffsetChangedEvent()) &&
           result;
  return result;
}

// Adds to the viewer settings what only a control has: a fine ratio, a value that can be written,
// and gestures. The shared part comes first, and its failure is carried along in the result.
bool ReadParamControlAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::IParamControl& control,
                                const Attributes& attributes, const char* prefix) {
  using Control = DataModel::Controls::IParamControl;
  bool result = ReadViewerConfigAttributes(handler, control, attributes, prefix);
  control.SetFineFactor(Containers::GetIntAttribute(attributes, Prefixed(prefix, "fine_ratio").GetString(), 10));

  Core::CCharString name;
  // The call also fills in the name, which then serves as the identifier of the published object
  // in the default model.
  if (handler.IsPublishRequested(attributes, prefix, "value", name)) {
    // The position is written in the control's gestures, and its gestures
    // show as the published value's.
    auto* value = new DataModel::TParamWrapper<Control, double>(
        &control, &Control::GetPosition, &Control::SetPosition, &Control::BeginCapture, &Control::EndCapture,
        &control.GetPositionChangedEvent(), &control.GetCaptureBeginEvent(), &control.GetCaptureEndEvent());
    // The description is filled in before the object is added, so that the model receives it
    // complete, with the present position included.
    CSkinUIElementsHandler::DescribePublished(value->GetInfo(), name.GetString(), CPublishedInfo(),
                                              control.GetPosition());
    CSkinModelFactory& factory = handler.GetModelFactory();
    result = factory.GetDefaultModel().AddObject(name.GetString(), static_cast<ParamKind::WWrapper*>(value),
                                                 &factory.GetRequiredObjects(), 1) &&
             result;
  }
  // The gestures are registered with the skin whether or not a value is published, and also when
  // an earlier step failed.
  handler.GetSkinUI().AddCapture(control);
  return result;
}

// The counterpart for viewers: the position is published with a null setter, so it can be followed
// but not written, and no gestures are registered. Without a prefix parameter, the names are read
// as they stand.
bool ReadParamViewerAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::IParamViewer& viewer,
                               const Attributes& attributes) {
  using Viewer = DataModel::Controls::IParamViewer;
  bool result = ReadViewerConfigAttributes(handler, viewer, attributes, nullptr);
  return handler.PublishProperty<Viewer>(
             attributes, nullptr, "value", CPublishedInfo(), viewer,
             [](Viewer& owner) { return owner.GetPosition(); }, nullptr, &viewer.GetPositionChangedEvent()) &&
         result;
}

// Each axis is a viewer configuration of its own under a nested prefix: with "left_" the
// horizontal axis reads "left_x_zoom" and the vertical one "left_y_zoom". The second axis is read
// even if the first one failed.
bool ReadCurveViewerAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::ICurveViewer& viewer,
                               const Attributes& attributes, const char* prefix) {
  using Viewer = DataModel::Controls::ICurveViewer;
  bool result =
      ReadViewerConfigAttributes(handler, viewer.GetXViewerConfig(), attributes, Prefixed(prefix, "x_").GetString());
  result = ReadViewerConfigAttributes(handler, viewer.GetYViewerConfig(), attributes,
                                      Prefixed(prefix, "y_").GetString()) &&
           result;
  viewer.SetVertical(Containers::AttributeEquals(attributes, "orientation", "vertical"));
  CPublishedInfo orientation;
  orientation.type = 0;
  // The texts follow the getter's values, 0 for horizontal and 1 for vertical. A written value is
  // split at 0.5, so 0.4 selects horizontal and 0.5 vertical.
  orientation.valueTexts = "horizontal;vertical";
  return handler.PublishProperty<Viewer>(
             attributes, prefix, "orientation", orientation, viewer,
             [](Viewer& owner) { return owner.IsVertical() ? 1.0 : 0.0; },
             [](Viewer& owner, double value) { owner.SetVertical(value >= 0.5); }, &viewer.GetConfigChangedEvent()) &&
         result;
}

// Works like the curve viewer with a third axis under "z_", but without an orientation. All three
// axes are read whatever the earlier ones returned, and the result is true only if each of them
// succeeded.
bool ReadSurfaceViewerAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::ISurfaceViewer& viewer,
                                 const Attributes& attributes, const char* prefix) {
  bool result =
      ReadViewerConfigAttributes(handler, viewer.GetXViewerConfig(), attributes, Prefixed(prefix, "x_").GetString());
  result = ReadViewerConfigAttributes(handler, viewer.GetYViewerConfig(), attributes,
                                      Prefixed(prefix, "y_").GetString()) &&
           result;
  return ReadViewerConfigAttributes(handler, viewer.GetZViewerConfig(), attributes,
                                    Prefixed(prefix, "z_").GetString()) &&
         result;
}

}  // namespace Vexlo::AppEngine
