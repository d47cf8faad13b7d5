// ORMEL_WIDGET: a WIDGET container whose content is a second skin, read
// from a file or from the element's inline text, with its own model. The
// sub-skin loads once the parent's widgets are built; its source, inline
// text, loaded flag and (when persistent) saved data are published under
// the element's "id".

#include <memory>
#include <string>

#include "Vexlo/AppEngine/GUISubSkinLightWidget.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/AppEngine/SubSkinPersistence.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;
using CPublicState = CSkinParser::CPublicState;
using CSubSkinString = DataModel::TStringWrapper<CGUISubSkinLightWidget>;

// Builds a light widget that hosts a second skin inside an ordinary WIDGET container, and
// publishes parts of its state as model objects. In the pre-parse pass a temporary widget loads
// the source just to collect the objects it refers to, which are exported to the parent's required
// objects. In the main pass the container is started first, then the lasting widget is made, given
// its source, published and handed to the skin. Loading itself waits in a post-open command. Both
// passes create the widget through the same helper and prefer "src" over inline text, so they work
// on the same source.
const char* TextOf(const Attributes& attributes, const char* name) {
  const char* text = attributes.GetValue(name);
  return text ? text : "";
}

// What the sub-skin takes of the parent parser: its file paths always,
// the rest unless the element says exactly "false".
int32_t ImportMask(const Attributes& attributes) {
  // With import_templates="false" alone, the mask ends up as paths, variables and defines.
  int32_t mask = CPublicState::kPaths;
  if (!Containers::AttributeEquals(attributes, "import_variables", "false"))
    mask |= CPublicState::kVariables;
  if (!Containers::AttributeEquals(attributes, "import_templates", "false"))
    mask |= CPublicState::kTemplates;
  if (!Containers::AttributeEquals(attributes, "import_defines", "false"))
    mask |= CPublicState::kDefines;
  return mask;
}

// Falls back to the handler's own skin when it has no owner skin. MakeSubSkin and the export in
// PreParseOrmelWidget both go through here, so they agree on the owner.
ISkinUI& OwnerOf(CSkinUIElementsHandler& handler) {
  return handler.GetOwnerSkinUI() ? *handler.GetOwnerSkinUI() : handler.GetSkinUI();
}

std::unique_ptr<CGUISubSkinLightWidget> MakeSubSkin(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // The public state and the captured position are locals that end with this call, so the widget
  // must not keep references to them.
  const std::unique_ptr<CPublicState> state(handler.GetParser().CreatePublicState(ImportMask(attributes)));
  CSkinUIElementsHandler::CHandlerState position;
  handler.CaptureHandlerState(position);
  return std::make_unique<CGUISubSkinLightWidget>(OwnerOf(handler), handler.GetGraphicResources(), position, *state);
}

// Loads the sub-skin after the parent's build, unless a persistent state
// already did.
class CSubSkinOpen : public CSkinUIElementsHandler::PostOpenCommand {
 public:
  explicit CSubSkinOpen(CGUISubSkinLightWidget& widget) : m_widget(widget) {}
  // Short-circuits to success when content is already there, so Load is not called a second time.
  bool Execute() override { return m_widget.IsContentLoaded() || m_widget.Load(nullptr); }

 private:
  // Not owned. The command may run only while the widget is alive, which is why StartOrmelWidget
  // passes ownership of the widget to the skin.
  CGUISubSkinLightWidget& m_widget;
};

// The id "panel" with the suffix ".src" gives "panel.src".
Core::CCharString PublishedName(const char* id, const char* suffix) {
  Core::CCharString name(id);
  name.AppendText(suffix);
  return name;
}

bool PublishString(CSkinUIElementsHandler& handler, CGUISubSkinLightWidget& widget, const char* id,
                   const char* suffix, const char* defaultValue, bool inlineText) {
  CSkinModelFactory& models = handler.GetModelFactory();
  const Core::CCharString name = PublishedName(id, suffix);
  // An object that is not required is not created, and that counts as success.
  if (!models.IsRequired(name.GetString()))
    return true;
  // Both variants read and write straight through the widget and listen to the matching change
  // event, so the published string holds no separate source of its own.
  auto* string = inlineText
                     ? new CSubSkinString(&widget, &CGUISubSkinLightWidget::GetInlineSource,
                                          &CGUISubSkinLightWidget::SetInlineSource, nullptr, nullptr,
                                          &widget.GetInlineChangedEvent())
                     : new CSubSkinString(&widget, &CGUISubSkinLightWidget::GetFileSource,
                                          &CGUISubSkinLightWidget::SetFileSource, nullptr, nullptr,
                                          &widget.GetSourceChangedEvent());
  string->GetInfo().SetName(name.GetString());
  string->GetInfo().SetDefaultValue(defaultValue);
  // The cast selects the wrapper interface under which the object is registered.
  return models.GetDefaultModel().AddObject(name.GetString(), static_cast<StringKind::WWrapper*>(string),
                                            &models.GetRequiredObjects(), 1);
}

bool PublishLoaded(CSkinUIElementsHandler& handler, CGUISubSkinLightWidget& widget, const char* id) {
  CSkinModelFactory& models = handler.GetModelFactory();
  const Core::CCharString name = PublishedName(id, ".loaded");
  if (!models.IsRequired(name.GetString()))
    return true;
  // The getter maps the flag to 1.0 or 0.0. The setter is null, so the parameter offers no way to
  // write the flag.
  auto* param = new CPublishedConstParam(
      new TPublishedAccess<CGUISubSkinLightWidget>(
          widget, [](CGUISubSkinLightWidget& owner) { return owner.IsLoaded() ? 1.0 : 0.0; }, nullptr),
      &widget.GetLoadedChangedEvent());
  CPublishedInfo description;
  description.displayName = "Loaded";
  description.type = 0;
  // Listed in value order: the first text belongs to 0, the second to 1.
  description.valueTexts = "Not loaded;Loaded";
  description.zeroDefault = true;
  CSkinUIElementsHandler::DescribePublished(param->GetInfo(), name.GetString(), description, 0.0);
  return models.GetDefaultModel().AddObject(name.GetString(), static_cast<ParamKind::RWrapper*>(param),
                                            &models.GetRequiredObjects(), 1);
}

// Unlike the other publishers, this one does not ask whether the object is required: "persistent"
// alone decides, in StartOrmelWidget.
bool PublishPersistentData(CSkinUIElementsHandler& handler, CGUISubSkinLightWidget& widget, const char* id) {
  CSkinModelFactory& models = handler.GetModelFactory();
  ISkinModel& model = models.GetDefaultModel();
  const Core::CCharString name = PublishedName(id, ".persistent_data");
  auto* data = new CSubSkinPersistentWrapper(widget);
  // On failure neither the disconnect entry nor the persistent path is added, so no path is left
  // without its object.
  if (!model.AddObject(name.GetString(), static_cast<CustomPropertyKind::W*>(data), nullptr, 1))
    return false;
  model.AddDisconnectObject(*data, 0);
  models.AddPersistentPath(name.GetString());
  return true;
}

bool StartOrmelWidget(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // Looked up when an element starts and not at registration, so it does not matter which of the
  // two elements is registered first.
  const CSkinUIElementTable::StartFunction startWidget = handler.GetElementTable().GetRow(E::kWidget).start;
  if (!startWidget)
    return false;
  if (!startWidget(handler, attributes))
    return false;
  // Must come after the container's start, because MakeSubSkin captures the handler's position and
  // the sub-skin belongs inside the container.
  std::unique_ptr<CGUISubSkinLightWidget> widget = MakeSubSkin(handler, attributes);
  const char* src = TextOf(attributes, "src");
  const char* inlineText = TextOf(attributes, "innerORMEL");
  // With neither source there is nothing to load and no command is queued. The widget is still
  // created and published, so a source can arrive later through the published strings.
  if (*src || *inlineText) {
    // "src" wins when both are given; the inline text then serves only as the default value of the
    // ".innerORMEL" string.
    if (*src) {
      widget->SetInitialFileSource(src);
      widget->StoreSource(src, CGUISubSkinLightWidget::kFileSource);
    } else {
      widget->StoreSource(inlineText, CGUISubSkinLightWidget::kInlineSource);
    }
    handler.AddPostOpenCommand(new CSubSkinOpen(*widget));
  }
  handler.GetModelFactory().GetDefaultModel().AddDisconnectObject(*widget, 0);
  bool result = true;
  const char* id = TextOf(attributes, "id");
  // Published names are built from the id, so without one nothing is published and "persistent"
  // has no effect.
  if (*id) {
    result = PublishString(handler, *widget, id, ".src", src, false) && result;
    result = PublishString(handler, *widget, id, ".innerORMEL", inlineText, true) && result;
    result = PublishLoaded(handler, *widget, id) && result;
    if (SkinUIReaders::IsTrue(attributes, "persistent"))
      result = PublishPersistentData(handler, *widget, id) && result;
  }
  // Ownership passes to the skin as the last step. The command and the wrappers made above keep
  // pointing to the same object, and the widget is registered even when a publish step failed.
  handler.GetSkinUI().RegisterLightWidget(widget.release(), true);
  return result;
}

// The sub-skin's own references become the parent's, so that the parent's
// owner and model make the objects the sub-skin uses.
bool PreParseOrmelWidget(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  const char* src = TextOf(attributes, "src");
  const char* inlineText = TextOf(attributes, "innerORMEL");
  if (!*src && !*inlineText)
    return true;
  // Lives only for this call. What outlasts it is the set of references exported below.
  std::unique_ptr<CGUISubSkinLightWidget> widget = MakeSubSkin(handler, attributes);
  const bool preParsed = *src ? widget->PreLoad(src, CGUISubSkinLightWidget::kFileSource, handler.GetMessageLog())
                              : widget->PreLoad(inlineText, CGUISubSkinLightWidget::kInlineSource,
                                                handler.GetMessageLog());
  if (preParsed) {
    const char* ownerPath = OwnerOf(handler).GetSkinModel().GetName();
    widget->GetRequestedObjects().Export(handler.GetModelFactory().GetRequiredObjects(), ownerPath, nullptr);
  }
  return preParsed;
}

// A window's sub-skin is read from the window's content attributes, as the
// main pass reads it.
bool PreParseOrmelWindow(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // Local to this call, which is enough because the pre-parse finishes before it returns.
  Containers::CNamedAttributes content;
  handler.MakeWindowContentAttributes(attributes, content);
  return PreParseOrmelWidget(handler, content);
}

}  // namespace

void RegisterSkinUISubSkinElements(CSkinUIElementTable& table) {
  table.SetElement(E::kOrmelWidget, &StartOrmelWidget, &CSkinUIElementTable::EndWidgetElement);
  table.SetPreParse(E::kOrmelWidget, &PreParseOrmelWidget);
  // Windows get only a pre-parse step here, while kOrmelWidget gets start, end and pre-parse.
  table.SetPreParse(E::kOrmelWindow, &PreParseOrmelWindow);
}

}  // namespace Vexlo::AppEngine
