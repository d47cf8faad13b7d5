#pragma once
// The native widget that hosts one tree of light widgets: it paints the
// tree through the root's recursive graphics into its back buffer, takes
// its root's size and enabled state, and routes every mouse and keyboard
// message to the right light widget (the one under the pointer, the one
// holding the capture, the one the pointer is over, or the focus widget).

#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/GUI/Widget.h"

namespace Vexlo::GUI {

class CLightWidgetAdapter : public CWidget, public CWidgetEventsTarget {
public:
  class CInputManager : public IInputManager {
  public:
    explicit CInputManager(CLightWidgetAdapter& adapter) : m_adapter(adapter) {}
    ILightWidget* SetFocus(ILightWidget* widget) override;
    ILightWidget* GetFocus() override { return m_focus; }
    ILightWidget* SetCapture(ILightWidget* widget) override;
    ILightWidget* GetCapture() override { return m_capture; }
    bool HasCapture(ILightWidget* widget) override { return widget == m_capture; }
    void ForgetWidget(ILightWidget* widget) override;

  private:
    friend class CLightWidgetAdapter;
    ILightWidget* m_focus = nullptr;
    ILightWidget* m_capture = nullptr;
    CLightWidgetAdapter& m_adapter;
    // Set while the native view gives the focus up, so that clearing the
    // light focus does not ask the view to give it up a second time.
    bool m_nativeFocusLeaving = false;
    bool m_focusGainedDelivered = false;
  };

  CLightWidgetAdapter(ILightWidget* root, bool owned);
  ~CLightWidgetAdapter() override;

  void SetMouseInputEnabled(bool enabled) override;
  void SetCursor(const CCursor* cursor) override;
  // The cursor of the light widget under the pointer; null over none.
  CCursor* GetCursor() const override;
  bool CreateNative(IWidget& parent) override;
  bool IsInside(const Core::C2DPoint& point) override;
  Graphics::I2DGraphics* GetGraphics() override;
  IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
  IKeyboardTarget& GetKeyboardTarget() override { return m_keyboardTarget; }
  ILightWidget* GetRootLightWidget() { return m_root.Get(); }
  IInputManager& GetInputManager() { return m_inputManager; }
  ILightWidget* GetMouseOverWidget() { return m_mouseTarget.m_over; }

  void OnSize(const ISizeEvent& event) override;
  void OnEnable(const IEnableEvent& event) override;
  void OnDestroy(const IEvent& event) override;

  // Empties the tree below the root; owned widgets are destroyed and the
  // input manager keeps no reference to any of them.
  void RemoveAllLightWidgets();

  // The deepest shown widget at the point (in w's coordinates) that is
  // enabled, takes mouse input and whose drawable is hit; null for none.
  static ILightWidget* HitTestLightWidget(ILightWidget& widget, const Core::C2DPoint& point);

private:
  class CMouseTarget : public IMouseTarget {
  public:
    CMouseTarget(ILightWidget* root, CInputManager& manager) : m_root(root), m_manager(manager) {}
    void OnLeftButtonDown(const IMouseEvent& e) override;
    void OnLeftButtonUp(const IMouseEvent& e) override;
    void OnLeftClick(const IMouseEvent&) override {}
    void OnLeftDoubleClick(const IMouseEvent& e) override;
    void OnRightButtonDown(const IMouseEvent& e) override;
    void OnRightButtonUp(const IMouseEvent& e) override;
    void OnRightClick(const IMouseEvent&) override {}
    void OnRightDoubleClick(const IMouseEvent& e) override;
    void OnMouseEnter(const IMouseEvent& e) override;
    void OnMouseMove(const IMouseEvent& e) override;
    void OnMouseOver(const IMouseEvent& e) override;
    void OnMouseLeave(const IEvent& e) override;
    void OnMouseDrag(const IMouseEvent& e) override;
    void OnMouseWheel(const IMouseWheelEvent& e) override;

    ILightWidget* m_root;
    ILightWidget* m_over = nullptr;
    CInputManager& m_manager;

  private:
    using Operation = void (IMouseTarget::*)(const IMouseEvent&);
    ILightWidget* Hit(const IMouseEvent& e);
    // The event in the widget's own coordinates.
    static void Send(ILightWidget& widget, Operation operation, const IMouseEvent& e);
    static void SendLeave(ILightWidget& widget, const IMouseEvent& e);
    static bool HitsOwnDrawable(ILightWidget& widget, const IMouseEvent& e);
    void Press(const IMouseEvent& e, Operation down);
    void Release(const IMouseEvent& e, Operation up, Operation click);
  };

  class CKeyboardTarget : public IKeyboardTarget {
  public:
    explicit CKeyboardTarget(CInputManager& manager) : m_manager(manager) {}
    void OnKeyDown(const IKeyEvent& e) override;
    void OnKeyUp(const IKeyEvent& e) override;
    void OnOtherKeyEvent(const IKeyEvent& e) override;
    bool AcceptsKey(const IKeyEvent& e) override;
    void OnFocusGained(const IEvent& e) override;
    void OnFocusLost(const IEvent& e) override;

  private:
    CInputManager& m_manager;
  };

  // Steps shared by RemoveAllLightWidgets and OnDestroy: the focus widget
  // is told it lost the focus and the native view gives the focus up.
  void DropFocus();
  void OnRootResized();
  void OnRootEnabled();

  Core::TOwnership<ILightWidget> m_root;
  CInputManager m_inputManager{*this};
  CMouseTarget m_mouseTarget;
  CKeyboardTarget m_keyboardTarget{m_inputManager};
  Core::TCommand<CLightWidgetAdapter> m_resizeCommand{this, &CLightWidgetAdapter::OnRootResized};
  Core::TCommand<CLightWidgetAdapter> m_enableCommand{this, &CLightWidgetAdapter::OnRootEnabled};
};

}  // namespace Vexlo::GUI
