/*
 * Shows one selected title on a push control and lets the user change it through a pop-up menu.
 * The menu's model holds the items, and m_selected is an index into it, or -1 for none. A click
 * goes through RunClick to the menu, and a choice passes through m_choiceCommand to OnItemChosen,
 * which selects the item and tells the events handler. Adding, selecting and reading the selection
 * need the native view.
 */
#include "Vexlo/GUI/DropDownList.h"

#include <cairo.h>

#include <algorithm>

#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/GUI/X11/X11Utilities.h"

namespace Vexlo::GUI::Widgets {

namespace {

// The caption's font size, the room the arrow takes at the right and the
// space kept on each side of the longest text.
constexpr double kCaptionFontSize = 12;
// DrawControl keeps the caption out of this strip and GetFittingWidth adds it, so both must use
// the same value.
constexpr int kArrowWidth = 16;
constexpr int kTextPadding = 6;

}  // namespace

CDropDownListWidgetBase::CDropDownListWidgetBase() : m_choiceCommand(this, &CDropDownListWidgetBase::OnItemChosen) {
  SetSize(Core::C2DSize(80, 25));
}

CDropDownListWidgetBase::~CDropDownListWidgetBase() = default;

bool CDropDownListWidgetBase::CreateNative(IWidget& parent) {
  return CreateNativeView(parent.GetNativeView(), CX11NativeClass::PlainView());
}

int CDropDownListWidgetBase::AddItem(const char* title) {
  if (m_view == nullptr)
    return -1;
  return m_menu.AddTextItem(title, nullptr);
}

int CDropDownListWidgetBase::GetItemCount() const { return m_view != nullptr ? m_menu.GetItemCount() : 0; }

// The selection is reset with the items, since an index kept from before would point past the
// empty model when drawing.
void CDropDownListWidgetBase::RemoveAllItems() {
  m_menu.RemoveAllItems(false);
  m_selected = -1;
  RequestRedraw();
}

// Accepts -1, which clears the selection; an index outside the items leaves the old selection as
// it was.
void CDropDownListWidgetBase::SelectItem(int index) {
  if (m_view == nullptr || index < -1 || index >= m_menu.GetItemCount())
    return;
  m_selected = index;
  RequestRedraw();
}

const char* CDropDownListWidgetBase::GetItemTitle(int index) const {
  const auto& items = m_menu.GetModel().items;
  if (index < 0 || static_cast<size_t>(index) >= items.size())
    return "";
  return items[static_cast<size_t>(index)].title.GetString();
}

// Measures with a throwaway 1x1 surface, so it needs no window. The widest title is rounded up
// before the padding and arrow are added: 50.2 gives 51 + 12 + 16 = 79, and an empty list gives
// 28.
int CDropDownListWidgetBase::GetFittingWidth() const {
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* context = cairo_create(scratch);
  SelectCairoControlFont(context, kCaptionFontSize);
  double widest = 0;
  for (const auto& item : m_menu.GetModel().items) {
    if (item.separator)
      continue;
    cairo_text_extents_t extents{};
    cairo_text_extents(context, item.title.GetString(), &extents);
    widest = std::max(widest, extents.width);
  }
  cairo_destroy(context);
  cairo_surface_destroy(scratch);
  return static_cast<int>(widest + 0.999) + 2 * kTextPadding + kArrowWidth;
}

int CDropDownListWidgetBase::GetSelectedIndex() const { return m_view != nullptr ? m_selected : -1; }

// The menu opens with the selected item over the button, marked.
void CDropDownListWidgetBase::RunClick() {
  if (m_menu.GetItemCount() == 0)
    return;
  for (int i = 0; i < m_menu.GetItemCount(); ++i)
    m_menu.SetItemChecked(i, i == m_selected);
  Core::C2DPoint at = GetViewScreenPosition(m_view);
  at.Offset(Core::C2DPoint(4, 4));
  // A negative result means nothing was chosen: the selection stays and the handler is not told.
  const int chosen = m_menu.PopupAtInView(m_view, at);
  if (chosen >= 0)
    m_choiceCommand.Execute(chosen);
}

void CDropDownListWidgetBase::OnItemChosen(int index) {
  // Selecting comes first so that a handler reading GetSelectedIndex already sees the new item.
  SelectItem(index);
  IDropDownListEventsHandler& handler = GetEventsHandler();
  handler.OnSelectionBegin();
  handler.OnSelectionChanged(index);
  handler.OnSelectionEnd();
}

void CDropDownListWidgetBase::DrawControl(cairo_t* context, const Core::C2DSize& size) {
  const double w = size.width, h = size.height;
  // The half-pixel inset centres the one-unit outline on whole pixels, which keeps it sharp.
  cairo_rectangle(context, 0.5, 0.5, w - 1, h - 1);
  cairo_set_source_rgb(context, IsPressedLook() ? 0.63 : 1.0, IsPressedLook() ? 0.63 : 1.0,
                       IsPressedLook() ? 0.63 : 1.0);
  cairo_fill_preserve(context);
  cairo_set_source_rgb(context, 0.31, 0.31, 0.31);
  cairo_set_line_width(context, 1.0);
  cairo_stroke(context);
  // The arrow spans w - 14 to w - 6: in a list 80 wide it lies between 66 and 74, clear of the
  // caption's 64.
  cairo_move_to(context, w - 14, h / 2 - 2);
  cairo_line_to(context, w - 6, h / 2 - 2);
  cairo_line_to(context, w - 10, h / 2 + 3);
  cairo_close_path(context);
  cairo_fill(context);
  const int selected = GetSelectedIndex();
  const char* title = selected >= 0 ? m_menu.GetModel().items[static_cast<size_t>(selected)].title.GetString() : "";
  // DrawCaption takes no text argument, so the selected title stands in for m_caption during the
  // call and the control's own caption is put back afterwards.
  const Core::CCharString keep = m_caption;
  m_caption = title;
  DrawCaption(context, 0, w - kArrowWidth, h);
  m_caption = keep;
}

}  // namespace Vexlo::GUI::Widgets
