/*
 * Draws a row of tabs and shows one page at a time in an area below it. AddTab takes a page's view
 * into that area and keeps it as an item; before the native view exists, the page waits in
 * m_pending until CreateNative adds it. Clicks, arrow keys and program calls change the shown page
 * through SelectItem, which sets m_nativeSelected, hides the other pages and reports the index to
 * m_delegate. m_selectedIndex is the remembered choice and can differ from the tab on show, so
 * m_delegate is cleared where a change must not overwrite it.
 */
#include "Vexlo/GUI/TabWidget.h"

#include <cairo.h>

#include <algorithm>

#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/WidgetAdapter.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11View.h"

namespace Vexlo::GUI::Widgets {

namespace {

constexpr int kTabPadding = 10;
constexpr int kFirstTabLeft = 4;
constexpr double kFontSize = 12;
// 0xRRGGBB.
constexpr uint32_t kFrame = 0x808080;
constexpr uint32_t kIdleTab = 0xD4D4D4;
constexpr uint32_t kFocusRing = 0x2078D0;

void SelectFont(cairo_t* context) {
  SelectCairoControlFont(context, kFontSize);
}

// Tabs are measured when they are added, outside any drawing, so a one-pixel surface serves just
// to give cairo a context for the text size. An advance of 33.4 rounds to 33 and becomes a tab 53
// wide with the padding on both sides.
int LabelWidth(const char* label) {
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* context = cairo_create(scratch);
  SelectFont(context);
  cairo_text_extents_t extents{};
  cairo_text_extents(context, label, &extents);
  cairo_destroy(context);
  cairo_surface_destroy(scratch);
  return static_cast<int>(extents.x_advance + 0.5) + 2 * kTabPadding;
}

}  // namespace

CTabWidget::CTabWidget()
    : CMouseTarget(&CWidget::GetMouseTarget()),
      CKeyboardTarget(&CWidget::GetKeyboardTarget()),
      m_selectionCommand(this, &CTabWidget::OnTabSelected),
      m_delegate(&m_selectionCommand) {
  SetSize(Core::C2DSize(200, 200));
  SetAcceptsFocus(true);
}

CTabWidget::~CTabWidget() {
  m_delegate = nullptr;
  DropItems();
  Destroy();
}

bool CTabWidget::CreateNative(IWidget& parent) {
  if (!CreateNativeView(parent.GetNativeView(), CX11NativeClass::PlainView()))
    return false;
  // The first AddTab below selects tab 0, and with the delegate in place that would replace the
  // index chosen before creation.
  m_delegate = nullptr;
  // Pages live in an area of their own under the bar, which cuts them to
  // it and keeps their position (0, 0) at its corner.
  auto* area = new CX11View(CX11NativeClass::PlainView(), GetPageRect());
  GetX11View()->AddSubview(*area);
  area->Release();
  m_pageArea = area;
  // Pages added before the view existed join now, without telling their
  // selection: the index chosen before creation decides what shows.
  std::vector<CPending> pending;
  pending.swap(m_pending);
  for (const CPending& page : pending)
    AddTab(*page.page, page.label.GetString());
  m_delegate = &m_selectionCommand;
  // An index outside the tabs leaves the first one on show: with 5 stored and 3 pages, tab 0 stays
  // selected, and the next GetSelectedTab returns 0.
  if (m_selectedIndex >= 0 && m_selectedIndex < GetTabCount())
    SelectItem(m_selectedIndex);
  return m_view != nullptr;
}

Core::C2DRectangle CTabWidget::GetPageRect() const {
  // A widget of 200 by 200 gives a page area at (1, 25), 198 by 174, which leaves one pixel on
  // each side for the frame that Draw strokes.
  const Core::C2DSize size = m_view != nullptr ? GetViewSize(m_view) : GetSize();
  return Core::C2DRectangle(1, kTabBarHeight + 1, std::max(0, size.width - 2),
                            std::max(0, size.height - kTabBarHeight - 2));
}

Core::C2DRectangle CTabWidget::GetTabRect(int index) const {
  if (index < 0 || index >= GetTabCount())
    return Core::C2DRectangle();
  // Tab positions are not stored but summed from the widths before them: with widths 53 and 60,
  // tab 1 starts at 4 + 53 = 57.
  int left = kFirstTabLeft;
  for (int i = 0; i < index; ++i)
    left += m_items[static_cast<size_t>(i)].width;
  return Core::C2DRectangle(left, 2, m_items[static_cast<size_t>(index)].width, kTabBarHeight - 1);
}

int CTabWidget::TabAt(const Core::C2DPoint& point) const {
  for (int i = 0; i < GetTabCount(); ++i)
    if (GetTabRect(i).Contains(point))
      return i;
  return -1;
}

void CTabWidget::AddTab(IWidget& page, const char* label) {
  CX11View* area = CX11View::FromHandle(m_pageArea);
  if (m_view == nullptr || area == nullptr) {
    m_pending.push_back(CPending{&page, Core::CCharString(label != nullptr ? label : "")});
    return;
  }
  if (!page.IsCreated())
    if (auto* creatable = dynamic_cast<IChildCreate*>(&page))
      creatable->CreateNative(*this);
  CX11View* view = CX11View::FromHandle(page.GetNativeView());
  if (view == nullptr)
    return;
  // This reference belongs to the item and is taken before the move, so the view outlives leaving
  // its old parent. DropItems or OnNativeDestroyed gives it back.
  view->Retain();
  ReparentView(view, area);
  m_items.push_back(CItem{Core::CCharString(label != nullptr ? label : ""), view, LabelWidth(label != nullptr ? label : "")});
  page.SetPosition(Core::C2DPoint(0, 0));
  page.SetSize(area->GetFrame().size);
  if (GetTabCount() == 1)
    SelectItem(0);
  else
    view->SetHidden(true);
  GetX11View()->SetNeedsDisplay();
}

void CTabWidget::SelectItem(int index) {
  if (index < 0 || index >= GetTabCount())
    return;
  m_nativeSelected = index;
  for (int i = 0; i < GetTabCount(); ++i) {
    CX11View* view = m_items[static_cast<size_t>(i)].view;
    if (view->IsHidden() != (i != index))
      view->SetHidden(i != index);
  }
  if (CX11View* view = GetX11View())
    view->SetNeedsDisplay();
  if (m_delegate != nullptr)
    m_delegate->Execute(index);
}

void CTabWidget::SelectTab(int index) {
  m_selectedIndex = index;
  if (m_view != nullptr && index >= 0 && index < GetTabCount())
    SelectItem(index);
}

int CTabWidget::GetSelectedTab() {
  if (m_view != nullptr && m_nativeSelected >= 0 && m_nativeSelected < GetTabCount())
    m_selectedIndex = m_nativeSelected;
  return m_selectedIndex;
}

void CTabWidget::DropItems() {
  std::vector<CItem> items;
  // m_items is emptied before any view is touched, so whatever runs during the removal sees a
  // widget without tabs.
  items.swap(m_items);
  m_nativeSelected = -1;
  // Removing a page's view lets it go unless its widget's owner holds it,
  // as removing a tab item does.
  for (CItem& item : items) {
    if (item.view->GetSuperview() == m_pageArea && m_pageArea != nullptr)
      item.view->RemoveFromSuperview();
    item.view->Release();
  }
}

void CTabWidget::RemoveAllTabs() {
  m_pending.clear();
  if (m_view == nullptr)
    return;
  // No selection is told while the items go.
  m_delegate = nullptr;
  DropItems();
  m_delegate = &m_selectionCommand;
  GetX11View()->SetNeedsDisplay();
}

void CTabWidget::LayoutPages() {
  CX11View* area = CX11View::FromHandle(m_pageArea);
  if (area == nullptr)
    return;
  const Core::C2DRectangle rect = GetPageRect();
  area->SetFrame(rect);
  // A page is sized through its widget where it has one, so that the widget's own size agrees with
  // its view. Views that have been moved out of the area are left alone.
  for (const CItem& item : m_items)
    if (item.view->GetSuperview() == area) {
      if (IWidget* page = GetWidgetOfView(item.view))
        page->SetSize(rect.size);
      else
        item.view->SetFrameSize(rect.size);
    }
}

void CTabWidget::OnFrameChanged() {
  CWidget::OnFrameChanged();
  LayoutPages();
}

void CTabWidget::OnNativeDestroyed(const INativeEvent& event) {
  // The page area and the pages go with the view; the stored index stays.
  m_delegate = nullptr;
  // The views are released but not taken out of the area, since the native tree is going anyway.
  // CreateNative sets the delegate again.
  for (CItem& item : m_items)
    item.view->Release();
  m_items.clear();
  m_nativeSelected = -1;
  m_pageArea = nullptr;
  CWidget::OnNativeDestroyed(event);
}

void CTabWidget::OnLeftButtonDown(const IMouseEvent& event) {
  const int index = TabAt(event.GetPosition());
  if (index < 0 || !IsEnabled()) {
    CMouseTarget::OnLeftButtonDown(event);
    return;
  }
  if (index != m_nativeSelected)
    SelectItem(index);
}

bool CTabWidget::AcceptsKey(const IKeyEvent& event) {
  const int code = event.GetKeyCode();
  return IsEnabled() && GetTabCount() > 1 && (code == kKeyLeft || code == kKeyRight);
}

void CTabWidget::OnKeyDown(const IKeyEvent& event) {
  const int step = event.GetKeyCode() == kKeyLeft ? -1 : 1;
  // Counts on what AcceptsKey lets through: any code but kKeyLeft moves right, and std::clamp
  // needs an upper bound of at least 0, so there must be a tab. At either end the index stays put
  // and nothing is selected anew.
  const int next = std::clamp(m_nativeSelected + step, 0, GetTabCount() - 1);
  if (next != m_nativeSelected)
    SelectItem(next);
}

void CTabWidget::Draw(cairo_t* context) {
  const Core::C2DSize size = GetViewSize(m_view);
  cairo_save(context);
  SetCairoSourceSystemColor(context, kSystemColorWindowBackground);
  cairo_paint(context);
  SelectFont(context);
  cairo_set_line_width(context, 1.0);
  // The frame round the page area, open where the selected tab joins it.
  SetCairoSourceRgb(context, kFrame);
  cairo_rectangle(context, 0.5, kTabBarHeight + 0.5, size.width - 1, size.height - kTabBarHeight - 1);
  cairo_stroke(context);
  for (int i = 0; i < GetTabCount(); ++i) {
    const Core::C2DRectangle r = GetTabRect(i);
    const bool selected = i == m_nativeSelected;
    // The selected tab stands 2 pixels higher than the others and reaches one pixel further down,
    // over the frame's top line.
    const double top = selected ? r.origin.y : r.origin.y + 2;
    const double bottom = kTabBarHeight + (selected ? 1 : 0);
    cairo_rectangle(context, r.origin.x + 0.5, top + 0.5, r.size.width - 1, bottom - top);
    if (selected)
      SetCairoSourceSystemColor(context, kSystemColorWindowBackground);
    else
      SetCairoSourceRgb(context, kIdleTab);
    cairo_fill_preserve(context);
    SetCairoSourceRgb(context, selected && HasFocus() ? kFocusRing : kFrame);
    cairo_stroke(context);
    // Wipes the frame line from under the selected tab so that tab and page join; the inset of one
    // pixel at each side keeps the tab's side edges.
    if (selected) {
      SetCairoSourceSystemColor(context, kSystemColorWindowBackground);
      cairo_rectangle(context, r.origin.x + 1, kTabBarHeight, r.size.width - 2, 1.5);
      cairo_fill(context);
    }
    SetCairoSourceSystemColor(context, kSystemColorText);
    const char* label = m_items[static_cast<size_t>(i)].label.GetString();
    cairo_text_extents_t extents{};
    cairo_text_extents(context, label, &extents);
    cairo_move_to(context, r.origin.x + kTabPadding - extents.x_bearing,
                  top + (bottom - top - extents.height) / 2 - extents.y_bearing);
    cairo_show_text(context, label);
  }
  cairo_restore(context);
}

void CTabWidget::CallDefaultProc(const INativeEvent& event) {
  const auto& message = static_cast<const CX11NativeEvent&>(event);
  if (message.GetSelectorKind() == EX11Selector::kDrawRect && message.context != nullptr && m_view != nullptr) {
    Draw(message.context);
    return;
  }
  CWidget::CallDefaultProc(event);
}

}  // namespace Vexlo::GUI::Widgets
