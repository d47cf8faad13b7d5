// The root of a skin document, SKIN: the model's root attributes, the
// skin's descriptive texts, its background, its root widget and the
// window objects that skins and scripts may refer to.

#include <memory>

#include "Vexlo/AppEngine/ISkinUI.h"
#include "Vexlo/AppEngine/ModelConnectCommand.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIFactory.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/Graphics/ColorDrawer.h"
#include "Vexlo/Graphics/ImageGraphics.h"
#include "Vexlo/Graphics/SimpleGraphics.h"
#include "Vexlo/Layout/GroupLayoutCell.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using SkinUIReaders::IsNotFalse;
using SkinUIReaders::IsTrue;

const char* TextOf(const Attributes& attributes, const char* name) {
  const char* text = attributes.GetValue(name);
  return text ? text : "";
}

// Binds the skin's own right-click action once the model links.
class CRightClickConnect : public CSkinModelFactory::Command {
 public:
  CRightClickConnect(ISkinWidget& widget, CSkinModelFactory& models, const char* id)
      : m_widget(widget), m_models(models), m_id(id) {}
  // A failed lookup still sets its null result, which leaves the widget with its owner's default
  // action, as an absent attribute does, and false reports the failure.
  bool Execute() override {
    auto* action = GetTypedObject<DataModel::Objects::IConstAction>(m_models.GetLookupDictionary(), m_id.GetString(),
                                                                     true);
    m_widget.SetRightClickAction(action);
    return action != nullptr;
  }

 private:
  ISkinWidget& m_widget;
  CSkinModelFactory& m_models;
  Core::CCharString m_id;
};

// Takes the action off the widget at disconnection, so that the widget keeps no pointer to an
// action that goes with the model.
class CRightClickClear : public Core::ICommand {
 public:
  explicit CRightClickClear(ISkinWidget& widget) : m_widget(widget) {}
  void Execute() override { m_widget.SetRightClickAction(nullptr); }

 private:
  ISkinWidget& m_widget;
};

}  // namespace

bool CSkinUIFactory::OnSkinPrePass(const Attributes& attributes) {
  return m_handler.GetModelFactory().PreParseRoot(attributes);
}

// No attribute leaves the default action, an empty one installs the action that does nothing, and
// a name is resolved later. hitTest is handed to the background graphics when they are created, so
// OnSkinStart must call this first.
bool CSkinUIFactory::ReadRightClickAction(const Attributes& attributes, bool& hitTest) {
  const char* id = attributes.GetValue("right_click_action");
  if (!id) {
    // The owner's default action applies, if it has one.
    m_widget.SetRightClickAction(nullptr);
    // Asked after the null is set, since the getter can still answer a default action then.
    hitTest = m_widget.GetRightClickAction() != nullptr;
    return true;
  }
  ISkinUI& skin = m_widget.GetSkinUI();
  if (!*id) {
    // An action that does nothing: right clicks are off.
    m_widget.SetRightClickAction(&skin.GetSkinModel().GetActionNotFound());
    hitTest = false;
  } else {
    // The model's objects may not exist yet, so the lookup waits for the connect step; hitTest is
    // true even if that lookup later finds nothing.
    m_handler.GetModelFactory().AddConnectCommand(new CRightClickConnect(m_widget, m_handler.GetModelFactory(), id));
    hitTest = true;
  }
  skin.AddDisconnectCommand(new CRightClickClear(m_widget), true);
  return true;
}

// Creates the window objects only when IsRequired says that the skin refers to them. Each addition
// stands before && result, so that it runs even after an earlier failure.
bool CSkinUIFactory::RegisterWindowObjects(double opacity) {
  CSkinModelFactory& models = m_handler.GetModelFactory();
  ISkinModel& model = models.GetDefaultModel();
  ISkinModelExposure* filter = &models.GetRequiredObjects();
  bool result = true;
  if (models.IsRequired("window.opacity") && !model.GetObjectsDictionary().GetObject("window.opacity")) {
    auto* param = new CPublishedParam(
        new TPublishedAccess<ISkinWidget>(
            m_widget, [](ISkinWidget& widget) { return widget.GetWindowOpacity(); },
            [](ISkinWidget& widget, double value) { widget.SetWindowOpacity(value); }),
        nullptr);
    CPublishedInfo description;
    description.displayName = "Window Opacity";
    CSkinUIElementsHandler::DescribePublished(param->GetInfo(), "window.opacity", description, opacity);
    result = model.AddObject("window.opacity", static_cast<ParamKind::WWrapper*>(param), filter, 1) && result;
  }
  if (models.IsRequired("window.loaded")) {
    // A state, not a setting: never saved with the skin's values.
    models.GetPersistentObjects().Exclude("window.loaded");
    auto* param = new CPublishedConstParam(
        new TPublishedAccess<ISkinWidget>(
            m_widget, [](ISkinWidget& widget) { return widget.IsLoaded() ? 1.0 : 0.0; }, nullptr),
        &m_widget.GetLoadedChangedEvent());
    CPublishedInfo description;
    description.displayName = "Window Loaded";
    description.type = 0;
    description.valueTexts = "Not loaded;Loaded";
    description.zeroDefault = true;
    CSkinUIElementsHandler::DescribePublished(param->GetInfo(), "window.loaded", description, 0.0);
    result = model.AddObject("window.loaded", static_cast<ParamKind::RWrapper*>(param), filter, 1) && result;
  }
  return result;
}

// Reads the root element in a fixed order, since the background needs hitTest and the widgets need
// the background and the size. Failures are gathered in result and do not stop the reading. The
// text style and widget records pushed here stay until OnSkinEnd pops them.
bool CSkinUIFactory::OnSkinStart(const Attributes& attributes) {
  bool result = m_handler.ReadRefreshTimeAttribute(attributes, false);
  m_handler.PushTextStyle(attributes, false);

  m_widget.SetShowInfo(IsTrue(attributes, "show_info"));
  m_widget.SetShowWarnings(IsNotFalse(attributes, "show_warnings"));
  m_widget.SetName(TextOf(attributes, "name"));
  m_widget.SetAuthor(TextOf(attributes, "author"));
  m_widget.SetComment(TextOf(attributes, "comment"));
  m_widget.SetEngineVersion("2.0");
  m_widget.SetLanguageVersion(TextOf(attributes, "language_version"));
  // A priority of normal gives 1, high gives 2 and any other text 0; without the attribute the
  // widget's priority is left alone.
  if (const char* priority = attributes.GetValue("refresh_priority"))
    m_widget.SetRefreshPriority(std::string(priority) == "normal" ? 1 : std::string(priority) == "high" ? 2 : 0);

  bool hitTest = true;
  result = ReadRightClickAction(attributes, hitTest) && result;

  // The background, and the size it gives the skin.
  Graphics::I2DGraphics* background = nullptr;
  Core::C2DSize initialSize;
  bool untiledImage = false;
  if (attributes.GetValue("background_image")) {
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mask = nullptr;
    const bool alpha = m_handler.ReadImageAndMasks(attributes, {"background_image"}, image, mask);
    const std::unique_ptr<Graphics::ISharedImage> imageShare(image);
    const std::unique_ptr<Graphics::ISharedBitmap> maskShare(mask);
    auto* graphics = new Graphics::CImageGraphics(hitTest);
    if (image) {
      if (alpha)
        graphics->SetAlphaImage(*image, mask, 255);
      else
        graphics->SetImage(*image, mask);
    }
    if (IsTrue(attributes, "repeat"))
      graphics->SetDrawMode(Graphics::CImageGraphics::kTiled);
    // Read after repeat, so stretch decides the draw mode when both are true; repeat still keeps
    // the image's size from being used.
    if (IsTrue(attributes, "stretch"))
      graphics->SetDrawMode(Graphics::CImageGraphics::kStretched);
    if (!IsTrue(attributes, "repeat")) {
      untiledImage = true;
      initialSize = graphics->GetImageSize();
    }
    background = graphics;
  } else if (attributes.GetValue("background_color") || !m_handler.GetCurrentParentCell()) {
    // A skin with no parent cell gets a color even when none is named, with 0 as the default; one
    // inside a cell gets the empty graphics below.
    const uint32_t color = SkinUIReaders::ReadColor(attributes, "background_color", 0);
    background = new Graphics::CColorDrawer(SkinUIReaders::ToColor(color), hitTest);
  } else {
    background = new Graphics::C2DEmptyGraphics(hitTest);
  }

  const int width = Containers::GetIntAttribute(attributes, "width", -1);
  const int height = Containers::GetIntAttribute(attributes, "height", -1);
  GUI::IWidget* nativeWidget = m_widget.GetWidget();
  GUI::ILightWidget* lightWidget = m_widget.GetLightWidget();
  // An explicit width or height replaces a size taken from the image, and the missing one comes
  // from the widget's current size. With a widget of 640 x 480 and width 400 alone, initialSize
  // becomes 400 x 480.
  if ((nativeWidget || lightWidget) && (width != -1 || height != -1)) {
    initialSize = nativeWidget ? nativeWidget->GetSize() : lightWidget->GetSize();
    if (width != -1)
      initialSize.width = width;
    if (height != -1)
      initialSize.height = height;
  }
  // In that example, without an image, autoWidth is false and autoHeight true. An untiled image
  // turns both off.
  const bool autoWidth = width == -1 && !untiledImage;
  const bool autoHeight = height == -1 && !untiledImage;

  const bool lightMode = !Containers::AttributeEquals(attributes, "light_mode", "false");
  m_handler.GetHandlerState().lightMode = lightMode;
  auto* creatable = dynamic_cast<GUI::ICreatableWidget*>(nativeWidget);
  // A light root needs a creatable native widget, no light widget, and neither light_mode false
  // nor system_widget true. The native widget then only hosts a light widget that carries the
  // background and the attributes.
  m_lightRoot = lightMode && creatable && !lightWidget && !IsTrue(attributes, "system_widget");
  if (m_lightRoot) {
    // The attributes are empty because the light widget added next receives the real ones. This
    // extra widget is why OnSkinEnd pops twice.
    result = m_handler.AddNativeWidget(*creatable, Containers::CNamedAttributes(), Core::C2DSize(), true, true,
                                       false) &&
             result;
    auto* root = new GUI::LightWidgets::CGraphicsLightWidget(background, true);
    result = m_handler.AddWidget(root, attributes, false, initialSize, autoWidth, autoHeight, true, true) && result;
  } else {
    m_widget.SetBackground(background, true);
    if (creatable) {
      result = m_handler.ReadWidgetAttributes(*creatable, attributes) && result;
      result = m_handler.AddNativeWidget(*creatable, attributes, initialSize, autoWidth, autoHeight, true) && result;
    } else if (lightWidget) {
      result =
          m_handler.AddWidget(lightWidget, attributes, true, initialSize, autoWidth, autoHeight, true, false) && result;
    }
  }

  // The skin's own cell is where later fragments (collection items)
  // restore to; its layout waits for the build.
  CSkinUIElementsHandler::CHandlerState& state = m_handler.GetHandlerState();
  // Without a root cell yet, the current parent cell becomes it: a fresh state holding only that
  // cell and the light mode replaces the current one. When a root cell is already set, only its
  // layout is held back.
  if (!state.rootCell) {
    if (Layout::IGroupLayoutCell* top = m_handler.GetCurrentParentCell()) {
      top->SetLayoutEnabled(false);
      CSkinUIElementsHandler::CHandlerState rooted;
      rooted.rootCell = top;
      rooted.lightMode = lightMode;
      m_handler.RestoreHandlerState(rooted);
    }
  } else {
    state.rootCell->SetLayoutEnabled(false);
  }

  // Stays 1.0 without the attribute; the widget is then not touched, but the value still goes into
  // the description of the published parameter.
  double opacity = 1.0;
  if (SkinUIReaders::ReadOpacity(attributes, "window.opacity", opacity))
    m_widget.SetWindowOpacity(opacity);
  if (!m_handler.GetOwnerSkinUI())
    result = RegisterWindowObjects(opacity) && result;
  return result;
}

// Undoes the pushes of OnSkinStart before building; with a light root a second widget record and
// text style have to come off, those of the native host.
bool CSkinUIFactory::OnSkinEnd() {
  m_handler.PopWidgetRecord();
  m_handler.PopTextStyle();
  if (m_lightRoot) {
    m_handler.PopWidgetRecord();
    m_handler.PopTextStyle();
  }
  return m_handler.BuildWidgets();
}

}  // namespace Vexlo::AppEngine
