// The parameter buttons in a window of the private X server, XTest playing
// the user: the frame on screen after each click, the gestures the
// parameter sees when the pointer leaves with the button held, and an
// invisible button that lets what lies beside its rectangle take the click.

#include <X11/keysym.h>

#include <cmath>
#include <memory>

#include "Controls/KnobTestSupport.h"
#include "GUI/TestWidgets.h"
#include "TestSupport/GUITestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ImageParamButton.h"
#include "Vexlo/DataModel/GUIWidgets/InvisibleButtons.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GUITest::PumpUntil;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureParam;

namespace {

constexpr int kStripFrame = 24;
// The image button's top-left corner in the host window, and the invisible
// one's over a wider invisible button behind it.
constexpr int kButtonX = 10, kButtonY = 10;
constexpr int kInvisibleX = 60, kInvisibleY = 10;

class ParamButtonXvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    SetUpParam(param, 2, 0, 1, 0.5);
    SetUpParam(behindParam, 2, 0, 1, 0);
    root.SetSize(C2DSize(120, 60));
    ASSERT_TRUE(root.CreateInNativeView(Vexlo::GUI::GetViewOfXWindow(host.GetWindow())));
    auto* surface = new Vexlo::GUI::LightWidgets::CGraphicsLightWidget(new Vexlo::Graphics::C2DEmptyGraphics(false), true);
    surface->GetGraphics()->SetSize(C2DSize(120, 60));
    button = new CGUIImageParamButton(param);
    strip = FilmStrip(3, kStripFrame, kStripFrame, 0x80);
    button->GetKnobGraphics().SetImagesCount(3);
    for (int state = 0; state < PushableWidget::kStateCount; ++state)
      button->GetKnobGraphics().SetStateImage(state, *strip, nullptr);
    button->GetKnobGraphics().FitSizeToImages();
    button->SetPosition(C2DPoint(kButtonX, kButtonY));
    surface->AddChild(button, true);
    behind = new CGUIInvisibleParamButton(behindParam);
    behind->GetControl().SetPositionsCount(2);
    behind->GetGraphics()->SetSize(C2DSize(40, 20));
    behind->SetPosition(C2DPoint(kInvisibleX, kInvisibleY));
    surface->AddChild(behind, true);
    invisible = new CGUIInvisibleParamButton(param);
    invisible->GetControl().SetPositionsCount(3);
    invisible->GetGraphics()->SetSize(C2DSize(20, 20));
    invisible->SetPosition(C2DPoint(kInvisibleX, kInvisibleY));
    surface->AddChild(invisible, true);
    adapter = std::make_unique<Vexlo::GUI::CLightWidgetAdapter>(surface, true);
    adapter->SetSize(C2DSize(120, 60));
    ASSERT_TRUE(adapter->Create(static_cast<Vexlo::GUI::IWidget&>(root)));
    ASSERT_TRUE(PumpUntil([&] { return ShownFrame() == 1; })) << ShownFrame();
    begins = std::make_unique<CEventCounter>(param.GetCaptureBeginEvent());
    ends = std::make_unique<CEventCounter>(param.GetCaptureEndEvent());
  }
  void TearDown() override {
    begins.reset();
    ends.reset();
  }

  // The frame on screen, from the red of the button's middle pixel.
  int ShownFrame() { return static_cast<int>(host.GetPixel(kButtonX + 12, kButtonY + 12) >> 16) / 4; }
  bool WaitForValue(double value) {
    return PumpUntil([&] { return std::fabs(param.GetValue() - value) < 1e-6; });
  }
  void Shot(const char* name) {
    const std::string folder = GUITest::ScreenshotFolder();
    if (!folder.empty()) {
      GUITest::Settle();
      EXPECT_TRUE(host.SaveScreenshot(folder + "/" + name));
    }
  }

  GUITest::CHostWindow host{120, 60};
  GUITest::CColorWidget root{0x303438};
  CCaptureParam param;
  CCaptureParam behindParam;
  CGUIImageParamButton* button = nullptr;
  CGUIInvisibleParamButton* behind = nullptr;
  CGUIInvisibleParamButton* invisible = nullptr;
  Owned<Vexlo::Graphics::ISharedImage> strip;
  std::unique_ptr<Vexlo::GUI::CLightWidgetAdapter> adapter;
  std::unique_ptr<CEventCounter> begins;
  std::unique_ptr<CEventCounter> ends;
};

TEST_F(ParamButtonXvfbTest, ClicksStepTheFrameOnScreenAndWrap) {
  Shot("param-button-middle.png");
  int frame = 1;
  for (double expected : {1.0, 0.0, 0.5}) {
    host.Click(1, kButtonX + 12, kButtonY + 12);
    ASSERT_TRUE(WaitForValue(expected)) << param.GetValue();
    frame = static_cast<int>(expected * 2);
    EXPECT_TRUE(PumpUntil([&] { return ShownFrame() == frame; })) << ShownFrame();
  }
  EXPECT_TRUE(PumpUntil([&] { return ends->count == 3; }));
  EXPECT_EQ(3, begins->count);
}

TEST_F(ParamButtonXvfbTest, ReleasingOutsideChangesNothingComingBackInSteps) {
  host.MovePointer(kButtonX + 12, kButtonY + 40);
  host.MovePointer(kButtonX + 12, kButtonY + 12);
  host.Press(1);
  ASSERT_TRUE(PumpUntil([&] { return begins->count == 1; }));
  host.MovePointer(kButtonX + 12, kButtonY + 40);
  ASSERT_TRUE(PumpUntil([&] { return ends->count == 1; }));
  host.Release(1);
  GUITest::Settle();
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());
  EXPECT_EQ(1, begins->count);

  // Away from the first press, which would make this one a double click.
  host.MovePointer(kButtonX + 4, kButtonY + 12);
  host.Press(1);
  host.MovePointer(kButtonX + 4, kButtonY + 40);
  ASSERT_TRUE(PumpUntil([&] { return ends->count == 2; }));
  host.MovePointer(kButtonX + 4, kButtonY + 12);
  ASSERT_TRUE(PumpUntil([&] { return begins->count == 3; }));
  host.Release(1);
  ASSERT_TRUE(WaitForValue(1.0));
  EXPECT_TRUE(PumpUntil([&] { return ends->count == 3; }));
  EXPECT_EQ(3, begins->count);
  EXPECT_TRUE(PumpUntil([&] { return ShownFrame() == 2; })) << ShownFrame();
  Shot("param-button-last.png");
}

TEST_F(ParamButtonXvfbTest, AnInvisibleButtonTakesOnlyItsOwnRectangle) {
  // (20, 5) of the invisible button lies in the one behind it.
  host.Click(1, kInvisibleX + 20, kInvisibleY + 5);
  ASSERT_TRUE(PumpUntil([&] { return behindParam.GetValue() == 1.0; }));
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());
  host.Click(1, kInvisibleX + 19, kInvisibleY + 5);
  ASSERT_TRUE(WaitForValue(1.0));
  EXPECT_DOUBLE_EQ(1.0, behindParam.GetValue());
  // Nothing of either is painted over the background.
  EXPECT_EQ(0x303438u, host.GetPixel(kInvisibleX + 5, kInvisibleY + 5));
}

}  // namespace
