// Elements whose widgets come from a custom widget factory registered by
// the skin's owner: each becomes a light widget hosting the custom widget,
// which binds to model objects in the pre-parse pass (to request them) and
// at the link step (to attach).

#include <algorithm>
#include <memory>

#include "Vexlo/AppEngine/CustomActionEntry.h"
#include "Vexlo/AppEngine/CustomWidgetFactory.h"
#include "Vexlo/AppEngine/CustomWidgetParser.h"
#include "Vexlo/AppEngine/CustomWidgetWrapper.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;

// The model connection of a pass, with the notifier of the widget being
// connected.
template <class ModelConnect>
class TGuiConnect : public IAppGuiConnect {
 public:
  TGuiConnect(CSkinModelFactory& models, CCustomWidgetWrapper& wrapper) : m_model(models), m_wrapper(wrapper) {}
  Runtime::IDynamicObject* GetObject(const char* id) override { return m_model.GetObject(id); }
  System::IThreadInvoker* GetThreadInvoker() override { return m_model.GetThreadInvoker(); }
  System::ITimerProvider* GetTimerProvider() override { return m_model.GetTimerProvider(); }
  IAppGuiNotifier* GetNotifier() override { return &m_wrapper; }

 private:
  ModelConnect m_model;
  CCustomWidgetWrapper& m_wrapper;
};

using CPreProGuiConnect = TGuiConnect<CPreProAppModel>;
using CLinkGuiConnect = TGuiConnect<CLinkAppModel>;

// Attaches the widget at "Linking objects...": what it reports goes to the
// model factory's log, and a false answer fails the link.
class CCustomWidgetConnect : public CSkinModelFactory::Command {
 public:
  CCustomWidgetConnect(CSkinModelFactory& models, CCustomWidgetWrapper& wrapper)
      : m_models(models), m_wrapper(wrapper) {}
  bool Execute() override {
    ICustomWidget* widget = m_wrapper.GetCustomWidget();
    if (!widget)
      return false;
    Core::IMessageLog* previous = widget->SetMessageLog(m_models.GetMessageLog());
    CLinkGuiConnect connect(m_models, m_wrapper);
    const bool attached = widget->Attach(connect);
    widget->SetMessageLog(previous);
    return attached;
  }

 private:
  CSkinModelFactory& m_models;
  CCustomWidgetWrapper& m_wrapper;
};

bool StartCustomWidget(CSkinUIElementsHandler& handler, CCustomWidgetParser& parser, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  ICustomWidget* widget = parser.GetFactory() ? parser.GetFactory()->CreateWidget(attributes) : nullptr;
  if (!widget) {
    // The common end pops a cell and a record: this element's, not the
    // enclosing ones.
    handler.AddLayoutCell(nullptr, attributes);
    handler.PushWidgetRecord(handler.GetCurrentWidgetRecord());
    return false;
  }
  auto* wrapper = new CCustomWidgetWrapper(widget);
  CSkinModelFactory& models = handler.GetModelFactory();
  models.AddConnectCommand(new CCustomWidgetConnect(models, *wrapper));

  const int width = Containers::GetIntAttribute(attributes, "width", -1);
  const int height = Containers::GetIntAttribute(attributes, "height", -1);
  Core::C2DSize graphicsSize;
  if (ICustomGraphics* graphics = widget->GetGraphics())
    graphicsSize = Core::C2DSize(graphics->GetWidth(), graphics->GetHeight());
  const int initialWidth = attributes.GetValue("width") ? width : graphicsSize.width;
  const int initialHeight = attributes.GetValue("height") ? height : graphicsSize.height;
  const Core::C2DSize initialSize(std::max(0, initialWidth), std::max(0, initialHeight));
  const bool added = handler.AddWidget(wrapper, attributes, widget->GetMouseTarget() != nullptr, initialSize,
                                       initialWidth == -1, initialHeight == -1, true, true);
  models.GetDefaultModel().AddDisconnectObject(*wrapper, 0);
  // A widget that could not be placed makes the load fail.
  return added;
}

bool PreParseCustomWidget(CSkinUIElementsHandler& handler, CCustomWidgetParser& parser, const Attributes& attributes) {
  ICustomWidget* widget = parser.GetFactory() ? parser.GetFactory()->CreateWidget(attributes) : nullptr;
  if (!widget)
    return false;
  // The notifier handed out here dies with this wrapper, right after Detach.
  CCustomWidgetWrapper wrapper(widget);
  CPreProGuiConnect connect(handler.GetModelFactory(), wrapper);
  Core::IMessageLog* previous = widget->SetMessageLog(nullptr);
  widget->Attach(connect);
  widget->Detach();
  widget->SetMessageLog(previous);
  return true;
}

}  // namespace

void RegisterSkinUICustomWidgetElements(CSkinUIElementTable& table) {
  table.SetCustomWidget(&StartCustomWidget, &PreParseCustomWidget);
}

}  // namespace Vexlo::AppEngine
