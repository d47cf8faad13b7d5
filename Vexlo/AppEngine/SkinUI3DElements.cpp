// The 3D elements of a skin: VIEW_3D, the OpenGL view of a tree of 3D
// objects, and the objects inside it; GL_OBJECT_3D is drawn by a skin
// script. Objects nest: an object inside another is its child and moves
// with it.
//
// Each element's end pops exactly what its start pushed. A start that stops
// early (a VIEW_3D inside another, an object the skin cannot make) pushes
// nothing of the 3D stack, so that the elements after it still attach to
// the viewer and the cells around it.

#include <string>

#include "Vexlo/AppEngine/AppScriptEngine.h"
#include "Vexlo/AppEngine/GLScriptObject3D.h"
#include "Vexlo/AppEngine/ISkinModel.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIConnections.h"
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/CoreUtilities/DestroyAdapter.h"
#include "Vexlo/DataModel/GUIWidgets/ColorSurface3D.h"
#include "Vexlo/DataModel/GUIWidgets/Grid3D.h"
#include "Vexlo/DataModel/GUIWidgets/XYZCurves3D.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/GUI/OpenGL/GUI3DObjectViewer.h"

namespace Vexlo::AppEngine {

// A namespace of its own: the unity batches put this file beside others
// with helpers of the same names.
namespace Skin3DElements {
namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;
using GUI::OpenGL::C3DObjectBase;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::COpenGLWidget;
using GUI::OpenGL::COpenGLWidgetBase;
using CViewerString = DataModel::TConstStringWrapper<COpenGLWidgetBase>;
using Graphics::CColor;
namespace Widgets = DataModel::GUIWidgets;

// Makes a missing attribute look like an empty one, so that callers can test the first character
// without a null check.
const char* TextOf(const Attributes& attributes, const char* name) {
  const char* text = attributes.GetValue(name);
  return text ? text : "";
}

// The default model receives what these elements publish and own. The script engine and the
// placeholders are taken from the receiving model instead.
ISkinModel& ModelOf(CSkinUIElementsHandler& handler) { return handler.GetModelFactory().GetDefaultModel(); }

// One published value of the view: where it is read and written, and the
// range of its parameter.
struct CViewValue {
  const char* suffix;
  double minimum;
  double maximum;
  // Plain function pointers, which the tables fill with lambdas that capture nothing. The view is
  // therefore passed in on each call, and one table serves all views.
  double (*get)(COpenGLWidget& view);
  void (*set)(COpenGLWidget& view, double value);
  // Null in kRatios, set in each row of kTransform. PublishTransform calls it unchecked, so a row
  // without it must not go into that table.
  Core::IEventProvider& (*changed)(COpenGLWidget& view);
};

// The view keeps floats while parameters work in doubles, hence the conversion in both directions.
const CViewValue kRatios[] = {
    {"x_ratio", 0, 1, [](COpenGLWidget& v) { return double{v.GetXRatio()}; },
     [](COpenGLWidget& v, double x) { v.SetXRatio(static_cast<float>(x)); }, nullptr},
    {"y_ratio", 0, 1, [](COpenGLWidget& v) { return double{v.GetYRatio()}; },
     [](COpenGLWidget& v, double x) { v.SetYRatio(static_cast<float>(x)); }, nullptr},
    {"z_ratio", 0, 1, [](COpenGLWidget& v) { return double{v.GetZRatio()}; },
     [](COpenGLWidget& v, double x) { v.SetZRatio(static_cast<float>(x)); }, nullptr},
};

// Rotations in degrees first, then translations, as they are published.
const CViewValue kTransform[] = {
    {"transform.rx", -180, 180, [](COpenGLWidget& v) { return double{v.GetRotationX()}; },
     [](COpenGLWidget& v, double x) { v.SetRotationX(static_cast<float>(x)); },
     [](COpenGLWidget& v) -> Core::IEventProvider& { return v.GetRotationXChangedEvent(); }},
    {"transform.ry", -180, 180, [](COpenGLWidget& v) { return double{v.GetRotationY()}; },
     [](COpenGLWidget& v, double x) { v.SetRotationY(static_cast<float>(x)); },
     [](COpenGLWidget& v) -> Core::IEventProvider& { return v.GetRotationYChangedEvent(); }},
    {"transform.rz", -180, 180, [](COpenGLWidget& v) { return double{v.GetRotationZ()}; },
     [](COpenGLWidget& v, double x) { v.SetRotationZ(static_cast<float>(x)); },
     [](COpenGLWidget& v) -> Core::IEventProvider& { return v.GetRotationZChangedEvent(); }},
    {"transform.tx", -10, 10, [](COpenGLWidget& v) { return double{v.GetTranslationX()}; },
     [](COpenGLWidget& v, double x) { v.SetTranslationX(static_cast<float>(x)); },
     [](COpenGLWidget& v) -> Core::IEventProvider& { return v.GetTranslationXChangedEvent(); }},
    {"transform.ty", -10, 10, [](COpenGLWidget& v) { return double{v.GetTranslationY()}; },
     [](COpenGLWidget& v, double x) { v.SetTranslationY(static_cast<float>(x)); },
     [](COpenGLWidget& v) -> Core::IEventProvider& { return v.GetTranslationYChangedEvent(); }},
    {"transform.tz", -20, 0, [](COpenGLWidget& v) { return double{v.GetTranslationZ()}; },
     [](COpenGLWidget& v, double x) { v.SetTranslationZ(static_cast<float>(x)); },
     [](COpenGLWidget& v) -> Core::IEventProvider& { return v.GetTranslationZChangedEvent(); }},
};

// Meant for the rows of kRatios: it uses the range and the accessors and leaves the changed member
// alone, which is null there.
bool PublishRatio(CSkinUIElementsHandler& handler, const Attributes& attributes, COpenGLWidget& view,
                  const CViewValue& value) {
  CPublishedInfo info;
  info.minimum = value.minimum;
  info.maximum = value.maximum;
  return handler.PublishProperty<COpenGLWidget>(attributes, nullptr, value.suffix, info, view, value.get, value.set,
                                                nullptr);
}

// A transform value follows the view's own change of it, and the view's
// mouse gestures are its edit gestures.
bool PublishTransform(CSkinUIElementsHandler& handler, const Attributes& attributes, COpenGLWidget& view,
                      const CViewValue& value, bool persistent) {
  // A value that the skin does not ask for is no failure, so the element goes on with true.
  Core::CCharString name;
  if (!handler.IsPublishRequested(attributes, nullptr, value.suffix, name))
    return true;
  auto* access = new TPublishedAccess<COpenGLWidget>(view, value.get, value.set);
  Core::ICapture& gestures = view.GetCapture();
  auto* param = new CPublishedParam(access, &value.changed(view), &gestures.GetCaptureBeginEvent(),
                                    &gestures.GetCaptureEndEvent());
  CPublishedInfo info;
  info.minimum = value.minimum;
  info.maximum = value.maximum;
  // The view's present value goes into the description, so the view must have its starting
  // viewpoint before it is published. StartView3D sees to that by calling ResetView first.
  CSkinUIElementsHandler::DescribePublished(param->GetInfo(), name.GetString(), info, access->Get());
  CSkinModelFactory& models = handler.GetModelFactory();
  // The cast selects the writable side of the parameter, under which the model registers it. When
  // the name cannot be added, the path is not made persistent either.
  if (!models.GetDefaultModel().AddObject(name.GetString(), static_cast<ParamKind::WWrapper*>(param),
                                          &models.GetRequiredObjects(), 1))
    return false;
  if (persistent)
    models.AddPersistentPath(name.GetString());
  return true;
}

// The context's strings, read when asked for: empty until the view has
// its context.
bool PublishContextString(CSkinUIElementsHandler& handler, const Attributes& attributes, COpenGLWidgetBase& view,
                          const char* suffix, const char* (COpenGLWidgetBase::*getter)() const) {
  Core::CCharString name;
  if (!handler.IsPublishRequested(attributes, nullptr, suffix, name))
    return true;
  // Holds the view and the getter rather than a text, which is what lets the string change once
  // the context exists.
  auto* string = new CViewerString(&view, getter);
  string->GetInfo().SetName(name.GetString());
  CSkinModelFactory& models = handler.GetModelFactory();
  return models.GetDefaultModel().AddObject(name.GetString(), static_cast<StringKind::RWrapper*>(string),
                                            &models.GetRequiredObjects(), 1);
}

bool PublishView(CSkinUIElementsHandler& handler, const Attributes& attributes, CGUI3DObjectViewer& view) {
  bool result = true;
  // Each publishing call stands left of the &&, so one value that fails does not keep the others
  // from being published, and the result still tells of the failure.
  for (const CViewValue& ratio : kRatios) result = PublishRatio(handler, attributes, view, ratio) && result;
  // The same capture provides the begin and end events that the transform parameters use as their
  // edit gestures.
  handler.GetSkinUI().AddCapture(view.GetCapture());
  // Applies to the rotations and translations only; ratios and context strings are not added to
  // the persistent paths here.
  const bool persistent = Containers::AttributeEquals(attributes, "persistent_viewpoint", "true");
  for (const CViewValue& value : kTransform)
    result = PublishTransform(handler, attributes, view, value, persistent) && result;
  result = PublishContextString(handler, attributes, view, "vendor", &COpenGLWidgetBase::GetVendor) && result;
  result = PublishContextString(handler, attributes, view, "renderer", &COpenGLWidgetBase::GetRenderer) && result;
  return PublishContextString(handler, attributes, view, "version", &COpenGLWidgetBase::GetVersion) && result;
}

bool StartView3D(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // Pushed before the nesting check because EndView3D pops the font and color for a refused view
  // as well. Moving it below the check would leave that end popping the style of an outer element.
  handler.PushTextStyle(attributes, false);
  // A current 3D object exists only inside a view, since StartView3D pushes the root object and
  // the other elements need a parent.
  if (handler.GetCurrent3DObject()) {
    handler.LogError("Cannot instantiate a 3D viewer within another");
    // The false mark tells EndView3D that no object was pushed and no widget begun, so it undoes
    // just the text style.
    handler.Push3DElementMark(false);
    return false;
  }
  auto* root = new GUI::OpenGL::C3DCompositeObject();
  // The root becomes the current object, to which the elements inside the view attach. Object and
  // mark are pushed before the steps that can fail, so the end finds both whatever the result.
  handler.Push3DObject(root);
  handler.Push3DElementMark(true);
  auto* view = new CGUI3DObjectViewer(root);
  view->SetXRatio(Containers::GetFloatAttribute(attributes, "x_ratio", 1.0f));
  view->SetYRatio(Containers::GetFloatAttribute(attributes, "y_ratio", 1.0f));
  view->SetZRatio(Containers::GetFloatAttribute(attributes, "z_ratio", 1.0f));
  // The viewpoint attributes set the view's defaults, and ResetView has to come after them to work
  // from the skin's values. Without attributes the view is moved by -2 along z, which lies inside
  // the published range of -20 to 0.
  view->SetDefaultTranslationX(Containers::GetFloatAttribute(attributes, "transform.tx", 0.0f));
  view->SetDefaultTranslationY(Containers::GetFloatAttribute(attributes, "transform.ty", 0.0f));
  view->SetDefaultTranslationZ(Containers::GetFloatAttribute(attributes, "transform.tz", -2.0f));
  view->SetDefaultRotationX(Containers::GetFloatAttribute(attributes, "transform.rx", 0.0f));
  view->SetDefaultRotationY(Containers::GetFloatAttribute(attributes, "transform.ry", 0.0f));
  view->SetDefaultRotationZ(Containers::GetFloatAttribute(attributes, "transform.rz", 0.0f));
  view->ResetView();
  // Tells a missing width from a width of 0. Both give a size of 0, but only the missing one is
  // passed on as true when the widget is added.
  const bool hasWidth = attributes.GetValue("width") != nullptr;
  const bool hasHeight = attributes.GetValue("height") != nullptr;
  const Core::C2DSize size(Containers::GetIntAttribute(attributes, "width", 0),
                           Containers::GetIntAttribute(attributes, "height", 0));
  view->SetSize(size);
  bool result = true;
  // Publishing needs an id to build names from; a view without one is still shown.
  if (*TextOf(attributes, "id"))
    result = PublishView(handler, attributes, *view);
  // This call and the one that adds the widget stand left of the &&, so a failed publication
  // neither skips the attributes nor leaves the new view without an owner.
  result = handler.ReadWidgetAttributes(*view, attributes) && result;
  // The skin data owns the view from here on, whatever the attachment says.
  return handler.AddNativeWidget(*view, attributes, size, !hasWidth, !hasHeight, true) && result;
}

bool EndView3D(CSkinUIElementsHandler& handler) {
  // The mark says what the start did. False means a refused view: only its text style is on the
  // stacks, and popping an object would take one from the view around it.
  if (!handler.Pop3DElementMark()) {
    handler.PopFontAndColor();
    return true;
  }
  // The objects inside have popped themselves by now, so the current object is this view's root.
  handler.Pop3DObject();
  return handler.EndWidgetElement();
}

// The end of every 3D object element.
bool End3DObject(CSkinUIElementsHandler& handler) {
  // The mark is popped for a refused object as well, since its start pushed one too. The object
  // stack is touched only when the mark is true; otherwise the parent would be popped in its
  // place.
  if (handler.Pop3DElementMark())
    handler.Pop3DObject();
  return true;
}

// A 3D object element needs a viewer around it.
C3DObjectBase* ParentOf3DObject(CSkinUIElementsHandler& handler) {
  // The current object is the innermost open one, which makes nested elements its children. On
  // null the caller still has to push a false mark before it returns.
  C3DObjectBase* parent = handler.GetCurrent3DObject();
  if (!parent)
    handler.LogError("Cannot create 3D Object outside of a 3D Viewer");
  return parent;
}

// The object becomes the parent's child and the current 3D object.
void Attach3DObject(CSkinUIElementsHandler& handler, C3DObjectBase& parent, C3DObjectBase* object) {
  // Called right after the object is made and before its attributes are read, so a bad attribute
  // leaves an attached object that End3DObject can pop as usual.
  parent.AddChild(object);
  handler.Push3DObject(object);
  handler.Push3DElementMark(true);
}

// id.Invalidate: the object tells its viewer to draw again.
class CInvalidateCommand : public Core::ICommand {
 public:
  explicit CInvalidateCommand(C3DObjectBase& object) : m_object(object) {}
  void Execute() override { m_object.NotifyChanged(); }

 private:
  // Borrowed, not owned: the command must not run once the object is gone.
  C3DObjectBase& m_object;
};

// The action reaches the object only until the model disconnects it, which
// happens before the skin destroys its views.
bool PublishInvalidate(CSkinUIElementsHandler& handler, const Attributes& attributes, C3DObjectBase& object) {
  Core::CCharString name;
  if (!handler.IsPublishRequested(attributes, nullptr, "Invalidate", name))
    return true;
  auto* action = new DataModel::Objects::CAction(new CInvalidateCommand(object), true);
  // The action's own name is the short one, while the model files it under the full published
  // name.
  action->GetInfo().SetName("Invalidate");
  CSkinModelFactory& models = handler.GetModelFactory();
  return models.GetDefaultModel().AddObject(
      name.GetString(), static_cast<DataModel::Objects::IConstActionWrapper*>(action), &models.GetRequiredObjects(),
      1);
}

bool StartGLObject3D(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  C3DObjectBase* parent = ParentOf3DObject(handler);
  if (!parent) {
    handler.Push3DElementMark(false);
    return false;
  }
  // Without a script engine the element is logged and skipped, but the start returns true, unlike
  // a missing viewer or an empty script. Objects nested in the skipped element attach to the
  // parent around it, as nothing was pushed on the object stack.
  IAppScriptEngine* engine = handler.GetModelFactory().GetReceivingModel().GetScriptEngine();
  if (!engine) {
    handler.LogError("no script engine available, cannot use script.");
    handler.Push3DElementMark(false);
    return true;
  }
  const char* script = TextOf(attributes, "render_script");
  if (!*script) {
    handler.LogError("render_script attribute is empty");
    handler.Push3DElementMark(false);
    return false;
  }
  // Loaded before the command is created, so that the library is there for the render script.
  engine->LoadLibrary("OpenGL");
  // An empty id counts as none: the command is then created with a null name, and no Invalidate
  // action is published.
  const char* id = TextOf(attributes, "id");
  const CSkinParser& parser = handler.GetParser();
  Core::ICommand* command =
      engine->CreateCommand(script, *id ? id : nullptr, parser.GetCurrentFile(), parser.GetCurrentLine() - 1);
  // The model takes charge of the command through the adapter, and the 3D object is given the bare
  // pointer. When no command could be made there is nothing to own, but the object is still
  // created and attached.
  if (command)
    ModelOf(handler).AddOwnedObject(new CoreUtilities::TDestroyAdapter<Core::ICommand>(command));
  auto* object = new C3DGLScriptObject(command);
  Attach3DObject(handler, *parent, object);
  bool result = handler.Read3DObjectAttributes(*object, attributes);
  // Registered whatever the attributes gave, because a skin with errors also has to let go of the
  // object before its views are destroyed.
  ModelOf(handler).AddDisconnectObject(*object, 0);
  if (*id)
    result = PublishInvalidate(handler, attributes, *object) && result;
  return result;
}

// COLOR_SURFACE_3D, GRID_3D and XY_CURVES_3D: each made over the model's
// placeholders and bound when the model links.
CColor ColorAttribute(const Attributes& attributes, const char* name, const CColor& otherwise) {
  // The default is converted to the reader's color form and the result converted back, so callers
  // deal in CColor alone.
  return SkinUIReaders::ToColor(SkinUIReaders::ReadColor(attributes, name, SkinUIReaders::FromColor(otherwise)));
}

bool StartXYCurves3D(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  C3DObjectBase* parent = ParentOf3DObject(handler);
  if (!parent) {
    handler.Push3DElementMark(false);
    return false;
  }
  ISkinModel& placeholders = handler.GetModelFactory().GetReceivingModel();
  // Both viewers start on the placeholder curve, so each has a curve to refer to before its
  // connection is made.
  auto* curves = new Widgets::C3DXYZCurves(placeholders.GetCurveNotFound(), placeholders.GetCurveNotFound());
  Attach3DObject(handler, *parent, curves);
  bool result = handler.Read3DObjectAttributes(*curves, attributes);
  // Two prefixes per axis: "x_" picks the attributes that say which curve to connect, "x_curve."
  // those that set up the viewer.
  ConnectCurve(handler, curves->GetFirstViewer(), attributes, "x_");
  ConnectCurve(handler, curves->GetSecondViewer(), attributes, "y_");
  result = ReadCurveViewerAttributes(handler, curves->GetFirstViewer(), attributes, "x_curve.") && result;
  result = ReadCurveViewerAttributes(handler, curves->GetSecondViewer(), attributes, "y_curve.") && result;
  // Without a color attribute the curves take the text color in force at this element.
  curves->SetColor(ColorAttribute(attributes, "color", SkinUIReaders::ToColor(handler.GetCurrentTextColor())));
  curves->SetPositionsCount(Containers::GetIntAttribute(attributes, "positions_count", 1024));
  CPublishedInfo count;
  count.minimum = 0;
  // The largest 32-bit int. The setter converts the double with a cast to int, which is defined
  // only for values that fit.
  count.maximum = 2147483647.0;
  count.type = 1;
  return handler.PublishProperty<Widgets::C3DXYZCurves>(
             attributes, nullptr, "positions_count", count, *curves,
             [](Widgets::C3DXYZCurves& c) { return static_cast<double>(c.GetPositionsCount()); },
             [](Widgets::C3DXYZCurves& c, double value) { c.SetPositionsCount(static_cast<int>(value)); }, nullptr) &&
         result;
}

bool StartColorSurface3D(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  C3DObjectBase* parent = ParentOf3DObject(handler);
  if (!parent) {
    handler.Push3DElementMark(false);
    return false;
  }
  // Starts on the model's placeholder surface, as the curves do, until ConnectSurface names the
  // real one.
  auto* surface = new Widgets::C3DColorSurface(handler.GetModelFactory().GetReceivingModel().GetSurfaceNotFound());
  Attach3DObject(handler, *parent, surface);
  bool result = handler.Read3DObjectAttributes(*surface, attributes);
  ConnectSurface(handler, surface->GetViewer(), attributes);
  result = ReadSurfaceViewerAttributes(handler, surface->GetViewer(), attributes, nullptr) && result;
  // Without attributes the colors run from black at the low end to white at the high end.
  surface->SetLowColor(ColorAttribute(attributes, "low_color", CColor(0, 0, 0)));
  surface->SetHighColor(ColorAttribute(attributes, "high_color", CColor(255, 255, 255)));
  surface->SetDrawStyle(handler.ReadDrawStyle(attributes, nullptr));
  // Points are the element's only: the published style is wireframe or
  // solid.
  CPublishedInfo style;
  style.minimum = 1;
  style.maximum = 2;
  style.type = 1;
  // The texts follow the range in order: 1 reads as wireframe, 2 as solid. A change of the minimum
  // or maximum needs a matching change here.
  style.valueTexts = "wireframe;solid";
  return handler.PublishProperty<Widgets::C3DColorSurface>(
             attributes, nullptr, "draw_style", style, *surface,
             [](Widgets::C3DColorSurface& s) { return static_cast<double>(s.GetDrawStyle()); },
             [](Widgets::C3DColorSurface& s, double value) { s.SetDrawStyle(static_cast<int>(value)); }, nullptr) &&
         result;
}

bool StartGrid3D(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  C3DObjectBase* parent = ParentOf3DObject(handler);
  if (!parent) {
    handler.Push3DElementMark(false);
    return false;
  }
  // One placeholder description serves the three axes until each is connected to its own parameter
  // below.
  const DataModel::Objects::IConstParamInfo& none =
      handler.GetModelFactory().GetReceivingModel().GetParamNotFound().GetInfo();
  auto* grid = new Widgets::C3DGrid(none, none, none);
  Attach3DObject(handler, *parent, grid);
  bool result = handler.Read3DObjectAttributes(*grid, attributes);
  // The configs are references into the grid, so the loop changes the grid's own settings and not
  // copies.
  const struct {
    const char* prefix;
    DataModel::Controls::CParamViewerConfig& config;
  } axes[] = {{"x_", grid->GetXViewerConfig()}, {"y_", grid->GetYViewerConfig()}, {"z_", grid->GetZViewerConfig()}};
  for (const auto& axis : axes) {
    // Stands left of the && so that a bad attribute on the x axis does not keep the y and z axes
    // from being read.
    result = ReadViewerConfigAttributes(handler, axis.config, attributes, axis.prefix) && result;
    ConnectParamInfo(handler, axis.config, attributes, axis.prefix);
  }
  return result;
}

}  // namespace
}  // namespace Skin3DElements

void RegisterSkinUI3DElements(CSkinUIElementTable& table) {
  using namespace Skin3DElements;
  // Start and end belong together: EndView3D also finishes the widget and the text style that
  // StartView3D began, while End3DObject pops only the mark and the object. A new 3D object
  // element has to push a mark on each way out of its start to use End3DObject.
  table.SetElement(E::kView3D, &StartView3D, &EndView3D);
  table.SetElement(E::kXYCurves3D, &StartXYCurves3D, &End3DObject);
  table.SetElement(E::kColorSurface3D, &StartColorSurface3D, &End3DObject);
  table.SetElement(E::kGrid3D, &StartGrid3D, &End3DObject);
  table.SetElement(E::kGLObject3D, &StartGLObject3D, &End3DObject);
}

}  // namespace Vexlo::AppEngine
