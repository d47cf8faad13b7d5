#include "Vexlo/GUI/OpenGL/Object3D.h"

#include <GL/gl.h>

namespace Vexlo::GUI::OpenGL {

C3DObjectBase::C3DObjectBase() : m_changeCommand(this, &C3DObjectBase::NotifyChanged) {}

C3DObjectBase::~C3DObjectBase() {
  for (I3DObject* child : m_children) {
    child->GetChangedEvent().RemoveListenerAll(&m_changeCommand);
    delete child;
  }
  m_children.clear();
}

void C3DObjectBase::SetVisible(bool visible) {
  if (visible == m_visible)
    return;
  m_visible = visible;
  // Also when hidden: what shows the object must drop it.
  m_changed.Notify();
}

void C3DObjectBase::SetOpacity(float opacity) {
  if (opacity == m_opacity)
    return;
  m_opacity = opacity;
  NotifyChanged();
}

void C3DObjectBase::SetPosition(float x, float y, float z) {
  m_position[0] = x;
  m_position[1] = y;
  m_position[2] = z;
  m_changed.Notify();
}

void C3DObjectBase::AddChild(I3DObject* child) {
  if (child == nullptr)
    return;
  child->GetChangedEvent().AddListener(m_changeCommand);
  m_children.push_back(child);
  m_changed.Notify();
}

void C3DObjectBase::NotifyChanged() {
  if (m_visible)
    m_changed.Notify();
}

void C3DObjectBase::Render() {
  glPushMatrix();
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  // An object may choose its polygon mode (a wireframe surface); the ones
  // drawn after it, its children among them, keep their own.
  glPushAttrib(GL_POLYGON_BIT);
  Draw();
  glPopAttrib();
  for (I3DObject* child : m_children)
    if (child->IsVisible())
      child->Render();
  glPopMatrix();
}

}  // namespace Vexlo::GUI::OpenGL
