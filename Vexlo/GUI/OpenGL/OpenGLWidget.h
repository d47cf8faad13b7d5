#pragma once
// The 3D view of skins: a perspective projection, a scene drawn under a
// view transform (translation, rotation by three angles, scale), and a
// trackball: the left button turns the scene, Control (or both buttons)
// moves it in its plane, the wheel moves it nearer or farther and the right
// button puts the defaults back. Each gesture is one capture, so that the
// parameters bound to the view record it as one change.

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/GUI/OpenGL/OpenGLWidgetBase.h"

namespace Vexlo::GUI::OpenGL {

class COpenGLWidget : public COpenGLWidgetBase {
public:
  class CMouseTarget : public GUI::CMouseTarget {
  public:
    CMouseTarget(COpenGLWidget* widget, IMouseTarget* defaultTarget);
    void OnLeftButtonDown(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnRightButtonDown(const IMouseEvent& event) override;
    void OnMouseDrag(const IMouseEvent& event) override;
    void OnMouseWheel(const IMouseWheelEvent& event) override;

  private:
    bool m_dragging = false;
    Core::C2DPoint m_last;
    COpenGLWidget* m_widget;
  };

  COpenGLWidget();
  ~COpenGLWidget() override;

  void SetupGL() override;
  void RenderGL() override;
  IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }
  // Draws the scene in model coordinates; a pyramid and a cube here.
  virtual void DrawScene();

  void SetXRatio(float ratio);
  void SetYRatio(float ratio);
  void SetZRatio(float ratio);
  float GetXRatio() const { return m_ratio[0]; }
  float GetYRatio() const { return m_ratio[1]; }
  float GetZRatio() const { return m_ratio[2]; }

  void SetTranslationX(float value) { SetTranslation(0, value); }
  void SetTranslationY(float value) { SetTranslation(1, value); }
  void SetTranslationZ(float value) { SetTranslation(2, value); }
  float GetTranslationX() const { return m_translation[0]; }
  float GetTranslationY() const { return m_translation[1]; }
  float GetTranslationZ() const { return m_translation[2]; }

  // In degrees; stored in radians.
  void SetRotationX(float degrees) { SetRotation(0, degrees); }
  void SetRotationY(float degrees) { SetRotation(1, degrees); }
  void SetRotationZ(float degrees) { SetRotation(2, degrees); }
  float GetRotationX() const { return ToDegrees(m_rotation[0]); }
  float GetRotationY() const { return ToDegrees(m_rotation[1]); }
  float GetRotationZ() const { return ToDegrees(m_rotation[2]); }

  Core::IEventProvider& GetTranslationXChangedEvent() { return m_changed[0]; }
  Core::IEventProvider& GetTranslationYChangedEvent() { return m_changed[1]; }
  Core::IEventProvider& GetTranslationZChangedEvent() { return m_changed[2]; }
  Core::IEventProvider& GetRotationXChangedEvent() { return m_changed[3]; }
  Core::IEventProvider& GetRotationYChangedEvent() { return m_changed[4]; }
  Core::IEventProvider& GetRotationZChangedEvent() { return m_changed[5]; }

  void SetDefaultTranslationX(float value) { m_defaultTranslation[0] = value; }
  void SetDefaultTranslationY(float value) { m_defaultTranslation[1] = value; }
  void SetDefaultTranslationZ(float value) { m_defaultTranslation[2] = value; }
  void SetDefaultRotationX(float degrees) { m_defaultRotation[0] = ToRadians(degrees); }
  void SetDefaultRotationY(float degrees) { m_defaultRotation[1] = ToRadians(degrees); }
  void SetDefaultRotationZ(float degrees) { m_defaultRotation[2] = ToRadians(degrees); }

  // The defaults become the current values; all six events are notified,
  // changed or not.
  void ResetView();
  Core::ICapture& GetCapture() { return m_capture; }

  static float ToRadians(float degrees);
  static float ToDegrees(float radians);

private:
  void SetTranslation(int axis, float value);
  void SetRotation(int axis, float degrees);
  void StoreTranslation(int axis, float value);
  // The wheel: nearer or farther by the delta's steps, within [-10, 0].
  void Zoom(int delta, bool fine);
  void Turn(const Core::C2DPoint& from, const Core::C2DPoint& to);
  void Pan(const Core::C2DPoint& from, const Core::C2DPoint& to);

  float m_translation[3] = {0, 0, 0};
  float m_defaultTranslation[3] = {0, 0, 0};
  float m_ratio[3] = {1.0f, 1.0f, 1.0f};
  float m_rotation[3] = {0, 0, 0};
  float m_defaultRotation[3] = {0, 0, 0};
  CMouseTarget m_mouseTarget;
  // tx, ty, tz, rx, ry, rz.
  Core::CEventProvider m_changed[6];
  Core::CCapture m_capture;
};

}  // namespace Vexlo::GUI::OpenGL
