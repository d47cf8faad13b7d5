#pragma once
// A view of the X11 back end. Views are virtual: only a top-level (a view
// inside a window that is not ours, such as the host's, or the content of
// one of our windows) has an X window, into which it composites its whole
// tree through one back buffer. A foreign X window we meet (the host's, a
// hosted editor's) is a view of its own, adopted passively: we only listen
// to its structure, and its destruction acts as the view's deallocation.
//
// Views are reference-counted: a superview holds one reference to each
// subview, so removing a view from its superview deallocates it unless
// somebody else holds it. Deallocation first tells the view's widget.

#include <X11/Xlib.h>

#include <vector>

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/GUI/X11/X11NativeEvent.h"

namespace Vexlo::GUI {

class CX11NativeClass;
class CX11TopLevel;
class CX11Window;

// The toolkit object behind a view: every message reaches it first.
class IX11ViewObject {
public:
  virtual void ReceiveMessage(const CX11NativeEvent& message) = 0;
  virtual ~IX11ViewObject() = default;
};

class CX11View {
public:
  enum class EKind { kVirtual, kTopLevel, kForeign };

  // A virtual view, one reference held by the caller.
  CX11View(const CX11NativeClass& nativeClass, const Core::C2DRectangle& frame);
  // The view of a foreign X window (ViewOfForeignWindow makes them).
  CX11View(Window foreign, const Core::C2DRectangle& frame);

  CX11View(const CX11View&) = delete;
  CX11View& operator=(const CX11View&) = delete;

  void Retain() { ++m_references; }
  // The last release deallocates the view.
  void Release();

  EKind GetKind() const { return m_kind; }
  const CX11NativeClass& GetClass() const { return *m_class; }
  void SetClass(const CX11NativeClass& nativeClass) { m_class = &nativeClass; }

  // The back-pointer to the widget; null once the widget let go.
  IX11ViewObject* GetObject() const { return m_object; }
  void SetObject(IX11ViewObject* object) { m_object = object; }

  // Sends a message: to the view's object when it has one (or the adapter
  // adopting it), else to its own behaviour.
  void Send(const CX11NativeEvent& message);

  // Tree.
  CX11View* GetSuperview() const { return m_superview; }
  const std::vector<CX11View*>& GetSubviews() const { return m_subviews; }
  // Adds on top of the siblings, or just above (or below) another subview.
  void AddSubview(CX11View& view);
  void AddSubviewAbove(CX11View& view, CX11View* sibling);
  void RemoveFromSuperview();
  bool IsDescendantOf(const CX11View& ancestor) const;
  // The outermost view of the tree (the top-level, or the foreign view).
  CX11View& GetOutermost();
  // The top-level that composites this view; null when not in one.
  CX11TopLevel* GetTopLevel() const;
  // The content view of our own window, or null.
  CX11Window* GetWindow() const;
  // Makes the view the content of one of our windows, compositing into the
  // window's X window (with an input context unless it takes no text).
  void MakeWindowContent(CX11Window* window, Window xid, bool takesText = true);

  // Geometry, in the superview's coordinates (a top-level's in its X
  // parent's).
  const Core::C2DRectangle& GetFrame() const { return m_frame; }
  void SetFrame(const Core::C2DRectangle& frame);
  void SetFrameOrigin(const Core::C2DPoint& origin);
  void SetFrameSize(const Core::C2DSize& size);
  Core::C2DRectangle GetBounds() const { return Core::C2DRectangle(Core::C2DPoint(), m_frame.size); }
  // The view's origin in its top-level's coordinates.
  Core::C2DPoint GetOriginInTopLevel() const;
  // A point of this view in another view of the same tree, and back.
  Core::C2DPoint ConvertToTopLevel(const Core::C2DPoint& point) const;
  Core::C2DPoint ConvertFromTopLevel(const Core::C2DPoint& point) const;
  // The part of the view visible in its top-level (clipped by ancestors).
  Core::C2DRectangle GetVisibleRectInTopLevel() const;

  bool IsHidden() const { return m_hidden; }
  void SetHidden(bool hidden);
  bool IsHiddenOrHasHiddenAncestor() const;
  float GetAlpha() const { return m_alpha; }
  void SetAlpha(float alpha);

  void SetPostsFrameChangedNotifications(bool posts) { m_postsFrameChanged = posts; }
  // The view takes part in mouse-moved tracking (entered, moved, exited).
  void SetTracksMouse(bool tracks) { m_tracksMouse = tracks; }
  bool TracksMouse() const { return m_tracksMouse; }

  // Marks a rectangle of the view (its coordinates) for repainting.
  void SetNeedsDisplayInRect(const Core::C2DRectangle& rectangle);
  void SetNeedsDisplay() { SetNeedsDisplayInRect(GetBounds()); }
  // Paints the view's top-level now when it has damage.
  void DisplayIfNeeded();

  // The X window of a top-level or foreign view; 0 for a virtual one.
  Window GetXWindow() const { return m_xid; }
  void SetXWindow(Window xid) { m_xid = xid; }
  CX11TopLevel* GetOwnTopLevel() const { return m_topLevel; }

  // An X window of its own inside the top-level's, kept over the view's
  // place, for what draws with X itself (a hosted editor, OpenGL): made on
  // the first call; 0 when the view is in no top-level.
  Window GetEmbeddingWindow();
  // Follows the view's place and visibility in its top-level.
  void SyncEmbeddingWindow();

  // Whether the view still exists: handles are checked against the views
  // alive, so that a stale or foreign handle does nothing.
  static CX11View* FromHandle(const void* handle);

  // Called by the X layer when a foreign window was destroyed, or for our
  // own top-level's X window: the view goes, whoever holds it.
  void OnXWindowDestroyed();
  // The window system moved or sized the view's X window.
  void OnXWindowConfigured(const Core::C2DRectangle& frame);
  // A size asked of the server for the view's X window, whose news will
  // come back as a configure event.
  void NoteRequestedSize(const Core::C2DSize& size);

private:
  ~CX11View();
  void Deallocate();
  void AttachToParent();
  void DetachFromParent();
  void NotifyFrameChanged();
  void NotifyMovedToWindow();
  void NotifyHiddenChange(bool hidden);
  void UpdateTopLevel();
  bool IsEarlierRequestedSize(const Core::C2DSize& size);

  EKind m_kind;
  const CX11NativeClass* m_class;
  IX11ViewObject* m_object = nullptr;
  int m_references = 1;
  bool m_deallocating = false;
  CX11View* m_superview = nullptr;
  std::vector<CX11View*> m_subviews;
  Core::C2DRectangle m_frame;
  bool m_hidden = false;
  float m_alpha = 1.0f;
  bool m_postsFrameChanged = false;
  bool m_tracksMouse = false;
  Window m_xid = 0;
  CX11TopLevel* m_topLevel = nullptr;
  CX11Window* m_window = nullptr;
  Window m_embedding = 0;
  Window m_embeddingParent = 0;
  Core::C2DRectangle m_embeddingRect;
  bool m_embeddingMapped = false;
  // The sizes asked of the server whose configure events have not come
  // back yet, oldest first.
  std::vector<Core::C2DSize> m_requestedSizes;
};

}  // namespace Vexlo::GUI
