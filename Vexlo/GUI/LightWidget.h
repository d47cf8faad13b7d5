#pragma once
// Light widgets: windowless widgets that live in a tree inside one native
// widget (the light-widget adapter), which paints the tree through the
// root's recursive graphics and routes input to the widget under the
// pointer, with focus and capture kept by its input manager.
//
// Every light widget has its own coordinate space with (0, 0) at its
// top-left corner; its position is in its parent's space.

#include <list>
#include <unordered_map>

#include "Vexlo/Containers/TwoWaysIterator.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/GUI/InputTargets.h"

namespace Vexlo::Graphics {
class IBitmap;
}

namespace Vexlo::GUI {

class ILightWidget;

// Focus and capture of one light-widget tree.
class IInputManager {
public:
  // Both answer the widget that had the role before.
  virtual ILightWidget* SetFocus(ILightWidget* widget) = 0;
  virtual ILightWidget* GetFocus() = 0;
  virtual ILightWidget* SetCapture(ILightWidget* widget) = 0;
  virtual ILightWidget* GetCapture() = 0;
  virtual bool HasCapture(ILightWidget* widget) = 0;
  // Drops every reference the manager and its adapter keep to the widget.
  virtual void ForgetWidget(ILightWidget* widget) = 0;
  virtual ~IInputManager() = default;
};

using LightWidgetIterator = Containers::I2WaysIterator<ILightWidget>;
using WidgetStateValue = Core::TValue<IWidgetBase::EWidgetState>;

class ILightWidget : public virtual IWidgetBase {
public:
  virtual IWidget* GetHostWidget() = 0;
  virtual IInputManager* GetInputManager() = 0;
  // Makes this widget the root of a hosted tree.
  virtual void SetHost(IWidget* host, IInputManager* inputManager) = 0;
  // Notified when the effective visibility may have changed.
  virtual Core::IEventProvider& GetShownChangedEvent() = 0;
  virtual void OnShownChanged() = 0;
  virtual void OnAbsolutePositionChanged() = 0;
  virtual ILightWidget* GetParent() = 0;
  virtual void SetParent(ILightWidget* parent, bool owned) = 0;
  virtual void AddChild(ILightWidget* child, bool owned) = 0;
  // Answers whether the parent owned the child: the caller owns it then.
  virtual bool RemoveChild(ILightWidget* child) = 0;
  virtual void RemoveAllChildren() = 0;
  // Owned by the caller.
  virtual LightWidgetIterator* GetChildren() = 0;
  // The widget's own drawable, which decides its size, hit test and
  // transparency.
  virtual Graphics::I2DGraphics* GetGraphics() = 0;
  virtual const Graphics::I2DGraphics* GetGraphics() const = 0;
  // Paints the widget and its children.
  virtual Graphics::I2DGraphics* GetRecursiveGraphics() = 0;
  virtual IKeyboardTarget* GetLightKeyboardTarget() = 0;
  virtual IMouseTarget* GetLightMouseTarget() = 0;
  virtual WidgetStateValue* GetStateValue() = 0;
  virtual void SetAlwaysBuffered(bool buffered) = 0;
  virtual bool IsAlwaysBuffered() const = 0;
};

class CCursor;

class CLightWidget : public virtual ILightWidget {
public:
  CLightWidget();
  // A widget destroyed while still in a tree leaves its parent's list, and
  // the input manager forgets it and all its descendants.
  ~CLightWidget() override;
  CLightWidget(const CLightWidget&) = delete;
  CLightWidget& operator=(const CLightWidget&) = delete;

  // IEnable / IObject
  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  void Enable(bool enable) override;
  NativeWindow GetNativeWindow() override;
  void Show(bool visible) override;
  bool IsVisible() const override { return m_visible; }
  bool IsShown() const override;
  Core::IEventProvider& GetVisibilityChangedEvent() override { return m_visibilityChanged; }
  void SetPosition(const Core::C2DPoint& position) override;
  void Move(const Core::C2DPoint& offset) override;
  Core::C2DPoint GetPosition() override { return m_position; }
  void BringToFront() override;
  bool IsTransparent() override;
  void SetFocus(bool focus) override;
  bool HasFocus() override;
  Core::IEventProvider& GetFocusChangedEvent() override { return m_focusChanged; }
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return m_opacity; }
  Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChanged; }
  Core::TArgEventProvider<const IEvent&>& GetInputEvent() override { return m_input; }

  // IWidgetBase
  void SetFocusOnMouseEnter(bool focus) override;
  bool GetFocusOnMouseEnter() const override { return m_lightMouseTarget.m_focusOnMouseEnter; }
  bool IsMouseOver() const override { return m_lightMouseTarget.m_mouseOver; }
  bool HitTest(const Core::C2DPoint& point) override;
  Core::TArgEventProvider<const Core::C2DPoint&>& GetMousePositionEvent() override { return m_mousePosition; }
  Core::IEventProvider& GetMouseOverChangedEvent() override { return m_mouseOverChanged; }
  void SetMouseInputEnabled(bool enabled) override { m_mouseInputEnabled = enabled; }
  bool IsMouseInputEnabled() const override { return m_mouseInputEnabled; }
  void InvalidateRect(const Core::C2DRectangle& rectangle) override;
  void RequestRedraw() override;
  void SetCursor(const CCursor* cursor) override;
  CCursor* GetCursor() const override { return m_cursor; }
  Core::C2DPoint GetAbsolutePosition() override;
  Core::IEventProvider& GetAbsolutePositionChangedEvent() override { return m_absolutePositionChanged; }

  // ILightWidget
  IWidget* GetHostWidget() override;
  IInputManager* GetInputManager() override;
  void SetHost(IWidget* host, IInputManager* inputManager) override;
  Core::IEventProvider& GetShownChangedEvent() override { return m_shownChanged; }
  void OnShownChanged() override;
  void OnAbsolutePositionChanged() override;
  ILightWidget* GetParent() override { return m_parent; }
  void SetParent(ILightWidget* parent, bool owned) override;
  void AddChild(ILightWidget* child, bool owned) override;
  bool RemoveChild(ILightWidget* child) override;
  void RemoveAllChildren() override;
  LightWidgetIterator* GetChildren() override;
  Graphics::I2DGraphics* GetGraphics() override = 0;
  const Graphics::I2DGraphics* GetGraphics() const override {
    return const_cast<CLightWidget*>(this)->GetGraphics();
  }
  Graphics::I2DGraphics* GetRecursiveGraphics() override { return &m_recursiveGraphics; }
  IKeyboardTarget* GetLightKeyboardTarget() override { return &m_lightKeyboardTarget; }
  IMouseTarget* GetLightMouseTarget() override { return &m_lightMouseTarget; }
  WidgetStateValue* GetStateValue() override { return &m_state; }
  void SetAlwaysBuffered(bool buffered) override;
  bool IsAlwaysBuffered() const override { return m_recursiveGraphics.m_alwaysBuffered; }

  // Added here.
  virtual Core::C2DPoint GetScreenPosition();
  virtual Core::IEventProvider& GetInvalidatedEvent() { return m_invalidated; }
  virtual Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateRectEvent() { return m_invalidateRect; }
  void SetSize(const Core::C2DSize& size) override;
  Core::C2DSize GetSize() const override;
  // Never notified by the base class.
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
  // Notified as destruction begins, so that objects keeping a pointer to the
  // widget without owning it (tooltips) can forget it.
  Core::IEventProvider& GetObjectDestroyedEvent() const { return m_objectDestroyed; }
  // Derived widgets that react to input answer their own handlers, which
  // pass what they leave on to these forwarding targets.
  virtual IKeyboardTarget* GetKeyboardTarget() { return &m_keyboardTarget; }
  virtual IMouseTarget* GetMouseTarget() { return &m_mouseTarget; }

  // Whether a buffered paint found the buffer stale; tests read it.
  bool IsBufferStale() const { return m_recursiveGraphics.m_bufferStale; }
  bool HasBuffer() const { return m_recursiveGraphics.m_buffer != nullptr; }

protected:
  // A derived class calls ConnectGraphics at the end of its constructor and
  // DisconnectGraphics first in its destructor.
  void ConnectGraphics();
  void DisconnectGraphics();
  void ApplyStateRule();

private:
  class CLightMouseTarget : public IMouseTarget {
  public:
    explicit CLightMouseTarget(CLightWidget& widget) : m_widget(widget) {}
    void OnLeftButtonDown(const IMouseEvent& e) override;
    void OnLeftButtonUp(const IMouseEvent& e) override;
    void OnLeftClick(const IMouseEvent& e) override;
    void OnLeftDoubleClick(const IMouseEvent& e) override;
    void OnRightButtonDown(const IMouseEvent& e) override;
    void OnRightButtonUp(const IMouseEvent& e) override;
    void OnRightClick(const IMouseEvent& e) override;
    void OnRightDoubleClick(const IMouseEvent& e) override;
    void OnMouseEnter(const IMouseEvent& e) override;
    void OnMouseMove(const IMouseEvent& e) override;
    void OnMouseOver(const IMouseEvent& e) override;
    void OnMouseLeave(const IEvent& e) override;
    void OnMouseDrag(const IMouseEvent& e) override;
    void OnMouseWheel(const IMouseWheelEvent& e) override;

    CLightWidget& m_widget;
    bool m_mouseOver = false;
    bool m_focusOnMouseEnter = false;
  };

  class CLightKeyboardTarget : public IKeyboardTarget {
  public:
    explicit CLightKeyboardTarget(CLightWidget& widget) : m_widget(widget) {}
    void OnKeyDown(const IKeyEvent& e) override;
    void OnKeyUp(const IKeyEvent& e) override;
    void OnOtherKeyEvent(const IKeyEvent& e) override;
    bool AcceptsKey(const IKeyEvent& e) override;
    void OnFocusGained(const IEvent& e) override;
    void OnFocusLost(const IEvent& e) override;

    CLightWidget& m_widget;
  };

  class CRecursiveGraphics : public Graphics::I2DGraphics {
  public:
    explicit CRecursiveGraphics(CLightWidget& widget);
    ~CRecursiveGraphics() override;
    CRecursiveGraphics(const CRecursiveGraphics&) = delete;
    CRecursiveGraphics& operator=(const CRecursiveGraphics&) = delete;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
    bool HitTest(const Core::C2DPoint& point) const override;
    Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() const override { return m_invalidate; }
    bool IsTransparent() const override;
    Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedEvent() const override;
    void SetSize(const Core::C2DSize& size) override;

    void DeleteBuffer();

    CLightWidget& m_widget;
    mutable Core::TArgEventProvider<const Core::C2DRectangle&> m_invalidate;
    Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle&> m_repaint;
    bool m_alwaysBuffered = false;
    mutable Graphics::IBitmap* m_buffer = nullptr;
    mutable bool m_bufferStale = true;

  private:
    void OnWidgetInvalidated(const Core::C2DRectangle& rectangle);
    void DrawContent(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region) const;
  };

  // The record also knows the child as a CLightWidget (null for another
  // implementation), so that walks over many children can read its place
  // without virtual calls.
  struct ChildRecord : Core::TOwnership<ILightWidget> {
    ChildRecord(ILightWidget* child, int owned)
        : TOwnership(child, owned), light(dynamic_cast<CLightWidget*>(child)) {}
    CLightWidget* light;
  };
  using ChildList = std::list<ChildRecord*>;
  struct CRecordToWidget {
    static ILightWidget& Convert(ChildRecord* record) { return *record->Get(); }
  };

  ChildList::iterator FindChild(const ILightWidget* child);
  // The child's rectangle in this widget's space; from the child's own
  // fields while its drawable is connected (kept up to date by its resize
  // command), through its interface otherwise.
  static Core::C2DRectangle AreaOf(const ChildRecord& record);
  Core::C2DRectangle GetChildRectangle(ILightWidget& child);
  // Cuts from r (in the parent's space) what the sibling hides of it.
  static void ExcludeSibling(Core::C2DRectangle& r, ILightWidget& sibling, Core::C2DRectangle clip);
  static void ExcludeSibling(Core::C2DRectangle& r, ILightWidget& sibling, const Core::C2DRectangle& area,
                             Core::C2DRectangle clip);
  void OnGraphicsSizeChanged();
  // Takes the record of a child that is being destroyed out of the list.
  void UnlinkDestroyedChild(ILightWidget* child, const Core::C2DRectangle& area);

  ChildList m_children;
  // Where each child sits in m_children: a widget with hundreds of children
  // finds one (to add, remove, raise or repaint it) without walking the list.
  std::unordered_map<const ILightWidget*, ChildList::iterator> m_childIndex;
  bool m_visible = true;
  bool m_enabled = true;
  bool m_mouseInputEnabled = true;
  Core::C2DPoint m_position;
  // Beside the position: the walks over siblings read both.
  Core::C2DSize m_lastDrawableSize;
  bool m_graphicsConnected = false;
  float m_opacity = 1.0f;
  WidgetStateValue m_state{kWidgetStateNormal};
  CCursor* m_cursor = nullptr;
  ILightWidget* m_parent = nullptr;
  IWidget* m_host = nullptr;
  IInputManager* m_inputManager = nullptr;
  Core::CEventProvider m_visibilityChanged;
  mutable Core::CEventProvider m_enabledChanged;
  Core::CEventProvider m_invalidated;
  Core::TArgEventProvider<const Core::C2DRectangle&> m_invalidateRect;
  mutable Core::CEventProvider m_sizeChanged;
  mutable Core::CEventProvider m_objectDestroyed;
  Core::CEventProvider m_mouseOverChanged;
  Core::CEventProvider m_focusChanged;
  Core::CEventProvider m_opacityChanged;
  Core::CEventProvider m_absolutePositionChanged;
  Core::CEventProvider m_shownChanged;
  Core::TArgEventProvider<const Core::C2DPoint&> m_mousePosition;
  Core::TArgEventProvider<const IEvent&> m_input;
  CKeyboardTarget m_keyboardTarget{nullptr};
  CMouseTarget m_mouseTarget{nullptr};
  CLightMouseTarget m_lightMouseTarget{*this};
  CLightKeyboardTarget m_lightKeyboardTarget{*this};
  CRecursiveGraphics m_recursiveGraphics{*this};
  Core::TArgCommand<IWidgetBase, const Core::C2DRectangle&> m_repaintCommand{this, &IWidgetBase::InvalidateRect};
  Core::TCommand<CLightWidget> m_resizeCommand{this, &CLightWidget::OnGraphicsSizeChanged};
  // Set first thing in the destructor: the derived drawable is gone, so the
  // widget answers as not shown and asks nobody for repaints.
  bool m_destroying = false;
};

// Whether the top-level window the object lives in holds the keyboard
// input: for a light widget, the one of its host widget.
bool IsInKeyWindow(IObject& object);

// Makes the manager forget the widget and every widget below it.
void ForgetLightWidgetTree(IInputManager& manager, ILightWidget& widget);

}  // namespace Vexlo::GUI
