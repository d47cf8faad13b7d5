// Pop-up menus on X11: each open menu (the pop-up and its open cascades) is
// an override-redirect window of ours whose content draws the items. While
// the menu is open it grabs pointer and keyboard and filters every input
// event itself, in screen coordinates, so that a click outside dismisses
// it and nothing under it hears the input.

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11EventPump.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/GUI/X11/X11Window.h"

namespace Vexlo::GUI {

namespace {

constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 7;
constexpr int kPadding = 3;
constexpr int kMinWidth = 100;
constexpr int kTextLeft = 22;  // room for the check mark
constexpr int kFontSize = 12;
// 0xRRGGBB.
constexpr uint32_t kHighlight = 0x3070D0;
constexpr uint32_t kDisabledText = 0x909090;
constexpr int64_t kGrabPatienceNs = 1000000000;

int RowHeight(const CMenuItemModel& item) { return item.separator ? kSeparatorHeight : kItemHeight; }

bool IsChoosable(const CMenuItemModel& item) { return !item.separator && item.enabled; }

// The width of a title as drawn. The pop-up's text is neither kerned nor
// shaped, so an ASCII title is as wide as its characters' advances
// together: each character is measured once per menu, not within every
// title, which is most of the time a long menu takes to open. Other titles
// are measured whole.
class CTitleWidths {
public:
  explicit CTitleWidths(cairo_t* context) : m_context(context) { m_advances.fill(-1.0); }

  double Of(const char* text) {
    double width = 0.0;
    for (const char* c = text; *c != '\0'; ++c) {
      const auto byte = static_cast<unsigned char>(*c);
      if (byte >= 0x80)
        return Measured(text);
      if (m_advances[byte] < 0.0) {
        const char one[2] = {*c, '\0'};
        m_advances[byte] = Measured(one);
      }
      width += m_advances[byte];
    }
    return width;
  }

private:
  double Measured(const char* text) {
    cairo_text_extents_t extents{};
    cairo_text_extents(m_context, text, &extents);
    return extents.x_advance;
  }

  cairo_t* m_context;
  std::array<double, 128> m_advances;
};

// One open menu: its window, the content that draws it, the highlighted
// item and how far it is scrolled.
class COpenMenu : public CCustomWidget {
public:
  COpenMenu(CMenuModel& model, int parentIndex) : model(model), parentIndex(parentIndex) {}
  ~COpenMenu() override {
    Destroy();
    delete window;
  }

  // Lays the rows out, sizes the window to them (at most the screen) and
  // keeps it on the screen.
  bool Open(Core::C2DPoint topLeft) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* context = cairo_create(scratch);
    SelectCairoControlFont(context, kFontSize);
    CTitleWidths widths(context);
    int width = kMinWidth, height = 2 * kPadding;
    rowTops.reserve(model.items.size());
    for (const CMenuItemModel& item : model.items) {
      rowTops.push_back(height - kPadding);
      height += RowHeight(item);
      if (item.separator)
        continue;
      const char* key = item.keyEquivalent.GetString();
      const int extra = (key[0] != '\0' ? static_cast<int>(widths.Of(key)) + 24 : 0) +
                        (item.subMenu != nullptr ? 16 : 0);
      width = std::max(width, kTextLeft + static_cast<int>(widths.Of(item.title.GetString())) + extra + 12);
    }
    cairo_destroy(context);
    cairo_surface_destroy(scratch);
    contentHeight = height;
    const Core::C2DSize screen = GetScreenSize();
    height = std::min(height, std::max(screen.height, kItemHeight));
    topLeft.x = std::max(0, std::min(topLeft.x, screen.width - width));
    topLeft.y = std::max(0, std::min(topLeft.y, screen.height - height));
    frame = Core::C2DRectangle(topLeft, Core::C2DSize(width, height));
    window = CX11Window::Create(frame, true);
    if (window == nullptr)
      return false;
    SetSize(frame.size);
    if (!CreateInNativeView(window->GetContentView()))
      return false;
    window->Show(true);
    return true;
  }

  // The item at a screen point, -1 for none (or a separator's gap).
  int ItemAt(const Core::C2DPoint& screen) const {
    if (!frame.Contains(screen))
      return -1;
    const int y = screen.y - frame.origin.y - kPadding + scroll;
    for (size_t i = 0; i < model.items.size(); ++i)
      if (y >= rowTops[i] && y < rowTops[i] + RowHeight(model.items[i]))
        return model.items[i].separator ? -1 : static_cast<int>(i);
    return -1;
  }

  // The screen rectangle of an item's row.
  Core::C2DRectangle RowRect(int index) const {
    const auto i = static_cast<size_t>(index);
    return Core::C2DRectangle(frame.origin.x, frame.origin.y + kPadding + rowTops[i] - scroll, frame.size.width,
                              RowHeight(model.items[i]));
  }

  void SetHighlight(int index) {
    if (index == highlight)
      return;
    highlight = index;
    if (index >= 0)
      ScrollToShow(index);
    RequestRedraw();
  }

  void ScrollBy(int delta) {
    const int most = std::max(0, contentHeight - frame.size.height);
    const int next = std::clamp(scroll + delta, 0, most);
    if (next != scroll) {
      scroll = next;
      RequestRedraw();
    }
  }

  // Every pixel is painted: the background first, then the rows.
  void OnIsOpaqueMessage(const CX11NativeEvent& message) override { message.boolResult = true; }

  void Draw(const CX11NativeEvent& message) override {
    cairo_t* context = message.context;
    if (context == nullptr)
      return;
    cairo_save(context);
    SetCairoSourceSystemColor(context, kSystemColorControlBackground);
    cairo_paint(context);
    SelectCairoControlFont(context, kFontSize);
    const int width = frame.size.width;
    for (size_t i = 0; i < model.items.size(); ++i) {
      const CMenuItemModel& item = model.items[i];
      const double top = kPadding + rowTops[i] - scroll;
      if (top + RowHeight(item) < message.rect.origin.y || top > message.rect.origin.y + message.rect.size.height)
        continue;  // only the rows the repaint reaches
      if (item.separator) {
        SetCairoSourceRgb(context, kDisabledText);
        cairo_rectangle(context, 4, top + kSeparatorHeight / 2, width - 8, 1);
        cairo_fill(context);
        continue;
      }
      const bool lit = static_cast<int>(i) == highlight && item.enabled;
      if (lit) {
        SetCairoSourceRgb(context, kHighlight);
        cairo_rectangle(context, 0, top, width, kItemHeight);
        cairo_fill(context);
      }
      if (lit)
        SetCairoSourceRgb(context, 0xFFFFFF);
      else if (item.enabled)
        SetCairoSourceSystemColor(context, kSystemColorText);
      else
        SetCairoSourceRgb(context, kDisabledText);
      const double baseline = top + kItemHeight - 6;
      if (item.checked) {
        cairo_move_to(context, 7, baseline);
        cairo_show_text(context, "\xE2\x9C\x93");
      }
      cairo_move_to(context, kTextLeft, baseline);
      cairo_show_text(context, item.title.GetString());
      if (item.keyEquivalent.GetString()[0] != '\0') {
        cairo_text_extents_t key{};
        cairo_text_extents(context, item.keyEquivalent.GetString(), &key);
        cairo_move_to(context, width - 10 - key.x_advance - (item.subMenu != nullptr ? 16 : 0), baseline);
        cairo_show_text(context, item.keyEquivalent.GetString());
      }
      if (item.subMenu != nullptr) {
        cairo_move_to(context, width - 12, top + 6);
        cairo_line_to(context, width - 7, top + kItemHeight / 2.0);
        cairo_line_to(context, width - 12, top + kItemHeight - 6);
        cairo_close_path(context);
        cairo_fill(context);
      }
    }
    cairo_restore(context);
  }

  CMenuModel& model;
  int parentIndex;  // the item of the menu below that opened this one
  CX11Window* window = nullptr;
  Core::C2DRectangle frame;
  std::vector<int> rowTops;
  int contentHeight = 0;
  int highlight = -1;
  int scroll = 0;

private:
  void ScrollToShow(int index) {
    const int top = rowTops[static_cast<size_t>(index)];
    const int visible = frame.size.height - 2 * kPadding;
    if (top < scroll)
      ScrollBy(top - scroll);
    else if (top + kItemHeight > scroll + visible)
      ScrollBy(top + kItemHeight - scroll - visible);
  }
};

class CMenuTracker : public IX11EventFilter {
public:
  explicit CMenuTracker(CMenuModel& root) : m_root(root) {}
  ~CMenuTracker() override {
    // The windows go first, so that one flush sends their end with the
    // ungrab: the choice may run for long before the loop flushes again.
    m_open.clear();
    Display* display = CX11Display::Get().GetDisplay();
    if (display == nullptr)
      return;
    if (m_grabbed) {
      XUngrabPointer(display, CurrentTime);
      XUngrabKeyboard(display, CurrentTime);
    }
    XFlush(display);
  }

  bool Open(const Core::C2DPoint& at) {
    auto menu = std::make_unique<COpenMenu>(m_root, -1);
    // The first item opens at the point.
    if (!menu->Open(Core::C2DPoint(at.x - kPadding, at.y - kPadding)))
      return false;
    m_open.push_back(std::move(menu));
    m_openedAt = CX11RunLoop::Now();
    return true;
  }

  bool IsDone() {
    if (!m_grabbed) {
      TryGrab();
      // Someone else holds the pointer: without the grab a click outside
      // would never be heard, so the menu gives up rather than stay.
      if (!m_grabbed && CX11RunLoop::Now() - m_openedAt > kGrabPatienceNs)
        m_done = true;
    }
    return m_done;
  }

  // The choice, once the menus are closed.
  CMenuModel* chosenMenu = nullptr;
  int chosenIndex = -1;

  bool Filter(XEvent& event) override {
    switch (event.type) {
      case ButtonPress:
        OnPress(event.xbutton);
        return true;
      case ButtonRelease:
        OnRelease(event.xbutton);
        return true;
      case MotionNotify:
        OnMotion(Core::C2DPoint(event.xmotion.x_root, event.xmotion.y_root));
        return true;
      case KeyPress:
        OnKey(XLookupKeysym(&event.xkey, 0));
        return true;
      case KeyRelease:
      case EnterNotify:
      case LeaveNotify:
        return true;
      default:
        return false;  // painting and structure go on as usual
    }
  }

private:
  void TryGrab() {
    CX11Display& x = CX11Display::Get();
    Display* display = x.GetDisplay();
    if (display == nullptr || m_open.empty()) {
      m_done = true;
      return;
    }
    const Window grab = m_open.front()->window->GetXWindow();
    const uint16_t mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    // Both grabs asked at once, their answers read together: one wait for
    // the server instead of one per grab (Xlib's grabs wait each).
    xcb_connection_t* connection = XGetXCBConnection(display);
    const xcb_grab_pointer_cookie_t pointer =
        xcb_grab_pointer(connection, 0, static_cast<xcb_window_t>(grab), mask, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    const xcb_grab_keyboard_cookie_t keyboard = xcb_grab_keyboard(
        connection, 0, static_cast<xcb_window_t>(grab), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_grab_pointer_reply_t* pointerReply = xcb_grab_pointer_reply(connection, pointer, nullptr);
    xcb_grab_keyboard_reply_t* keyboardReply = xcb_grab_keyboard_reply(connection, keyboard, nullptr);
    const bool pointerGrabbed = pointerReply != nullptr && pointerReply->status == XCB_GRAB_STATUS_SUCCESS;
    const bool keyboardGrabbed = keyboardReply != nullptr && keyboardReply->status == XCB_GRAB_STATUS_SUCCESS;
    free(pointerReply);
    free(keyboardReply);
    if (!pointerGrabbed) {
      // Not viewable yet, or another client holds the pointer: the next
      // pass tries again, and the keyboard is not kept meanwhile.
      if (keyboardGrabbed)
        XUngrabKeyboard(display, CurrentTime);
      return;
    }
    m_grabbed = true;
  }

  // The innermost open menu under the point, with the item there.
  COpenMenu* MenuAt(const Core::C2DPoint& point, int& item) {
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
      if ((*it)->frame.Contains(point)) {
        item = (*it)->ItemAt(point);
        return it->get();
      }
    item = -1;
    return nullptr;
  }

  size_t DepthOf(COpenMenu* menu) const {
    for (size_t i = 0; i < m_open.size(); ++i)
      if (m_open[i].get() == menu)
        return i;
    return 0;
  }

  void CloseAbove(size_t depth) {
    while (m_open.size() > depth + 1)
      m_open.pop_back();
  }

  void OpenCascade(COpenMenu& menu, int index) {
    CMenuModel* sub = menu.model.items[static_cast<size_t>(index)].subMenu;
    if (sub == nullptr || !menu.model.items[static_cast<size_t>(index)].enabled)
      return;
    CloseAbove(DepthOf(&menu));
    const Core::C2DRectangle row = menu.RowRect(index);
    auto cascade = std::make_unique<COpenMenu>(*sub, index);
    if (cascade->Open(Core::C2DPoint(row.origin.x + row.size.width - 2, row.origin.y - kPadding)))
      m_open.push_back(std::move(cascade));
  }

  void OnMotion(const Core::C2DPoint& point) {
    m_moved = true;
    int item = -1;
    COpenMenu* menu = MenuAt(point, item);
    if (menu == nullptr)
      return;
    menu->SetHighlight(item);
    const size_t depth = DepthOf(menu);
    if (item >= 0 && menu->model.items[static_cast<size_t>(item)].subMenu != nullptr) {
      if (m_open.size() <= depth + 1 || m_open[depth + 1]->parentIndex != item)
        OpenCascade(*menu, item);
    } else if (item >= 0) {
      CloseAbove(depth);
    }
  }

  void OnPress(const XButtonEvent& button) {
    const Core::C2DPoint point(button.x_root, button.y_root);
    if (button.button == 4 || button.button == 5) {
      int item = -1;
      if (COpenMenu* menu = MenuAt(point, item))
        menu->ScrollBy(button.button == 4 ? -kItemHeight : kItemHeight);
      return;
    }
    int item = -1;
    if (MenuAt(point, item) == nullptr) {
      m_done = true;  // a click outside dismisses
      return;
    }
    m_pressed = true;
  }

  void OnRelease(const XButtonEvent& button) {
    if (button.button == 4 || button.button == 5)
      return;
    // The release of the press that opened the menu, without a move, leaves
    // it open: a click opens a menu, a press-drag-release chooses.
    if (!m_pressed && !m_moved && CX11RunLoop::Now() - m_openedAt < 500000000)
      return;
    int item = -1;
    COpenMenu* menu = MenuAt(Core::C2DPoint(button.x_root, button.y_root), item);
    if (menu == nullptr) {
      if (m_pressed)
        m_done = true;
      return;
    }
    if (item >= 0)
      Choose(*menu, item);
  }

  void Choose(COpenMenu& menu, int item) {
    const CMenuItemModel& model = menu.model.items[static_cast<size_t>(item)];
    if (model.subMenu != nullptr) {
      OpenCascade(menu, item);
      return;
    }
    if (!IsChoosable(model))
      return;
    chosenMenu = &menu.model;
    chosenIndex = item;
    m_done = true;
  }

  void Step(COpenMenu& menu, int direction) {
    const int count = static_cast<int>(menu.model.items.size());
    int index = menu.highlight;
    for (int tries = 0; tries < count; ++tries) {
      index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
      if (IsChoosable(menu.model.items[static_cast<size_t>(index)])) {
        menu.SetHighlight(index);
        return;
      }
    }
  }

  void OnKey(KeySym keysym) {
    if (m_open.empty())
      return;
    COpenMenu& menu = *m_open.back();
    switch (keysym) {
      case XK_Escape:
        m_done = true;
        break;
      case XK_Down: case XK_KP_Down:
        Step(menu, 1);
        break;
      case XK_Up: case XK_KP_Up:
        Step(menu, -1);
        break;
      case XK_Right: case XK_KP_Right:
        if (menu.highlight >= 0 && menu.model.items[static_cast<size_t>(menu.highlight)].subMenu != nullptr) {
          OpenCascade(menu, menu.highlight);
          Step(*m_open.back(), 1);
        }
        break;
      case XK_Left: case XK_KP_Left:
        if (m_open.size() > 1)
          m_open.pop_back();
        break;
      case XK_Return: case XK_KP_Enter: case XK_space:
        if (menu.highlight >= 0)
          Choose(menu, menu.highlight);
        break;
      default:
        break;  // key equivalents are shown, not bound
    }
  }

  CMenuModel& m_root;
  std::vector<std::unique_ptr<COpenMenu>> m_open;
  bool m_done = false;
  bool m_grabbed = false;
  bool m_pressed = false;
  bool m_moved = false;
  int64_t m_openedAt = 0;
};

}  // namespace

bool TrackPopupMenu(CMenuModel& menu, const Core::C2DPoint& screenPosition) {
  if (CX11Display::Get().GetDisplay() == nullptr || menu.items.empty())
    return false;
  CMenuModel* chosenMenu = nullptr;
  int chosenIndex = -1;
  {
    CMenuTracker tracker(menu);
    if (!tracker.Open(screenPosition))
      return false;
    IX11EventFilter* previous = SetX11EventFilter(&tracker);
    std::shared_ptr<CX11RunLoop> loop = CX11RunLoop::GetCurrent();
    loop->BeginTracking();
    loop->RunUntil([&tracker] { return tracker.IsDone(); }, -1);
    loop->EndTracking();
    SetX11EventFilter(previous);
    chosenMenu = tracker.chosenMenu;
    chosenIndex = tracker.chosenIndex;
  }  // the menus close before the choice runs
  if (chosenMenu != nullptr && chosenMenu->choose != nullptr)
    chosenMenu->choose->Execute(chosenIndex);
  return true;
}

}  // namespace Vexlo::GUI
