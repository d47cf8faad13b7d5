/*
 * Keeps a child's placement options and the size, position and display state that layout cells
 * share. Changed options raise an event; changed bounds or display end in Update, which marks the
 * cell dirty, measures it through UpdateSize and then either arranges it in place or hands Update
 * to the parent. While layout is off Update stops at the dirty mark, and switching layout on picks
 * that mark up. SetSize clamps, stores and notifies but starts no layout, so whoever proposes a
 * size must arrange afterwards.
 */
#include "Vexlo/Layout/LayoutCell.h"

#include "Vexlo/Layout/GroupLayoutCell.h"

namespace Vexlo::Layout {

using Core::C2DPoint;
using Core::C2DSize;

// Options.

void CLayoutOptions::SetVAlign(Core::Align::EVAlign align) {
  if (align == m_vAlign)
    return;
  m_vAlign = align;
  m_changed.Notify();
}

void CLayoutOptions::SetHAlign(Core::Align::EHAlign align) {
  if (align == m_hAlign)
    return;
  m_hAlign = align;
  m_changed.Notify();
}

void CLayoutOptions::SetHPosition(int position) {
  // The flag is part of the test because setting 0 on fresh options changes no value, yet it turns
  // the position into an explicit one and has to be notified.
  if (position == m_position.x && m_hPositionSet)
    return;
  m_position.x = position;
  m_hPositionSet = true;
  m_changed.Notify();
}

void CLayoutOptions::SetVPosition(int position) {
  if (position == m_position.y && m_vPositionSet)
    return;
  m_position.y = position;
  m_vPositionSet = true;
  m_changed.Notify();
}

void CLayoutOptions::SetWidth(float fraction) {
  if (fraction == m_width)
    return;
  m_width = fraction;
  m_changed.Notify();
}

void CLayoutOptions::SetHeight(float fraction) {
  if (fraction == m_height)
    return;
  m_height = fraction;
  m_changed.Notify();
}

void CLayoutOptions::SetFlex(float flex) {
  if (flex == m_flex)
    return;
  m_flex = flex;
  m_changed.Notify();
}

void CLayoutOptions::CopyValues(const ILayoutOptions& source) {
  m_hAlign = source.GetHAlign();
  m_vAlign = source.GetVAlign();
  m_position = C2DPoint(source.GetHPosition(), source.GetVPosition());
  // The set flags are not part of ILayoutOptions, so they can be read only from a source of this
  // class.
  if (auto* options = dynamic_cast<const CLayoutOptions*>(&source)) {
    m_hPositionSet = options->m_hPositionSet;
    m_vPositionSet = options->m_vPositionSet;
  } else {
    // Another implementation cannot say whether a position was set; a
    // position other than 0 was.
    m_hPositionSet = m_position.x != 0;
    m_vPositionSet = m_position.y != 0;
  }
  m_width = source.GetWidth();
  m_height = source.GetHeight();
  m_flex = source.GetFlex();
}

// Cells.

CLayoutCell::CLayoutCell() { m_dirty.SetDirty(); }

// A fixed dimension keeps its stored value instead of the proposed one, but the bounds still apply
// to it. With a maximum of 100 and a minimum of 120, a proposed 150 becomes 100 and then 120. An
// unchanged result neither marks the cell dirty nor notifies.
void CLayoutCell::SetSize(const C2DSize& size) {
  C2DSize result = m_size;
  if (!m_widthFixed)
    result.width = size.width;
  if (!m_heightFixed)
    result.height = size.height;
  if (m_maximumSize.width >= 0 && result.width > m_maximumSize.width)
    result.width = m_maximumSize.width;
  if (m_maximumSize.height >= 0 && result.height > m_maximumSize.height)
    result.height = m_maximumSize.height;
  // The minimum wins over a smaller maximum.
  if (m_minimumSize.width >= 0 && result.width < m_minimumSize.width)
    result.width = m_minimumSize.width;
  if (m_minimumSize.height >= 0 && result.height < m_minimumSize.height)
    result.height = m_minimumSize.height;
  if (result.IsEqualTo(m_size))
    return;
  m_size = result;
  m_dirty.SetDirty();
  m_sizeChanged.Notify();
}

void CLayoutCell::Layout(const C2DPoint& position) {
  UpdateSize();
  Arrange(position, C2DPoint());
}

void CLayoutCell::Layout() { Layout(m_arrangedPosition); }

void CLayoutCell::SetParent(IGroupLayoutCell* parent, ILayoutOptions* options) {
  m_parent = parent;
  m_options = options;
}

void CLayoutCell::Detach() {
  if (m_parent == nullptr)
    return;
  // The options live in the parent's entry for this child, which RemoveCell erases, so the pointer
  // is dropped first. m_parent must last until that call has returned.
  m_options = nullptr;
  m_parent->RemoveCell(this, false);
  m_parent = nullptr;
}

void CLayoutCell::SetDisplay(bool display) {
  if (display == m_display)
    return;
  m_display = display;
  // Showing or hiding may leave this cell's size as it was while its siblings still have to move;
  // the flag sends Update to the parent whatever the size.
  m_displayChanged = true;
  Update();
}

bool CLayoutCell::IsVisible() const {
  if (!m_display)
    return false;
  return m_parent == nullptr || m_parent->IsVisible();
}

void CLayoutCell::SetLayoutEnabled(bool enabled) {
  m_layoutEnabled = enabled;
  // Changes made while layout was off left their dirty mark behind; this runs the layout they
  // missed.
  if (enabled && m_dirty.IsDirty())
    Update();
}

void CLayoutCell::SetMaximumSize(const C2DSize& size) {
  if (size.IsEqualTo(m_maximumSize))
    return;
  m_maximumSize = size;
  Update();
}

void CLayoutCell::SetMinimumSize(const C2DSize& size) {
  if (size.IsEqualTo(m_minimumSize))
    return;
  m_minimumSize = size;
  Update();
}

void CLayoutCell::SetOffset(const Core::C2DVector& offset) {
  if (!offset.IsDifferentFrom(m_offset))
    return;
  m_offset = offset;
  // A cell whose layout is suspended has not been measured yet: arranging
  // it would hand its widget a size of 0 before the first layout.
  if (m_layoutEnabled)
    ArrangeInPlace();
}

void CLayoutCell::SetFixedSize(const C2DSize& size) {
  // The flags are set even if the size already matches, so that later proposals cannot alter it.
  // The size is stored directly; the bounds first touch it at the next SetSize.
  m_widthFixed = true;
  m_heightFixed = true;
  if (size.IsEqualTo(m_size))
    return;
  m_size = size;
  OnSizeChanged();
}

void CLayoutCell::SetFixedWidth(const C2DSize& size) {
  m_widthFixed = true;
  if (size.width == m_size.width)
    return;
  m_size.width = size.width;
  OnSizeChanged();
}

void CLayoutCell::SetFixedHeight(const C2DSize& size) {
  m_heightFixed = true;
  if (size.height == m_size.height)
    return;
  m_size.height = size.height;
  OnSizeChanged();
}

void CLayoutCell::OnSizeChanged() {
  m_dirty.SetDirty();
  m_sizeChanged.Notify();
  if (!m_layoutEnabled)
    return;
  // This cell's size is settled, so it is not measured again: a parent has to fit the new size in,
  // while a root just arranges its content.
  if (m_parent != nullptr)
    m_parent->Update();
  else
    ArrangeInPlace();
}

void CLayoutCell::SetPosition(const C2DPoint& relativePosition) {
  const bool changed = relativePosition.IsDifferentFrom(m_relativePosition);
  m_relativePosition = relativePosition;
  if (changed)
    m_positionChanged.Notify();
}

void CLayoutCell::Update() {
  m_dirty.SetDirty();
  if (!m_layoutEnabled)
    return;
  // Holds the events back so that listeners hear of the net change. If they were already suspended
  // the answer is false, and the closing step leaves them so.
  const bool notified = EnableNotifications(false);
  const C2DSize old = GetSize();
  UpdateSize();
  if (m_options != nullptr && m_options->GetFlex() == 0.0f) {
    // Dimensions given as fractions belong to the parent, which sets them
    // when it arranges.
    C2DSize size = GetSize();
    // For example, a width of 200 set from a fraction is put back after the content measured 80,
    // so that difference alone does not climb to the parent.
    if (m_options->GetWidth() >= 0.0f)
      size.width = old.width;
    if (m_options->GetHeight() >= 0.0f)
      size.height = old.height;
    SetSize(size);
  }
  if (!m_displayChanged) {
    // The climb ends at a cell that kept its size, at a root and at a cell that stays hidden.
    if (GetSize().IsEqualTo(old) || m_parent == nullptr || !m_display)
      ArrangeInPlace();
    else
      m_parent->Update();
  } else if (m_parent != nullptr) {
    m_parent->Update();
  } else {
    ArrangeInPlace();
  }
  m_displayChanged = false;
  if (notified)
    EnableNotifications(true);
}

bool CLayoutCell::EnableNotifications(bool enable) {
  // A repeated suspension must not overwrite the saved values, or the changes made since the first
  // one would go unreported.
  if (enable == m_notificationsEnabled)
    return enable;
  m_notificationsEnabled = enable;
  // The events are switched on before the comparison below, so its notifications can go out. A
  // position that went from 10 to 40 and back to 10 while suspended is not reported.
  m_sizeChanged.EnableNotifications(enable);
  m_positionChanged.EnableNotifications(enable);
  if (!enable) {
    m_savedPosition = GetPosition();
    m_savedSize = GetSize();
  } else {
    if (GetSize().IsDifferentFrom(m_savedSize))
      m_sizeChanged.Notify();
    if (GetPosition().IsDifferentFrom(m_savedPosition))
      m_positionChanged.Notify();
  }
  return !enable;
}

}  // namespace Vexlo::Layout
