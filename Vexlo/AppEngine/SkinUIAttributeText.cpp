// The attribute groups of text: the font of the text style, tooltips, text
// drawers and native text edit boxes.

#include <algorithm>
#include <cstring>

#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Core/StringFunctions.h"
#include "Vexlo/GUI/TextEditBox.h"
#include "Vexlo/GUI/Tooltip.h"
#include "Vexlo/Graphics/Font.h"
#include "Vexlo/Graphics/TextDrawer.h"

namespace Vexlo::AppEngine {

namespace {

using SkinUIReaders::IsNotFalse;
using SkinUIReaders::IsTrue;
using SkinUIReaders::ReadColor;
using SkinUIReaders::ToColor;

// The number of a size attribute, with the two marks that decide how it combines with the current
// size.
struct CSizeText {
  int number = 0;
  bool percent = false;
  bool relative = false;
};

// A size attribute must start with a number; "+" and "-" make it relative,
// "%" a percentage.
bool ReadSizeText(const Containers::IConstNamedAttributes& attributes, const char* name, CSizeText& size) {
  const char* text = attributes.GetValue(name);
  if (!text || Core::StrToInt(text, size.number) == 0)
    return false;
  // Both marks are looked for anywhere in the text and written on every success, so one CSizeText
  // can serve several attributes in turn without keeping a mark from the one before.
  size.percent = std::strchr(text, '%') != nullptr;
  size.relative = std::strpbrk(text, "+-") != nullptr;
  return true;
}

// The height and width rules of "font_height" and "font_width".
int ApplyDimension(int current, const CSizeText& size) {
  // With a current size of 20, the number 50 as a percentage gives 20 * 50 / 100 = 10, and 20 + 10
  // = 30 if it is relative as well. The integer division drops fractions. Here the two marks
  // combine, whereas in "font_size" the relative mark overrides the percentage.
  int value = size.number;
  if (size.percent)
    value = current * value / 100;
  return size.relative ? current + value : value;
}

// Calls apply with the value of the first choice whose text equals the attribute. When none
// matches, apply is not called, so the caller's earlier setting or default stays in force.
void ReadKeyword(const Containers::IConstNamedAttributes& attributes, const char* name,
                 std::initializer_list<std::pair<const char*, int>> choices, auto apply) {
  for (const auto& [text, value] : choices)
    if (Containers::AttributeEquals(attributes, name, text)) {
      apply(value);
      return;
    }
}

}  // namespace

// Changes only what the attributes name, so the font passed in decides everything else. The order
// counts: "font_size" sets height and width together, then "font_height" and "font_width" adjust
// them, and their relative or percentage forms start from what "font_size" has just set.
void CSkinUIElementsHandler::ReadFontAttributes(Graphics::IFontDescription& font, const Attributes& attributes) {
  if (const char* face = attributes.GetValue("font_face"))
    font.SetFace(face);
  CSizeText size;
  if (ReadSizeText(attributes, "font_size", size)) {
    int height = size.number;
    int width = 0;
    if (size.percent) {
      // Height and width are scaled alike to keep the proportions: 20 by 10 at 150 percent becomes
      // 30 by 15. In the other forms of "font_size" the width is set to 0.
      height = font.GetHeight() * size.number / 100;
      width = font.GetWidth() * size.number / 100;
    }
    // A relative size wins over a percentage.
    if (size.relative) {
      // The lower bound stops a decrease from turning the height negative: 8 with a number of -12
      // gives 0, not -4.
      height = std::max(font.GetHeight() + size.number, 0);
      width = 0;
    }
    font.SetHeight(height);
    font.SetWidth(width);
  }
  if (ReadSizeText(attributes, "font_height", size))
    font.SetHeight(ApplyDimension(font.GetHeight(), size));
  if (ReadSizeText(attributes, "font_width", size))
    font.SetWidth(ApplyDimension(font.GetWidth(), size));
  ReadKeyword(attributes, "font_weight",
              {{"bold", Graphics::IFontDescription::kBoldWeight}, {"normal", Graphics::IFontDescription::kNormalWeight}},
              [&](int weight) { font.SetWeight(weight); });
  ReadKeyword(attributes, "text_decoration", {{"underline", 1}, {"none", 0}},
              [&](int on) { font.SetUnderline(on != 0); });
  ReadKeyword(attributes, "font_style", {{"italic", 1}, {"normal", 0}}, [&](int on) { font.SetItalic(on != 0); });
  ReadKeyword(attributes, "font_quality", {{"default", 0}, {"anti_alias", 1}, {"cleartype", 2}, {"no_anti_alias", 3}},
              [&](int quality) { font.SetQuality(quality); });
  // The angle is touched only when the attribute exists, because reading it with its default of 0
  // would otherwise reset the angle of the font passed in.
  if (attributes.GetValue("font_escapement"))
    font.SetAngle(Containers::GetFloatAttribute(attributes, "font_escapement", 0.0f));
}

void CSkinUIElementsHandler::ReadTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes) {
  // A missing colour attribute writes the tooltip's present colour back. The delay, the show time
  // and the click flag have no such fallback: when absent they are set to -1, -1 and false.
  tooltip.SetBackgroundColor(
      ToColor(ReadColor(attributes, "background_color", SkinUIReaders::FromColor(tooltip.GetBackgroundColor()))));
  tooltip.SetTextColor(
      ToColor(ReadColor(attributes, "text_color", SkinUIReaders::FromColor(tooltip.GetTextColor()))));
  tooltip.SetDelay(Containers::GetIntAttribute(attributes, "delay_ms", -1));
  tooltip.SetShowTime(Containers::GetIntAttribute(attributes, "show_time_ms", -1));
  tooltip.SetShowOnClick(IsTrue(attributes, "show_on_click"));
  // Tooltips do not follow the text style: their font starts from a plain
  // description.
  if (!m_tooltipBaseFont) {
    const Graphics::CFontDescription plain;
    m_tooltipBaseFont = std::make_unique<Graphics::CFont>(plain);
  }
  // The base font is created for the first tooltip and then kept by the handler. The attributes go
  // to a local font made from it, so one tooltip's settings do not carry over to the next.
  Graphics::CFont font(*m_tooltipBaseFont);
  ReadFontAttributes(font, attributes);
  tooltip.SetFont(font);
}

// Sets every property anew rather than keeping the drawer's own. Font and colour come from the
// handler's current text style, so that style has to be in place before this call; the attributes
// supply only truncation, line breaking and alignment.
bool CSkinUIElementsHandler::ReadTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes) {
  drawer.SetAutoSize(false);
  drawer.SetFont(GetCurrentFont());
  drawer.SetTextColor(ToColor(GetCurrentTextColor()));
  drawer.SetTransparent(true);
  int truncation = Graphics::TextTruncation::kNone;
  ReadKeyword(attributes, "fit_text",
              {{"truncate", Graphics::TextTruncation::kTruncate},
               {"ellipsis", Graphics::TextTruncation::kEllipsis},
               {"abbreviate", Graphics::TextTruncation::kAbbreviate}},
              [&](int mode) { truncation = mode; });
  drawer.SetTruncationMode(truncation);
  // Text is single-line unless "multiline" is "true". The word break flag is added independently
  // of that choice.
  uint8_t flags = IsTrue(attributes, "multiline") ? 0 : Graphics::CTextFormat::kSingleLine;
  if (IsTrue(attributes, "word_break"))
    flags |= Graphics::CTextFormat::kWordBreak;
  // Centre is the starting value in both directions, and also the result for a text that is not
  // among the choices.
  int hAlign = Core::Align::kHCenter;
  ReadKeyword(attributes, "text_h_align", {{"left", Core::Align::kLeft}, {"right", Core::Align::kRight}},
              [&](int align) { hAlign = align; });
  int vAlign = Core::Align::kVCenter;
  ReadKeyword(attributes, "text_v_align", {{"top", Core::Align::kTop}, {"bottom", Core::Align::kBottom}},
              [&](int align) { vAlign = align; });
  drawer.SetTextFormat(Graphics::CTextFormat(flags, vAlign, hAlign));
  return true;
}

bool CSkinUIElementsHandler::ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const Attributes& attributes) {
  box.SetTextColor(ToColor(GetCurrentTextColor()));
  const uint32_t background = ReadColor(attributes, "background_color", SkinUIReaders::FromColor(box.GetBackgroundColor()));
  box.SetBackgroundColor(ToColor(background));
  // The edit area takes its colour from "background_edit_color" first, then from a
  // "background_color" that is present, and with neither keeps the colour it has.
  const uint32_t editBackground = attributes.GetValue("background_color")
                                      ? background
                                      : SkinUIReaders::FromColor(box.GetEditBackgroundColor());
  box.SetEditBackgroundColor(ToColor(ReadColor(attributes, "background_edit_color", editBackground)));
  box.SetBordered(IsNotFalse(attributes, "show_edges"));
  box.SetFont(&GetCurrentFont());
  box.SetChangeOnType(IsTrue(attributes, "change_on_type"));
  bool result = ReadWidgetAttributes(box, attributes);
  const Core::C2DSize size(Containers::GetIntAttribute(attributes, "width", 100),
                           Containers::GetIntAttribute(attributes, "height", 20));
  // The call stands to the left of && so that the box is added even when reading its widget
  // attributes failed; the failure still reaches the caller.
  result = AddNativeWidget(box, attributes, size, false, false, true) && result;
  return result;
}

}  // namespace Vexlo::AppEngine
