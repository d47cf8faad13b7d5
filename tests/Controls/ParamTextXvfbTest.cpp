// A parameter text label in a window of the private X server: its pixels
// are the system colours, and a click on it reaches the button beneath.

#include <gtest/gtest.h>

#include <cstdint>

#include "GUI/TestWidgets.h"
#include "TestSupport/GUITestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/InvisibleButtons.h"
#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/Graphics/Color.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GUITest::PumpUntil;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureParam;

namespace {

// The label and the button share this rectangle, so the label covers the button completely. It
// ends at 90 by 34, leaving a margin of 10 pixels inside the 100 by 44 window.
constexpr int kTextX = 10, kTextY = 10, kTextWidth = 80, kTextHeight = 24;

// A system colour as the screen shows it (0xRRGGBB).
uint32_t OnScreen(int index) {
  // Unpacks the colour and puts it together channel by channel, so that the result matches
  // GetPixel whatever order the packed form uses.
  const auto color = Vexlo::Graphics::CColor::FromPacked(static_cast<uint32_t>(Vexlo::GUI::GetSystemColor(index)));
  return static_cast<uint32_t>(color.red) << 16 | static_cast<uint32_t>(color.green) << 8 | color.blue;
}

TEST(ParamTextXvfb, DrawsInSystemColoursAndPassesClicksBeneath) {
  GUITest::CHostWindow host{100, 44};
  ASSERT_TRUE(host.IsValid());
  CCaptureParam shown, beneath;
  SetUpParam(shown, 2, 0, 10, 2.5);
  SetUpParam(beneath, 2, 0, 1, 0);
  GUITest::CColorWidget root{0x303438};
  root.SetSize(C2DSize(100, 44));
  ASSERT_TRUE(root.CreateInNativeView(Vexlo::GUI::GetViewOfXWindow(host.GetWindow())));
  auto* surface =
      new Vexlo::GUI::LightWidgets::CGraphicsLightWidget(new Vexlo::Graphics::C2DEmptyGraphics(false), true);
  surface->GetGraphics()->SetSize(C2DSize(100, 44));
  auto* button = new CGUIInvisibleParamButton(beneath);
  // Two positions over 0..1 are the two ends, so one click takes the value from 0 to 1.
  button->GetControl().SetPositionsCount(2);
  button->GetGraphics()->SetSize(C2DSize(kTextWidth, kTextHeight));
  button->SetPosition(C2DPoint(kTextX, kTextY));
  surface->AddChild(button, true);
  auto* text = new CGUIParamTextWidget(shown, 0);
  text->GetDrawer().SetSize(C2DSize(kTextWidth, kTextHeight));
  text->SetPosition(C2DPoint(kTextX, kTextY));
  // Added after the button and at the same place, so the label lies on top. A click there meets
  // the label first and must fall through.
  surface->AddChild(text, true);
  Vexlo::GUI::CLightWidgetAdapter adapter(surface, true);
  adapter.SetSize(C2DSize(100, 44));
  ASSERT_TRUE(adapter.Create(static_cast<Vexlo::GUI::IWidget&>(root)));

  // Index 3 is the colour expected behind the text and index 0 that of the text itself.
  const uint32_t background = OnScreen(3), ink = OnScreen(0);
  // If both were the same, the search for ink below would find the background and prove nothing.
  ASSERT_NE(background, ink);
  // Drawing reaches the server with a delay, so the pixel is polled while events are pumped. One
  // pixel in from the corner lies on the label but away from the glyphs.
  ASSERT_TRUE(PumpUntil([&] { return host.GetPixel(kTextX + 1, kTextY + 1) == background; }))
      << std::hex << host.GetPixel(kTextX + 1, kTextY + 1);
  // One exact match is enough. Pixels at the edge of a glyph may be blended with the background,
  // so the search covers the whole label and stops at the first hit.
  bool inked = false;
  for (int y = kTextY; y < kTextY + kTextHeight && !inked; ++y)
    for (int x = kTextX; x < kTextX + kTextWidth && !inked; ++x)
      inked = host.GetPixel(x, y) == ink;
  EXPECT_TRUE(inked) << "no pixel of the text colour";

  // The middle of the shared rectangle, at 50 by 22, is covered by both widgets.
  host.Click(1, kTextX + kTextWidth / 2, kTextY + kTextHeight / 2);
  EXPECT_TRUE(PumpUntil([&] { return beneath.GetValue() == 1.0; })) << beneath.GetValue();
  // The label's own parameter stays as it was: the click went to the button and was not also used
  // by the text.
  EXPECT_DOUBLE_EQ(2.5, shown.GetValue());
}

}  // namespace
