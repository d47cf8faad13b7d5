/*
 * Draws a plain panel in two known colours and saves and restores its size, as a minimal interface
 * for the test edition. CreateRootWidget makes the panel widget, which hands its own drawer to the
 * toolkit and passes each new size on to it. The size written by Serialize goes back through
 * SetGUISize when a state is loaded.
 */
#include "VSTPlugin/TestEditionGUI.h"

#include "Vexlo/GUI/Widget.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Serialization/DataStream.h"

namespace VSTPluginTesting {

namespace {

// Each cast keeps the low eight bits, so 0x102030 gives 16, 32 and 48 for red, green and blue.
Vexlo::Graphics::CColor ColorOf(uint32_t rgb) {
  return Vexlo::Graphics::CColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                 static_cast<uint8_t>(rgb));
}

class CPanelDrawer : public Vexlo::Graphics::C2DGraphicsBase {
 public:
  void Draw(Vexlo::Graphics::IDrawSurface& surface,
            const Vexlo::Graphics::ISimple2DRegion*) const override {
    surface.SetFillColor(ColorOf(CTestEditionGUI::kFill));
    surface.FillRectangle(Vexlo::Core::C2DRectangle(Vexlo::Core::C2DPoint(), GetSize()));
    // The mark is drawn after the fill, which covers the whole area and would otherwise hide it.
    surface.SetFillColor(ColorOf(CTestEditionGUI::kMark));
    surface.FillRectangle(Vexlo::Core::C2DRectangle(20, 20, 40, 40));
  }
  bool HitTest(const Vexlo::Core::C2DPoint&) const override { return true; }
  // Holds because Draw fills the full size, leaving nothing behind the panel visible.
  bool IsTransparent() const override { return false; }
};

class CPanel : public Vexlo::GUI::CCustomWidget {
 public:
  Vexlo::Graphics::I2DGraphics* GetGraphics() override { return &drawer_; }
  // The drawable follows the view's size (a grown interface fills its new
  // area).
  void OnFrameChanged() override {
    drawer_.SetSize(GetSize());
    CCustomWidget::OnFrameChanged();
  }

 private:
  CPanelDrawer drawer_;
};

}  // namespace

CTestEditionGUI::CTestEditionGUI()
    : CWidgetPluginGUI(Vexlo::Core::C2DSize(kWidth, kHeight)) {}

bool CTestEditionGUI::Serialize(Vexlo::Serialization::IWriteDataStream& stream) const {
  const int32_t width = GetSize().width;
  const int32_t height = GetSize().height;
  return stream.WriteInt("testWidth", width) && stream.WriteInt("testHeight", height);
}

bool CTestEditionGUI::DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) {
  int32_t width = 0;
  int32_t height = 0;
  // Both values must be present. If either is missing the present size stays, and loading still
  // succeeds.
  if (stream.ReadInt("testWidth", width) && stream.ReadInt("testHeight", height))
    SetGUISize(Vexlo::Core::C2DSize(width, height));
  return true;
}

std::unique_ptr<Vexlo::GUI::CWidget> CTestEditionGUI::CreateRootWidget() {
  return std::make_unique<CPanel>();
}

}  // namespace VSTPluginTesting
