/*
 * Draws a scene with the fixed OpenGL pipeline and lets the mouse turn, move and zoom it. The view
 * is a translation, a rotation in radians and a scale per axis, which RenderGL makes into one
 * matrix. Changing a translation or rotation asks for a redraw and notifies its event: 0 to 2 for
 * translation, 3 to 5 for rotation. Turn and Pan work on the viewport and projection that SetupGL
 * left in the context, so SetupGL has to have run for the current size.
 */
#include "Vexlo/GUI/OpenGL/OpenGLWidget.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "Vexlo/GUI/OpenGL/OpenGLMatrix.h"

namespace Vexlo::GUI::OpenGL {

namespace {

// Below this a vector counts as no vector (the sine of the smallest turn a
// float angle near pi / 2 can tell).
constexpr float kTinyLength = 4.37114e-05f;

// As the model-view matrix this makes GLU work in eye coordinates, the ones m_translation is in.
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct CVector {
  float x, y, z;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// What the projection and the viewport were when a drag step began.
struct CViewState {
  double projection[16];
  int viewport[4];
};

// A point of the view onto the trackball's unit sphere around (wx, cy).
CVector ToSphere(const Core::C2DPoint& p, double wx, double cy, int w, int h) {
  CVector v;
  // Divides by one less than the size, so callers need both sizes above 1. With w = 201 and wx =
  // 100, x = 150 gives 2 * 50 / 200 = 0.5.
  v.x = static_cast<float>(2.0 * (p.x - wx) / (w - 1));
  v.y = static_cast<float>(-2.0 * (p.y - cy) / (h - 1));
  const float squared = 1.0f - v.x * v.x - v.y * v.y;
  // Outside the ball z is 0 and the point is drawn back to the rim: (2, 0) becomes (1, 0, 0).
  v.z = squared > 0.0f ? std::sqrt(squared) : 0.0f;
  const float length = v.Length();
  if (length <= kTinyLength)
    return CVector{0, 0, 0};
  return CVector{v.x / length, v.y / length, v.z / length};
}

// Where the ray through a point of the view meets the plane z = depth. The
// point's y is the view's (downwards): the caller turns the difference.
CVector OnPlane(const Core::C2DPoint& p, float depth, const CViewState& state) {
  double nearX, nearY, nearZ, farX, farY, farZ;
  gluUnProject(p.x, p.y, 0.0, kIdentity, state.projection, state.viewport, &nearX, &nearY, &nearZ);
  gluUnProject(p.x, p.y, 1.0, kIdentity, state.projection, state.viewport, &farX, &farY, &farZ);
  if (nearZ == farZ)
    return CVector{0, 0, depth};
  // How far along the ray from near to far the plane lies: between -0.1 and -100, depth -5 gives
  // about 0.049.
  const double t = (depth - nearZ) / (farZ - nearZ);
  return CVector{static_cast<float>(nearX + t * (farX - nearX)), static_cast<float>(nearY + t * (farY - nearY)),
                 depth};
}

void Vertex(float x, float y, float z) { glVertex3f(x, y, z); }

void DrawPyramid() {
  const float corners[4][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}};
  glBegin(GL_TRIANGLES);
  for (int side = 0; side < 4; ++side) {
    const float* a = corners[side];
    // The modulo joins the fourth side to the first corner; the base itself is not drawn.
    const float* b = corners[(side + 1) % 4];
    glColor3f(1, 0, 0);
    Vertex(0, 1, 0);
    // Corners alternate green and blue all round the base.
    side % 2 == 0 ? glColor3f(0, 1, 0) : glColor3f(0, 0, 1);
    Vertex(a[0], a[1], a[2]);
    side % 2 == 0 ? glColor3f(0, 0, 1) : glColor3f(0, 1, 0);
    Vertex(b[0], b[1], b[2]);
  }
  glEnd();
}

void DrawCube() {
  glBegin(GL_QUADS);
  glColor3f(0, 1, 0);  // top
  Vertex(1, 1, -1), Vertex(-1, 1, -1), Vertex(-1, 1, 1), Vertex(1, 1, 1);
  glColor3f(1, 0.5f, 0);  // bottom
  Vertex(1, -1, 1), Vertex(-1, -1, 1), Vertex(-1, -1, -1), Vertex(1, -1, -1);
  glColor3f(1, 0, 0);  // front
  Vertex(1, 1, 1), Vertex(-1, 1, 1), Vertex(-1, -1, 1), Vertex(1, -1, 1);
  glColor3f(1, 1, 0);  // back
  Vertex(1, -1, -1), Vertex(-1, -1, -1), Vertex(-1, 1, -1), Vertex(1, 1, -1);
  glColor3f(0, 0, 1);  // left
  Vertex(-1, 1, 1), Vertex(-1, 1, -1), Vertex(-1, -1, -1), Vertex(-1, -1, 1);
  glColor3f(1, 0, 1);  // right
  Vertex(1, 1, -1), Vertex(1, 1, 1), Vertex(1, -1, 1), Vertex(1, -1, -1);
  glEnd();
}

}  // namespace

float COpenGLWidget::ToRadians(float degrees) { return static_cast<float>(degrees * 0.017453292519943295); }

float COpenGLWidget::ToDegrees(float radians) {
  const float times180 = radians * 180.0f;
  return static_cast<float>(times180 * 0.3183098861837907);
}

COpenGLWidget::COpenGLWidget() : m_mouseTarget(this, &CWidget::GetMouseTarget()) {}

COpenGLWidget::~COpenGLWidget() = default;

void COpenGLWidget::SetupGL() {
  const Core::C2DSize size = GetSize();
  const int w = size.width, h = size.height;
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A view of no height has no shape yet: square until it has one.
  const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  gluPerspective(45.0, aspect, 0.1f, 100.0);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClearColor(0, 0, 0, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_POLYGON_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_MULTISAMPLE);
}

void COpenGLWidget::RenderGL() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // OpenGL applies the last call first: the scene is scaled, then turned, then moved. With an x
  // ratio of 2, no rotation and a translation of -5 in z, (1, 0, 0) lands at (2, 0, -5).
  glTranslatef(m_translation[0], m_translation[1], m_translation[2]);
  float rotation[16];
  MakeRotationMatrix(m_rotation[0], m_rotation[1], m_rotation[2], rotation);
  glMultMatrixf(rotation);
  glScalef(m_ratio[0], m_ratio[1], m_ratio[2]);
  DrawScene();
  glPopMatrix();
}

void COpenGLWidget::DrawScene() {
  glPushMatrix();
  glTranslatef(-1.5f, 0, 0);
  DrawPyramid();
  // Counts from the pyramid's place, so the cube stands at +1.5.
  glTranslatef(3.0f, 0, 0);
  DrawCube();
  glPopMatrix();
}

void COpenGLWidget::SetXRatio(float ratio) {
  if (ratio != m_ratio[0]) {
    m_ratio[0] = ratio;
    RequestRedraw();
  }
}

void COpenGLWidget::SetYRatio(float ratio) {
  if (ratio != m_ratio[1]) {
    m_ratio[1] = ratio;
    RequestRedraw();
  }
}

void COpenGLWidget::SetZRatio(float ratio) {
  if (ratio != m_ratio[2]) {
    m_ratio[2] = ratio;
    RequestRedraw();
  }
}

void COpenGLWidget::StoreTranslation(int axis, float value) {
  m_translation[axis] = value;
  RequestRedraw();
  m_changed[axis].Notify();
}

void COpenGLWidget::SetTranslation(int axis, float value) {
  // An equal value stops here, so a listener that sets the same value back does not start a loop.
  if (value != m_translation[axis])
    StoreTranslation(axis, value);
}

void COpenGLWidget::SetRotation(int axis, float degrees) {
  const float radians = ToRadians(degrees);
  if (radians == m_rotation[axis])
    return;
  m_rotation[axis] = radians;
  RequestRedraw();
  m_changed[3 + axis].Notify();
}

void COpenGLWidget::ResetView() {
  std::copy_n(m_defaultTranslation, 3, m_translation);
  std::copy_n(m_defaultRotation, 3, m_rotation);
  RequestRedraw();
  // Everything is stored before the first event, and events go out even for values that did not
  // change.
  for (Core::CEventProvider& changed : m_changed)
    changed.Notify();
}

void COpenGLWidget::Zoom(int delta, bool fine) {
  const float step = fine ? 0.03f : 0.3f;
  // A positive delta moves the scene away: from -5 a delta of 1 gives -5.3, or -5.03 when fine.
  // Once at a limit, a further step leaves the value equal and no event follows.
  const float tz = std::clamp(m_translation[2] - static_cast<float>(delta) * step, -10.0f, 0.0f);
  SetTranslation(2, tz);
}

void COpenGLWidget::Turn(const Core::C2DPoint& from, const Core::C2DPoint& to) {
  const Core::C2DSize size = GetSize();
  CViewState state;
  if (!MakeCurrent()) {
    ClearCurrent();
    return;  // no context, no projection to turn by
  }
  glGetIntegerv(GL_VIEWPORT, state.viewport);
  glGetDoublev(GL_PROJECTION_MATRIX, state.projection);
  double wx = 0, wy = 0, wz = 0;
  gluProject(m_translation[0], m_translation[1], m_translation[2], kIdentity, state.projection, state.viewport, &wx,
             &wy, &wz);
  // GLU counts y from the bottom, the view from the top: height 400 and wy 300 give 100.
  const double cy = size.height - wy;
  const CVector a = ToSphere(from, wx, cy, size.width, size.height);
  const CVector b = ToSphere(to, wx, cy, size.width, size.height);
  // The cross product is the axis to turn about, and its length the sine of the angle. A drag from
  // (0, 0, 1) to (0.5, 0, 0.866) gives (0, 0.5, 0), a turn of 30 degrees about y.
  const CVector axis{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  const float length = axis.Length();
  // Too short to give a direction, and the division below needs a length above zero.
  if (length <= kTinyLength) {
    ClearCurrent();
    return;
  }
  // Rounding can push the product of two unit vectors just past 1, where acos gives no number.
  const float angle = std::acos(std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f));
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Put in front of the old rotation, so the drag turns the scene about the view's axes and not
  // about its own turned ones.
  glRotatef(ToDegrees(angle), axis.x / length, axis.y / length, axis.z / length);
  float rotation[16];
  MakeRotationMatrix(m_rotation[0], m_rotation[1], m_rotation[2], rotation);
  glMultMatrixf(rotation);
  float turned[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, turned);
  // All three angles are written before any event; three SetRotation calls would show listeners
  // half-made rotations.
  GetRotationAngles(turned, m_rotation[0], m_rotation[1], m_rotation[2]);
  glPopMatrix();
  ClearCurrent();
  RequestRedraw();
  for (int axisIndex = 3; axisIndex < 6; ++axisIndex)
    m_changed[axisIndex].Notify();
}

void COpenGLWidget::Pan(const Core::C2DPoint& from, const Core::C2DPoint& to) {
  CViewState state;
  if (!MakeCurrent()) {
    ClearCurrent();
    return;
  }
  glGetIntegerv(GL_VIEWPORT, state.viewport);
  glGetDoublev(GL_PROJECTION_MATRIX, state.projection);
  // The rest works on the copied state and needs no context.
  ClearCurrent();
  const CVector p0 = OnPlane(from, m_translation[2], state);
  const CVector p1 = OnPlane(to, m_translation[2], state);
  SetTranslation(0, m_translation[0] + (p1.x - p0.x));
  // The difference is reversed because OnPlane took y downwards: dragging down makes p1.y the
  // larger and lowers the scene.
  SetTranslation(1, m_translation[1] + (p0.y - p1.y));
}

COpenGLWidget::CMouseTarget::CMouseTarget(COpenGLWidget* widget, IMouseTarget* defaultTarget)
    : GUI::CMouseTarget(defaultTarget), m_widget(widget) {}

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event) {
  m_widget->m_capture.BeginCapture();
  m_last = event.GetPosition();
  m_dragging = true;
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(const IMouseEvent&) {
  m_dragging = false;
  m_widget->m_capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(const IMouseEvent&) {
  m_widget->m_capture.BeginCapture();
  m_widget->ResetView();
  m_widget->m_capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
  m_widget->m_capture.BeginCapture();
  m_widget->Zoom(event.GetDelta(), event.IsModifierKeyDown(kModifierShift));
  m_widget->m_capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event) {
  if (!m_dragging)
    return;
  const Core::C2DPoint to = event.GetPosition();
  const Core::C2DSize size = m_widget->GetSize();
  // ToSphere divides by each size less one.
  if (size.width > 1 && size.height > 1) {
    const bool bothButtons = event.IsButtonDown(kButtonLeft) && event.IsButtonDown(kButtonRight);
    if (!event.IsModifierKeyDown(kModifierControl) && !bothButtons)
      m_widget->Turn(m_last, to);
    else
      m_widget->Pan(m_last, to);
  }
  // Moved on even when the view was too small to act, so that the next step does not jump.
  m_last = to;
}

}  // namespace Vexlo::GUI::OpenGL
