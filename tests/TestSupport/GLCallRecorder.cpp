/*
 * Defines the immediate-mode GL functions itself, so that drawing code linked with it can be
 * checked with or without a GL context. Each function reports to the one live recorder, if there
 * is one, and then calls the library's version when a context is current. The recorder mirrors the
 * colour, polygon mode and attribute stack, and builds a primitive from the vertices between
 * glBegin and glEnd.
 */
#include "TestSupport/GLCallRecorder.h"

#include <GL/glx.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstdio>

namespace GLTest {

namespace {

// Not owned: the constructor sets it and the destructor clears it. It has no locking, so the
// recorder and the GL calls it records belong on one thread.
CGLCallRecorder* g_current = nullptr;

}  // namespace

// The GL library's own function of that name.
template <class Function>
Function Real(const char* name) {
  // RTLD_NEXT passes over the function of the same name defined below, which would otherwise call
  // itself.
  void* symbol = dlsym(RTLD_NEXT, name);
  if (symbol == nullptr) {
    std::fprintf(stderr, "GL call recorder: no %s in the GL library\n", name);
    std::abort();
  }
  return reinterpret_cast<Function>(symbol);
}

CGLCallRecorder::CGLCallRecorder() {
  // Two recorders would share one pointer: the later one would take all calls, and the first to be
  // destroyed would cut off the other.
  if (g_current != nullptr) {
    std::fprintf(stderr, "GL call recorder: only one at a time\n");
    std::abort();
  }
  g_current = this;
}

CGLCallRecorder::~CGLCallRecorder() { g_current = nullptr; }

CGLCallRecorder* CGLCallRecorder::Current() { return g_current; }

// Colour, polygon mode and attribute stack are kept, as GL state outlives a drawing. Call it
// outside glBegin .. glEnd, because OnVertex appends to the last primitive in the list.
void CGLCallRecorder::Clear() {
  m_primitives.clear();
  m_calls.clear();
}

void CGLCallRecorder::OnBegin(GLenum kind) {
  // The polygon mode is copied now, so later changes leave this primitive as it was drawn.
  m_primitives.push_back(CGLPrimitive{kind, m_polygonMode, {}});
  m_inPrimitive = true;
}

void CGLCallRecorder::OnVertex(double x, double y, double z) {
  if (!m_inPrimitive)
    return;  // outside glBegin .. glEnd a vertex draws nothing
  // Each vertex takes the colour in force at its own call, so one primitive can carry several.
  m_primitives.back().vertices.push_back(CGLVertex{x, y, z, m_color[0], m_color[1], m_color[2], m_color[3]});
}

void CGLCallRecorder::OnColor(double red, double green, double blue, double alpha) {
  m_color[0] = red;
  m_color[1] = green;
  m_color[2] = blue;
  m_color[3] = alpha;
}

void CGLCallRecorder::OnPushAttrib(GLbitfield mask) {
  // An entry is pushed even when the mask lacks the polygon bit, so pushes and pops stay paired;
  // the flag tells the pop whether to restore the mode.
  m_attribStack.emplace_back((mask & GL_POLYGON_BIT) != 0, m_polygonMode);
}

void CGLCallRecorder::OnPopAttrib() {
  if (m_attribStack.empty())
    return;  // a stack underflow: GL changes nothing either
  if (m_attribStack.back().first)
    m_polygonMode = m_attribStack.back().second;
  m_attribStack.pop_back();
}

}  // namespace GLTest

using GLTest::CGLCallRecorder;

// The recording definitions. Each records when a recorder exists, then
// passes the call on to the library's own function when a context is
// current; without one the calls are only recorded.
#define VEXLO_GL_PASS_ON(name, type, ...)                  \
  if (glXGetCurrentContext() != nullptr) {                 \
    static const auto real = GLTest::Real<type>(#name);    \
    real(__VA_ARGS__);                                     \
  }

extern "C" {

void glBegin(GLenum mode) {
  if (CGLCallRecorder* recorder = CGLCallRecorder::Current()) {
    recorder->OnCall("glBegin");
    recorder->OnBegin(mode);
  }
  // The library's function is looked up once, at the first call made with a current context, and
  // kept in a static.
  VEXLO_GL_PASS_ON(glBegin, void (*)(GLenum), mode)
}

void glEnd() {
  if (CGLCallRecorder* recorder = CGLCallRecorder::Current()) {
    recorder->OnCall("glEnd");
    recorder->OnEnd();
  }
  VEXLO_GL_PASS_ON(glEnd, void (*)())
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
  if (CGLCallRecorder* recorder = CGLCallRecorder::Current()) {
    recorder->OnCall("glVertex3d");
    recorder->OnVertex(x, y, z);
  }
  VEXLO_GL_PASS_ON(glVertex3d, void (*)(GLdouble, GLdouble, GLdouble), x, y, z)
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  if (CGLCallRecorder* recorder = CGLCallRecorder::Current()) {
    recorder->OnCall("glVertex3f");
    // The floats widen to double exactly, so 0.1f is recorded as that float's value and not as the
    // double 0.1.
    recorder->OnVertex(x, y, z);
  }
  VEXLO_GL_PASS_ON(glVertex3f, void (*)(GLfloat, GLfloat, GLfloat), x, y, z)
}

void glColor4d(GLdouble red, GLdouble green, GLdouble blue, GLdouble alpha) {
  if (CGLCallRecorder* recorder = CGLCallRecorder::Current()) {
    recorder->OnCall("glColor4d");
    recorder->OnColor(red, green, blue, alpha);
  }
  VEXLO_GL_PASS_ON(glColor4d, void (*)(GLdouble, GLdouble, GLdouble, GLdouble), red, green, blue, alpha)
}

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  if (CGLCallRecorder* recorder = CGLCallRecorder::Current()) {
    recorder->OnCall("glColor4f");
    recorder->OnColor(red, green, blue, alpha);
  }
  VEXLO_GL_PASS_ON(glColor4f, void (*)(GLfloat, GLfloat, GLfloat, GLfloat), red, green, blue, alpha)
}

void glPolygonMode(GLenum face, GLenum mode) {
  if (CGLCallRecorder* recorder = CGLCallRecorder::Current()) {
    recorder->OnCall("glPolygonMode");
    // One mode is tracked for both faces, so a call for a single face is listed among the calls
    // but leaves the tracked mode alone.
    if (face == GL_FRONT_AND_BACK)
      recorder->OnPolygonMode(mode);
  }
  VEXLO_GL_PASS_ON(glPolygonMode, void (*)(GLenum, GLenum), face, mode)
}

void glPushAttrib(GLbitfield mask) {
  if (CGLCallRecorder* recorder = CGLCallRecorder::Current()) {
    recorder->OnCall("glPushAttrib");
    recorder->OnPushAttrib(mask);
  }
  VEXLO_GL_PASS_ON(glPushAttrib, void (*)(GLbitfield), mask)
}

void glPopAttrib() {
  if (CGLCallRecorder* recorder = CGLCallRecorder::Current()) {
    recorder->OnCall("glPopAttrib");
    recorder->OnPopAttrib();
  }
  VEXLO_GL_PASS_ON(glPopAttrib, void (*)())
}

}  // extern "C"
