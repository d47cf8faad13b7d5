#pragma once
// Things an OpenGL view draws: each has a visibility, an opacity, a position
// relative to its parent and children it owns, and tells its listeners when
// anything about it changed. A change climbs to the root through visible
// objects only, so a hidden branch does not redraw the view.

#include <vector>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::GUI::OpenGL {

class I3DObject {
public:
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetOpacity(float opacity) = 0;
  virtual float GetOpacity() const = 0;
  virtual void SetPosition(float x, float y, float z) = 0;
  // Draws the object and its visible children with the current context.
  virtual void Render() = 0;
  // Takes ownership of the child.
  virtual void AddChild(I3DObject* child) = 0;
  // Notified after a change.
  virtual Core::CEventProvider& GetChangedEvent() = 0;
  virtual ~I3DObject() = default;
};

class C3DObjectBase : public I3DObject {
public:
  C3DObjectBase();
  ~C3DObjectBase() override;
  C3DObjectBase(const C3DObjectBase&) = delete;
  C3DObjectBase& operator=(const C3DObjectBase&) = delete;

  void SetVisible(bool visible) override;
  bool IsVisible() const override { return m_visible; }
  // Stored for the drawing of derived classes.
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return m_opacity; }
  void SetPosition(float x, float y, float z) override;
  void Render() override;
  void AddChild(I3DObject* child) override;
  Core::CEventProvider& GetChangedEvent() override { return m_changed; }

  // Draws the object itself, in its own coordinates.
  virtual void Draw() = 0;
  // Notifies the changed event when the object is visible.
  void NotifyChanged();

protected:
  float GetX() const { return m_position[0]; }
  float GetY() const { return m_position[1]; }
  float GetZ() const { return m_position[2]; }

private:
  Core::TCommand<C3DObjectBase> m_changeCommand;
  float m_opacity = 1.0f;
  bool m_visible = true;
  float m_position[3] = {0, 0, 0};
  Core::CEventProvider m_changed;
  std::vector<I3DObject*> m_children;
};

// Groups children and draws nothing of its own.
class C3DCompositeObject : public C3DObjectBase {
public:
  void Draw() override {}
};

}  // namespace Vexlo::GUI::OpenGL
