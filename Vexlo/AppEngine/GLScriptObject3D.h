#pragma once
// A 3D object that a skin script draws (GL_OBJECT_3D): each time the viewer
// draws it, its render command runs in the object's own coordinates, with
// the OpenGL functions of the script library at hand. Its children render
// after it, as for any 3D object.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/GUI/OpenGL/Object3D.h"

class C3DGLScriptObject : public Vexlo::GUI::OpenGL::C3DObjectBase, public virtual Vexlo::Core::IDisconnect {
 public:
  // The command is borrowed (the skin model owns it); null draws nothing.
  explicit C3DGLScriptObject(Vexlo::Core::ICommand* renderCommand) : m_renderCommand(renderCommand) {}
  ~C3DGLScriptObject() override = default;

  void Draw() override;
  // Forgets the command before the model destroys it: from then on only the
  // children draw.
  void Disconnect() override { m_renderCommand = nullptr; }

 private:
  Vexlo::Core::ICommand* m_renderCommand;
};
