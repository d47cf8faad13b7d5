#pragma once
// Writes down the immediate-mode OpenGL calls that 3D objects make. A test
// binary that links the recorder (object library VexloGLCallRecorder) gets
// its own definitions of those few GL functions; they record while a
// CGLCallRecorder exists and pass every call on to the real library when a
// context is current, so views still draw on the X server.
//
// Recorded: glBegin, glEnd, glVertex3d/3f, glColor4d/4f, glPolygonMode,
// glPushAttrib, glPopAttrib. The recorder also follows the polygon mode
// those calls leave (GL_FILL at the start, saved and restored with
// GL_POLYGON_BIT), so that a test can ask which mode each primitive was
// drawn in without a context.

#include <GL/gl.h>

#include <string>
#include <vector>

namespace GLTest {

struct CGLVertex {
  double x, y, z;
  // The current colour when the vertex was given.
  double red, green, blue, alpha;
};

// What one glBegin .. glEnd drew.
struct CGLPrimitive {
  GLenum kind = 0;
  // The polygon mode in force at glBegin.
  GLenum polygonMode = GL_FILL;
  std::vector<CGLVertex> vertices;
};

class CGLCallRecorder {
public:
  // One recorder at a time.
  CGLCallRecorder();
  ~CGLCallRecorder();
  CGLCallRecorder(const CGLCallRecorder&) = delete;
  CGLCallRecorder& operator=(const CGLCallRecorder&) = delete;

  const std::vector<CGLPrimitive>& GetPrimitives() const { return m_primitives; }
  // Every recorded call by name, in order ("glBegin", "glPolygonMode", ...).
  const std::vector<std::string>& GetCalls() const { return m_calls; }
  // The polygon mode the calls so far have left.
  GLenum GetPolygonMode() const { return m_polygonMode; }
  // Forgets what was recorded; the followed state stays.
  void Clear();

  // Called by the recording GL functions.
  static CGLCallRecorder* Current();
  void OnCall(const char* name) { m_calls.emplace_back(name); }
  void OnBegin(GLenum kind);
  void OnEnd() { m_inPrimitive = false; }
  void OnVertex(double x, double y, double z);
  void OnColor(double red, double green, double blue, double alpha);
  void OnPolygonMode(GLenum mode) { m_polygonMode = mode; }
  void OnPushAttrib(GLbitfield mask);
  void OnPopAttrib();

private:
  std::vector<CGLPrimitive> m_primitives;
  std::vector<std::string> m_calls;
  bool m_inPrimitive = false;
  double m_color[4] = {1, 1, 1, 1};
  GLenum m_polygonMode = GL_FILL;
  // Per push: whether it saved the polygon mode, and the mode saved.
  std::vector<std::pair<bool, GLenum>> m_attribStack;
};

}  // namespace GLTest
