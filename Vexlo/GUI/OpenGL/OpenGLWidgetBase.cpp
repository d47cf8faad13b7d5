#include "Vexlo/GUI/OpenGL/OpenGLWidgetBase.h"

#include <GL/gl.h>

#include "Vexlo/GUI/X11/X11GLContext.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/GUI/X11/X11View.h"

namespace Vexlo::GUI::OpenGL {

namespace {

// The view of an OpenGL widget: a plain view under its own class name; its
// pixels come from the context's window over it, not from the compositor.
class COpenGLViewClass : public CX11NativeClass {
public:
  const char* GetName() const override { return "COpenGLWidgetBase"; }
};

const CX11NativeClass& OpenGLViewClass() {
  static const COpenGLViewClass viewClass;
  return viewClass;
}

const char* GLText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

COpenGLWidgetBase::COpenGLWidgetBase() = default;

COpenGLWidgetBase::~COpenGLWidgetBase() {
  delete m_context;
  m_context = nullptr;
}

bool COpenGLWidgetBase::CreateNative(IWidget& parent) {
  return CreateNativeView(parent.GetNativeView(), OpenGLViewClass());
}

bool COpenGLWidgetBase::HasContext() const { return m_context != nullptr && m_context->IsValid(); }

unsigned long COpenGLWidgetBase::GetDrawingXWindow() const {
  return m_context != nullptr ? m_context->GetDrawingWindow() : 0;
}

bool COpenGLWidgetBase::MakeCurrent() { return m_context != nullptr && m_context->MakeCurrent(); }

void COpenGLWidgetBase::ClearCurrent() { CX11GLContext::ClearCurrent(); }

bool COpenGLWidgetBase::OnCreate(const IWindowCreateEvent& event) {
  delete m_context;
  m_context = new CX11GLContext();
  m_vendor.Clear(true);
  m_renderer.Clear(true);
  m_version.Clear(true);
  if (m_context->Create(m_chooser != nullptr ? *m_chooser : GetGLXConfigChooser())) {
    m_context->SetExposeTarget(GetX11View());
    if (MakeCurrent()) {
      m_vendor = GLText(GL_VENDOR);
      m_renderer = GLText(GL_RENDERER);
      m_version = GLText(GL_VERSION);
    }
    ClearCurrent();
  }
  return CWidget::OnCreate(event);
}

void COpenGLWidgetBase::LockFocus() {
  CX11View* view = GetX11View();
  if (view == nullptr || !HasContext())
    return;
  const Window target = view->GetEmbeddingWindow();
  if (target != 0 && m_context->GetView() != target) {
    m_context->SetView(target, GetSize());
    if (MakeCurrent())
      SetupGL();
    ClearCurrent();
  }
  m_context->Update(GetSize());
}

void COpenGLWidgetBase::Draw(const CX11NativeEvent&) {
  LockFocus();
  // Nowhere to draw yet (no top-level) draws nothing, not into the parking
  // window.
  if (!HasContext() || m_context->GetDrawingWindow() == 0 || !MakeCurrent())
    return;
  RenderGL();
  m_context->FlushBuffer();
  ClearCurrent();
}

void COpenGLWidgetBase::OnFrameChanged() {
  CWidget::OnFrameChanged();
  if (!HasContext())
    return;
  m_context->Update(GetSize());
  if (MakeCurrent())
    SetupGL();
  ClearCurrent();
}

void COpenGLWidgetBase::OnNativeDestroyed(const INativeEvent& event) {
  // The view's embedding window goes with it, and would take the drawing
  // window along.
  if (m_context != nullptr) {
    m_context->SetExposeTarget(nullptr);
    m_context->ClearDrawable();
  }
  CWidget::OnNativeDestroyed(event);
}

}  // namespace Vexlo::GUI::OpenGL
