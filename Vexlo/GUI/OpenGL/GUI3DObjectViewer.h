#pragma once
// An OpenGL view that shows one tree of 3D objects (usually a composite at
// its root) and is drawn again whenever a visible change reaches the root.

#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/OpenGL/Object3D.h"
#include "Vexlo/GUI/OpenGL/OpenGLWidget.h"

namespace Vexlo::GUI::OpenGL {

class CGUI3DObjectViewer : public COpenGLWidget {
public:
  // Takes ownership of the root.
  explicit CGUI3DObjectViewer(I3DObject* object);
  ~CGUI3DObjectViewer() override;

  void DrawScene() override;
  I3DObject* GetObject() const { return m_object; }

private:
  I3DObject* m_object;
  Core::TCommand<CGUI3DObjectViewer> m_redrawCommand;
};

}  // namespace Vexlo::GUI::OpenGL
