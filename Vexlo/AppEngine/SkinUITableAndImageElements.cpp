// Tables and their rows, images, nine-part image frames and skin fonts in
// the user-interface part of a skin.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/GUIWidgets/ImageGroupBox.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/Graphics/ImageGraphics.h"
#include "Vexlo/Graphics/NativeFont.h"
#include "Vexlo/Layout/TableLayoutCell.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;

// Creates fonts, tables, table rows, images and nine-part frames from skin attributes. Tables are
// kept on a stack in the handler: starting a table pushes it, rows attach to the current one, and
// ending the table pops it, so start and end must stay paired. Images and frames share a helper
// that reads an image with its masks, holds both for the length of a callback and lets the
// callback store them. Sizes follow one pattern throughout: the code first asks whether "width"
// and "height" are present, then picks a given, fitted or automatic value for each.
bool StartLoadFont(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  const char* file = attributes.GetValue("file");
  if (!file) {
    handler.LogError("Cannot load font. \"file\" attribute missing.");
    return false;
  }
  // The returned array is owned here. When no path comes back, the attribute's text is used
  // unchanged.
  const std::unique_ptr<char[]> resolved(handler.GetParser().GetFilePathAttribute(attributes, "file", "", nullptr));
  const std::string path = resolved ? resolved.get() : file;
  // Loaded again from the file as it is now.
  Graphics::UnloadFontFile(path.c_str());
  const bool loaded = Graphics::LoadFontFile(path.c_str());
  // Comes before the result is checked, so a file that failed to load is registered too.
  handler.GetSkinUI().RegisterFontFile(path.c_str());
  if (!loaded)
    handler.LogError(("Could not load font " + path).c_str());
  return loaded;
}

bool StartTable(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  // "margin" and "spacing" are defaults for their horizontal and vertical forms: margin="4" with
  // h_margin="10" gives 10 horizontally and 4 vertically.
  const int margin = Containers::GetIntAttribute(attributes, "margin", 0);
  const int spacing = Containers::GetIntAttribute(attributes, "spacing", 0);
  auto* table = new Layout::CTableLayoutCell(0, 0, Containers::GetIntAttribute(attributes, "h_margin", margin),
                                             Containers::GetIntAttribute(attributes, "v_margin", margin),
                                             Containers::GetIntAttribute(attributes, "h_spacing", spacing),
                                             Containers::GetIntAttribute(attributes, "v_spacing", spacing));
  // From here on GetCurrentTable returns this table to the rows inside it, until EndTable pops it.
  handler.PushTable(table);
  bool result = handler.ReadCellAttributes(*table, attributes);
  const bool hasWidth = attributes.GetValue("width") != nullptr;
  const bool hasHeight = attributes.GetValue("height") != nullptr;
  // Each dimension is either automatic with a requested -1 or fixed at the given value. With only
  // width="300" the request is 300 by -1 and just the height is automatic.
  table->SetAutoWidth(!hasWidth);
  table->SetAutoHeight(!hasHeight);
  table->SetRequestedSize(Core::C2DSize(hasWidth ? Containers::GetIntAttribute(attributes, "width", 0) : -1,
                                        hasHeight ? Containers::GetIntAttribute(attributes, "height", 0) : -1));
  return handler.AddLayoutCell(table, attributes) && result;
}

bool EndTable(CSkinUIElementsHandler& handler) {
  // Pops before the group ends, so that an enclosing table is current again for the rows that
  // follow.
  handler.PopTable();
  return handler.EndGroupElement();
}

// "25%" is a quarter of the table's height, "25" 25 pixels; anything else
// leaves the height to the row's content.
void ReadRowHeight(const char* text, float& ratio, int& pixels) {
  // Leaves both outputs untouched, as does any text that fails to parse, so the caller must set
  // its "not given" values beforehand.
  if (!text || !*text)
    return;
  const size_t length = std::strlen(text);
  if (text[length - 1] == '%') {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The number has to reach exactly up to the percent sign. "25%" stops at index 2, which is
    // length - 1, and gives 0.25; "25 %" stops at 2 while the sign is at 3, and "%" has no number,
    // so both are ignored.
    if (end != text && end == text + length - 1)
      ratio = static_cast<float>(value * 0.01);
    // Text ending in a percent sign never reaches the pixel branch, even when its number was
    // rejected.
    return;
  }
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // The whole text must be a number: "25px" stops at the "p" and is ignored.
  if (end != text && *end == '\0')
    pixels = static_cast<int>(value);
}

bool StartTableRow(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  // There can be a current table while the table stack is empty; that is the collection item case
  // handled below.
  Layout::CTableLayoutCell* table = handler.GetCurrentTable();
  if (!table) {
    handler.LogError("Cannot TABLE_ROW element outside a TABLE element.");
    return false;
  }
  // ReadRowHeight changes at most one of the two. If both stay at -1, the height is left to the
  // row's content.
  float ratio = -1.0f;
  int pixels = -1;
  ReadRowHeight(attributes.GetValue("height"), ratio, pixels);
  Layout::ITableLayoutRow* row =
      table->AddRow(ratio, pixels, Containers::GetFloatAttribute(attributes, "flex", 0.0f));
  // A row added to a collection item's table goes with the item.
  if (handler.IsTableStackEmpty())
    handler.GetSkinUI().RegisterItem(row);
  return true;
}

// Takes back only the text style pushed by StartTableRow. A row adds no layout cell through the
// handler, so no group is ended here, unlike in EndTable.
bool EndTableRow(CSkinUIElementsHandler& handler) {
  handler.PopFontAndColor();
  return true;
}

// The image with its masks, as an alpha image when it has an alpha part.
template <class Apply>
void ReadImage(CSkinUIElementsHandler& handler, const Attributes& attributes, const std::vector<const char*>& name,
               Apply apply) {
  Graphics::ISharedImage* image = nullptr;
  Graphics::ISharedBitmap* mask = nullptr;
  const bool alpha = handler.ReadImageAndMasks(attributes, name, image, mask);
  // Keeps image and mask alive while apply runs and frees them afterwards, so apply must not keep
  // the bare references. Without an image apply is not called, and the mask is still freed.
  const std::unique_ptr<Graphics::ISharedImage> imageShare(image);
  const std::unique_ptr<Graphics::ISharedBitmap> maskShare(mask);
  if (image)
    apply(*image, mask, alpha);
}

bool StartImage(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* widget = new GUI::LightWidgets::CBitmapLightWidget;
  Graphics::CImageGraphics& graphics = widget->image;
  ReadImage(handler, attributes, {"image"},
            [&](const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask, bool alpha) {
              if (alpha)
                graphics.SetAlphaImage(image, mask, 255);
              else
                graphics.SetImage(image, mask);
            });
  const bool repeat = SkinUIReaders::IsTrue(attributes, "repeat");
  // "stretch" is tested last and therefore wins when "repeat" is set too.
  int mode = repeat ? Graphics::CImageGraphics::kTiled : Graphics::CImageGraphics::kAtOrigin;
  if (SkinUIReaders::IsTrue(attributes, "stretch"))
    mode = Graphics::CImageGraphics::kStretched;
  graphics.SetDrawMode(mode);
  // Needs the image in place, and supplies the size for dimensions not given: a 64 by 32 image
  // with width="200" is added as 200 by 32.
  graphics.FitSizeToImage();
  const bool hasWidth = attributes.GetValue("width") != nullptr;
  const bool hasHeight = attributes.GetValue("height") != nullptr;
  Core::C2DSize size = graphics.GetSize();
  if (hasWidth)
    size.width = Containers::GetIntAttribute(attributes, "width", size.width);
  if (hasHeight)
    size.height = Containers::GetIntAttribute(attributes, "height", size.height);
  // The two flags after the size are set only for a repeated image, and only for a dimension that
  // was not given. With repeat and a width alone they are false and true.
  return handler.AddWidget(widget, attributes, false, size, !hasWidth && repeat, !hasHeight && repeat, true, true);
}

bool StartImageGroupBox(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* box = new DataModel::GUIWidgets::CGUIImageGroupBox;
  DataModel::GUIWidgets::CImageGroupBoxGraphics& graphics = box->GetGroupBoxGraphics();
  // Ordered row by row from the top left. The position in this list is the part index given to the
  // graphics, so the order must match theirs, and kPartCount must not exceed the nine names.
  static const char* const kSuffixes[] = {"_top_left", "_top",         "_top_right", "_left",        "_center",
                                          "_right",    "_bottom_left", "_bottom",    "_bottom_right"};
  // Parts are read independently, so a frame may leave some of them out.
  for (int part = 0; part < DataModel::GUIWidgets::CImageGroupBoxGraphics::kPartCount; ++part)
    ReadImage(handler, attributes, {"image", kSuffixes[part]},
              [&](const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask, bool alpha) {
                if (alpha)
                  graphics.SetPartAlphaImage(part, image, mask, 255);
                else
                  graphics.SetPartImage(part, image, mask);
              });
  if (SkinUIReaders::IsTrue(attributes, "stretch"))
    graphics.SetFillMode(Graphics::CImageGraphics::kStretched);
  const bool hasWidth = attributes.GetValue("width") != nullptr;
  const bool hasHeight = attributes.GetValue("height") != nullptr;
  const int width = Containers::GetIntAttribute(attributes, "width", 0);
  const int height = Containers::GetIntAttribute(attributes, "height", 0);
  // A missing dimension is passed as 0 with its flag set: width="100" alone gives 100 by 0 with
  // the flags false and true.
  const bool result = handler.AddWidget(box, attributes, false, Core::C2DSize(std::max(width, 0), std::max(height, 0)),
                                        !hasWidth, !hasHeight, true, true);
  // The graphics get a fixed size only when both dimensions are known.
  if (hasWidth && hasHeight)
    graphics.SetSize(Core::C2DSize(width, height));
  return result;
}

}  // namespace

void RegisterSkinUITableAndImageElements(CSkinUIElementTable& table) {
  // No end function, because StartLoadFont pushes no text style and adds no widget. Tables and
  // rows have their own, since each must undo something different.
  table.SetElement(E::kLoadFont, &StartLoadFont, nullptr);
  table.SetElement(E::kTable, &StartTable, &EndTable);
  table.SetElement(E::kTableRow, &StartTableRow, &EndTableRow);
  table.SetElement(E::kImage, &StartImage, &CSkinUIElementTable::EndWidgetElement);
  table.SetElement(E::kImageGroupBox, &StartImageGroupBox, &CSkinUIElementTable::EndWidgetElement);
}

}  // namespace Vexlo::AppEngine
