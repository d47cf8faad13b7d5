/*
 * Shows a small text pop-up once the pointer has rested over a registered rectangle of a view.
 * While rectangles are registered, the manager observes X events: pointer motion restarts a rest
 * timer, and when that fires, the view under the pointer is looked up, matched against the
 * registrations, and the owner is asked for the text. Leaving the top-level or pressing a button
 * or key cancels both timer and tip. The state has no lock and the timer sits on the calling
 * thread's loop, so calls must come from the one GUI thread.
 */
#include "Vexlo/GUI/X11/X11Tooltips.h"

#include <X11/Xlib.h>
#include <cairo.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11EventPump.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/GUI/X11/X11Window.h"

namespace Vexlo::GUI {

namespace {

constexpr int kDefaultDelayMs = 500;
constexpr double kFontSize = 11;
constexpr int kPadding = 4;
// Below the pointer, so that the tip never lies under it.
constexpr int kOffsetBelowPointer = 18;
// 0xRRGGBB.
constexpr uint32_t kTipBackground = 0xFFFFE0;
constexpr uint32_t kTipFrame = 0x707070;
constexpr uint32_t kTipText = 0x000000;

void SelectFont(cairo_t* context) {
  SelectCairoControlFont(context, kFontSize);
}

// The pop-up's content: the text on a pale ground with a frame.
class CTipContent : public CCustomWidget {
public:
  explicit CTipContent(const char* text) : m_text(text) {}
  ~CTipContent() override { Destroy(); }

  // The width comes from the text's advance and the height from the font, each rounded and padded
  // on both sides: an advance of 52.3 gives 52 + 8 = 60. Only a context is needed to measure, so a
  // 1x1 surface is enough. The font must be the one Draw selects, or the text will not fit.
  static Core::C2DSize Measure(const char* text) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* context = cairo_create(scratch);
    SelectFont(context);
    cairo_font_extents_t font{};
    cairo_font_extents(context, &font);
    cairo_text_extents_t extents{};
    cairo_text_extents(context, text, &extents);
    cairo_destroy(context);
    cairo_surface_destroy(scratch);
    return Core::C2DSize(static_cast<int>(extents.x_advance + 0.5) + 2 * kPadding,
                         static_cast<int>(font.height + 0.5) + 2 * kPadding);
  }

  void Draw(const CX11NativeEvent& message) override {
    cairo_t* context = message.context;
    if (context == nullptr || m_view == nullptr)
      return;
    const Core::C2DSize size = GetSize();
    cairo_save(context);
    SetCairoSourceRgb(context, kTipBackground);
    cairo_paint(context);
    SetCairoSourceRgb(context, kTipFrame);
    cairo_set_line_width(context, 1.0);
    // A line is centred on its path, so the half-pixel inset makes it fill whole pixels: at width
    // 60 the path runs from 0.5 to 59.5 and covers columns 0 and 59.
    cairo_rectangle(context, 0.5, 0.5, size.width - 1, size.height - 1);
    cairo_stroke(context);
    SelectFont(context);
    cairo_font_extents_t font{};
    cairo_font_extents(context, &font);
    SetCairoSourceRgb(context, kTipText);
    cairo_move_to(context, kPadding, kPadding + font.ascent);
    cairo_show_text(context, m_text.GetString());
    cairo_restore(context);
  }

private:
  Core::CCharString m_text;
};

struct CRegistration {
  int64_t tag;
  CX11View* view;  // compared, dereferenced only while alive
  Core::C2DRectangle rect;
  // Called for the text without a check that it still exists, so it must outlive its registration.
  IX11TooltipOwner* owner;
  void* userData;
};

// The point comes relative to the root and is shifted by the root's frame origin for the hit test:
// with an origin of (0, 20), (5, 5) is sent as (5, 25).
CX11View* HitTestAt(CX11TopLevel& topLevel, const Core::C2DPoint& point) {
  CX11View& root = topLevel.GetRoot();
  CX11NativeEvent hit(&root, EX11Selector::kHitTest);
  hit.point = Core::C2DPoint(point.x + root.GetFrame().origin.x, point.y + root.GetFrame().origin.y);
  root.Send(hit);
  return hit.resultView;
}

// Compares addresses only, so it can be asked about a top-level that has already been destroyed.
bool IsAlive(CX11TopLevel* topLevel) {
  const auto& all = CX11TopLevel::GetAll();
  return topLevel != nullptr && std::find(all.begin(), all.end(), topLevel) != all.end();
}

class CTooltipManager : public IX11EventObserver {
public:
  // The manager is never deleted, so it can still be reached while static objects are destroyed at
  // exit.
  static CTooltipManager& Get() {
    static CTooltipManager* manager = new CTooltipManager();
    return *manager;
  }

  int64_t Add(CX11View* view, const Core::C2DRectangle& rect, IX11TooltipOwner* owner, void* userData) {
    if (view == nullptr)
      return -1;
    if (!m_observing) {
      AddX11EventObserver(this);
      m_observing = true;
    }
    const int64_t tag = m_nextTag++;
    m_registrations.push_back(CRegistration{tag, view, rect, owner, userData});
    return tag;
  }

  // While other registrations remain, a rest in progress goes on and Find no longer sees the
  // removed one. When the last one goes, the observer and the timer go with it.
  void Remove(int64_t tag) {
    m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                                         [&](const CRegistration& r) { return r.tag == tag; }),
                          m_registrations.end());
    if (tag == m_shownTag)
      Hide();
    if (m_registrations.empty() && m_observing) {
      RemoveX11EventObserver(this);
      m_observing = false;
      CancelRest();
    }
  }

  void Observe(const XEvent& event) override {
    switch (event.type) {
      case MotionNotify:
        OnPointer(event.xmotion.window, Core::C2DPoint(event.xmotion.x, event.xmotion.y),
                  Core::C2DPoint(event.xmotion.x_root, event.xmotion.y_root));
        break;
      case EnterNotify:
        OnPointer(event.xcrossing.window, Core::C2DPoint(event.xcrossing.x, event.xcrossing.y),
                  Core::C2DPoint(event.xcrossing.x_root, event.xcrossing.y_root));
        break;
      case LeaveNotify:
        // NotifyInferior means the pointer went into a child window, so it is still within the
        // top-level.
        if (event.xcrossing.detail != NotifyInferior && CX11TopLevel::FromWindow(event.xcrossing.window) == m_topLevel)
          Quiet();
        break;
      case ButtonPress:
      case KeyPress:
        // Acting ends the tip until the pointer rests again.
        Quiet();
        break;
      default:
        break;
    }
  }

  // Takes effect at the next pointer move; a rest already running keeps its old delay.
  void SetDelay(int delayMs) { m_delayMs = std::max(0, delayMs); }
  int GetDelay() const { return m_delayMs; }
  bool IsShown() const { return m_window != nullptr; }
  const char* GetText() const { return m_shownText.GetString(); }
  CX11Window* GetWindow() const { return m_window.get(); }
  int Count() const { return static_cast<int>(m_registrations.size()); }

private:
  CTooltipManager() = default;

  void OnPointer(Window xid, const Core::C2DPoint& point, const Core::C2DPoint& screen) {
    CX11TopLevel* topLevel = CX11TopLevel::FromWindow(xid);
    if (topLevel == nullptr)
      return;
    if (m_window != nullptr && topLevel->GetXWindow() == m_window->GetXWindow())
      return;  // over the tip itself
    m_topLevel = topLevel;
    m_pointer = point;
    m_screen = screen;
    if (m_window != nullptr) {
      if (m_shownTopLevel == topLevel && m_shownArea.Contains(point))
        return;  // still inside the tip's rectangle: it stays
      Hide();
    }
    // Every move starts the rest anew.
    CancelRest();
    // With a delay of 500 ms, moves at 0 and 300 ms bring the tip at about 800 ms. The period is
    // at least 1, as the loop treats 0 as a timer for its next pump.
    CX11RunLoop::GetCurrent()->ScheduleTimer(&m_restCommand, std::max(1, m_delayMs));
    m_resting = true;
  }

  void Quiet() {
    CancelRest();
    Hide();
  }

  void CancelRest() {
    if (m_resting)
      CX11RunLoop::GetCurrent()->UnscheduleTimer(&m_restCommand);
    m_resting = false;
  }

  // The registration under the pointer: the view hit, or the nearest of its
  // ancestors with a rectangle there; the last registered wins.
  const CRegistration* Find(Core::C2DRectangle& areaInTopLevel) {
    if (!IsAlive(m_topLevel))
      return nullptr;
    for (CX11View* view = HitTestAt(*m_topLevel, m_pointer); view != nullptr; view = view->GetSuperview()) {
      // Nesting counts before registration order: an inner view's rectangle wins over one
      // registered later on its ancestor.
      const Core::C2DPoint local = view->ConvertFromTopLevel(m_pointer);
      for (auto it = m_registrations.rbegin(); it != m_registrations.rend(); ++it) {
        if (it->view != view || !it->rect.Contains(local))
          continue;
        // Kept in top-level coordinates, so that OnPointer can compare later positions directly: a
        // rectangle at (10, 5) in a view at (100, 50) becomes (110, 55), its size unchanged.
        const Core::C2DPoint origin = view->GetOriginInTopLevel();
        areaInTopLevel = Core::C2DRectangle(it->rect.origin.x + origin.x, it->rect.origin.y + origin.y,
                                            it->rect.size.width, it->rect.size.height);
        return &*it;
      }
    }
    return nullptr;
  }

  void OnRest() {
    // The timer is periodic; stopping it first makes it fire once per rest.
    CancelRest();
    Core::C2DRectangle area;
    const CRegistration* found = Find(area);
    if (found == nullptr)
      return;
    // View and tag are copied before the owner is called: found points into the vector, which
    // changes if the owner adds or removes a registration.
    CX11View* view = found->view;
    Core::CCharString text;
    const int64_t tag = found->tag;
    // The owner reads its text now, so that it is always current.
    if (found->owner == nullptr ||
        !found->owner->StringForToolTip(*view, tag, view->ConvertFromTopLevel(m_pointer), found->userData, text) ||
        text.GetLength() == 0)
      return;
    Show(text.GetString(), tag, area);
  }

  void Show(const char* text, int64_t tag, const Core::C2DRectangle& area) {
    Hide();
    const Core::C2DSize size = CTipContent::Measure(text);
    const Core::C2DSize screen = GetScreenSize();
    Core::C2DPoint at(m_screen.x, m_screen.y + kOffsetBelowPointer);
    // Keeps the tip on the screen. At 1920x1080, a tip of 100x21 for a pointer at (1900, 1070)
    // moves left to x = 1820; below the pointer it would end at 1109, so it goes above, to 1070 -
    // 21 - 4 = 1045. A tip wider than the screen starts at 0.
    if (screen.width > 0) {
      at.x = std::max(0, std::min(at.x, screen.width - size.width));
      if (at.y + size.height > screen.height)
        at.y = std::max(0, m_screen.y - size.height - 4);
    }
    std::unique_ptr<CX11Window> window(CX11Window::Create(Core::C2DRectangle(at, size), true));
    if (window == nullptr)
      return;
    auto content = std::make_unique<CTipContent>(text);
    content->SetSize(size);
    if (!content->CreateInNativeView(window->GetContentView()))
      return;
    window->Show(true);
    // Stored only after every step succeeded, so a failure above leaves the hidden state that Hide
    // set.
    m_content = std::move(content);
    m_window = std::move(window);
    m_shownText = text;
    m_shownTag = tag;
    m_shownArea = area;
    m_shownTopLevel = m_topLevel;
  }

  void Hide() {
    const bool shown = m_window != nullptr;
    // The content goes first because it lives in the window's content view.
    m_content.reset();
    m_window.reset();
    // A pop-up's window goes without a wait: sent now, not at the next pass.
    if (shown && CX11Display::Get().IsOpen())
      XFlush(CX11Display::Get().GetDisplay());
    m_shownText = "";
    m_shownTag = -1;
    m_shownTopLevel = nullptr;
  }

  std::vector<CRegistration> m_registrations;
  int64_t m_nextTag = 1;
  bool m_observing = false;
  int m_delayMs = kDefaultDelayMs;
  Core::TCommand<CTooltipManager> m_restCommand{this, &CTooltipManager::OnRest};
  bool m_resting = false;
  CX11TopLevel* m_topLevel = nullptr;
  Core::C2DPoint m_pointer;
  Core::C2DPoint m_screen;
  std::unique_ptr<CTipContent> m_content;
  std::unique_ptr<CX11Window> m_window;
  Core::CCharString m_shownText;
  int64_t m_shownTag = -1;
  // Meaningful only while m_window is set, as Hide does not reset it.
  Core::C2DRectangle m_shownArea;
  CX11TopLevel* m_shownTopLevel = nullptr;
};

}  // namespace

int64_t AddToolTipRect(CX11View* view, const Core::C2DRectangle& rect, IX11TooltipOwner* owner, void* userData) {
  return CTooltipManager::Get().Add(view, rect, owner, userData);
}

// The view is not needed, since tags are unique across all views.
void RemoveToolTip(CX11View*, int64_t tag) { CTooltipManager::Get().Remove(tag); }

void SetToolTipDelayMs(int delayMs) { CTooltipManager::Get().SetDelay(delayMs); }
int GetToolTipDelayMs() { return CTooltipManager::Get().GetDelay(); }
bool IsToolTipShown() { return CTooltipManager::Get().IsShown(); }
const char* GetShownToolTipText() { return CTooltipManager::Get().GetText(); }
CX11Window* GetShownToolTipWindow() { return CTooltipManager::Get().GetWindow(); }
int CountToolTipRects() { return CTooltipManager::Get().Count(); }

}  // namespace Vexlo::GUI
