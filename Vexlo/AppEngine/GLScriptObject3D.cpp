/*
 * Draws by running its render command, until Disconnect clears it.
 */
#include "Vexlo/AppEngine/GLScriptObject3D.h"

void C3DGLScriptObject::Draw() {
  if (m_renderCommand)
    m_renderCommand->Execute();
}
