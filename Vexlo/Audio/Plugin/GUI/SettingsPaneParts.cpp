/*
 * Builds the pieces of a settings page and presents flags and values as parameters. CPageContent
 * is the native view; it creates a CPageBackground as its root, which draws through a CFill, and
 * AddLabel hangs text widgets below such a root. A command set on the content is handed down to
 * the fill, which runs it as part of drawing. The parameter factories pass on a pointer to the
 * flag or value with its getter, setter and changed event, so that object has to outlive the
 * parameter.
 */
#include "Vexlo/Audio/Plugin/GUI/SettingsPaneParts.h"

#include "Vexlo/Graphics/ColorDrawer.h"
#include "Vexlo/GUI/ViewFunctions.h"

namespace Vexlo::Audio::Plugin::SettingsPage {

namespace {

// The toolkit's control background colour, which the pages sit on.
constexpr int kControlBackgroundColor = 3;

Graphics::CColor ControlBackground() {
  // System colours come packed red first, as the drawables' colours are.
  return Graphics::CColor::FromPacked(static_cast<uint32_t>(GUI::GetSystemColor(kControlBackgroundColor)));
}

}  // namespace

void Describe(CParamInfo& info, const char* name, unsigned type, double minimum, double maximum,
              double defaultValue) {
  info.SetName(name);
  info.SetType(type);
  info.SetMinValue(minimum);
  info.SetMaxValue(maximum);
  info.SetDefaultValue(defaultValue);
}

std::unique_ptr<CEnableParam> NewEnableParam(Core::IEnable& flag) {
  auto param = std::make_unique<CEnableParam>(&flag, &Core::IConstEnable::IsEnabled, &Core::IEnable::Enable, nullptr,
                                              nullptr, &flag.GetEnabledChangedEvent());
  // The described default is 0 whatever state the flag is in now.
  Describe(param->GetInfo(), "Enabled", kBooleanType, 0.0, 1.0, 0.0);
  return param;
}

std::unique_ptr<CBoolValueParam> NewBoolValueParam(Core::TIValue<bool>& value, const char* name) {
  auto param = std::make_unique<CBoolValueParam>(&value, &Core::TIConstValue<bool>::GetValue,
                                                 &Core::TIValue<bool>::SetValue, nullptr, nullptr,
                                                 &value.GetValueChangedEvent());
  Describe(param->GetInfo(), name, kBooleanType, 0.0, 1.0, 0.0);
  return param;
}

std::unique_ptr<CDoubleValueParam> NewDoubleValueParam(Core::TIValue<double>& value, const char* name) {
  auto param = std::make_unique<CDoubleValueParam>(&value, &Core::TIConstValue<double>::GetValue,
                                                   &Core::TIValue<double>::SetValue, nullptr, nullptr,
                                                   &value.GetValueChangedEvent());
  // Only the name is set: type, range and default stay as the wrapper created them, and a caller
  // that needs others sets them through GetInfo().
  param->GetInfo().SetName(name);
  return param;
}

class CPageBackground::CFill : public Graphics::CColorDrawer {
 public:
  CFill() : CColorDrawer(ControlBackground(), true) {}
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override {
    CColorDrawer::Draw(surface, region);
    // Runs inside the paint, after the fill, and again at every repaint, so a command with a
    // one-time job has to remember that it is done.
    if (drawn != nullptr) drawn->Execute();
  }
  Core::ICommand* drawn = nullptr;
};

CPageBackground::CPageBackground() : CGraphicsLightWidget(new CFill, true) {
  // The base already holds the fill when this body runs; the typed pointer is kept so that the
  // command can be changed later.
  fill_ = dynamic_cast<CFill*>(GetGraphics());
}

void CPageBackground::SetDrawnCommand(Core::ICommand* command) { fill_->drawn = command; }

CPageContent::CPageContent()
    : CLightWidgetAdapter(new CPageBackground, true),
      background_(dynamic_cast<CPageBackground*>(GetRootLightWidget())) {
  // The window composites its views in a buffer of its own, and the page
  // paints all it is asked to (its background first): a second buffer would
  // only be cleared and copied on every paint.
  SetBufferingMode(GUI::kBufferingDirect);
}

GUI::LightWidgets::CTextLightWidget* AddLabel(GUI::ILightWidget& root, const char* text,
                                              const Graphics::IFont* font) {
  auto* label = new GUI::LightWidgets::CTextLightWidget(true, font);
  Graphics::CTextDrawer& drawer = label->textDrawer;
  drawer.SetTextFormat(
      Graphics::CTextFormat(Graphics::CTextFormat::kSingleLine, Core::Align::kVCenter, Core::Align::kLeft));
  drawer.SetAutoSizeFlags(true, true);
  // A null text gives an empty label.
  label->text.SetValue(text != nullptr ? text : "");
  root.AddChild(label, true);
  return label;
}

}  // namespace Vexlo::Audio::Plugin::SettingsPage
