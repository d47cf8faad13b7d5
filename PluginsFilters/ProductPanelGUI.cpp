/*
 * Shows a plain panel with the product's name and version centred on a filled background. The
 * interface object composes the title once, and each root widget it creates carries its own copy
 * in a drawable that paints it.
 */
#include "PluginsFilters/ProductPanelGUI.h"

#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/Graphics/FontManager.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Graphics/IFont.h"
#include "Vexlo/Graphics/TextFormat.h"

namespace PluginsFilters {

namespace {

// Splits 0xRRGGBB into bytes, the casts dropping the higher bits: 0x102030 gives 16, 32, 48.
Vexlo::Graphics::CColor ColorOf(uint32_t rgb) {
  return Vexlo::Graphics::CColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                 static_cast<uint8_t>(rgb));
}

class CTitleDrawer : public Vexlo::Graphics::C2DGraphicsBase {
 public:
  // The shared default font is cloned because setting the height on it directly would affect its
  // other users.
  explicit CTitleDrawer(const std::string& title)
      : title_(title), font_(Vexlo::Graphics::GetDefaultSharedFont().Clone()) {
    font_->SetHeight(20);
  }
  void Draw(Vexlo::Graphics::IDrawSurface& surface,
            const Vexlo::Graphics::ISimple2DRegion*) const override {
    const Vexlo::Core::C2DRectangle all(Vexlo::Core::C2DPoint(), GetSize());
    surface.SetFillColor(ColorOf(CProductPanelGUI::kBackground));
    // The fill covers the whole area before the text goes on top, which is what lets IsTransparent
    // answer false.
    surface.FillRectangle(all);
    surface.SetFont(*font_);
    surface.SetTransparent(true);
    surface.SetPenColor(ColorOf(CProductPanelGUI::kText));
    surface.DrawText(title_.c_str(), all, Vexlo::Graphics::CTextFormat(Vexlo::Graphics::CTextFormat::kSingleLine, 1, 1));
  }
  bool HitTest(const Vexlo::Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return false; }

 private:
  std::string title_;
  std::unique_ptr<Vexlo::Graphics::IFont> font_;
};

class CPanel : public Vexlo::GUI::CCustomWidget {
 public:
  explicit CPanel(const std::string& title) : drawer_(title) {}
  Vexlo::Graphics::I2DGraphics* GetGraphics() override { return &drawer_; }
  // The drawable follows the view's size (a grown interface fills its new
  // area).
  void OnFrameChanged() override {
    // The drawable paints by its own size, so without this it would keep filling the old area.
    drawer_.SetSize(GetSize());
    CCustomWidget::OnFrameChanged();
  }

 private:
  CTitleDrawer drawer_;
};

}  // namespace

// The title is copied into a string here, so the product object is not needed afterwards.
CProductPanelGUI::CProductPanelGUI(const Vexlo::Audio::DSP::IConstFilterProductInfo& product)
    : CWidgetPluginGUI(Vexlo::Core::C2DSize(kWidth, kHeight)),
      title_(std::string(product.GetName()) + " " + product.GetVersion()) {}

std::unique_ptr<Vexlo::GUI::CWidget> CProductPanelGUI::CreateRootWidget() {
  return std::make_unique<CPanel>(title_);
}

}  // namespace PluginsFilters
