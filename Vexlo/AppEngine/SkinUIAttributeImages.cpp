// Images with their masks and state variants, and the pushed state of
// pushable widgets.

#include <memory>
#include <string>
#include <vector>

#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/DataModel/GUIWidgets/ImageJoystick.h"
#include "Vexlo/DataModel/GUIWidgets/ParamKnobGraphics.h"
#include "Vexlo/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/Graphics/GraphicResourcesManager.h"

namespace Vexlo::AppEngine {

namespace {

using SkinUIReaders::IsTrue;

// A file found for the name parts, then those parts and extra ones.
std::unique_ptr<char[]> FindFile(CSkinParser& parser, const Containers::IConstNamedAttributes& attributes,
                                 const std::vector<const char*>& parts) {
  const CSkinParser::CTextParts names(static_cast<int>(parts.size()), parts.data());
  return std::unique_ptr<char[]>(parser.FindFilePathAttribute(attributes, names));
}

// A mask of the image named by the parts: the attribute named by all parts
// and the mask parts, else an existing file named after an attribute of the
// leading parts with the rest inserted before its extension. Unlike the
// image search, it never falls back to fewer parts: that would take the
// image (or a state image) as its own mask.
std::unique_ptr<char[]> FindMaskFile(CSkinParser& parser, const Containers::IConstNamedAttributes& attributes,
                                     const std::vector<const char*>& parts, std::initializer_list<const char*> mask) {
  std::vector<const char*> all(parts);
  all.insert(all.end(), mask.begin(), mask.end());
  std::vector<std::string> leading(all.size() + 1);
  for (std::size_t i = 0; i < all.size(); ++i) leading[i + 1] = leading[i] + all[i];
  if (attributes.GetValue(leading.back().c_str()))
    return std::unique_ptr<char[]>(parser.ResolvePathAttribute(attributes, leading.back().c_str(), nullptr));
  for (std::size_t named = all.size() - 1; named > 0; --named) {
    if (!attributes.GetValue(leading[named].c_str()))
      continue;
    const std::string rest = leading.back().substr(leading[named].size());
    std::unique_ptr<char[]> file(parser.ResolvePathAttribute(attributes, leading[named].c_str(), rest.c_str()));
    if (parser.FileExists(file.get()))
      return file;
  }
  return nullptr;
}

}  // namespace

bool CSkinUIElementsHandler::ReadImageAndMasks(const Attributes& attributes, const std::vector<const char*>& nameParts,
                                               Graphics::ISharedImage*& image,
                                               Graphics::ISharedBitmap*& mouseMask) {
  image = nullptr;
  mouseMask = nullptr;
  const bool ignoreMasks = IsTrue(attributes, "ignore_mask_files");
  const bool ignoreImageMask = ignoreMasks || IsTrue(attributes, "ignore_mask_file");
  const bool ignoreMouseMask = ignoreMasks || IsTrue(attributes, "ignore_mouse_mask_file");

  const std::unique_ptr<char[]> file = FindFile(m_parser, attributes, nameParts);
  std::unique_ptr<char[]> mask;
  if (!ignoreImageMask)
    mask = FindMaskFile(m_parser, attributes, nameParts, {"_mask"});
  bool hasAlpha = false;
  image = m_resources.GetMaskedImage(file.get(), mask.get(), &hasAlpha);
  if (!image)
    hasAlpha = false;

  std::unique_ptr<char[]> mouseFile;
  if (!ignoreMouseMask)
    mouseFile = FindMaskFile(m_parser, attributes, nameParts, {"_mouse", "_mask"});
  if (mouseFile || !hasAlpha)
    mouseMask = m_resources.GetBitmap(mouseFile.get());
  else
    mouseMask = m_resources.GetAlphaBitmap(file.get());
  return hasAlpha;
}

template <class StateGraphics>
void CSkinUIElementsHandler::ReadStateImageSet(const Attributes& attributes, const char* name,
                                               StateGraphics& graphics) {
  namespace State = DataModel::GUIWidgets::PushableWidget;
  const struct {
    const char* suffix;
    int state;
  } steps[] = {{nullptr, State::kNormal},
               {"_disabled", State::kDisabled},
               {"_hover", State::kHover},
               {"_focus", State::kFocus},
               {"_pushed", State::kPushed}};
  for (const auto& step : steps) {
    std::vector<const char*> parts{name};
    if (step.suffix)
      parts.push_back(step.suffix);
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mask = nullptr;
    const bool alpha = ReadImageAndMasks(attributes, parts, image, mask);
    // The graphics take shares of their own.
    const std::unique_ptr<Graphics::ISharedImage> imageShare(image);
    const std::unique_ptr<Graphics::ISharedBitmap> maskShare(mask);
    if (image) {
      if (alpha)
        graphics.SetStateAlphaImage(step.state, *image, mask, 255);
      else
        graphics.SetStateImage(step.state, *image, mask);
    }
  }
}

template <class StateGraphics>
bool CSkinUIElementsHandler::ReadStateImages(const Attributes& attributes, StateGraphics& graphics) {
  ReadStateImageSet(attributes, "image", graphics);
  graphics.FitSizeToImages();
  return true;
}

template bool CSkinUIElementsHandler::ReadStateImages(const Attributes& attributes,
                                                      DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics);
template bool CSkinUIElementsHandler::ReadStateImages(const Attributes& attributes,
                                                      DataModel::GUIWidgets::CParamKnobGraphics& graphics);
template void CSkinUIElementsHandler::ReadStateImageSet(const Attributes& attributes, const char* name,
                                                        DataModel::GUIWidgets::CImageJoystickGraphics& graphics);

bool CSkinUIElementsHandler::PublishPushed(DataModel::GUIWidgets::CPushableWidgetState& state,
                                           const Attributes& attributes) {
  CPublishedInfo pushed;
  pushed.displayName = "Pushed";
  pushed.type = 0;
  pushed.valueTexts = "up;down";
  using DataModel::GUIWidgets::CPushableWidgetState;
  return PublishProperty<CPushableWidgetState>(
      attributes, nullptr, "pushed", pushed, state,
      [](CPushableWidgetState& owner) { return owner.IsPushed() ? 1.0 : 0.0; },
      [](CPushableWidgetState& owner, double value) { owner.SetPushed(value >= 0.5); },
      &state.GetPushedChangedEvent());
}

}  // namespace Vexlo::AppEngine
