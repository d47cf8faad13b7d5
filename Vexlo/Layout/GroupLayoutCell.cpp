/*
 * Lays out child cells in a row, a column or a stack, with optional wrapping of rows and columns.
 * UpdateSize works upwards: children are measured first and their combined demand is left in
 * m_contentSize. Arrange works downwards: it takes the size the group has, fits the children to it
 * by fractions and flex, and then places them. Both the flex and the placing compare the group's
 * size with m_contentSize, so Arrange measures again after it has resized children. Setters return
 * early on an unchanged value and otherwise call Update.
 */
#include "Vexlo/Layout/GroupLayoutCell.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Vexlo::Layout {

using Core::C2DPoint;
using Core::C2DSize;
namespace Align = Core::Align;

namespace {

// Halves go away from zero, so shrinking mirrors growing: 2.5 gives 3 and -2.5 gives -3.
int RoundAway(float value) { return static_cast<int>(std::lround(value)); }

// A width or height as a fraction of an inner extent, computed in single
// precision and truncated toward zero.
int FractionOf(float fraction, int extent) { return static_cast<int>(fraction * static_cast<float>(extent)); }

// These two let rows and columns share one piece of code: for a row the main extent is the width
// and the cross extent the height, for a column the other way round.
int MainOf(const C2DSize& s, bool horizontal) { return horizontal ? s.width : s.height; }
int CrossOf(const C2DSize& s, bool horizontal) { return horizontal ? s.height : s.width; }

}  // namespace

// The container base.

CBaseGroupLayoutCell::CBaseGroupLayoutCell(int hMargin, int vMargin) : m_hMargin(hMargin), m_vMargin(vMargin) {}

// An automatic axis takes the measured content and the other one the requested size. The dirty
// mark is cleared last because setting a size can mark the cell dirty again.
void CBaseGroupLayoutCell::UpdateSize() {
  if (!IsDirty())
    return;
  MeasureContent(true);
  C2DSize size = m_contentSize;
  if (!m_autoWidth)
    size.width = m_requestedSize.width;
  if (!m_autoHeight)
    size.height = m_requestedSize.height;
  SetSize(size);
  ClearDirty();
}

// In the update pass a child sized by a fraction counts with its minimum only: its real size is
// derived from this group's size, which is still being worked out. Without update the sizes that
// Arrange has just given count as they are. A negative minimum counts as 0, and a negative
// fraction means that none is set.
C2DSize CBaseGroupLayoutCell::GetChildMeasureSize(CLayoutChild& child, bool update) {
  if (update)
    child.cell->UpdateSize();
  C2DSize size = child.cell->GetSize();
  if (update) {
    const C2DSize minimum = child.cell->GetMinimumSize();
    if (child.options.GetWidth() >= 0.0f)
      size.width = std::max(minimum.width, 0);
    if (child.options.GetHeight() >= 0.0f)
      size.height = std::max(minimum.height, 0);
  }
  return size;
}

// The numbers are cast unchecked; PlaceLine treats anything but 1 (centre) and 2 (far end) as the
// near end.
void CBaseGroupLayoutCell::SetInternalAlign(int hAlign, int vAlign) {
  if (hAlign == m_internalHAlign && vAlign == m_internalVAlign)
    return;
  m_internalHAlign = static_cast<Align::EHAlign>(hAlign);
  m_internalVAlign = static_cast<Align::EVAlign>(vAlign);
  Update();
}

void CBaseGroupLayoutCell::SetInternalHAlign(Align::EHAlign align) {
  if (align == m_internalHAlign)
    return;
  m_internalHAlign = align;
  Update();
}

void CBaseGroupLayoutCell::SetInternalVAlign(Align::EVAlign align) {
  if (align == m_internalVAlign)
    return;
  m_internalVAlign = align;
  Update();
}

void CBaseGroupLayoutCell::SetAutoWidth(bool automatic) {
  if (automatic == m_autoWidth)
    return;
  m_autoWidth = automatic;
  Update();
}

void CBaseGroupLayoutCell::SetAutoHeight(bool automatic) {
  if (automatic == m_autoHeight)
    return;
  m_autoHeight = automatic;
  Update();
}

// Changes both axes with a single Update, where the two separate setters could cause two.
void CBaseGroupLayoutCell::SetAutoSize(bool width, bool height) {
  if (width == m_autoWidth && height == m_autoHeight)
    return;
  m_autoWidth = width;
  m_autoHeight = height;
  Update();
}

// Used on the axes that are not automatic, and there also as the extent at which MeasureReflow
// wraps.
void CBaseGroupLayoutCell::SetRequestedSize(const C2DSize& size) {
  if (size.IsEqualTo(m_requestedSize))
    return;
  m_requestedSize = size;
  Update();
}

void CBaseGroupLayoutCell::SetHMargin(int margin) {
  if (margin == m_hMargin)
    return;
  m_hMargin = margin;
  Update();
}

void CBaseGroupLayoutCell::SetVMargin(int margin) {
  if (margin == m_vMargin)
    return;
  m_vMargin = margin;
  Update();
}

// Silences the children and returns one flag for each, in list order, false for an entry without a
// cell. The list must not change before RestoreNotifications, which matches flags to children by
// index alone.
std::vector<bool> CBaseGroupLayoutCell::SuspendNotifications(LayoutChildren& children) {
  std::vector<bool> states;
  states.reserve(children.size());
  for (CLayoutChild& child : children)
    states.push_back(child.cell != nullptr && child.cell->EnableNotifications(false));
  return states;
}

// Switches on only the children whose flag is set, so one that was already silent before the
// matching call is not switched on by this one.
void CBaseGroupLayoutCell::RestoreNotifications(LayoutChildren& children, const std::vector<bool>& states) {
  size_t index = 0;
  for (CLayoutChild& child : children) {
    if (index < states.size() && states[index] && child.cell != nullptr)
      child.cell->EnableNotifications(true);
    ++index;
  }
}

// The group.

CGroupLayoutCell::CGroupLayoutCell(int requestedWidth, int requestedHeight, int hMargin, int vMargin, int spacing,
                                   int layoutType)
    : CGroupLayoutCell(C2DSize(requestedWidth, requestedHeight), hMargin, vMargin, spacing, layoutType) {}

// The requested size is stored directly, without the setter's Update; the insertion point starts
// at the end, so children line up in the order they are added.
CGroupLayoutCell::CGroupLayoutCell(const C2DSize& requestedSize, int hMargin, int vMargin, int spacing,
                                   int layoutType)
    : CBaseGroupLayoutCell(hMargin, vMargin),
      m_insertionPoint(m_children.end()),
      m_spacing(spacing),
      m_layoutType(layoutType) {
  m_requestedSize = requestedSize;
}

// Listeners go before the cells do. Cells with an ownership other than 1 are left alive for their
// owner.
CGroupLayoutCell::~CGroupLayoutCell() {
  for (CLayoutChild& child : m_children) {
    RemoveOptionsListener(child);
    if (child.ownership == 1)
      delete child.cell;
  }
}

// The options are copied, so later changes to the caller's object have no effect; the returned
// pointer is the one to change. It and the cell both refer to the entry in the list, so it is
// valid only until the child is removed, and entries must not move in memory when others are
// added.
ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* cell, const ILayoutOptions& options, int ownership) {
  if (cell == nullptr)
    return nullptr;
  auto entry = m_children.emplace(m_insertionPoint, cell, ownership);
  entry->options.CopyValues(options);
  cell->SetParent(this, &entry->options);
  Update();
  // Listening starts after the values are copied, so filling in the entry does not itself count as
  // a change of options.
  ListenToOptions(*entry);
  // The point moves behind the new child, so successive calls keep their order even in the middle
  // of the list.
  m_insertionPoint = std::next(entry);
  return &entry->options;
}

// With destroy false even an owned cell survives, and the caller must then delete it. The
// insertion point goes to the end in either case: after an erase the old one might refer to the
// entry that is gone.
void CGroupLayoutCell::RemoveCell(ILayoutCell* cell, bool destroy) {
  auto it = std::find_if(m_children.begin(), m_children.end(), [&](const CLayoutChild& c) { return c.cell == cell; });
  if (it == m_children.end()) {
    m_insertionPoint = m_children.end();
    return;
  }
  RemoveOptionsListener(*it);
  if (it->ownership == 1 && destroy)
    delete it->cell;
  m_children.erase(it);
  Update();
  m_insertionPoint = m_children.end();
}

// Later cells go directly behind the given one, at the front for null and at the end for a cell
// that is not a child. With children A, B and C, passing A puts the next cell between A and B.
void CGroupLayoutCell::SetInsertionPoint(ILayoutCell* cell) {
  if (GetInsertionPoint() == cell)
    return;
  if (cell == nullptr) {
    m_insertionPoint = m_children.begin();
    return;
  }
  auto it = std::find_if(m_children.begin(), m_children.end(), [&](const CLayoutChild& c) { return c.cell == cell; });
  m_insertionPoint = it == m_children.end() ? it : std::next(it);
}

// The cell in front of the insertion point, or null at the front, so the result can be handed back
// to SetInsertionPoint to restore the place.
ILayoutCell* CGroupLayoutCell::GetInsertionPoint() {
  if (m_insertionPoint == m_children.begin())
    return nullptr;
  return std::prev(m_insertionPoint)->cell;
}

void CGroupLayoutCell::RemoveAllCells() {
  for (CLayoutChild& child : m_children) {
    RemoveOptionsListener(child);
    if (child.cell != nullptr) {
      // Empties the whole subtree, also below children it does not own.
      child.cell->RemoveAllCells();
      if (child.ownership == 1)
        delete child.cell;
    }
  }
  m_children.clear();
  m_insertionPoint = m_children.end();
  Update();
}

// The gap between neighbours on the main axis. With wrapping it applies inside a line; the lines
// themselves are kept apart by the cross margin.
void CGroupLayoutCell::SetSpacing(int spacing) {
  if (spacing == m_spacing)
    return;
  m_spacing = spacing;
  Update();
}

void CGroupLayoutCell::SetLayoutType(int type) {
  if (type == m_layoutType)
    return;
  m_layoutType = type;
  Update();
}

void CGroupLayoutCell::SetReflow(bool reflow) {
  if (reflow == m_reflow)
    return;
  m_reflow = reflow;
  Update();
}

void CGroupLayoutCell::SetLayoutEnabled(bool enabled) {
  for (CLayoutChild& child : m_children)
    if (child.cell != nullptr)
      child.cell->SetLayoutEnabled(enabled);
  CLayoutCell::SetLayoutEnabled(enabled);
}

// Passes the state down the whole subtree, but the result tells only about this cell; what the
// children return is dropped.
bool CGroupLayoutCell::EnableNotifications(bool enable) {
  for (CLayoutChild& child : m_children)
    if (child.cell != nullptr)
      child.cell->EnableNotifications(enable);
  return CLayoutCell::EnableNotifications(enable);
}

// Measuring.

void CGroupLayoutCell::MeasureContent(bool update) {
  // An unknown layout type leaves m_contentSize as it was.
  switch (m_layoutType) {
    case kLayoutRow:
    case kLayoutColumn:
      if (m_reflow)
        MeasureReflow(update, m_layoutType == kLayoutRow);
      else
        MeasureLine(update, m_layoutType == kLayoutRow);
      break;
    case kLayoutStack:
      MeasureStack(update);
      break;
    default:
      break;
  }
}

// A row (horizontal) or a column: the main axis runs along the children.
void CGroupLayoutCell::MeasureLine(bool update, bool horizontal) {
  const int mainMargin = horizontal ? m_hMargin : m_vMargin;
  const int crossMargin = horizontal ? m_vMargin : m_hMargin;
  int main = mainMargin;
  int cross = 0;
  bool counted = false;
  for (CLayoutChild& child : m_children) {
    if (!child.IsDisplayed())
      continue;
    const C2DSize s = GetChildMeasureSize(child, update);
    const bool mainSet = horizontal ? child.options.IsHPositionSet() : child.options.IsVPositionSet();
    const bool crossSet = horizontal ? child.options.IsVPositionSet() : child.options.IsHPositionSet();
    // A set position counts from the group's edge and replaces the running one, margin included;
    // the children after it continue from there.
    if (mainSet)
      main = horizontal ? child.options.GetHPosition() : child.options.GetVPosition();
    main += MainOf(s, horizontal) + m_spacing;
    const int crossPosition = horizontal ? child.options.GetVPosition() : child.options.GetHPosition();
    // A set cross position takes the place of the near margin, so only the far margin is added.
    const int demand = crossSet ? CrossOf(s, horizontal) + crossPosition + crossMargin
                                : CrossOf(s, horizontal) + 2 * crossMargin;
    cross = std::max(cross, demand);
    counted = true;
  }
  // Every counted child added a spacing behind itself; the one after the last child is taken off
  // again.
  if (counted)
    main -= m_spacing;
  main += mainMargin;
  m_contentSize = horizontal ? C2DSize(main, cross) : C2DSize(cross, main);
}

// Children lie on top of each other, so each axis takes the largest single demand and spacing
// plays no part.
void CGroupLayoutCell::MeasureStack(bool update) {
  C2DSize content;
  for (CLayoutChild& child : m_children) {
    if (!child.IsDisplayed())
      continue;
    const C2DSize s = GetChildMeasureSize(child, update);
    const int width = child.options.IsHPositionSet() ? child.options.GetHPosition() + s.width + m_hMargin
                                                     : s.width + 2 * m_hMargin;
    const int height = child.options.IsVPositionSet() ? child.options.GetVPosition() + s.height + m_vMargin
                                                      : s.height + 2 * m_vMargin;
    content.width = std::max(content.width, width);
    content.height = std::max(content.height, height);
  }
  m_contentSize = content;
}

// Simulates the line breaks without placing anything. The running position starts at 0 inside the
// margins, and the break rule has to stay the same as in PlaceReflow, or the measured extent would
// not match the lines built there.
void CGroupLayoutCell::MeasureReflow(bool update, bool horizontal) {
  const bool autoMain = horizontal ? m_autoWidth : m_autoHeight;
  const bool fixedMain = horizontal ? IsWidthFixed() : IsHeightFixed();
  const int maximum = MainOf(GetMaximumSize(), horizontal);
  // An automatic or fixed main axis wraps at the maximum size, or at the current size when the
  // maximum is negative (not set); otherwise the requested size decides.
  const int available = autoMain || fixedMain ? (maximum >= 0 ? maximum : MainOf(GetSize(), horizontal))
                                              : MainOf(m_requestedSize, horizontal);
  const int mainMargin = horizontal ? m_hMargin : m_vMargin;
  const int crossMargin = horizontal ? m_vMargin : m_hMargin;
  const int limit = available - 2 * mainMargin;
  int x = 0, lineCross = 0, count = 0, widest = 0, total = 0;
  for (CLayoutChild& child : m_children) {
    if (!child.IsDisplayed())
      continue;
    const C2DSize s = GetChildMeasureSize(child, update);
    const bool mainSet = horizontal ? child.options.IsHPositionSet() : child.options.IsVPositionSet();
    const bool crossSet = horizontal ? child.options.IsVPositionSet() : child.options.IsHPositionSet();
    const int mainPosition = horizontal ? child.options.GetHPosition() : child.options.GetVPosition();
    const int crossPosition = horizontal ? child.options.GetVPosition() : child.options.GetHPosition();
    int end;
    // The first child of a line is taken without a test, so a child wider than the limit gets a
    // line to itself.
    if (count == 0 || x + MainOf(s, horizontal) > limit) {
      widest = std::max(widest, x);
      total += lineCross;
      // Lines are separated by the cross margin. Two lines of height 10 and 12 in a row with
      // vertical margin 3 give 10 + 3 + 12, plus 6 for the outer margins: 31.
      if (count != 0)
        total += crossMargin;
      lineCross = 0;
      count = 0;
      end = (mainSet ? mainPosition : 0) + MainOf(s, horizontal);
    } else {
      end = (mainSet ? mainPosition : x) + MainOf(s, horizontal);
    }
    x = end + m_spacing;
    lineCross = std::max(lineCross, CrossOf(s, horizontal) + (crossSet ? crossPosition + crossMargin : 0));
    ++count;
  }
  if (count != 0)
    x -= m_spacing;
  const int main = std::max(widest, x) + 2 * mainMargin;
  const int cross = total + lineCross + 2 * crossMargin;
  m_contentSize = horizontal ? C2DSize(main, cross) : C2DSize(cross, main);
}

// Arranging.

bool CGroupLayoutCell::ApplyFractions(float& totalFlex) {
  const C2DSize size = GetSize();
  const int innerWidth = size.width - 2 * m_hMargin;
  const int innerHeight = size.height - 2 * m_vMargin;
  bool resized = false;
  for (CLayoutChild& child : m_children) {
    if (!child.IsDisplayed())
      continue;
    const float flex = child.options.GetFlex();
    totalFlex = m_layoutType == kLayoutStack ? std::max(totalFlex, flex) : totalFlex + flex;
    const C2DSize current = child.cell->GetSize();
    C2DSize wanted = current;
    if (child.options.GetWidth() >= 0.0f)
      wanted.width = FractionOf(child.options.GetWidth(), innerWidth);
    if (child.options.GetHeight() >= 0.0f)
      wanted.height = FractionOf(child.options.GetHeight(), innerHeight);
    if (wanted.IsDifferentFrom(current)) {
      child.cell->SetSize(wanted);
      resized = true;
    }
  }
  return resized;
}

// The caller must not pass a total of 0, since it is divided by. Returns whether any child changed
// size, so that Arrange knows to measure again.
bool CGroupLayoutCell::ApplyFlex(float totalFlex) {
  const C2DSize size = GetSize();
  bool resized = false;
  auto resize = [&](CLayoutChild& child, const C2DSize& wanted) {
    if (wanted.IsDifferentFrom(child.cell->GetSize())) {
      child.cell->SetSize(wanted);
      resized = true;
    }
  };
  if (m_layoutType == kLayoutStack) {
    for (CLayoutChild& child : m_children) {
      const float flex = child.options.GetFlex();
      if (!child.IsDisplayed() || flex == 0.0f)
        continue;
      // The child with the largest flex fills the inner area and others cover part of the way
      // there. With flex values 1 and 2 and an inner width of 100, a child 40 wide with flex 1
      // gets 40 + 60 * 0.5 = 70.
      const float share = flex / totalFlex;
      const C2DSize c = child.cell->GetSize();
      resize(child, C2DSize(c.width + RoundAway(static_cast<float>(size.width - 2 * m_hMargin - c.width) * share),
                            c.height + RoundAway(static_cast<float>(size.height - 2 * m_vMargin - c.height) * share)));
    }
    return resized;
  }
  const bool horizontal = m_layoutType == kLayoutRow;
  // Negative when the content is larger than the group; the flexible children then shrink by the
  // same rule.
  const int free = MainOf(size, horizontal) - MainOf(m_contentSize, horizontal);
  if (free == 0)
    return false;
  const float unit = static_cast<float>(free) / totalFlex;
  float carried = 0.0f;
  for (CLayoutChild& child : m_children) {
    const float flex = child.options.GetFlex();
    if (!child.IsDisplayed() || flex == 0.0f)
      continue;
    // The rounding error passes on to the next child, so that the shares add up to the free space.
    // For 10 pixels and three children of flex 1 the shares are 3, 4 and 3, where rounding each
    // alone would give 9.
    carried += flex * unit;
    const int share = RoundAway(carried);
    carried -= static_cast<float>(share);
    C2DSize wanted = child.cell->GetSize();
    (horizontal ? wanted.width : wanted.height) += share;
    resize(child, wanted);
  }
  return resized;
}

void CGroupLayoutCell::Arrange(const C2DPoint& position, const C2DPoint& relativePosition) {
  SetArrangedPosition(position);
  SetPosition(relativePosition);
  const Core::C2DVector offset = GetOffset();
  const C2DPoint origin(position.x + offset.x, position.y + offset.y);
  // Turns a place in the coordinates of position into one relative to the corner inside the
  // margins: with the origin at 100 and margin 4, a child at 104 gets the relative place 0.
  const C2DPoint delta(-origin.x - m_hMargin, -origin.y - m_vMargin);
  const std::vector<bool> states = SuspendNotifications(m_children);
  // A stack's flex grows each child from its own size: a child the last
  // pass resized (and so marked dirty) is measured again first, or every
  // arrange in place would grow it further.
  if (m_layoutType == kLayoutStack)
    for (CLayoutChild& child : m_children)
      if (child.IsDisplayed())
        child.cell->UpdateSize();
  float totalFlex = 0.0f;
  // Measured again with the children's real sizes, because ApplyFlex takes its free space from
  // m_contentSize and fractional children counted there with their minimum.
  if (ApplyFractions(totalFlex))
    MeasureContent(false);
  // A wrapping group leaves flex to the temporary lines of PlaceReflow, since free space exists
  // per line. The second measure keeps PlaceLine from aligning by slack that flex has already used
  // up.
  if (totalFlex != 0.0f && !m_reflow && ApplyFlex(totalFlex))
    MeasureContent(false);
  switch (m_layoutType) {
    case kLayoutRow:
    case kLayoutColumn:
      if (m_reflow)
        PlaceReflow(origin, delta, m_layoutType == kLayoutRow);
      else
        PlaceLine(origin, delta, m_layoutType == kLayoutRow);
      break;
    case kLayoutStack:
      PlaceStack(origin, delta);
      break;
    default:
      break;
  }
  RestoreNotifications(m_children, states);
}

namespace {

// The place of a child on one axis, from its alignment inside the extent
// (start, start + extent), with the margin kept at both ends; centring
// uses the whole extent. An alignment outside 0..2 places it at 0.
int AlignedAt(int alignment, int start, int extent, int size, int margin) {
  // With start 10, extent 100, size 20 and margin 4 the places are 14, 50 and 86.
  switch (alignment) {
    case 0: return start + margin;
    case 1: return start + (extent - size) / 2;
    case 2: return start + extent - size - margin;
    default: return 0;
  }
}

void ArrangeChild(ILayoutCell& cell, const C2DPoint& at, const C2DPoint& delta) {
  cell.Arrange(at, C2DPoint(at.x + delta.x, at.y + delta.y));
}

}  // namespace

void CGroupLayoutCell::PlaceLine(const C2DPoint& origin, const C2DPoint& delta, bool horizontal) {
  const C2DSize size = GetSize();
  const int mainOrigin = horizontal ? origin.x : origin.y;
  const int crossOrigin = horizontal ? origin.y : origin.x;
  const int mainMargin = horizontal ? m_hMargin : m_vMargin;
  const int crossMargin = horizontal ? m_vMargin : m_hMargin;
  const int internal = horizontal ? static_cast<int>(m_internalHAlign) : static_cast<int>(m_internalVAlign);
  int main = mainOrigin + mainMargin;
  // The internal alignment moves the children as a block: a group 100 wide with content 60 shifts
  // them by 20 when centred and by 40 at the far end. Slack can be negative, and the block then
  // starts before the margin.
  const int slack = MainOf(size, horizontal) - MainOf(m_contentSize, horizontal);
  if (slack != 0) {
    if (internal == 2)
      main += slack;
    else if (internal == 1)
      main += slack / 2;
  }
  for (CLayoutChild& child : m_children) {
    if (child.cell == nullptr)
      continue;
    if (!child.IsDisplayed()) {
      // A child that is not shown takes no room, but is still arranged, at the zero point.
      child.cell->Arrange(C2DPoint(), C2DPoint());
      continue;
    }
    const C2DSize c = child.cell->GetSize();
    const bool mainSet = horizontal ? child.options.IsHPositionSet() : child.options.IsVPositionSet();
    const bool crossSet = horizontal ? child.options.IsVPositionSet() : child.options.IsHPositionSet();
    // A set position counts from the group's origin, so neither the margin nor the shift by slack
    // applies to it or to the children that follow.
    if (mainSet)
      main = mainOrigin + (horizontal ? child.options.GetHPosition() : child.options.GetVPosition());
    int cross;
    if (crossSet)
      cross = crossOrigin + (horizontal ? child.options.GetVPosition() : child.options.GetHPosition());
    else
      cross = AlignedAt(horizontal ? static_cast<int>(child.options.GetVAlign()) : static_cast<int>(child.options.GetHAlign()),
                        crossOrigin, CrossOf(size, horizontal), CrossOf(c, horizontal), crossMargin);
    ArrangeChild(*child.cell, horizontal ? C2DPoint(main, cross) : C2DPoint(cross, main), delta);
    main += MainOf(c, horizontal) + m_spacing;
  }
}

// Each child is aligned by its own options in the whole area. Children that are not displayed are
// placed like the others here, unlike in PlaceLine.
void CGroupLayoutCell::PlaceStack(const C2DPoint& origin, const C2DPoint& delta) {
  const C2DSize size = GetSize();
  for (CLayoutChild& child : m_children) {
    if (child.cell == nullptr)
      continue;
    const C2DSize c = child.cell->GetSize();
    const int x = child.options.IsHPositionSet()
                      ? origin.x + child.options.GetHPosition()
                      : AlignedAt(child.options.GetHAlign(), origin.x, size.width, c.width, m_hMargin);
    const int y = child.options.IsVPositionSet()
                      ? origin.y + child.options.GetVPosition()
                      : AlignedAt(child.options.GetVAlign(), origin.y, size.height, c.height, m_vMargin);
    ArrangeChild(*child.cell, C2DPoint(x, y), delta);
  }
}

// Wrapping is built from temporary groups, so that every line behaves as an
// ordinary row (or column), options, flex and fractions included.
void CGroupLayoutCell::PlaceReflow(const C2DPoint& origin, const C2DPoint& delta, bool horizontal) {
  const C2DSize size = GetSize();
  // For a row this is a column of rows: same size and margins as this group, with the cross margin
  // as the gap between lines, which is what MeasureReflow counted.
  CGroupLayoutCell outer(size, m_hMargin, m_vMargin, horizontal ? m_vMargin : m_hMargin,
                         horizontal ? kLayoutColumn : kLayoutRow);
  outer.SetAutoSize(false, false);
  outer.SetSize(size);
  // PlaceLine reads only the alignment along its own main axis, so here the pair moves the lines
  // as a block, and on each line below it moves the children within that line.
  outer.SetInternalAlign(m_internalHAlign, m_internalVAlign);
  const int limit = MainOf(outer.GetSize(), horizontal) - 2 * (horizontal ? m_hMargin : m_vMargin);
  struct CPlaced {
    ILayoutCell* child;
    CGroupLayoutCell* line;
    CGroupLayoutCell* proxy;
  };
  std::vector<CPlaced> placed;
  const CLayoutOptions plain;
  CGroupLayoutCell* line = nullptr;
  int running = 0;
  for (CLayoutChild& child : m_children) {
    if (child.cell == nullptr)
      continue;
    if (!child.IsDisplayed()) {
      child.cell->Arrange(C2DPoint(), C2DPoint());
      continue;
    }
    const C2DSize c = child.cell->GetSize();
    // An empty group of the child's size stands in for the child. Adding the child itself would
    // call SetParent on it and tie it to a line that is gone when this method ends.
    auto* proxy = new CGroupLayoutCell(c, 0, 0, 0, kLayoutColumn);
    proxy->SetAutoSize(false, false);
    if (line == nullptr || running + MainOf(c, horizontal) > limit) {
      // The main extent is fixed to the limit, so flex, fractions and alignment have the full line
      // to work with; the cross extent stays automatic and follows the tallest or widest proxy.
      line = new CGroupLayoutCell(horizontal ? C2DSize(limit, 0) : C2DSize(0, limit), 0, 0, m_spacing, m_layoutType);
      if (horizontal)
        line->SetAutoWidth(false);
      else
        line->SetAutoHeight(false);
      line->SetInternalAlign(m_internalHAlign, m_internalVAlign);
      outer.AddCell(line, plain, 1);
      running = 0;
    }
    // The line owns its proxies and outer owns the lines, so the pointers kept in placed hold only
    // as long as outer does.
    line->AddCell(proxy, child.options, 1);
    placed.push_back({child.cell, line, proxy});
    const bool mainSet = horizontal ? child.options.IsHPositionSet() : child.options.IsVPositionSet();
    if (mainSet)
      running = horizontal ? child.options.GetHPosition() : child.options.GetVPosition();
    running += MainOf(c, horizontal) + m_spacing;
  }
  outer.Layout(C2DPoint());
  for (const CPlaced& p : placed) {
    const C2DPoint proxyAt = p.proxy->GetPosition();
    const C2DPoint lineAt = p.line->GetPosition();
    const C2DPoint at(proxyAt.x + lineAt.x + origin.x + m_hMargin, proxyAt.y + lineAt.y + origin.y + m_vMargin);
    // Flex or a fraction may have resized the proxy, so its size is carried over before the child
    // arranges its own content.
    p.child->SetSize(p.proxy->GetSize());
    ArrangeChild(*p.child, at, delta);
  }
}

}  // namespace Vexlo::Layout
