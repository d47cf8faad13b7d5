#include "Vexlo/GUI/WidgetLayoutCell.h"

#include <algorithm>

#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/Window.h"

namespace Vexlo::GUI {

using Core::C2DPoint;
using Core::C2DSize;

namespace {

// Widgets never get a negative size, whatever a flex pass made of the cell.
C2DSize NotNegative(const C2DSize& size) { return C2DSize(std::max(size.width, 0), std::max(size.height, 0)); }

}  // namespace

CWidgetLayoutCell::CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, int layoutType)
    : CGroupLayoutCell(widget->GetSize(), hMargin, vMargin, spacing, layoutType),
      m_widget(widget),
      m_visible(widget->IsVisible()) {
  // The cell takes its requested size, not its content's.
  m_autoWidth = false;
  m_autoHeight = false;
}

void CWidgetLayoutCell::SetRequestedSize(const C2DSize& size) {
  m_requestedSizeSet = true;
  CGroupLayoutCell::SetRequestedSize(size);
}

void CWidgetLayoutCell::SetVisible(bool visible) {
  m_visible = visible;
  m_widget->Show(visible && IsVisible());
}

void CWidgetLayoutCell::UpdateSize() {
  // Read once: from then on the widget's size is the layout's output. Set
  // in place: the cell is being measured already, a re-layout from here
  // would run inside its parent's.
  if (!m_requestedSizeSet) {
    m_requestedSizeSet = true;
    m_requestedSize = m_widget->GetSize();
  }
  CGroupLayoutCell::UpdateSize();
  // What lies of the widget outside its own client rectangle adds to the
  // content.
  const Core::C2DRectangle client = m_widget->GetClientRect();
  const C2DSize widgetSize = m_widget->GetSize();
  C2DSize size = GetSize();
  if (m_autoWidth)
    size.width += widgetSize.width - (client.origin.x + client.size.width);
  if (m_autoHeight)
    size.height += widgetSize.height - (client.origin.y + client.size.height);
  SetSize(size);
}

// The position is taken by value: arranging in place hands in the cell's own
// arranged position, which the group's arrange below overwrites.
void CWidgetLayoutCell::Arrange(const C2DPoint& arranged, const C2DPoint& relativePosition) {
  const C2DPoint position = arranged;
  SetPosition(relativePosition);
  m_widget->Show(IsVisible() && m_visible);
  C2DPoint at = position;
  if (m_widget->GetNativeView() != nullptr && m_owner != nullptr)
    at.Offset(m_owner->GetAbsolutePosition());
  if (IWidget* parent = m_widget->GetParent()) {
    const C2DPoint clientOrigin = parent->GetClientRect().origin;
    at.Offset(C2DPoint(-clientOrigin.x, -clientOrigin.y));
  }
  const Core::C2DVector offset = GetOffset();
  at.Offset(C2DPoint(offset.x, offset.y));
  m_widget->SetPosition(at);
  m_widget->SetSize(NotNegative(GetSize()));
  // The children are placed from the widget's own top-left corner.
  CGroupLayoutCell::Arrange(C2DPoint(-offset.x, -offset.y), GetPosition());
  SetArrangedPosition(position);
}

CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget* widget, int hMargin, int vMargin, int spacing,
                                               int layoutType)
    : CGroupLayoutCell(widget->GetGraphics()->GetSize(), hMargin, vMargin, spacing, layoutType),
      m_widget(widget),
      m_visible(widget->IsVisible()) {
  m_autoWidth = false;
  m_autoHeight = false;
}

void CLightWidgetLayoutCell::SetRequestedSize(const C2DSize& size) {
  m_requestedSizeSet = true;
  CGroupLayoutCell::SetRequestedSize(size);
}

void CLightWidgetLayoutCell::SetVisible(bool visible) {
  m_visible = visible;
  m_widget->Show(visible && IsVisible());
}

void CLightWidgetLayoutCell::UpdateSize() {
  if (!m_requestedSizeSet) {
    m_requestedSizeSet = true;
    m_requestedSize = m_widget->GetGraphics()->GetSize();
  }
  CGroupLayoutCell::UpdateSize();
}

void CLightWidgetLayoutCell::Arrange(const C2DPoint& arranged, const C2DPoint& relativePosition) {
  const C2DPoint position = arranged;
  SetPosition(relativePosition);
  const Core::C2DVector offset = GetOffset();
  m_widget->Show(IsVisible() && m_visible);
  m_widget->SetPosition(C2DPoint(position.x + offset.x, position.y + offset.y));
  m_widget->GetGraphics()->SetSize(NotNegative(GetSize()));
  CGroupLayoutCell::Arrange(C2DPoint(-offset.x, -offset.y), GetPosition());
  SetArrangedPosition(position);
}

void LightWidgetToScreen(ILightWidget& widget, C2DPoint& point) {
  IWidget* host = widget.GetHostWidget();
  if (host == nullptr)
    return;
  point.Offset(widget.GetAbsolutePosition());
  WidgetToScreen(*host, point);
}

C2DPoint GetLightWidgetScreenPosition(ILightWidget& widget) {
  C2DPoint point;
  LightWidgetToScreen(widget, point);
  return point;
}

void RelayoutWindowContent(CWindow& window, CWidgetLayoutCell* root) {
  IWidget* content = window.GetContent();
  if (root == nullptr || content == nullptr) return;
  root->SetLayoutEnabled(true);
  root->UpdateSize();
  root->Arrange(C2DPoint(), C2DPoint());
  root->SetLayoutEnabled(false);
  window.SetSize(content->GetSize());
}

}  // namespace Vexlo::GUI
