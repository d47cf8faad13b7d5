// The image slider and meter elements: the images they read for each
// state, the sizes they take, their viewer settings and whether the pointer
// reaches them.

#include <memory>
#include <string>
#include <vector>

#include "Graphics/GraphicsTestSupport.h"
#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/DataModel/GUIWidgets/ImageLinearSlider.h"
#include "Vexlo/DataModel/GUIWidgets/ImageMeters.h"
#include "Vexlo/GUI/EventRecords.h"

using namespace SkinUITest;
namespace Widgets = Vexlo::DataModel::GUIWidgets;

namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;

// The light widgets the three elements made, in document order.
std::vector<GUI::ILightWidget*>* g_sliderMeterWidgets = nullptr;

// Wraps the built-in start of one element so that the light widget it makes is also kept for the
// test. The element is a template argument, so each instantiation is a plain function with the
// signature the table stores, and the list has to be reached through a global pointer.
template <E element>
bool RecordingStart(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // The row comes from the built-in table and not from the handler's own table, where this same
  // function is entered and would call itself without end.
  const bool result = CSkinUIElementTable::GetBuiltIn().GetRow(element).start(handler, attributes);
  // Read after the start has run, because the current record is then the one of the element just
  // started. The start's result goes back to the parser unchanged.
  g_sliderMeterWidgets->push_back(handler.GetCurrentWidgetRecord().lightWidget);
  return result;
}

// Starts from a copy of the built-in table, so the elements not replaced here, such as SKIN, MODEL
// and PARAM, still parse as usual.
CSkinUIElementTable MakeSliderMeterTable() {
  CSkinUIElementTable table = CSkinUIElementTable::GetBuiltIn();
  table.SetElement(E::kImageParamSlider, &RecordingStart<E::kImageParamSlider>, &CSkinUIElementTable::EndWidgetElement);
  table.SetElement(E::kImageParamMeter, &RecordingStart<E::kImageParamMeter>, &CSkinUIElementTable::EndWidgetElement);
  table.SetElement(E::kImageParamLinearMeter, &RecordingStart<E::kImageParamLinearMeter>,
                   &CSkinUIElementTable::EndWidgetElement);
  return table;
}

// A pointer event with an empty native event, the origin as its position and no key or button
// down, which is all the hover test needs to hand to OnMouseEnter.
class CEnterEvent : public GUI::IMouseEvent {
 public:
  const GUI::INativeEvent& GetNativeEvent() const override { return GUI::Private::GetEmptyNativeEvent(); }
  Core::C2DPoint GetPosition() const override { return {}; }
  bool IsModifierKeyDown(int) const override { return false; }
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }
};

// Gives each test its images, a parser rig and the list of made widgets. Load parses elements into
// the rig, RecordingStart fills the list through the global pointer, and Made picks an entry by
// its place in the markup.
class SliderMeterElements : public ::testing::Test {
 protected:
  SliderMeterElements() {
    g_sliderMeterWidgets = &made;
    // Has to happen before the first Load, or the built-in starts would run and the list would
    // stay empty.
    rig.Handler().SetElementTable(table);
    // Track images by state: the normal one blue, the others told apart by
    // their red; the thumb grey.
    track = WriteImage(folder, "track.png", 100, 10, [](int, int) { return 0x0000c0u; });
    // The tests name only track.png in their markup; this file and the next three are found by the
    // suffix added to that name. A wrong suffix here would make a state show another colour.
    WriteImage(folder, "track_disabled.png", 100, 10, [](int, int) { return 0x400000u; });
    WriteImage(folder, "track_hover.png", 100, 10, [](int, int) { return 0x800000u; });
    WriteImage(folder, "track_focus.png", 100, 10, [](int, int) { return 0xc00000u; });
    WriteImage(folder, "track_selected.png", 100, 10, [](int, int) { return 0x00c000u; });
    thumb = WriteImage(folder, "thumb.png", 11, 11, [](int, int) { return 0x808080u; });
    // Five frames of 10 x 10 stacked downwards, with frame n painted in red n * 40. The division
    // comes first: y = 25 gives 25 / 10 = 2, then 80, moved up into the red byte.
    strip = WriteImage(folder, "strip.png", 10, 50, [](int, int y) { return (y / 10 * 40u) << 16; });
    // The same frame values in the blue byte, so a pixel tells both which frame and which strip it
    // came from.
    WriteImage(folder, "strip_disabled.png", 10, 50, [](int, int y) { return y / 10 * 40u; });
    vertical = WriteImage(folder, "vtrack.png", 10, 100, [](int, int) { return 0x0000c0u; });
  }
  ~SliderMeterElements() override {
    // Clears the skin data while all members still exist. The table is declared after the rig and
    // so is destroyed before it.
    rig.widget.data.Clear();
    g_sliderMeterWidgets = nullptr;
  }

  bool Load(const std::string& content) {
    // Drops the pointers of an earlier load, so index 0 is the first element of this content.
    made.clear();
    // The parameter p runs from 0 to 1 and starts at 0.5, so the expected thumb place and strip
    // frame are the middle ones.
    return rig.Parse(Skin("", "<MODEL><PARAM id=\"p\" min=\"0\" max=\"1\" default=\"0.5\"/></MODEL>" + content));
  }
  template <class W>
  W& Made(size_t index) {
    // The expectation reports an index past the end with both numbers; at() then throws instead of
    // reading beyond the vector.
    EXPECT_LT(index, made.size());
    return *dynamic_cast<W*>(made.at(index));
  }
  // The leading space lets the results be joined to each other and to the markup before them.
  std::string Attr(const char* name, const std::string& path) { return std::string(" ") + name + "=\"" + path + "\""; }
  // The pixel the widget's drawable paints at the point.
  static uint32_t PixelOf(GUI::ILightWidget& widget, int x, int y) {
    // The canvas has the widget's own size, so x and y count from the widget's top left corner and
    // must lie inside that size.
    const Core::C2DSize size = widget.GetGraphics()->GetSize();
    GraphicsTesting::CCanvas canvas(size.width, size.height, Graphics::CColor(0, 0, 0));
    widget.GetGraphics()->Draw(*canvas.surface, nullptr);
    // Drops the top byte, so the result compares directly with a 0xRRGGBB value.
    return canvas.At(x, y) & 0xffffff;
  }

  // Declared first and so destroyed last: the image files outlive the rig that loads them.
  TempFolder folder;
  std::string track, thumb, strip, vertical;
  std::vector<GUI::ILightWidget*> made;
  CFactoryRig rig;
  CSkinUIElementTable table = MakeSliderMeterTable();
};

// Six sliders, by index: 0 takes its size from the images, 1 has a width, 2 is vertical with stops
// and a reset key, 3 and 4 set h_center to -1 and 0, and 5 has no images.
TEST_F(SliderMeterElements, SliderSizesStopsAndCentres) {
  const std::string images = Attr("image", track) + Attr("thumb_image", thumb);
  ASSERT_TRUE(Load("<IMAGE_PARAM_SLIDER param_id=\"p\" orientation=\"horizontal\"" + images + "/>"
                   "<IMAGE_PARAM_SLIDER param_id=\"p\" orientation=\"horizontal\" width=\"100\"" + images + "/>"
                   "<IMAGE_PARAM_SLIDER param_id=\"p\" positions_count=\"5\" reset_modifier_key=\"ctrl\"" +
                   Attr("image", vertical) + Attr("thumb_image", thumb) + "/>"
                   "<IMAGE_PARAM_SLIDER param_id=\"p\" h_center=\"-1\"" + Attr("image", vertical) +
                   Attr("thumb_image", thumb) + "/>"
                   "<IMAGE_PARAM_SLIDER param_id=\"p\" h_center=\"0\"" + Attr("image", vertical) +
                   Attr("thumb_image", thumb) + "/>"
                   "<IMAGE_PARAM_SLIDER param_id=\"p\"/>"));
  ASSERT_EQ(6u, made.size());
  // The content size: the track and the thumb's overhang at both ends.
  auto& fitted = Made<Widgets::CSkinLinearParamSlider>(0).GetSliderGraphics();
  // The 11-wide thumb reaches 5 pixels past each end of the 100-wide track: 5 + 100 + 5 = 110.
  // Across, the larger of 10 and 11 counts.
  EXPECT_EQ(110, fitted.GetSize().width);
  EXPECT_EQ(11, fitted.GetSize().height);
  // Only "width": the content height stays, the track gets what is left.
  auto& given = Made<Widgets::CSkinLinearParamSlider>(1);
  EXPECT_EQ(100, given.GetSliderGraphics().GetSize().width);
  EXPECT_EQ(11, given.GetSliderGraphics().GetSize().height);
  // The given 100 less the two overhangs of 5 leaves 90, and the mouse control must travel the
  // same 90 pixels to keep the thumb under the pointer.
  EXPECT_EQ(90, given.GetSliderGraphics().GetTrackDrawer().GetSize().width);
  EXPECT_EQ(90, given.GetMouseControl().GetPixelRange());
  EXPECT_TRUE(given.IsMouseInputEnabled());
  // No positions_count reads as -1, which is how a slider without stops reports itself.
  EXPECT_EQ(-1, given.GetControl().GetPositionsCount());

  auto& stepped = Made<Widgets::CSkinLinearParamSlider>(2);
  EXPECT_EQ(5, stepped.GetControl().GetPositionsCount());
  EXPECT_EQ(2, stepped.GetMouseControl().GetResetModifierKeys());
  EXPECT_EQ(0, given.GetMouseControl().GetResetModifierKeys());
  // A vertical track 10 wide under an 11-wide thumb sits one pixel in; -1
  // is the image's centre, as no attribute is.
  EXPECT_EQ(1, stepped.GetSliderGraphics().GetTrackOffset().x);
  EXPECT_EQ(1, Made<Widgets::CSkinLinearParamSlider>(3).GetSliderGraphics().GetTrackOffset().x);
  // Column 0 of the track now lies under the thumb's middle column, 11 / 2 = 5. The centred case
  // above counts from column 4 of the track: 5 - 4 = 1.
  EXPECT_EQ(5, Made<Widgets::CSkinLinearParamSlider>(4).GetSliderGraphics().GetTrackOffset().x);

  // Bound at the link step; without images nothing is drawn and the size
  // is 0 x 0.
  EXPECT_DOUBLE_EQ(0.5, given.GetControl().GetPosition());
  EXPECT_EQ(0, Made<Widgets::CSkinLinearParamSlider>(5).GetSliderGraphics().GetSize().width);
  EXPECT_EQ(0, Made<Widgets::CSkinLinearParamSlider>(5).GetSliderGraphics().GetSize().height);
  // The slider without images passes too: leaving them out is not counted as an error.
  EXPECT_EQ(0u, rig.Errors());
}

// Gives a slider and a linear meter the same images and puts both through the same states, so a
// difference in colour comes from the element and not from the files.
TEST_F(SliderMeterElements, SliderReadsFourStatesAndTheLinearMeterTwo) {
  const std::string images = " orientation=\"horizontal\"" + Attr("image", track) + Attr("thumb_image", thumb);
  ASSERT_TRUE(Load("<IMAGE_PARAM_SLIDER param_id=\"p\"" + images + "/>"
                   "<IMAGE_PARAM_LINEAR_METER param_id=\"p\"" + images + " width=\"100\"/>"));
  auto& slider = Made<Widgets::CSkinLinearParamSlider>(0);
  auto& meter = Made<Widgets::CGUIImageParamLinearMeter>(1);
  EXPECT_EQ(100, meter.GetMeterGraphics().GetSize().width);
  EXPECT_FALSE(meter.IsMouseInputEnabled());
  // Left of the thumb at 0.5 the selected part, right of it the track.
  EXPECT_EQ(0x00c000u, PixelOf(slider, 20, 5));
  // The track spans 5 to 105 and the thumb sits around 55, so x = 20 and x = 90 are clear of it on
  // either side.
  EXPECT_EQ(0x0000c0u, PixelOf(slider, 90, 5));
  CEnterEvent event;
  // Both get the same enter event. The slider changes to its hover image, while the meter keeps
  // the normal track although a hover file exists beside it.
  slider.GetLightMouseTarget()->OnMouseEnter(event);
  meter.GetLightMouseTarget()->OnMouseEnter(event);
  EXPECT_EQ(0x800000u, PixelOf(slider, 90, 5));
  EXPECT_EQ(0x0000c0u, PixelOf(meter, 90, 5));
  // No leave event was sent, so the slider is still hovered here: the disabled image takes
  // precedence over the hover one.
  slider.Enable(false);
  meter.Enable(false);
  EXPECT_EQ(0x400000u, PixelOf(slider, 90, 5));
  EXPECT_EQ(0x400000u, PixelOf(meter, 90, 5));
}

// Covers the frame size and choice of the image meter, and the mouse_sensitive switch on both
// kinds of meter.
TEST_F(SliderMeterElements, ImageMeterKeepsOneFrameOfItsStrip) {
  ASSERT_TRUE(Load("<IMAGE_PARAM_METER param_id=\"p\" images_count=\"5\" width=\"50\" height=\"50\"" +
                   Attr("image", strip) + "/>"
                   "<IMAGE_PARAM_METER param_id=\"p\" images_count=\"5\" mouse_sensitive=\"true\"" +
                   Attr("image", strip) + "/>"
                   "<IMAGE_PARAM_LINEAR_METER param_id=\"p\" mouse_sensitive=\"true\"/>"));
  auto& meter = Made<Widgets::CGUIImageParamMeter>(0);
  // The width and height of 50 in the markup do not count: the size is one frame, 10 wide and 50 /
  // 5 = 10 high.
  EXPECT_EQ(10, meter.GetMeterGraphics().GetSize().width);
  EXPECT_EQ(10, meter.GetMeterGraphics().GetSize().height);
  // 0.5 of five frames is the third; disabled, the same frame of the
  // "_disabled" strip.
  EXPECT_EQ(80u << 16, PixelOf(meter, 5, 5));
  meter.Enable(false);
  EXPECT_EQ(80u, PixelOf(meter, 5, 5));
  EXPECT_FALSE(meter.IsMouseInputEnabled());
  // Meters let the pointer through unless mouse_sensitive is "true"; the linear meter below takes
  // it even with no images and a width of 0.
  EXPECT_TRUE(Made<Widgets::CGUIImageParamMeter>(1).IsMouseInputEnabled());
  EXPECT_TRUE(Made<Widgets::CGUIImageParamLinearMeter>(2).IsMouseInputEnabled());
  EXPECT_EQ(0, Made<Widgets::CGUIImageParamLinearMeter>(2).GetMeterGraphics().GetSize().width);
}

}  // namespace
