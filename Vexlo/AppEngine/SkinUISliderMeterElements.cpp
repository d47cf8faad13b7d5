// The image slider, the image meter and the linear meter of the
// user-interface part of a skin.

#include <memory>
#include <vector>

#include "Vexlo/AppEngine/SkinUIConnections.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/GUIWidgets/ImageLinearSlider.h"
#include "Vexlo/DataModel/GUIWidgets/ImageMeters.h"
#include "Vexlo/Graphics/IImage.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
namespace Widgets = DataModel::GUIWidgets;

// Turns the attributes of three skin elements into widgets: a slider and two meters that show a
// parameter through images. Each start function pushes the text style, creates its widget over a
// placeholder parameter, connects it, reads its images and hands it to the handler together with
// its size. The slider and the linear meter share one reader for margins, image sets and size,
// while the image meter reads a strip of frames itself. One state table drives the image reading
// in all three, so its order and length matter to each of them. Failures are gathered in a result
// flag and do not stop the widget from being added.
struct CStateSuffix {
  // Null means the base name is used as it stands.
  const char* suffix;
  // The number handed to the image setters, which is not the table index: "_hover" sits at index 2
  // but has state 3.
  int state;
};

// The slider's states in reading order; the linear meters read the first
// two.
constexpr CStateSuffix kSliderStates[] = {{nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}};
// Counts entries from the front of kSliderStates, so moving "_hover" or "_focus" ahead of
// "_disabled" would change which images the meters read.
constexpr int kMeterStateCount = 2;

// One image per state into the catalog, each read with its masks under the
// base name parts and the state's suffix. An image with an alpha part goes
// in drawn with its alpha.
void ReadCatalogImages(CSkinUIElementsHandler& handler, const Attributes& attributes,
                       std::initializer_list<const char*> base, int stateCount, Graphics::CImageCatalog& catalog) {
  // stateCount must not exceed the four entries of kSliderStates. With the base {"image",
  // "_selected"} and i = 2, the parts become "image", "_selected", "_hover" and the image is
  // stored for state 3.
  for (int i = 0; i < stateCount; ++i) {
    std::vector<const char*> parts(base);
    if (kSliderStates[i].suffix)
      parts.push_back(kSliderStates[i].suffix);
    // Both start as null because the checks below rely on null meaning that nothing was read.
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mask = nullptr;
    const bool alpha = handler.ReadImageAndMasks(attributes, parts, image, mask);
    // The catalog takes shares of its own.
    const std::unique_ptr<Graphics::ISharedImage> imageShare(image);
    const std::unique_ptr<Graphics::ISharedBitmap> maskShare(mask);
    // A state without an image is skipped and the later ones are still read. The caller gets no
    // sign of it, so it does not affect the element's result.
    if (!image)
      continue;
    if (alpha)
      catalog.SetAlphaImage(kSliderStates[i].state, *image, mask, 255);
    else
      catalog.SetImage(kSliderStates[i].state, *image, mask);
  }
}

// Margins, centres, the three image sets and the size: what the slider and
// the linear meter share.
template <class Graphics>
void ReadLinearGraphics(CSkinUIElementsHandler& handler, const Attributes& attributes, Graphics& graphics,
                        int stateCount, bool centres, bool sizes) {
  graphics.SetMarginBefore(Containers::GetIntAttribute(attributes, "margin_before", 0));
  graphics.SetMarginAfter(Containers::GetIntAttribute(attributes, "margin_after", 0));
  if (centres) {
    graphics.SetTrackCenter(Containers::GetIntAttribute(attributes, "h_center", -1),
                            Containers::GetIntAttribute(attributes, "v_center", -1));
    graphics.SetThumbCenter(Containers::GetIntAttribute(attributes, "thumb_h_center", -1),
                            Containers::GetIntAttribute(attributes, "thumb_v_center", -1));
  }
  ReadCatalogImages(handler, attributes, {"image"}, stateCount, graphics.GetTrackDrawer().GetTrackImages());
  ReadCatalogImages(handler, attributes, {"image", "_selected"}, stateCount,
                    graphics.GetTrackDrawer().GetSelectedImages());
  ReadCatalogImages(handler, attributes, {"thumb_image"}, stateCount, graphics.GetThumbDrawer().GetCatalog());
  // Has to follow the three image reads and come before GetSize below, since the fitted size fills
  // in whichever dimension the element leaves out.
  graphics.FitSizeToImages();
  const bool hasWidth = sizes && attributes.GetValue("width") != nullptr;
  const bool hasHeight = sizes && attributes.GetValue("height") != nullptr;
  // With images fitted to 120 by 20 and only width="200" given, the size becomes 200 by 20. With
  // neither attribute the fitted size stays.
  if (hasWidth || hasHeight) {
    const Core::C2DSize size = graphics.GetSize();
    graphics.SetSize(Core::C2DSize(hasWidth ? Containers::GetIntAttribute(attributes, "width", 0) : size.width,
                                   hasHeight ? Containers::GetIntAttribute(attributes, "height", 0) : size.height));
  }
}

bool StartImageParamSlider(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  // Over the placeholder until the link step binds "param_id".
  auto* slider = new Widgets::CSkinLinearParamSlider(handler.GetModelFactory().GetReceivingModel().GetParamNotFound());
  DataModel::Controls::CParamControl& control = slider->GetControl();
  ConnectParam(handler, control, attributes, nullptr);
  control.SetPositionsCount(Containers::GetIntAttribute(attributes, "positions_count", -1));
  // Only "horizontal" selects the horizontal layout; another value or no attribute passes false.
  slider->SetHorizontal(Containers::AttributeEquals(attributes, "orientation", "horizontal"));
  slider->GetMouseControl().SetResetModifierKeys(
      Containers::AttributeEquals(attributes, "reset_modifier_key", "ctrl") ? 2 : 0);
  bool result = ReadParamControlAttributes(handler, control, attributes, nullptr);
  Widgets::CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
  // Reads all four states, the track and thumb centres and the size attributes.
  ReadLinearGraphics(handler, attributes, graphics, 4, true, true);
  if (attributes.GetValue("pixel_range"))
    slider->SetPixelRange(Containers::GetIntAttribute(attributes, "pixel_range", 0));
  // The call stands left of && so that it runs even when an earlier step has failed; the same
  // holds for AddWidget below.
  result = handler.PublishPushed(slider->GetPushableState(), attributes) && result;
  // The size is taken from the graphics only now, after ReadLinearGraphics has fitted it or
  // replaced it. Unlike the two meters, the slider is added as mouse sensitive.
  return handler.AddWidget(slider, attributes, true, graphics.GetSize(), false, false, true, true) && result;
}

bool StartImageParamMeter(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* meter = new Widgets::CGUIImageParamMeter(handler.GetModelFactory().GetReceivingModel().GetParamNotFound());
  ConnectConstParam(handler, meter->GetViewer(), attributes);
  Widgets::CGUIImageParamMeterGraphics& graphics = meter->GetMeterGraphics();
  // The frame count and strip direction are set before FitSizeToImages, which works out the size
  // of a single frame. The strip is vertical unless "image_orientation" says "horizontal".
  graphics.SetImagesCount(Containers::GetIntAttribute(attributes, "images_count", 2));
  graphics.SetVerticalStrip(!Containers::AttributeEquals(attributes, "image_orientation", "horizontal"));
  const bool result = ReadParamViewerAttributes(handler, meter->GetViewer(), attributes);
  // The same steps as ReadCatalogImages, written out because this graphics object takes its images
  // through its own state setters and not through a catalog.
  for (int i = 0; i < kMeterStateCount; ++i) {
    std::vector<const char*> parts{"image"};
    if (kSliderStates[i].suffix)
      parts.push_back(kSliderStates[i].suffix);
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mask = nullptr;
    const bool alpha = handler.ReadImageAndMasks(attributes, parts, image, mask);
    // Owns what the read returned until the end of this pass, so the image and mask are also
    // released when the loop continues early.
    const std::unique_ptr<Graphics::ISharedImage> imageShare(image);
    const std::unique_ptr<Graphics::ISharedBitmap> maskShare(mask);
    if (!image)
      continue;
    if (alpha)
      graphics.SetStateAlphaImage(kSliderStates[i].state, *image, mask, 255);
    else
      graphics.SetStateImage(kSliderStates[i].state, *image, mask);
  }
  // Always one frame of its largest image: "width" and "height" are not
  // read.
  graphics.FitSizeToImages();
  return handler.AddWidget(meter, attributes, false, graphics.GetSize(), false, false, true, true) && result;
}

bool StartImageParamLinearMeter(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* meter =
      new Widgets::CGUIImageParamLinearMeter(handler.GetModelFactory().GetReceivingModel().GetParamNotFound());
  ConnectConstParam(handler, meter->GetViewer(), attributes);
  Widgets::CGUIImageParamLinearMeterGraphics& graphics = meter->GetMeterGraphics();
  graphics.SetHorizontal(Containers::AttributeEquals(attributes, "orientation", "horizontal"));
  const bool result = ReadParamViewerAttributes(handler, meter->GetViewer(), attributes);
  // Passes false for the centres, so the four centre attributes are not read for this element and
  // the graphics keep the centres they already have.
  ReadLinearGraphics(handler, attributes, graphics, kMeterStateCount, false, true);
  return handler.AddWidget(meter, attributes, false, graphics.GetSize(), false, false, true, true) && result;
}

}  // namespace

// Enters the start functions in the element table. Each of them pushes a text style first, so a
// row here needs an end function as well, and all three use the common widget one.
void RegisterSkinUISliderMeterElements(CSkinUIElementTable& table) {
  table.SetElement(ESkinUIElement::kImageParamSlider, &StartImageParamSlider, &CSkinUIElementTable::EndWidgetElement);
  table.SetElement(ESkinUIElement::kImageParamMeter, &StartImageParamMeter, &CSkinUIElementTable::EndWidgetElement);
  table.SetElement(ESkinUIElement::kImageParamLinearMeter, &StartImageParamLinearMeter,
                   &CSkinUIElementTable::EndWidgetElement);
}

}  // namespace Vexlo::AppEngine
