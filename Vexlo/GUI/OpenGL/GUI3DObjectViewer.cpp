/*
 * Ties a tree of 3D objects to an OpenGL view: the root's changed event asks for a redraw.
 */
#include "Vexlo/GUI/OpenGL/GUI3DObjectViewer.h"

namespace Vexlo::GUI::OpenGL {

CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* object)
    : m_object(object), m_redrawCommand(this, &CGUI3DObjectViewer::RequestRedraw) {
  if (m_object != nullptr)
    m_object->GetChangedEvent().AddListener(m_redrawCommand);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer() {
  if (m_object != nullptr) {
    // Unhooked first, so that nothing during the deletion can ask for a redraw.
    m_object->GetChangedEvent().RemoveListenerAll(&m_redrawCommand);
    delete m_object;
    m_object = nullptr;
  }
}

void CGUI3DObjectViewer::DrawScene() {
  if (m_object != nullptr && m_object->IsVisible())
    m_object->Render();
}

}  // namespace Vexlo::GUI::OpenGL
