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

// The files of one image: the image, its mask and its mouse mask.
struct CImageFiles {
  std::unique_ptr<char[]> file;
  std::unique_ptr<char[]> mask;
  std::unique_ptr<char[]> mouse;
};

// Everything the searches of an image read besides the file answers: the
// root directory, the parts, the masks looked for and the value of every
// attribute they may consult (each name made of leading parts, then the
// mask names), in an order fixed by the parts.
std::string ImageFilesKey(const CSkinParser& parser, const Containers::IConstNamedAttributes& attributes,
                          const std::vector<const char*>& parts, bool imageMask, bool mouseMask) {
  std::string key(parser.GetRootDirectory());
  key.push_back('\0');
  key.push_back(imageMask ? 'm' : '-');
  key.push_back(mouseMask ? 'm' : '-');
  key += std::to_string(parts.size());
  key.push_back('\0');
  std::string name;
  const auto consult = [&](const std::string& attribute) {
    const char* value = attributes.GetValue(attribute.c_str());
    key.push_back(value ? '+' : '-');
    if (value)
      key += value;
    key.push_back('\0');
  };
  for (const char* part : parts) {
    key += part;
    key.push_back('\0');
    name += part;
    consult(name);
  }
  consult(name + "_mask");
  consult(name + "_mouse");
  consult(name + "_mouse_mask");
  return key;
}

void AppendFile(std::string& answer, const std::unique_ptr<char[]>& file) {
  answer.push_back(file ? '+' : '-');
  if (file)
    answer += file.get();
  answer.push_back('\0');
}

std::unique_ptr<char[]> ReadFile(const std::string& answer, std::size_t& at) {
  const bool present = answer[at] == '+';
  const std::size_t start = at + 1;
  const std::size_t end = answer.find('\0', start);
  at = end + 1;
  if (!present)
    return nullptr;
  std::unique_ptr<char[]> file(new char[end - start + 1]);
  answer.copy(file.get(), end - start, start);
  file[end - start] = '\0';
  return file;
}

// Many widgets of a skin share their images, and every state of each looks
// for the same files: a lookup is searched once per load.
CImageFiles FindImageFiles(CSkinParser& parser, const Containers::IConstNamedAttributes& attributes,
                           const std::vector<const char*>& parts, bool imageMask, bool mouseMask) {
  std::string key = ImageFilesKey(parser, attributes, parts, imageMask, mouseMask);
  CImageFiles files;
  if (const std::string* answer = parser.FindLookupAnswer(key)) {
    std::size_t at = 0;
    files.file = ReadFile(*answer, at);
    files.mask = ReadFile(*answer, at);
    files.mouse = ReadFile(*answer, at);
    return files;
  }
  files.file = FindFile(parser, attributes, parts);
  if (imageMask)
    files.mask = FindMaskFile(parser, attributes, parts, {"_mask"});
  if (mouseMask)
    files.mouse = FindMaskFile(parser, attributes, parts, {"_mouse", "_mask"});
  std::string answer;
  AppendFile(answer, files.file);
  AppendFile(answer, files.mask);
  AppendFile(answer, files.mouse);
  parser.StoreLookupAnswer(std::move(key), std::move(answer));
  return files;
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

  const CImageFiles files = FindImageFiles(m_parser, attributes, nameParts, !ignoreImageMask, !ignoreMouseMask);
  const std::unique_ptr<char[]>& file = files.file;
  bool hasAlpha = false;
  image = m_resources.GetMaskedImage(file.get(), files.mask.get(), &hasAlpha);
  if (!image)
    hasAlpha = false;

  const std::unique_ptr<char[]>& mouseFile = files.mouse;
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
