#pragma once
// Push buttons and check boxes. X11 has no controls of its own: both are
// drawn here and behave as a person expects of one (pressed while the
// mouse is held inside, Space clicks the focused one, the default button
// of a window has a look of its own and Return clicks it).

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/GUI/Widget.h"

namespace Vexlo::GUI {

class CActionTarget;

class IButton : public virtual IWidget {
public:
  // Makes the button its window's default button, or stops it being one.
  virtual void SetDefault(bool on) = 0;
  // Clicks the button as if the user had.
  virtual void Click() = 0;
};

class IButtonEventsHandler {
public:
  virtual void OnClicked() = 0;
  virtual ~IButtonEventsHandler() = default;
};

namespace Widgets {

// What both controls share: the press tracked with the mouse and Space,
// the action target a click runs, the caption and the drawing frame.
class CPushControl : public CWidget, private CMouseTarget, private CKeyboardTarget {
public:
  CPushControl();
  ~CPushControl() override;

  void SetText(const char* text);
  const char* GetText() const { return m_caption.GetString(); }
  Core::IEventProvider& GetClickedEventProvider() { return m_clicked; }
  bool IsPressedLook() const { return m_pressed; }

  IMouseTarget& GetMouseTarget() override { return *this; }
  IKeyboardTarget& GetKeyboardTarget() override { return *this; }
  void Draw(const CX11NativeEvent& message) override;
  void HandleNativeEvent(const CX11NativeEvent& message) override;

protected:
  // What a click does (the click command runs it and tells the event).
  virtual void RunClick() = 0;
  virtual void DrawControl(cairo_t* context, const Core::C2DSize& size) = 0;
  // Runs the action target as the control's own click does.
  void PerformClick();
  void DrawCaption(cairo_t* context, double x, double width, double height);

  Core::CEventProvider m_clicked;
  Core::TCommand<CPushControl> m_clickCommand;
  CActionTarget* m_actionTarget;
  Core::CCharString m_caption;

private:
  void OnClickCommand() { RunClick(); }
  void SetPressed(bool pressed);
  void OnLeftButtonDown(const IMouseEvent& event) override;
  void OnMouseDrag(const IMouseEvent& event) override;
  void OnLeftButtonUp(const IMouseEvent& event) override;
  bool AcceptsKey(const IKeyEvent& event) override;
  void OnKeyDown(const IKeyEvent& event) override;
  void OnKeyUp(const IKeyEvent& event) override;
  void OnFocusGained(const IEvent&) override { RequestRedraw(); }
  void OnFocusLost(const IEvent&) override;

  bool m_pressed = false;
  bool m_mouseHeld = false;
  bool m_spaceHeld = false;
};

class CButton : public CPushControl, public virtual IButton {
public:
  CButton();
  ~CButton() override;

  bool CreateNative(IWidget& parent) override;
  void SetDefault(bool on) override;
  void Click() override;
  // Acts on a click before the clicked event is told; nothing here.
  virtual void OnClicked() {}

  bool IsDefaultFlag() const { return m_default; }
  // Whether the button is the one Return clicks in its window now.
  bool IsWindowDefault() const;

protected:
  void RunClick() override;
  void DrawControl(cairo_t* context, const Core::C2DSize& size) override;

private:
  bool m_default = false;
};

class CCheckBoxBase : public CPushControl {
public:
  CCheckBoxBase();
  ~CCheckBoxBase() override;

  bool CreateNative(IWidget& parent) override;
  virtual IButtonEventsHandler& GetEventsHandler() = 0;

  void SetPushButtonStyle(bool push);
  bool IsPushButtonStyle() const { return m_pushStyle; }
  bool IsChecked() const;
  void SetChecked(bool checked);

protected:
  void RunClick() override;
  void DrawControl(cairo_t* context, const Core::C2DSize& size) override;

private:
  bool m_pushStyle = false;
  bool m_checked = false;
};

}  // namespace Widgets
}  // namespace Vexlo::GUI
