#pragma once
// The root of a composited view tree: one X window, one back buffer, the
// damage collected since the last paint, and the input state of the tree
// (first responder, the view a press went to, click counting, the views the
// pointer is over). A pump paints each damaged top-level once: however many
// rectangles were invalidated, the tree is drawn once, clipped to the damage,
// and only the damaged rectangles are copied to the window.

#include <X11/Xlib.h>

#include <vector>

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/GUI/X11/X11BackBuffer.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_region cairo_region_t;

namespace Vexlo::GUI {

class CX11View;

class CX11TopLevel {
public:
  // A new X window, child of a window that is not ours (the host's). Null
  // without a display.
  static CX11TopLevel* CreateChild(CX11View& root, Window parent);
  // Over the X window of one of our windows, which keeps owning it. A window
  // that takes no text (a pop-up: menus read bare keysyms) gets no input
  // context, which costs a round trip to the server to make.
  static CX11TopLevel* CreateForWindow(CX11View& root, Window window, bool takesText = true);
  ~CX11TopLevel();
  CX11TopLevel(const CX11TopLevel&) = delete;
  CX11TopLevel& operator=(const CX11TopLevel&) = delete;

  // Every top-level alive, for painting.
  static const std::vector<CX11TopLevel*>& GetAll();
  static CX11TopLevel* FromWindow(Window xid);

  CX11View& GetRoot() const { return m_root; }
  Window GetXWindow() const { return m_window; }
  Window GetParentWindow() const { return m_parent; }
  bool OwnsWindow() const { return m_ownsWindow; }

  // In top-level coordinates.
  void AddDamage(const Core::C2DRectangle& rectangle);
  bool HasDamage() const;
  Core::C2DRectangle GetDamageBounds() const;
  void PaintIfDamaged();
  // Exposed parts are copied again from the buffer, not redrawn.
  void OnExpose(const Core::C2DRectangle& rectangle);
  int GetPaintCount() const { return m_paintCount; }
  // The bounds of what the last paint drew and copied.
  Core::C2DRectangle GetLastPaintBounds() const { return m_lastPaintBounds; }
  // The pixel of the back buffer, 0xRRGGBB; tests read what was composited.
  uint32_t GetBufferPixel(int x, int y) const;
  const CX11BackBuffer& GetBackBuffer() const { return m_buffer; }

  void OnRootFrameChanged(bool moved, bool resized);
  void OnRootVisibilityChanged();
  void OnXWindowDestroyed();
  bool IsXWindowAlive() const { return m_window != 0 && !m_windowDestroyed; }

  // Input state, used by the event dispatch.
  struct CInputState {
    CX11View* firstResponder = nullptr;
    bool isKey = false;
    CX11View* pressedView = nullptr;
    int buttonsDown = 0;
    int pressedButton = 0;
    int clickCount = 0;
    int lastPressButton = 0;
    Core::C2DPoint lastPressPosition;
    unsigned long lastPressTime = 0;
    uint32_t modifierFlags = 0;
    std::vector<CX11View*> hovered;
    Core::C2DPoint pointer;
    bool pointerInside = false;
  };
  CInputState& GetInput() { return m_input; }
  // Clears every reference of the input state to a view that goes.
  void ForgetView(CX11View* view);
  // Makes the view (of this tree, or null for none) the first responder;
  // false when the current one refuses to resign or the view refuses.
  bool MakeFirstResponder(CX11View* view);
  XIC GetInputContext() const { return m_inputContext; }
  // Views of the tree with X windows of their own, kept over their places
  // at every paint.
  void AddEmbedding(CX11View* view);
  void SetCursor(Cursor cursor);

private:
  CX11TopLevel(CX11View& root, Window window, Window parent, bool owns, bool takesText = true);
  void Paint();
  // A visible view of the tree, filling the root, paints all of itself.
  bool IsCoveredByOpaqueView();
  void DrawView(cairo_t* context, CX11View& view, const Core::C2DPoint& origin, const cairo_region_t* damage);

  CX11View& m_root;
  Window m_window;
  Window m_parent;
  bool m_ownsWindow;
  bool m_windowDestroyed = false;
  GC m_gc = nullptr;
  XIC m_inputContext = nullptr;
  Cursor m_cursor = 0;
  CX11BackBuffer m_buffer;
  bool m_bufferValid = false;
  cairo_region_t* m_damage;
  int m_paintCount = 0;
  Core::C2DRectangle m_lastPaintBounds;
  CInputState m_input;
  std::vector<CX11View*> m_embeddings;
};

// The event mask of every top-level's X window.
long GetTopLevelEventMask();

}  // namespace Vexlo::GUI
