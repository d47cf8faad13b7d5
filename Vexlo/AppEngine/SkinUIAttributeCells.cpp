// The attribute groups of layout cells: a cell's own attributes, those of
// a group cell's inner layout, and the placement of a cell in its parent,
// each with the sub-objects it publishes.

#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Layout/GroupLayoutCell.h"

namespace Vexlo::AppEngine {

namespace {

using Layout::IGroupLayoutCell;
using Layout::ILayoutCell;
using Layout::ILayoutOptions;
using SkinUIReaders::IsTrue;

// The largest 32-bit signed integer, which a double holds exactly, so a value up to this limit
// survives the conversion in ToInt.
constexpr double kMaxCoordinate = 2147483647.0;

// Describes a numeric property. The whole-number properties keep the default type of 1, while
// "flex", the one that keeps fractions, passes 2.
CPublishedInfo Numbers(const char* displayName, double minimum, double maximum, unsigned type = 1) {
  CPublishedInfo info;
  info.displayName = displayName;
  info.minimum = minimum;
  info.maximum = maximum;
  info.type = type;
  info.valueTexts = CPublishedInfo::kNumberTexts;
  return info;
}

// Describes a property whose value is an index into texts separated by semicolons. The maximum is
// the last index, not the count: "left;center;right" goes with 2. The minimum stays as
// CPublishedInfo sets it.
CPublishedInfo Choices(const char* displayName, double maximum, const char* texts, unsigned type) {
  CPublishedInfo info;
  info.displayName = displayName;
  info.maximum = maximum;
  info.type = type;
  info.valueTexts = texts;
  return info;
}

// Drops the fraction toward zero, so 2.9 becomes 2 and -1.5 becomes -1. The value has to fit an
// int.
int ToInt(double value) { return static_cast<int>(value); }

// One published property: the suffix, its description, and its access.
template <class Owner>
struct TPublished {
  const char* suffix;
  CPublishedInfo description;
  // The accessors get the owner as an argument and capture nothing, so limits read from the
  // attributes can only go into the description.
  typename TPublishedAccess<Owner>::Getter getter;
  typename TPublishedAccess<Owner>::Setter setter;
};

}  // namespace

// Publishes the table in order and stops at the first failure. Entries before the failing one stay
// published: if "height" fails, "display" and "width" are already out and the rest are skipped.
template <class Owner, std::size_t N>
static bool PublishAll(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes,
                       Owner& owner, const TPublished<Owner> (&table)[N]) {
  for (const TPublished<Owner>& entry : table)
    if (!handler.PublishProperty<Owner>(attributes, nullptr, entry.suffix, entry.description, owner, entry.getter,
                                        entry.setter, nullptr))
      return false;
  return true;
}

// Works in two passes: the attributes are first written to the cell, then the properties are
// published, so the getters already return the values from the skin. A group cell gets its inner
// alignment and margins on top of what every cell has.
bool CSkinUIElementsHandler::ReadCellAttributes(ILayoutCell& cell, const Attributes& attributes) {
  // Null for a plain cell, which then skips both group blocks.
  auto* group = dynamic_cast<IGroupLayoutCell*>(&cell);
  if (group) {
    // Both inner alignments are set unconditionally, so a missing or unknown word gives center.
    // ReadCellPlacement differs: there such a word leaves the alignment as it was.
    Core::Align::EVAlign vAlign = Core::Align::kVCenter;
    if (Containers::AttributeEquals(attributes, "internal_v_align", "top"))
      vAlign = Core::Align::kTop;
    else if (Containers::AttributeEquals(attributes, "internal_v_align", "bottom"))
      vAlign = Core::Align::kBottom;
    Core::Align::EHAlign hAlign = Core::Align::kHCenter;
    if (Containers::AttributeEquals(attributes, "internal_h_align", "left"))
      hAlign = Core::Align::kLeft;
    else if (Containers::AttributeEquals(attributes, "internal_h_align", "right"))
      hAlign = Core::Align::kRight;
    group->SetInternalVAlign(vAlign);
    group->SetInternalHAlign(hAlign);
  }
  // Only "false" has an effect here; otherwise the cell keeps its current state.
  if (Containers::AttributeEquals(attributes, "display", "false"))
    cell.SetDisplay(false);
  cell.SetOffset(Core::C2DVector(Containers::GetIntAttribute(attributes, "h_offset", 0),
                                 Containers::GetIntAttribute(attributes, "v_offset", 0)));
  // A limit without an attribute becomes -1. The published minimum and maximum sizes also start at
  // -1, so that value can be set again later through the property.
  cell.SetMinimumSize(Core::C2DSize(Containers::GetIntAttribute(attributes, "min_width", -1),
                                    Containers::GetIntAttribute(attributes, "min_height", -1)));
  cell.SetMaximumSize(Core::C2DSize(Containers::GetIntAttribute(attributes, "max_width", -1),
                                    Containers::GetIntAttribute(attributes, "max_height", -1)));

  if (group) {
    // These four attributes only bound the published margins and are not stored in the cell. With
    // min_h_margin="0" alone, the horizontal range is 0 to 100 and the vertical one stays -100 to
    // 100.
    const double minH = Containers::GetIntAttribute(attributes, "min_h_margin", -100);
    const double maxH = Containers::GetIntAttribute(attributes, "max_h_margin", 100);
    const double minV = Containers::GetIntAttribute(attributes, "min_v_margin", -100);
    const double maxV = Containers::GetIntAttribute(attributes, "max_v_margin", 100);
    // The alignment accessors cast straight between index and enum, so the values of EHAlign and
    // EVAlign must follow the order of the texts, counting from 0. Reordering either side would
    // publish the wrong words.
    const TPublished<IGroupLayoutCell> margins[] = {
        {"h_margin", Numbers("H Margin", minH, maxH), [](IGroupLayoutCell& c) { return 1.0 * c.GetHMargin(); },
         [](IGroupLayoutCell& c, double v) { c.SetHMargin(ToInt(v)); }},
        {"v_margin", Numbers("V Margin", minV, maxV), [](IGroupLayoutCell& c) { return 1.0 * c.GetVMargin(); },
         [](IGroupLayoutCell& c, double v) { c.SetVMargin(ToInt(v)); }},
        {"internal_h_align", Choices("Internal H-Align", 2, "left;center;right", 1),
         [](IGroupLayoutCell& c) { return static_cast<double>(c.GetInternalHAlign()); },
         [](IGroupLayoutCell& c, double v) { c.SetInternalHAlign(static_cast<Core::Align::EHAlign>(ToInt(v))); }},
        {"internal_v_align", Choices("Internal V-Align", 2, "top;center;bottom", 1),
         [](IGroupLayoutCell& c) { return static_cast<double>(c.GetInternalVAlign()); },
         [](IGroupLayoutCell& c, double v) { c.SetInternalVAlign(static_cast<Core::Align::EVAlign>(ToInt(v))); }},
    };
    // A failure here ends the function before any of the common properties below are published.
    if (!PublishAll(*this, attributes, *group, margins))
      return false;
  }
  // The vertical description is a copy of this one with another display name, so zeroDefault has
  // to be set before the copy is made.
  CPublishedInfo offset = Numbers("Horizontal Offset", 0, kMaxCoordinate);
  offset.zeroDefault = true;
  CPublishedInfo vOffset = offset;
  vOffset.displayName = "Vertical Offset";
  // Sizes and offsets are set as pairs, so each setter reads the current pair and replaces one
  // half: setting "width" to 120 on a cell of 300 by 200 gives 120 by 200. Switches count as on
  // from 0.5 upward.
  const TPublished<ILayoutCell> properties[] = {
      {"display", Choices("Display", 1, "false;true", 0), [](ILayoutCell& c) { return c.IsDisplayed() ? 1.0 : 0.0; },
       [](ILayoutCell& c, double v) { c.SetDisplay(v >= 0.5); }},
      {"width", Numbers("Width", 0, kMaxCoordinate), [](ILayoutCell& c) { return 1.0 * c.GetSize().width; },
       [](ILayoutCell& c, double v) { c.SetSize(Core::C2DSize(ToInt(v), c.GetSize().height)); }},
      {"height", Numbers("Height", 0, kMaxCoordinate), [](ILayoutCell& c) { return 1.0 * c.GetSize().height; },
       [](ILayoutCell& c, double v) { c.SetSize(Core::C2DSize(c.GetSize().width, ToInt(v))); }},
      {"min_width", Numbers("Min Width", -1, kMaxCoordinate),
       [](ILayoutCell& c) { return 1.0 * c.GetMinimumSize().width; },
       [](ILayoutCell& c, double v) { c.SetMinimumSize(Core::C2DSize(ToInt(v), c.GetMinimumSize().height)); }},
      {"min_height", Numbers("Min Height", -1, kMaxCoordinate),
       [](ILayoutCell& c) { return 1.0 * c.GetMinimumSize().height; },
       [](ILayoutCell& c, double v) { c.SetMinimumSize(Core::C2DSize(c.GetMinimumSize().width, ToInt(v))); }},
      {"max_width", Numbers("Max Width", -1, kMaxCoordinate),
       [](ILayoutCell& c) { return 1.0 * c.GetMaximumSize().width; },
       [](ILayoutCell& c, double v) { c.SetMaximumSize(Core::C2DSize(ToInt(v), c.GetMaximumSize().height)); }},
      {"max_height", Numbers("Max Height", -1, kMaxCoordinate),
       [](ILayoutCell& c) { return 1.0 * c.GetMaximumSize().height; },
       [](ILayoutCell& c, double v) { c.SetMaximumSize(Core::C2DSize(c.GetMaximumSize().width, ToInt(v))); }},
      // A cell's position is its parent's to set: published read-only.
      {"h_position", Numbers("H Position", 0, kMaxCoordinate), [](ILayoutCell& c) { return 1.0 * c.GetPosition().x; },
       nullptr},
      {"v_position", Numbers("V Position", 0, kMaxCoordinate), [](ILayoutCell& c) { return 1.0 * c.GetPosition().y; },
       nullptr},
      {"h_offset", offset, [](ILayoutCell& c) { return 1.0 * c.GetOffset().x; },
       [](ILayoutCell& c, double v) { c.SetOffset(Core::C2DVector(ToInt(v), c.GetOffset().y)); }},
      {"v_offset", vOffset, [](ILayoutCell& c) { return 1.0 * c.GetOffset().y; },
       [](ILayoutCell& c, double v) { c.SetOffset(Core::C2DVector(c.GetOffset().x, ToInt(v))); }},
  };
  return PublishAll(*this, attributes, cell, properties);
}

// Adds the properties of the inner layout to the common ones, which are handled first and whose
// failure ends the function.
bool CSkinUIElementsHandler::ReadGroupCellAttributes(IGroupLayoutCell& cell, const Attributes& attributes) {
  if (!ReadCellAttributes(cell, attributes))
    return false;
  // Layout type, spacing and reflow exist on the concrete class only. Another implementation of
  // the interface is accepted with just the common attributes.
  auto* group = dynamic_cast<Layout::CGroupLayoutCell*>(&cell);
  if (!group)
    return true;
  if (IsTrue(attributes, "reflow"))
    group->SetReflow(true);
  // As with the margins, these bound the published spacing and are not kept in the cell.
  const double minSpacing = Containers::GetIntAttribute(attributes, "min_spacing", -100);
  const double maxSpacing = Containers::GetIntAttribute(attributes, "max_spacing", 100);
  using Layout::CGroupLayoutCell;
  const TPublished<CGroupLayoutCell> properties[] = {
      {"layout_type", Choices("Layout", 2, "horizontal;vertical;stack", 1),
       [](CGroupLayoutCell& c) { return 1.0 * c.GetLayoutType(); },
       [](CGroupLayoutCell& c, double v) { c.SetLayoutType(ToInt(v)); }},
      {"spacing", Numbers("Spacing", minSpacing, maxSpacing), [](CGroupLayoutCell& c) { return 1.0 * c.GetSpacing(); },
       [](CGroupLayoutCell& c, double v) { c.SetSpacing(ToInt(v)); }},
      {"reflow", Choices("Reflow", 1, "Off;On", 0), [](CGroupLayoutCell& c) { return c.GetReflow() ? 1.0 : 0.0; },
       [](CGroupLayoutCell& c, double v) { c.SetReflow(v >= 0.5); }},
  };
  return PublishAll(*this, attributes, *group, properties);
}

// Applies the attributes that concern the cell's place in its parent to the options object. Null
// options mean there is nothing to place, which counts as success.
bool CSkinUIElementsHandler::ReadCellPlacement(ILayoutOptions* options, const Attributes& attributes) {
  if (!options)
    return true;
  // Only the two outer alignments are written; "center", an unknown word or no attribute leaves
  // the options as they are.
  if (Containers::AttributeEquals(attributes, "h_align", "left"))
    options->SetHAlign(Core::Align::kLeft);
  else if (Containers::AttributeEquals(attributes, "h_align", "right"))
    options->SetHAlign(Core::Align::kRight);
  if (Containers::AttributeEquals(attributes, "v_align", "top"))
    options->SetVAlign(Core::Align::kTop);
  else if (Containers::AttributeEquals(attributes, "v_align", "bottom"))
    options->SetVAlign(Core::Align::kBottom);
  // Presence is tested first because 0 is a real position: h_position="0" is set, while a missing
  // attribute leaves the options untouched.
  if (attributes.GetValue("h_position"))
    options->SetHPosition(Containers::GetIntAttribute(attributes, "h_position", 0));
  if (attributes.GetValue("v_position"))
    options->SetVPosition(Containers::GetIntAttribute(attributes, "v_position", 0));
  // One variable serves both dimensions. It is used only after a successful read, so a width's
  // share does not carry over to a height that is missing or no percentage.
  float share = -1.0f;
  if (SkinUIReaders::ReadPercentage(attributes.GetValue("width"), share))
    options->SetWidth(share);
  if (SkinUIReaders::ReadPercentage(attributes.GetValue("height"), share))
    options->SetHeight(share);
  // Unlike the settings above, flex is written in any case, and a missing attribute resets it to
  // 0.
  options->SetFlex(Containers::GetFloatAttribute(attributes, "flex", 0.0f));

  // Published after the attributes are applied, so the getters start from the skin's values. Flex
  // is not passed through ToInt, so 2.5 stays 2.5, whereas the alignments are whole indexes into
  // their texts.
  const TPublished<ILayoutOptions> properties[] = {
      {"h_align", Choices("H Align", 2, "left;center;right", 1),
       [](ILayoutOptions& o) { return static_cast<double>(o.GetHAlign()); },
       [](ILayoutOptions& o, double v) { o.SetHAlign(static_cast<Core::Align::EHAlign>(ToInt(v))); }},
      {"v_align", Choices("V Align", 2, "top;center;bottom", 1),
       [](ILayoutOptions& o) { return static_cast<double>(o.GetVAlign()); },
       [](ILayoutOptions& o, double v) { o.SetVAlign(static_cast<Core::Align::EVAlign>(ToInt(v))); }},
      {"flex", Numbers("Flex", 0, 100, 2), [](ILayoutOptions& o) { return 1.0 * o.GetFlex(); },
       [](ILayoutOptions& o, double v) { o.SetFlex(static_cast<float>(v)); }},
  };
  return PublishAll(*this, attributes, *options, properties);
}

}  // namespace Vexlo::AppEngine
